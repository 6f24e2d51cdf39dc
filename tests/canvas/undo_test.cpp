#include "document/cardfile.h"
#include "canvas/placing.h"
#include "document/creators.h"
#include "canvas/cardsetup.h"
#include "document/undo.h"
#include "canvas/undocommands.h"
#include "canvas/selection.h"
#include "common/craftedpictures.h"
#include "common/testenv.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace doc;
using namespace canvas;

namespace {

struct CountingHooks : canvas::EditorHooks {
    int commandStates = 0;
    int repaints = 0;
    void UpdateCommandStates() override { ++commandStates; }
    void CardChanged() override { ++repaints; }
};

class Undo : public ::testing::Test {
protected:
    CardSetup m;

    void SetUp() override { InitUndo(m.card, m.undo); }

    // A placing drag with the tool of `kind`: press at (x, y), the first move
    // creates the object (a line's second end at (x2, y2)), the release
    // records the creation.
    ObjRef place(int kind, float x, float y, float x2 = 0, float y2 = 0)
    {
        m.ed.edit.DownLeft = x;
        m.ed.edit.DownTop = y;
        m.ed.edit.EditState = canvas::StatePlacing;
        m.card.DocSaved = false;
        EXPECT_NE(PlaceNewObject(m.ed, kind, 0, x2, y2), nullptr);
        m.ed.edit.NewFieldFlag = 0;
        SaveUndo(m.ed, 1, 1);
        m.ed.edit.EditState = canvas::StateIdle;
        return m.ed.edit.CurrentCtl;
    }
    void select(const ObjRef& r)
    {
        m.ed.edit.CurrentCtl = r;
        m.ed.edit.SingleSel = -1;
        m.ed.edit.MultiSel = 0;
    }
    void selectMany(const std::vector<ObjRef>& refs)
    {
        m.ed.edit.SingleSel = 0;
        m.ed.edit.MultiSel = -1;
        m.ed.edit.SelList.clear();
        for (const ObjRef& r : refs)
            m.ed.edit.SelList.append(r);
    }
    void deselectAll()
    {
        m.ed.edit.SingleSel = 0;
        m.ed.edit.MultiSel = 0;
    }
    // A drag of a box object: the first move records the step, then it moves.
    void dragTo(const ObjRef& r, float left, float top)
    {
        select(r);
        SaveUndo(m.ed, 1, 2);
        obj(r)->Left = left;
        obj(r)->Top = top;
    }
    // The Delete command on one object: gone from the card and from ZList, no step.
    void deleteObject(const ObjRef& r)
    {
        for (int i = 0; i < m.card.ZCount; ++i)
            if (m.card.ZList[size_t(i)].ref() == r) {
                m.card.ZList.erase(m.card.ZList.begin() + i);
                --m.card.ZCount;
                break;
            }
        m.card.array(r.Kind)->unload(r.Index);
        deselectAll();
    }
    CardObject* obj(const ObjRef& r) { return m.card.object(r); }
    int recordsOf(int step) const
    {
        int n = 0;
        for (size_t i = 1; i < m.undo.UndoObjs.size(); ++i)
            n += m.undo.UndoObjs[i].Step == step;
        return n;
    }
    int zEntries(const ObjRef& r) const
    {
        int n = 0;
        for (int i = 0; i < m.card.ZCount; ++i)
            n += m.card.ZList[size_t(i)].ref() == r;
        return n;
    }
    // Opens a card holding the given objects the way the Open command does:
    // written to a real file, read back, then the history emptied.
    std::vector<ObjRef> openCardWith(const std::function<void(CardSetup&)>& build)
    {
        CardSetup author;
        build(author);
        const QString path = QDir(testenv::tempDir()).filePath(QStringLiteral("undo-card.kvx"));
        QString error;
        EXPECT_TRUE(WriteCardFile(author.card, path, &error)) << error.toStdString();
        EXPECT_TRUE(ReadCardFile(path, m.card, &error, &m.ed.edit.CurrentCtl)) << error.toStdString();
        InitUndo(m.card, m.undo);
        deselectAll();
        std::vector<ObjRef> refs;
        for (int i = 0; i < m.card.ZCount; ++i)
            refs.push_back(m.card.ZList[size_t(i)].ref());
        return refs;
    }
};

} // namespace

TEST_F(Undo, WorkedExamplePlaceDragThreeUndosTwoRedos)
{
    const ObjRef t = place(KindLabel, 300, 200);
    EXPECT_EQ(m.undo.UndoPos, 1);
    dragTo(t, 900, 600);
    EXPECT_EQ(m.undo.UndoPos, 2);
    EXPECT_TRUE(m.undo.CanUndo());
    EXPECT_FALSE(m.undo.CanRedo());

    UndoCommand(m.ed); // records the present state as step 3, then applies step 2
    EXPECT_EQ(m.undo.UndoSteps.size(), 4u);
    EXPECT_EQ(m.undo.UndoPos, 2);
    ASSERT_NE(obj(t), nullptr);
    EXPECT_EQ(obj(t)->Left, 300.0f);
    EXPECT_EQ(obj(t)->Top, 200.0f);

    UndoCommand(m.ed);
    EXPECT_EQ(m.undo.UndoPos, 1);
    EXPECT_EQ(obj(t), nullptr);
    EXPECT_EQ(zEntries(t), 1); // the entry stays for Redo

    UndoCommand(m.ed);
    EXPECT_EQ(m.undo.UndoPos, 0);
    EXPECT_EQ(obj(t), nullptr);
    EXPECT_FALSE(m.undo.CanUndo());
    EXPECT_TRUE(m.undo.CanRedo());

    RedoCommand(m.ed);
    EXPECT_EQ(m.undo.UndoPos, 2);
    ASSERT_NE(obj(t), nullptr);
    EXPECT_EQ(obj(t)->Left, 300.0f);
    EXPECT_EQ(obj(t)->Top, 200.0f);
    EXPECT_EQ(obj(t)->Caption, QStringLiteral("新标签1"));
    EXPECT_EQ(obj(t)->Tag, QStringLiteral("0"));
    EXPECT_TRUE(obj(t)->Visible);

    RedoCommand(m.ed);
    EXPECT_EQ(m.undo.UndoPos, 3);
    EXPECT_EQ(obj(t)->Left, 900.0f);
    EXPECT_EQ(obj(t)->Top, 600.0f);
    EXPECT_FALSE(m.undo.CanRedo());
    EXPECT_EQ(zEntries(t), 1);
}

TEST_F(Undo, PlaceUndoRedoDragThenUndosBackToTheStart)
{
    const ObjRef t = place(KindLabel, 300, 200);
    UndoCommand(m.ed);
    EXPECT_EQ(obj(t), nullptr);
    // The present state recorded after the creation gives the text its state
    // back; it is not a creation step that could remove it later.
    EXPECT_EQ(m.undo.UndoSteps[2].Action, UndoProperties);
    EXPECT_EQ(recordsOf(2), 1);
    RedoCommand(m.ed);
    ASSERT_NE(obj(t), nullptr);
    EXPECT_EQ(obj(t)->Left, 300.0f);

    dragTo(t, 900, 600);
    UndoCommand(m.ed); // back where it was placed
    ASSERT_NE(obj(t), nullptr);
    EXPECT_EQ(obj(t)->Left, 300.0f);
    UndoCommand(m.ed); // the state recorded by the first Undo: the text as placed
    ASSERT_NE(obj(t), nullptr);
    EXPECT_EQ(obj(t)->Left, 300.0f);
    UndoCommand(m.ed); // the creation itself
    EXPECT_EQ(obj(t), nullptr);
    EXPECT_EQ(m.undo.UndoPos, 1);
    EXPECT_TRUE(m.undo.CanUndo());
    UndoCommand(m.ed);
    EXPECT_EQ(m.undo.UndoPos, 0);
    EXPECT_FALSE(m.undo.CanUndo());
    EXPECT_EQ(obj(t), nullptr);

    // And all the way forward again.
    while (m.undo.CanRedo())
        RedoCommand(m.ed);
    ASSERT_NE(obj(t), nullptr);
    EXPECT_EQ(obj(t)->Left, 900.0f);
    EXPECT_EQ(obj(t)->Top, 600.0f);
}

TEST_F(Undo, UndoAfterDeselectingPutsTheMoveBackAndRedoChangesNothing)
{
    const ObjRef t = place(KindLabel, 300, 200);
    dragTo(t, 900, 600);
    deselectAll(); // a click on the empty card
    UndoCommand(m.ed);
    EXPECT_EQ(obj(t)->Left, 300.0f);
    EXPECT_EQ(obj(t)->Top, 200.0f);
    // The present state was recorded with nothing selected: an empty step.
    EXPECT_EQ(recordsOf(m.undo.UndoPos + 1), 0);
    ASSERT_TRUE(m.undo.CanRedo());
    RedoCommand(m.ed);
    EXPECT_FALSE(m.undo.CanRedo());
    EXPECT_EQ(obj(t)->Left, 300.0f);
    EXPECT_EQ(obj(t)->Top, 200.0f);
}

TEST_F(Undo, DragOneClickAnotherUndoRedoLeavesTheDragUndone)
{
    const ObjRef t = place(KindLabel, 300, 200);
    const ObjRef u = place(KindShape, 1500, 900);
    dragTo(t, 900, 600);
    select(u); // a click on U
    UndoCommand(m.ed);
    EXPECT_EQ(obj(t)->Left, 300.0f);
    EXPECT_EQ(obj(t)->Top, 200.0f);
    // The recorded present state is U's, as a move.
    const UndoObj& rec = m.undo.UndoObjs.back();
    EXPECT_EQ(rec.Step, m.undo.UndoPos + 1);
    EXPECT_EQ(rec.Item.Name, u.Name());
    EXPECT_EQ(m.undo.UndoSteps[size_t(rec.Step)].Action, UndoMoved);

    RedoCommand(m.ed);
    EXPECT_FALSE(m.undo.CanRedo());
    EXPECT_EQ(obj(t)->Left, 300.0f);
    EXPECT_EQ(obj(t)->Top, 200.0f);
    ASSERT_NE(obj(u), nullptr);
    EXPECT_EQ(obj(u)->Left, 1500.0f);
    EXPECT_EQ(obj(u)->Top, 900.0f);
}

TEST_F(Undo, NeverRemovesAnObjectThatWasOnTheCardBefore)
{
    const std::vector<ObjRef> opened = openCardWith([](CardSetup& a) {
        a.ed.edit.DownLeft = 100;
        a.ed.edit.DownTop = 100;
        PlaceNewObject(a.ed, doc::KindLabel, 0, 0, 0);
        a.ed.current()->Caption = QStringLiteral("张三");
    });
    ASSERT_EQ(opened.size(), 1u);
    const ObjRef u = opened[0];
    ASSERT_EQ(obj(u)->LinkTimeout, 50);

    const ObjRef s = place(KindShape, 1000, 800);
    select(u);       // click the text from the file
    UndoCommand(m.ed);  // removes the shape, records the present state of the text
    EXPECT_EQ(obj(s), nullptr);
    ASSERT_NE(obj(u), nullptr);
    RedoCommand(m.ed);
    ASSERT_NE(obj(s), nullptr);
    dragTo(s, 2000, 1500);
    while (m.undo.CanUndo()) {
        UndoCommand(m.ed);
        ASSERT_NE(obj(u), nullptr) << "at position " << m.undo.UndoPos;
    }
    EXPECT_EQ(obj(s), nullptr);
    while (m.undo.CanRedo())
        RedoCommand(m.ed);
    ASSERT_NE(obj(u), nullptr);
    ASSERT_NE(obj(s), nullptr);
    EXPECT_EQ(obj(s)->Left, 2000.0f);

    const CardRec rec = BuildCardRecord(m.card);
    ASSERT_EQ(rec.Items.size(), 3u);
    EXPECT_EQ(rec.Items[1].Caption, QStringLiteral("张三"));
    EXPECT_EQ(rec.Items[2].Kind, KindShape);
}

TEST_F(Undo, CreationStepRecordsOnlyTheObjectsItCreated)
{
    const std::vector<ObjRef> opened = openCardWith([](CardSetup& a) {
        a.ed.edit.DownLeft = 100;
        a.ed.edit.DownTop = 100;
        PlaceNewObject(a.ed, doc::KindLabel, 0, 0, 0);
        a.ed.edit.DownLeft = 600;
        PlaceNewObject(a.ed, doc::KindShape, 0, 0, 0);
    });
    ASSERT_EQ(opened.size(), 2u);

    // A paste while the two old objects are multi-selected: the copy is new,
    // the selection is not.
    CardObject* copy = loadNextElement(m.card, doc::KindLabel, 0);
    ASSERT_NE(copy, nullptr);
    copy->Caption = QStringLiteral("副本");
    copy->Visible = true;
    const ObjRef p{KindLabel, copy->Index};
    m.ed.edit.CurrentCtl = p;
    m.card.AddToZList(m.ed.edit.CurrentCtl);
    selectMany(opened);
    SaveUndo(m.ed, 1, 1);
    for (size_t i = 1; i < m.undo.UndoObjs.size(); ++i)
        for (const ObjRef& old : opened)
            EXPECT_FALSE(m.undo.UndoObjs[i].Item.Name == old.Name() && m.undo.UndoObjs[i].Item.Index == old.Index);
    UndoCommand(m.ed);
    EXPECT_NE(obj(opened[0]), nullptr);
    EXPECT_NE(obj(opened[1]), nullptr);

    // Named explicitly, the copy is what the step takes back.
    CardObject* copy2 = loadNextElement(m.card, doc::KindLabel, 0);
    const ObjRef p2{KindLabel, copy2->Index};
    copy2->Visible = true;
    m.ed.edit.CurrentCtl = p2;
    m.card.AddToZList(m.ed.edit.CurrentCtl);
    SaveUndo(m.ed, 1, 1, {p2, opened[0]});
    UndoCommand(m.ed);
    EXPECT_EQ(obj(p2), nullptr);
    EXPECT_NE(obj(opened[0]), nullptr);
    EXPECT_NE(obj(opened[1]), nullptr);
}

TEST_F(Undo, UndoOfACreationAfterTheObjectWasEdited)
{
    const ObjRef t = place(KindLabel, 300, 200);
    // The text box of the text panel: a step, then the new caption and font.
    select(t);
    SaveUndo(m.ed, 1, 4);
    obj(t)->Caption = QStringLiteral("总经理");
    obj(t)->FontSize = 14;
    UndoCommand(m.ed);
    EXPECT_EQ(obj(t)->Caption, QStringLiteral("新标签1"));
    EXPECT_EQ(obj(t)->FontSize, 9.0f);
    UndoCommand(m.ed);
    EXPECT_EQ(obj(t), nullptr);
    RedoCommand(m.ed);
    ASSERT_NE(obj(t), nullptr);
    EXPECT_EQ(obj(t)->Caption, QStringLiteral("新标签1"));
    RedoCommand(m.ed);
    EXPECT_EQ(obj(t)->Caption, QStringLiteral("总经理"));
    EXPECT_EQ(obj(t)->FontSize, 14.0f);
    EXPECT_FALSE(m.undo.CanRedo());
}

TEST_F(Undo, LogoComesBackWithItsOwnPicture)
{
    QImage own(40, 30, QImage::Format_RGB32);
    own.fill(QColor(200, 10, 20));

    // Placed and sized by the placing drag, then recorded at the release.
    m.ed.edit.DownLeft = 450;
    m.ed.edit.DownTop = 300;
    ASSERT_NE(PlaceNewObject(m.ed, doc::KindImg, 0, 0, 0), nullptr);
    const ObjRef logo = m.ed.edit.CurrentCtl;
    obj(logo)->Width = 900;
    obj(logo)->Height = 600;
    SaveUndo(m.ed, 1, 1);
    obj(logo)->Picture = own; // the logo panel gives it a picture (no step)

    UndoCommand(m.ed);
    EXPECT_EQ(obj(logo), nullptr);
    RedoCommand(m.ed);
    ASSERT_NE(obj(logo), nullptr);
    EXPECT_EQ(obj(logo)->Picture.size(), own.size());
    EXPECT_EQ(obj(logo)->Picture.image().pixel(5, 5), own.pixel(5, 5));
    EXPECT_EQ(obj(logo)->Left, 450.0f);
    EXPECT_EQ(obj(logo)->Top, 300.0f);
    EXPECT_EQ(obj(logo)->Width, 900.0f);
    EXPECT_EQ(obj(logo)->Height, 600.0f);
    EXPECT_EQ(obj(logo)->Tag, QStringLiteral("0"));
    EXPECT_EQ(zEntries(logo), 1);

    // Moved, then undone past its creation and redone all the way.
    dragTo(logo, 1200, 900);
    while (m.undo.CanUndo())
        UndoCommand(m.ed);
    EXPECT_EQ(obj(logo), nullptr);
    while (m.undo.CanRedo())
        RedoCommand(m.ed);
    ASSERT_NE(obj(logo), nullptr);
    EXPECT_EQ(obj(logo)->Picture.image().pixel(5, 5), own.pixel(5, 5));
    EXPECT_EQ(obj(logo)->Left, 1200.0f);
    EXPECT_EQ(zEntries(logo), 1);

    // A snapshot taken while the logo has its picture also carries it.
    select(logo);
    SaveUndo(m.ed, 1, 4);
    EXPECT_EQ(m.undo.UndoObjs.back().Picture.image().pixel(5, 5), own.pixel(5, 5));
}

TEST_F(Undo, ALogoKeepsTheFileBytesOfAPictureThatDidNotDecode)
{
    const QByteArray wmf = testenv::wmfFile();
    m.ed.edit.DownLeft = 450;
    m.ed.edit.DownTop = 300;
    ASSERT_NE(PlaceNewObject(m.ed, doc::KindImg, 0, 0, 0), nullptr);
    const ObjRef logo = m.ed.edit.CurrentCtl;
    SaveUndo(m.ed, 1, 1);
    // As the card file reader leaves a WMF logo: the placeholder shows, the bytes are kept.
    obj(logo)->Picture = Picture::undecoded(obj(logo)->Picture.image(), wmf);

    UndoCommand(m.ed);
    EXPECT_EQ(obj(logo), nullptr);
    RedoCommand(m.ed);
    ASSERT_NE(obj(logo), nullptr);
    EXPECT_EQ(obj(logo)->Picture.undecodedBytes(), wmf);
    EXPECT_FALSE(obj(logo)->Picture.isNull());
    select(logo);
    SaveUndo(m.ed, 1, 4);
    EXPECT_EQ(m.undo.UndoObjs.back().Picture.undecodedBytes(), wmf);

    // The file gets the bytes back as they were.
    const QString path = testenv::tempDir() + QStringLiteral("/wmf.kvx");
    QString err;
    ASSERT_TRUE(WriteCardFile(m.card, path, &err)) << err.toStdString();
    CardRec rec;
    ASSERT_TRUE(ParseCardFile(testenv::readFile(path), &rec, &err)) << err.toStdString();
    ASSERT_EQ(rec.Items.size(), 2u);
    EXPECT_EQ(rec.Items[1].PictureBytes, wmf);
}

TEST_F(Undo, RedoPutsTheObjectBackInTheStackingListOnce)
{
    const ObjRef line = place(KindLine, 100, 100, 800, 100);
    const ObjRef t = place(KindLabel, 300, 200);
    const ObjRef s = place(KindShape, 500, 500);

    UndoCommand(m.ed); // the shape goes
    UndoCommand(m.ed); // the text goes
    EXPECT_EQ(obj(t), nullptr);
    RedoCommand(m.ed);
    RedoCommand(m.ed);
    ASSERT_NE(obj(t), nullptr);
    ASSERT_NE(obj(s), nullptr);
    ASSERT_EQ(m.card.ZCount, 3);
    EXPECT_EQ(m.card.ZList[0].Name(), QStringLiteral("Lin"));
    EXPECT_EQ(m.card.ZList[1].Name(), QStringLiteral("Label")); // at its old place
    EXPECT_EQ(m.card.ZList[2].Name(), QStringLiteral("Shape"));
    EXPECT_EQ(zEntries(line), 1);
}

TEST_F(Undo, RedoOfADeletedObjectRegistersItAgainAndSavesIt)
{
    const ObjRef t = place(KindLabel, 300, 200);
    dragTo(t, 900, 600);
    deleteObject(t);
    EXPECT_EQ(m.card.ZCount, 0);
    while (m.undo.CanUndo())
        UndoCommand(m.ed);
    RedoCommand(m.ed);
    ASSERT_NE(obj(t), nullptr);
    EXPECT_EQ(m.card.ZCount, 1);
    EXPECT_EQ(zEntries(t), 1);
    RedoCommand(m.ed);
    EXPECT_EQ(zEntries(t), 1);
    EXPECT_EQ(BuildCardRecord(m.card).Items.size(), 2u); // the blank element and the text
}

TEST_F(Undo, ObjectsWithTheTemplateLinkTimeoutSnapshotTheirRealKind)
{
    const struct {
        const char* array;
        ObjectKind kind;
    } cases[] = {{"Field", KindField}, {"Label", KindLabel}, {"BoundImg", KindBoundImg}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.array);
        m.card = CardDocument{};
        m.undo = UndoHistory{};
        m.ed.edit = canvas::EditingState{};
        InitUndo(m.card, m.undo);
        // A pasted object: next element of the array, the template's LinkTimeout.
        ControlArray* arr = m.card.array(c.kind);
        CardObject* o = loadNextElement(m.card, c.kind, 0);
        ASSERT_NE(o, nullptr);
        ASSERT_EQ(o->LinkTimeout, 50);
        o->Left = 700;
        o->Top = 400;
        o->Caption = QStringLiteral("粘贴");
        o->Visible = true;
        const ObjRef r{arr->kind(), o->Index};
        m.ed.edit.CurrentCtl = r;
        m.card.AddToZList(m.ed.edit.CurrentCtl);
        m.ed.edit.SingleSel = -1;
        SaveUndo(m.ed, 1, 1);
        ASSERT_EQ(m.undo.UndoObjs.size(), 2u);
        EXPECT_EQ(m.undo.UndoObjs[1].Item.Kind, c.kind);
        EXPECT_EQ(m.undo.UndoObjs[1].Item.Name, arr->name());

        UndoCommand(m.ed);
        EXPECT_EQ(obj(r), nullptr);
        RedoCommand(m.ed);
        ASSERT_NE(obj(r), nullptr);
        EXPECT_EQ(obj(r)->Caption, QStringLiteral("粘贴"));
        EXPECT_EQ(obj(r)->Left, 700.0f);
        EXPECT_EQ(zEntries(r), 1);
    }
}

TEST_F(Undo, OneStepOverAMultiSelectionRestoresEveryMember)
{
    const ObjRef line = place(KindLine, 100, 100, 900, 300);
    const ObjRef shape = place(KindShape, 1000, 1000);
    const ObjRef text = place(KindLabel, 200, 1500);
    selectMany({line, shape, text});
    SaveUndo(m.ed, 1, 4);
    obj(line)->BorderWidth = 5;
    obj(line)->X2 = 1500;
    obj(shape)->BackColor = 0x0000FF00;
    obj(shape)->Shape = 3;
    obj(text)->Caption = QStringLiteral("改");
    obj(text)->FontBold = true;

    UndoCommand(m.ed);
    EXPECT_EQ(obj(line)->BorderWidth, 1);
    EXPECT_EQ(obj(line)->X2, 900.0f);
    EXPECT_EQ(obj(shape)->BackColor, 0x00FFFFFFu);
    EXPECT_EQ(obj(shape)->Shape, 0);
    EXPECT_EQ(obj(text)->Caption, QStringLiteral("新标签1"));
    EXPECT_FALSE(obj(text)->FontBold);
    EXPECT_EQ(m.ed.edit.MultiSel, 0);
}

TEST_F(Undo, EachActionRestoresItsOwnFields)
{
    const ObjRef s = place(KindShape, 500, 500);
    obj(s)->Width = 1000;
    obj(s)->Height = 800;
    const ObjRef line = place(KindLine, 100, 100, 900, 300);

    // Moved: position back, size stays.
    select(s);
    SaveUndo(m.ed, 1, 2);
    obj(s)->Left = 2000;
    obj(s)->Width = 1500;
    UndoCommand(m.ed);
    EXPECT_EQ(obj(s)->Left, 500.0f);
    EXPECT_EQ(obj(s)->Width, 1500.0f);

    // Resized (the size-step command records 4, a grip press 3): size back.
    select(s);
    SaveUndo(m.ed, 1, 3);
    obj(s)->Width = 1528.35f;
    UndoCommand(m.ed);
    EXPECT_EQ(obj(s)->Width, 1500.0f);

    // A line moves and resizes by its ends.
    select(line);
    SaveUndo(m.ed, 1, 2);
    obj(line)->X1 = 300;
    obj(line)->Y2 = 700;
    UndoCommand(m.ed);
    EXPECT_EQ(obj(line)->X1, 100.0f);
    EXPECT_EQ(obj(line)->Y2, 300.0f);
}

TEST_F(Undo, BackStylesComeBackAndColourBlocksStayOpaque)
{
    m.card.DefTextFmt.BackStyle = 1; // "背景透明" cleared: new texts are opaque
    const ObjRef text = place(KindLabel, 300, 200);
    const ObjRef block = place(KindBoundImg, 900, 200);
    ASSERT_EQ(obj(text)->BackStyle, 1);

    select(text);
    SaveUndo(m.ed, 1, 4);
    obj(text)->BackStyle = 0;
    UndoCommand(m.ed);
    EXPECT_EQ(obj(text)->BackStyle, 1);

    obj(block)->BackStyle = 0;
    select(block);
    SaveUndo(m.ed, 1, 4);
    UndoCommand(m.ed);
    EXPECT_EQ(obj(block)->BackStyle, 1);
}

TEST_F(Undo, CommandEnablingFollowsThePosition)
{
    EXPECT_FALSE(m.undo.CanUndo());
    EXPECT_FALSE(m.undo.CanRedo());

    // Direct calls on an empty history change nothing but the multi-selection.
    m.ed.edit.MultiSel = -1;
    m.undo.UndoPending = -1;
    UndoRedo(m.ed, false);
    EXPECT_EQ(m.ed.edit.MultiSel, 0);
    EXPECT_EQ(m.undo.UndoPending, -1);
    EXPECT_EQ(m.undo.UndoPos, 0);
    UndoRedo(m.ed, true);
    EXPECT_EQ(m.undo.UndoPos, 0);
    m.undo.UndoPending = 0;

    const ObjRef t = place(KindLabel, 300, 200);
    EXPECT_TRUE(m.undo.CanUndo());
    EXPECT_FALSE(m.undo.CanRedo());
    dragTo(t, 900, 600);
    UndoCommand(m.ed);
    EXPECT_TRUE(m.undo.CanUndo());
    EXPECT_TRUE(m.undo.CanRedo());

    // A new edit after an Undo drops the redo steps and their records.
    dragTo(t, 1200, 700);
    EXPECT_FALSE(m.undo.CanRedo());
    EXPECT_EQ(int(m.undo.UndoSteps.size()) - 1, m.undo.UndoPos);
    for (const UndoObj& r : m.undo.UndoObjs)
        EXPECT_LE(r.Step, m.undo.UndoPos);
    UndoCommand(m.ed);
    EXPECT_EQ(obj(t)->Left, 300.0f);
    RedoCommand(m.ed);
    EXPECT_EQ(obj(t)->Left, 1200.0f);
}

TEST_F(Undo, CommandsRefreshTheWindowAndMarkTheCardChanged)
{
    CountingHooks hooks;
    m.ed.hooks = &hooks;
    const ObjRef t = place(KindLabel, 300, 200);
    dragTo(t, 900, 600);
    m.ed.edit.Grip[0].Visible = true;
    m.ed.edit.SelectBox.Visible = true;
    m.card.DocSaved = true;

    UndoCommand(m.ed);
    EXPECT_GE(hooks.commandStates, 1);
    EXPECT_GE(hooks.repaints, 1);
    EXPECT_FALSE(m.card.DocSaved);
    EXPECT_EQ(m.ed.edit.SingleSel, 0);
    EXPECT_FALSE(m.ed.edit.Grip[0].Visible);
    EXPECT_FALSE(m.ed.edit.SelectBox.Visible);

    hooks = CountingHooks{};
    select(t);
    m.card.DocSaved = true;
    RedoCommand(m.ed);
    EXPECT_GE(hooks.commandStates, 1);
    EXPECT_GE(hooks.repaints, 1);
    EXPECT_FALSE(m.card.DocSaved);
    EXPECT_EQ(m.ed.edit.SingleSel, -1); // Redo leaves the selection alone
    m.ed.hooks = nullptr;
}

TEST_F(Undo, TheObjectClipboardSurvivesUndo)
{
    const ObjRef a = place(KindLabel, 300, 200);
    const ObjRef b = place(KindShape, 900, 200);
    selectMany({a, b});
    m.ed.edit.ClipList = {a};
    m.ed.edit.SelList[1].DX1 = 12;
    const int upper = m.ed.edit.SelUpper();

    UndoCommand(m.ed);
    EXPECT_EQ(m.ed.edit.ClipList, std::vector<ObjRef>{a});
    ASSERT_EQ(m.ed.edit.SelList.size(), 2u);
    for (const SelEntry& entry : m.ed.edit.SelList) {
        EXPECT_TRUE(entry.Ctl.isNull());
        EXPECT_EQ(entry.DX1, 0.0f);
    }
    EXPECT_EQ(m.ed.edit.MultiSel, 0);
    EXPECT_EQ(m.ed.edit.SelUpper(), upper);
}

TEST_F(Undo, AnUnloadedSelectionEndsTheRecording)
{
    // Before the step: an Undo (nothing pending), or a move (pending, as a move).
    for (const bool afterMove : {false, true}) {
        SCOPED_TRACE(afterMove ? "after a move" : "after an Undo");
        m.card = CardDocument{};
        m.undo = UndoHistory{};
        m.ed.edit = canvas::EditingState{};
        InitUndo(m.card, m.undo);
        const ObjRef t = place(KindLabel, 300, 200);
        const ObjRef s = place(KindShape, 900, 200);
        UndoCommand(m.ed); // the shape's creation is undone
        ASSERT_EQ(obj(s), nullptr);
        if (afterMove)
            dragTo(t, 400, 300);

        selectMany({t, s}); // the shape is no longer loaded
        SaveUndo(m.ed, 1, 4);
        ASSERT_EQ(recordsOf(m.undo.UndoPos), 1); // the snapshots taken before the shape
        EXPECT_EQ(m.undo.UndoObjs.back().Item.Name, QStringLiteral("Label"));
        // Still the newest step, pending with its own action.
        EXPECT_EQ(m.undo.UndoPending, -1);
        EXPECT_EQ(m.undo.UndoLastAction, UndoProperties);

        obj(t)->Caption = QStringLiteral("经理");
        obj(t)->ForeColor = 0x000000FF;
        UndoCommand(m.ed);
        EXPECT_EQ(obj(t)->Caption, QStringLiteral("新标签1"));
        EXPECT_EQ(obj(t)->ForeColor, 0u);
        RedoCommand(m.ed);
        EXPECT_EQ(obj(t)->Caption, QStringLiteral("经理"));
        EXPECT_EQ(obj(t)->ForeColor, 0x000000FFu);
        EXPECT_EQ(obj(s), nullptr);
    }
}

TEST_F(Undo, ACreationStepCutShortStillMarksItsObjectsAsOld)
{
    place(KindLine, 100, 100, 800, 100);
    const ObjRef s = place(KindShape, 900, 200);
    UndoCommand(m.ed); // the shape goes
    ASSERT_EQ(obj(s), nullptr);

    // A new text recorded with a selection that still names the shape:
    // the recording ends at the shape.
    m.ed.edit.DownLeft = 300;
    m.ed.edit.DownTop = 500;
    ASSERT_NE(PlaceNewObject(m.ed, doc::KindLabel, 0, 0, 0), nullptr);
    const ObjRef n = m.ed.edit.CurrentCtl;
    selectMany({s, n});
    SaveUndo(m.ed, 1, 1);
    EXPECT_EQ(recordsOf(m.undo.UndoPos), 0);

    // The next creation step names the text too; it was there before.
    m.ed.edit.DownLeft = 1200;
    ASSERT_NE(PlaceNewObject(m.ed, doc::KindLabel, 0, 0, 0), nullptr);
    const ObjRef p = m.ed.edit.CurrentCtl;
    selectMany({p, n});
    SaveUndo(m.ed, 1, 1);
    ASSERT_EQ(recordsOf(m.undo.UndoPos), 1);
    EXPECT_EQ(m.undo.UndoObjs.back().Item.Index, p.Index);

    UndoCommand(m.ed);
    EXPECT_EQ(obj(p), nullptr);
    ASSERT_NE(obj(n), nullptr);
    EXPECT_EQ(obj(n)->Left, 300.0f);
    RedoCommand(m.ed);
    EXPECT_NE(obj(p), nullptr);
    EXPECT_NE(obj(n), nullptr);
    EXPECT_EQ(zEntries(n), 1);
}

TEST_F(Undo, ACreationStepOfThreeObjectsIsUndoneAndRedoneWhole)
{
    // A colour block made transparent before its step: it comes back opaque.
    m.ed.edit.DownLeft = 2000;
    m.ed.edit.DownTop = 1200;
    CardObject* b = PlaceNewObject(m.ed, doc::KindBoundImg, 0, 0, 0);
    ASSERT_NE(b, nullptr);
    const ObjRef block = m.ed.edit.CurrentCtl;
    b->BackColor = 0x00336699;
    b->BackStyle = 0;
    SaveUndo(m.ed, 1, 1);

    m.ed.edit.DownLeft = 100;
    m.ed.edit.DownTop = 100;
    CardObject* l = PlaceNewObject(m.ed, doc::KindLine, 0, 900, 300);
    ASSERT_NE(l, nullptr);
    const ObjRef line = m.ed.edit.CurrentCtl;
    l->BorderColor = 0x000000FF;
    l->BorderStyle = 3;
    l->BorderWidth = 4;

    m.ed.edit.DownLeft = 1000;
    m.ed.edit.DownTop = 800;
    CardObject* sh = PlaceNewObject(m.ed, doc::KindShape, 0, 0, 0);
    ASSERT_NE(sh, nullptr);
    const ObjRef shape = m.ed.edit.CurrentCtl;
    sh->Width = 700;
    sh->Height = 500;
    sh->BackColor = 0x0000FF00;
    sh->BackStyle = 0;
    sh->Shape = 4;
    sh->BorderColor = 0x00FF0000;
    sh->BorderStyle = 2;
    sh->BorderWidth = 2;

    m.ed.edit.DownLeft = 300;
    m.ed.edit.DownTop = 1500;
    CardObject* tx = PlaceNewObject(m.ed, doc::KindLabel, 0, 0, 0);
    ASSERT_NE(tx, nullptr);
    const ObjRef text = m.ed.edit.CurrentCtl;
    tx->Caption = QStringLiteral("总经理");
    tx->FontName = QStringLiteral("黑体");
    tx->FontSize = 14;
    tx->FontBold = true;
    tx->FontItalic = true;
    tx->FontUnderline = true;
    tx->Alignment = 2;
    tx->BorderStyle = 1;
    tx->ForeColor = 0x00123456;
    tx->BackColor = 0x00ABCDEF;
    tx->BackStyle = 1;

    SaveUndo(m.ed, 1, 1, {line, shape, text}); // like a paste of three objects
    ASSERT_EQ(recordsOf(m.undo.UndoPos), 3);
    const std::vector<CardItem> threeOnCard = BuildCardRecord(m.card).Items;

    UndoCommand(m.ed);
    EXPECT_EQ(obj(line), nullptr);
    EXPECT_EQ(obj(shape), nullptr);
    EXPECT_EQ(obj(text), nullptr);
    ASSERT_NE(obj(block), nullptr);
    UndoCommand(m.ed);
    EXPECT_EQ(obj(block), nullptr);

    RedoCommand(m.ed);
    ASSERT_NE(obj(block), nullptr);
    EXPECT_EQ(obj(block)->BackStyle, 1);
    EXPECT_EQ(obj(block)->BackColor, 0x00336699u);
    EXPECT_EQ(obj(line), nullptr);
    RedoCommand(m.ed);
    ASSERT_NE(obj(line), nullptr);
    ASSERT_NE(obj(shape), nullptr);
    ASSERT_NE(obj(text), nullptr);

    const CardObject& L = *obj(line);
    EXPECT_EQ(L.X1, 100.0f);
    EXPECT_EQ(L.Y1, 100.0f);
    EXPECT_EQ(L.X2, 900.0f);
    EXPECT_EQ(L.Y2, 300.0f);
    EXPECT_EQ(L.BorderColor, 0x000000FFu);
    EXPECT_EQ(L.BorderStyle, 3);
    EXPECT_EQ(L.BorderWidth, 4);

    const CardObject& S = *obj(shape);
    EXPECT_EQ(S.Left, 1000.0f);
    EXPECT_EQ(S.Width, 700.0f);
    EXPECT_EQ(S.Height, 500.0f);
    EXPECT_EQ(S.BackColor, 0x0000FF00u);
    EXPECT_EQ(S.BackStyle, 0);
    EXPECT_EQ(S.Shape, 4);
    EXPECT_EQ(S.BorderColor, 0x00FF0000u);
    EXPECT_EQ(S.BorderStyle, 2);
    EXPECT_EQ(S.BorderWidth, 2);

    const CardObject& T = *obj(text);
    EXPECT_EQ(T.Caption, QStringLiteral("总经理"));
    EXPECT_EQ(T.FontName, QStringLiteral("黑体"));
    EXPECT_EQ(T.FontSize, 14.0f);
    EXPECT_TRUE(T.FontBold);
    EXPECT_TRUE(T.FontItalic);
    EXPECT_TRUE(T.FontUnderline);
    EXPECT_EQ(T.Alignment, 2);
    EXPECT_EQ(T.BorderStyle, 1);
    EXPECT_EQ(T.ForeColor, 0x00123456u);
    EXPECT_EQ(T.BackColor, 0x00ABCDEFu);
    EXPECT_EQ(T.BackStyle, 1);
    EXPECT_EQ(T.Tag, QStringLiteral("0"));

    // What the card file would hold is what it held before the Undos
    // (the colour block now opaque).
    std::vector<CardItem> expected = threeOnCard;
    for (CardItem& it : expected)
        if (it.Kind == KindBoundImg)
            it.BackStyle = 1;
    EXPECT_EQ(BuildCardRecord(m.card).Items, expected);
}

TEST_F(Undo, AStepWithNothingSelectedChangesNothing)
{
    for (const int action : {1, 2, 3, 4}) {
        SCOPED_TRACE(action);
        m.card = CardDocument{};
        m.undo = UndoHistory{};
        m.ed.edit = canvas::EditingState{};
        InitUndo(m.card, m.undo);
        const ObjRef t = place(KindLabel, 300, 200);
        const ObjRef line = place(KindLine, 100, 100, 900, 300);
        deselectAll();
        SaveUndo(m.ed, 1, action);
        const int step = m.undo.UndoPos;
        EXPECT_EQ(recordsOf(step), 0);
        obj(t)->Caption = QStringLiteral("改");
        obj(t)->Left = 1200;
        obj(t)->Width = 2000;
        obj(line)->X2 = 1500;
        obj(line)->BorderWidth = 3;
        const std::vector<CardItem> edited = BuildCardRecord(m.card).Items;

        UndoCommand(m.ed);
        EXPECT_EQ(m.undo.UndoPos, step);
        EXPECT_EQ(BuildCardRecord(m.card).Items, edited);
        RedoCommand(m.ed);
        EXPECT_EQ(m.undo.UndoPos, step + 1);
        EXPECT_EQ(BuildCardRecord(m.card).Items, edited);
    }
}

TEST_F(Undo, TheRecordsLimitDropsWholeStepsOfAMultiSelection)
{
    const ObjRef a = place(KindLabel, 0, 0);
    const ObjRef b = place(KindShape, 0, 500);
    const ObjRef c = place(KindBoundImg, 0, 1000);
    const std::vector<ObjRef> three{a, b, c};
    const int moves = MaxUndoRecords / 3 + 50;
    for (int i = 1; i <= moves; ++i) {
        selectMany(three);
        SaveUndo(m.ed, 1, 2);
        for (const ObjRef& r : three)
            obj(r)->Left = float(i);
    }
    EXPECT_LE(int(m.undo.UndoObjs.size()) - 1, MaxUndoRecords);
    EXPECT_EQ(m.undo.UndoPos, MaxUndoRecords / 3);
    EXPECT_EQ(int(m.undo.UndoSteps.size()) - 1, m.undo.UndoPos);
    // Every step kept holds all three records, in step order.
    std::vector<int> perStep(m.undo.UndoSteps.size(), 0);
    qint32 last = 0;
    for (size_t i = 1; i < m.undo.UndoObjs.size(); ++i) {
        const qint32 step = m.undo.UndoObjs[i].Step;
        ASSERT_GE(step, last);
        ASSERT_GE(step, 1);
        ASSERT_LT(step, qint32(perStep.size()));
        last = step;
        ++perStep[size_t(step)];
    }
    for (size_t s = 1; s < perStep.size(); ++s)
        ASSERT_EQ(perStep[s], 3) << "step " << s;

    selectMany(three);
    UndoCommand(m.ed);
    UndoCommand(m.ed);
    for (const ObjRef& r : three)
        EXPECT_EQ(obj(r)->Left, float(moves - 2));
    RedoCommand(m.ed);
    RedoCommand(m.ed);
    for (const ObjRef& r : three)
        EXPECT_EQ(obj(r)->Left, float(moves));
}

TEST_F(Undo, TheHistoryForgetsItsOldestStepsAtTheLimit)
{
    const ObjRef t = place(KindLabel, 0, 0);
    select(t);
    for (int i = 1; i <= MaxUndoSteps + 40; ++i) {
        SaveUndo(m.ed, 1, 2);
        obj(t)->Left = float(i);
    }
    EXPECT_EQ(m.undo.UndoPos, MaxUndoSteps);
    EXPECT_EQ(int(m.undo.UndoSteps.size()) - 1, MaxUndoSteps);
    EXPECT_LE(int(m.undo.UndoObjs.size()) - 1, MaxUndoRecords);
    EXPECT_EQ(m.undo.UndoObjs.back().Step, m.undo.UndoPos);
    UndoCommand(m.ed);
    EXPECT_EQ(obj(t)->Left, float(MaxUndoSteps + 39));
    UndoCommand(m.ed);
    EXPECT_EQ(obj(t)->Left, float(MaxUndoSteps + 38));
    RedoCommand(m.ed);
    RedoCommand(m.ed);
    EXPECT_EQ(obj(t)->Left, float(MaxUndoSteps + 40));
}
