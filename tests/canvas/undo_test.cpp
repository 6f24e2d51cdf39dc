#include "document/cardfile.h"
#include "canvas/placing.h"
#include "canvas/stacking.h"
#include "document/creators.h"
#include "canvas/cardsetup.h"
#include "document/undo.h"
#include "canvas/undocommands.h"
#include "canvas/selection.h"
#include "common/craftedpictures.h"
#include "common/testenv.h"

#include <QDir>
#include <functional>
#include <type_traits>
#include <gtest/gtest.h>

using namespace doc;
using namespace canvas;

// Only an edit hands out the card to change: nothing else can make or keep one.
static_assert(!std::is_constructible_v<CardWrite, CardDocument&>);
static_assert(!std::is_copy_constructible_v<CardWrite>);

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

    // A placing drag with the tool of `kind`, as the canvas gets it: pressed
    // at (x, y), the first move (to (x2, y2), a line's second end) places
    // the object, the moves `sizing` size it, the release ends the placing.
    ObjRef place(int kind, float x, float y, float x2 = 0, float y2 = 0, std::initializer_list<QPointF> sizing = {})
    {
        m.ed.optAction_Click(kind);
        m.ed.MouseDown(Qt::LeftButton, Qt::NoModifier, x, y);
        m.ed.MouseMove(Qt::LeftButton, Qt::NoModifier, x2, y2);
        QPointF at(x2, y2);
        for (const QPointF& p : sizing) {
            at = p;
            m.ed.MouseMove(Qt::LeftButton, Qt::NoModifier, float(at.x()), float(at.y()));
        }
        m.ed.MouseUp(Qt::LeftButton, Qt::NoModifier, float(at.x()), float(at.y()));
        EXPECT_NE(m.card.object(m.ed.edit.CurrentCtl), nullptr);
        return m.ed.edit.CurrentCtl;
    }
    // An edit made through the editor's one entry.
    template <class Apply>
    void edit(UndoAction action, Apply&& apply)
    {
        m.ed.applyEdit(canvas::EditStep::Own, action, canvas::Shows::Card, std::forward<Apply>(apply));
    }
    void select(const ObjRef& r)
    {
        m.ed.edit.CurrentCtl = r;
        m.ed.edit.selectSingle();
    }
    void selectMany(const std::vector<ObjRef>& refs)
    {
        m.ed.edit.selectMulti();
        m.ed.edit.SelList.clear();
        for (const ObjRef& r : refs)
            m.ed.edit.SelList.append(r);
    }
    void deselectAll()
    {
        m.ed.edit.clearSelectionState();
    }
    // A drag of a box object to (left, top), pressed at its middle: a text,
    // symbol, logo or colour block takes the pointer's events itself, the
    // canvas finds a shape under the pointer.
    void dragTo(const ObjRef& r, float left, float top)
    {
        const CardObject* o = obj(r);
        const float dx = left - o->Left, dy = top - o->Top;
        const float x = o->Width / 2, y = o->Height / 2;
        if (o->Type == ControlType::Label || o->Kind == KindImg) {
            m.ed.ObjectMouseDown(r, Qt::LeftButton, Qt::NoModifier, x, y);
            m.ed.ObjectMouseMove(r, Qt::LeftButton, Qt::NoModifier, x + dx / 2, y + dy / 2);
            m.ed.ObjectMouseMove(r, Qt::LeftButton, Qt::NoModifier, x + dx, y + dy);
            m.ed.ObjectMouseUp(r, Qt::LeftButton, Qt::NoModifier, x + dx, y + dy);
        } else {
            const float cx = o->Left + x, cy = o->Top + y;
            m.ed.MouseMove(Qt::NoButton, Qt::NoModifier, cx, cy);
            m.ed.MouseDown(Qt::LeftButton, Qt::NoModifier, cx, cy);
            m.ed.MouseMove(Qt::LeftButton, Qt::NoModifier, cx + dx / 2, cy + dy / 2);
            m.ed.MouseMove(Qt::LeftButton, Qt::NoModifier, cx + dx, cy + dy);
            m.ed.MouseUp(Qt::LeftButton, Qt::NoModifier, cx + dx, cy + dy);
        }
    }
    CardObject* obj(const ObjRef& r) { return m.card.object(r); }
    int zEntries(const ObjRef& r) const
    {
        int n = 0;
        for (const ZEntry& z : m.card.ZList)
            n += z.ref() == r;
        return n;
    }
    // The card as its file holds it.
    QByteArray fileBytes() const
    {
        QByteArray bytes;
        QString error;
        EXPECT_TRUE(WriteCardBytes(m.card, &bytes, &error)) << error.toStdString();
        return bytes;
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
        for (const ZEntry& z : m.card.ZList)
            refs.push_back(z.ref());
        return refs;
    }
};

} // namespace

TEST_F(Undo, PlaceDragThenUndosToTheEmptyCardAndRedosBack)
{
    const ObjRef t = place(KindLabel, 300, 200);
    dragTo(t, 900, 600);
    EXPECT_TRUE(m.undo.CanUndo());
    EXPECT_FALSE(m.undo.CanRedo());
    EXPECT_EQ(m.undo.UndoPos, 2);

    UndoCommand(m.ed);
    EXPECT_EQ(m.undo.UndoPos, 1);
    ASSERT_NE(obj(t), nullptr);
    EXPECT_EQ(obj(t)->Left, 300.0f);
    EXPECT_EQ(obj(t)->Top, 200.0f);

    UndoCommand(m.ed);
    EXPECT_EQ(m.undo.UndoPos, 0);
    EXPECT_EQ(obj(t), nullptr);
    EXPECT_EQ(m.card.ZCount(), 0);
    EXPECT_FALSE(m.undo.CanUndo());
    EXPECT_TRUE(m.undo.CanRedo());
    UndoCommand(m.ed); // nothing left to undo
    EXPECT_EQ(m.undo.UndoPos, 0);

    RedoCommand(m.ed);
    ASSERT_NE(obj(t), nullptr);
    EXPECT_EQ(obj(t)->Left, 300.0f);
    EXPECT_EQ(obj(t)->Caption, QStringLiteral("新标签1"));
    EXPECT_EQ(obj(t)->Tag, QStringLiteral("0"));
    EXPECT_TRUE(obj(t)->Visible);
    RedoCommand(m.ed);
    EXPECT_EQ(obj(t)->Left, 900.0f);
    EXPECT_EQ(obj(t)->Top, 600.0f);
    EXPECT_FALSE(m.undo.CanRedo());
    EXPECT_EQ(zEntries(t), 1);
}

// Whatever is selected when Undo and Redo are pressed, they give back
// exactly the edits made: the selection at the time has no say.
TEST_F(Undo, RedoGivesBackEveryEditWhateverIsSelected)
{
    const ObjRef t = place(KindLabel, 300, 200);
    const ObjRef u = place(KindShape, 1500, 900);
    dragTo(t, 900, 600);
    for (const int selection : {0, 1, 2}) {
        SCOPED_TRACE(selection);
        if (selection == 0)
            deselectAll(); // a click on the empty card
        else if (selection == 1)
            select(u); // a click on another object
        else
            selectMany({t, u});
        UndoCommand(m.ed);
        EXPECT_EQ(obj(t)->Left, 300.0f);
        RedoCommand(m.ed);
        EXPECT_EQ(obj(t)->Left, 900.0f);
        EXPECT_EQ(obj(t)->Top, 600.0f);
        EXPECT_EQ(obj(u)->Left, 1500.0f);
        EXPECT_FALSE(m.undo.CanRedo());
    }
}

TEST_F(Undo, NeverRemovesAnObjectThatWasOnTheCardBefore)
{
    const std::vector<ObjRef> opened = openCardWith([](CardSetup& a) {
        CreateLabel(a.card, 0, 100, 100)->Caption = QStringLiteral("张三");
    });
    ASSERT_EQ(opened.size(), 1u);
    const ObjRef u = opened[0];
    const QByteArray asOpened = fileBytes();

    const ObjRef s = place(KindShape, 1000, 800);
    dragTo(s, 2000, 1500);
    const QByteArray edited = fileBytes();
    while (m.undo.CanUndo())
        UndoCommand(m.ed);
    ASSERT_NE(obj(u), nullptr);
    EXPECT_EQ(obj(s), nullptr);
    EXPECT_EQ(fileBytes(), asOpened);
    while (m.undo.CanRedo())
        RedoCommand(m.ed);
    EXPECT_EQ(fileBytes(), edited);
}

TEST_F(Undo, LogoAndItsPictureAreTwoStepsAndComeBackWithTheirOwnPicture)
{
    QImage own(40, 30, QImage::Format_RGB32);
    own.fill(QColor(200, 10, 20));
    const ObjRef logo = place(KindImg, 450, 300, 450, 300, {{1350, 900}}); // sized by the placing drag
    const QImage placeholder = obj(logo)->Picture.image();
    select(logo);
    edit(UndoProperties, [&] { obj(logo)->Picture = own; }); // the logo panel gives it a picture

    UndoCommand(m.ed); // the picture goes, the logo stays
    ASSERT_NE(obj(logo), nullptr);
    EXPECT_EQ(obj(logo)->Picture.image().cacheKey(), placeholder.cacheKey());
    EXPECT_EQ(obj(logo)->Width, 900.0f);
    UndoCommand(m.ed);
    EXPECT_EQ(obj(logo), nullptr);
    RedoCommand(m.ed);
    RedoCommand(m.ed);
    ASSERT_NE(obj(logo), nullptr);
    EXPECT_EQ(obj(logo)->Picture.image().cacheKey(), own.cacheKey()); // the very picture, not a copy
    EXPECT_EQ(obj(logo)->Left, 450.0f);
    EXPECT_EQ(obj(logo)->Height, 600.0f);
    EXPECT_EQ(zEntries(logo), 1);
}

TEST_F(Undo, ALogoKeepsTheFileBytesOfAPictureThatDidNotDecode)
{
    const QByteArray wmf = testenv::wmfFile();
    const ObjRef logo = place(KindImg, 450, 300);
    select(logo);
    // As the card file reader leaves a WMF logo: the placeholder shows, the bytes are kept.
    edit(UndoProperties, [&] { obj(logo)->Picture = Picture::undecoded(obj(logo)->Picture.image(), wmf); });
    const QByteArray withWmf = fileBytes();

    UndoCommand(m.ed);
    EXPECT_FALSE(obj(logo)->Picture.isUndecoded());
    RedoCommand(m.ed);
    ASSERT_NE(obj(logo), nullptr);
    EXPECT_EQ(obj(logo)->Picture.fileBytes(), wmf);
    EXPECT_EQ(fileBytes(), withWmf);
}

TEST_F(Undo, TheStackingOrderComesBackExactly)
{
    const ObjRef line = place(KindLine, 100, 100, 800, 100);
    const ObjRef t = place(KindLabel, 300, 200);
    const ObjRef s = place(KindShape, 500, 500);
    const std::vector<ZEntry> placed = m.card.ZList;

    select(line);
    BringFront(m.ed);
    select(s);
    SendBack(m.ed);
    const std::vector<ZEntry> restacked = m.card.ZList;
    ASSERT_NE(restacked, placed);

    UndoCommand(m.ed);
    UndoCommand(m.ed);
    EXPECT_EQ(m.card.ZList, placed);
    UndoCommand(m.ed); // the shape's creation
    UndoCommand(m.ed); // the text's
    EXPECT_EQ(obj(t), nullptr);
    EXPECT_EQ(m.card.ZCount(), 1);
    while (m.undo.CanRedo())
        RedoCommand(m.ed);
    EXPECT_EQ(m.card.ZList, restacked);
}

TEST_F(Undo, DeleteAndCutAreUndoneAndRedone)
{
    const ObjRef a = place(KindLabel, 300, 200);
    const ObjRef b = place(KindShape, 900, 200);
    const ObjRef c = place(KindBoundImg, 1500, 200);
    const QByteArray three = fileBytes();

    selectMany({a, c});
    m.ed.DeleteSelectedCtlObject();
    EXPECT_EQ(obj(a), nullptr);
    const QByteArray oneLeft = fileBytes();
    UndoCommand(m.ed);
    EXPECT_EQ(fileBytes(), three);
    ASSERT_NE(obj(c), nullptr);
    RedoCommand(m.ed);
    EXPECT_EQ(fileBytes(), oneLeft);
    EXPECT_EQ(obj(c), nullptr);
    EXPECT_NE(obj(b), nullptr);
}

TEST_F(Undo, OneStepOverAMultiSelectionRestoresEveryMember)
{
    const ObjRef line = place(KindLine, 100, 100, 900, 300);
    const ObjRef shape = place(KindShape, 1000, 1000);
    const ObjRef text = place(KindLabel, 200, 1500);
    selectMany({line, shape, text});
    edit(UndoProperties, [&] {
        obj(line)->BorderWidth = 5;
        obj(line)->X2 = 1500;
        obj(shape)->BackColor = 0x0000FF00;
        obj(shape)->FillStyle = 4;
        obj(text)->Caption = QStringLiteral("改");
        obj(text)->Alignment = 2;
    });

    UndoCommand(m.ed);
    EXPECT_EQ(obj(line)->BorderWidth, 1);
    EXPECT_EQ(obj(line)->X2, 900.0f);
    EXPECT_EQ(obj(shape)->BackColor, 0x00FFFFFFu);
    EXPECT_EQ(obj(shape)->FillStyle, 1);
    EXPECT_EQ(obj(text)->Caption, QStringLiteral("新标签1"));
    EXPECT_EQ(obj(text)->Alignment, 0);
    EXPECT_FALSE(m.ed.edit.MultiSel());
    RedoCommand(m.ed);
    EXPECT_EQ(obj(shape)->FillStyle, 4);
    EXPECT_EQ(obj(text)->Alignment, 2);
}

TEST_F(Undo, TheCardItselfIsPartOfTheHistory)
{
    const ObjRef t = place(KindLabel, 300, 200);
    QImage back(20, 10, QImage::Format_RGB32);
    back.fill(Qt::yellow);
    edit(UndoProperties, [&] { m.card.CardPicture = back; }); // a background picture
    edit(UndoProperties, [&] { // the card size dialog
        m.card.CardWidth = 3000;
        m.card.CardPicture = {};
    });
    const QByteArray last = fileBytes();

    UndoCommand(m.ed);
    EXPECT_EQ(m.card.CardWidth, StandardCardWidth);
    EXPECT_EQ(m.card.CardPicture.image().cacheKey(), back.cacheKey());
    UndoCommand(m.ed);
    EXPECT_TRUE(m.card.CardPicture.isNull());
    ASSERT_NE(obj(t), nullptr);
    RedoCommand(m.ed);
    RedoCommand(m.ed);
    EXPECT_EQ(fileBytes(), last);
}

TEST_F(Undo, OnlyAChangeIsAStepAndAChangeNoEditAnnouncedIsOneOfItsOwn)
{
    const ObjRef t = place(KindLabel, 300, 200);
    dragTo(t, 900, 600);
    UndoCommand(m.ed);
    ASSERT_TRUE(m.undo.CanRedo());

    // An edit that changes nothing: no step, and Redo is still there.
    select(t);
    edit(UndoProperties, [&] {
        obj(t)->Caption = QStringLiteral("临时");
        obj(t)->Caption = QStringLiteral("新标签1");
    });
    EXPECT_EQ(m.undo.UndoPos, 1);
    EXPECT_TRUE(m.undo.CanRedo());

    // A change made without a step: the history takes it as a step of its
    // own, which drops the Redo.
    RedoCommand(m.ed);
    obj(t)->ForeColor = 0x000000FF;
    EXPECT_TRUE(m.undo.CanUndo());
    EXPECT_EQ(m.undo.UndoPos, 3);
    UndoCommand(m.ed);
    EXPECT_EQ(obj(t)->ForeColor, 0u);
    EXPECT_EQ(obj(t)->Left, 900.0f);
}

TEST_F(Undo, ANewEditAfterUndosDropsTheRedoSteps)
{
    const ObjRef t = place(KindLabel, 300, 200);
    dragTo(t, 900, 600);
    dragTo(t, 1000, 700);
    UndoCommand(m.ed);
    UndoCommand(m.ed);
    EXPECT_TRUE(m.undo.CanRedo());
    dragTo(t, 1200, 700);
    EXPECT_FALSE(m.undo.CanRedo());
    EXPECT_EQ(int(m.undo.UndoSteps.size()) - 1, m.undo.UndoPos);
    UndoCommand(m.ed);
    EXPECT_EQ(obj(t)->Left, 300.0f);
    RedoCommand(m.ed);
    EXPECT_EQ(obj(t)->Left, 1200.0f);
}

// Code that makes an edit of its own may run inside another edit (a colour
// pick painting the gradient, same width and height together): the inner
// edits are part of the outer one, one step that one Undo takes back, and
// the window hears of it once.
TEST_F(Undo, AnEditInsideAnotherIsPartOfItsStep)
{
    const ObjRef t = place(KindLabel, 300, 200);
    const ObjRef u = place(KindShape, 1200, 700);
    CountingHooks hooks;
    m.ed.hooks = &hooks;
    const int pos = m.undo.UndoPos;
    for (const EditStep inner : {EditStep::Own, EditStep::Opens, EditStep::Joins}) {
        edit(UndoProperties, [&] {
            obj(t)->ForeColor = 0x000000FF;
            m.ed.applyEdit(inner, UndoMoved, Shows::Moved, [&] { obj(u)->Left += 100; });
            m.ed.applyEdit(EditStep::Own, UndoProperties, Shows::Card, [&] { obj(t)->Caption = QStringLiteral("甲"); });
        });
    }
    m.ed.hooks = nullptr;
    EXPECT_EQ(m.undo.UndoPos, pos + 3);
    EXPECT_EQ(hooks.repaints, 3);
    EXPECT_EQ(hooks.commandStates, 3);
    UndoCommand(m.ed);
    EXPECT_EQ(obj(u)->Left, 1400.0f); // the last edit, inner edits and all
    UndoCommand(m.ed);
    UndoCommand(m.ed);
    EXPECT_EQ(obj(u)->Left, 1200.0f);
    EXPECT_EQ(obj(t)->ForeColor, 0u);
    EXPECT_EQ(obj(t)->Caption, QStringLiteral("新标签1"));
    EXPECT_EQ(m.undo.UndoPos, pos);
}

// A gesture's step takes in the gesture's own edits, up to its release; a
// change of the card after its last edit is a step of its own, and the card
// no longer counts as saved.
TEST_F(Undo, AChangeAfterAGestureIsAStepOfItsOwnAndMarksTheCardChanged)
{
    struct Case {
        const char* name;
        std::function<void(const ObjRef&)> gesture;
    };
    const Case cases[] = {
        {"a caption's keystrokes",
         [&](const ObjRef& t) {
             select(t);
             for (const EditStep step : {EditStep::Opens, EditStep::Joins})
                 m.ed.applyEdit(step, UndoProperties, Shows::Card, [&] { obj(t)->Caption += QStringLiteral("乙"); });
         }},
        {"a drag", [&](const ObjRef& t) { dragTo(t, 900, 600); }},
        {"a placing", [&](const ObjRef&) { place(KindShape, 1500, 900, 0, 0, {{1800, 1200}}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.card.emptyObjects();
        InitUndo(m.card, m.undo);
        const ObjRef t = place(KindLabel, 300, 200);
        c.gesture(t);
        const QByteArray gestured = fileBytes();
        const int pos = m.undo.UndoPos;
        m.undo.markSaved();

        obj(t)->ForeColor = 0x000000FF; // written after the gesture, with no edit of its own
        EXPECT_FALSE(m.undo.DocSaved());
        EXPECT_EQ(m.undo.UndoPos, pos + 1);
        UndoCommand(m.ed);
        EXPECT_EQ(obj(t)->ForeColor, 0u);
        EXPECT_EQ(fileBytes(), gestured); // the gesture's own change stays
        UndoCommand(m.ed);
        EXPECT_EQ(m.undo.UndoPos, pos - 1);
    }
}

TEST_F(Undo, CommandsRefreshTheWindowAndMarkTheCardChanged)
{
    CountingHooks hooks;
    m.ed.hooks = &hooks;
    const ObjRef t = place(KindLabel, 300, 200);
    dragTo(t, 900, 600);
    m.ed.edit.Grip[0].Visible = true;
    m.ed.edit.SelectBox.Visible = true;
    m.undo.markSaved();

    UndoCommand(m.ed);
    EXPECT_GE(hooks.commandStates, 1);
    EXPECT_GE(hooks.repaints, 1);
    EXPECT_FALSE(m.undo.DocSaved());
    EXPECT_FALSE(m.ed.edit.SingleSel());
    EXPECT_FALSE(m.ed.edit.Grip[0].Visible);
    EXPECT_FALSE(m.ed.edit.SelectBox.Visible);

    hooks = CountingHooks{};
    select(t);
    m.undo.markSaved();
    RedoCommand(m.ed);
    EXPECT_GE(hooks.commandStates, 1);
    EXPECT_GE(hooks.repaints, 1);
    EXPECT_FALSE(m.undo.DocSaved());
    EXPECT_TRUE(m.ed.edit.SingleSel()); // Redo leaves the selection alone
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
    EXPECT_FALSE(m.ed.edit.MultiSel());
    EXPECT_EQ(m.ed.edit.SelUpper(), upper);
}

// A step keeps only the objects it changed, and pictures that did not
// change stay shared with the card.
TEST_F(Undo, AStepKeepsOnlyWhatChangedAndSharesPictures)
{
    QImage big(300, 300, QImage::Format_RGB32);
    big.fill(Qt::darkGreen);
    std::vector<ObjRef> logos;
    for (int i = 0; i < 4; ++i) {
        logos.push_back(place(KindImg, 200.0f * float(i), 100));
        edit(UndoProperties, [&] { obj(logos.back())->Picture = big; });
    }
    const ObjRef t = place(KindLabel, 300, 1500);
    m.undo.TakeChanges();
    const int before = m.undo.records();
    dragTo(t, 900, 1600);
    selectMany(logos);
    edit(UndoMoved, [&] { // the logos dragged together
        for (const ObjRef& r : logos)
            obj(r)->Top += 100;
    });
    ASSERT_TRUE(m.undo.CanUndo());
    EXPECT_EQ(m.undo.records(), before + 1 + 4);
    const UndoStep& moved = m.undo.UndoSteps.back();
    ASSERT_EQ(moved.Objs.size(), 4u);
    for (const UndoObj& rec : moved.Objs) {
        EXPECT_EQ(rec.Before->Picture.image().constBits(), big.constBits()) << "copied, not shared";
        EXPECT_EQ(rec.After->Picture.image().constBits(), big.constBits()) << "copied, not shared";
    }
    EXPECT_FALSE(moved.ZOrder);
    EXPECT_FALSE(moved.FaceBefore);
}

TEST_F(Undo, TheHistoryForgetsItsOldestStepsAtTheLimits)
{
    const ObjRef t = place(KindLabel, 0, 0);
    select(t);
    for (int i = 1; i <= MaxUndoSteps + 40; ++i)
        edit(UndoMoved, [&] { obj(t)->Left = float(i); });
    EXPECT_TRUE(m.undo.CanUndo());
    EXPECT_EQ(m.undo.UndoPos, MaxUndoSteps);
    EXPECT_EQ(int(m.undo.UndoSteps.size()) - 1, MaxUndoSteps);
    UndoCommand(m.ed);
    EXPECT_EQ(obj(t)->Left, float(MaxUndoSteps + 39));
    UndoCommand(m.ed);
    EXPECT_EQ(obj(t)->Left, float(MaxUndoSteps + 38));
    RedoCommand(m.ed);
    RedoCommand(m.ed);
    EXPECT_EQ(obj(t)->Left, float(MaxUndoSteps + 40));

    // Steps of three objects each: whole steps go, the records stay bounded.
    InitUndo(m.card, m.undo);
    const ObjRef b = place(KindShape, 0, 500);
    const ObjRef c = place(KindBoundImg, 0, 1000);
    const std::vector<ObjRef> three{t, b, c};
    const int moves = MaxUndoRecords / 3 + 50;
    for (int i = 1; i <= moves; ++i) {
        selectMany(three);
        edit(UndoMoved, [&] {
            for (const ObjRef& r : three)
                obj(r)->Top = float(i);
        });
    }
    EXPECT_TRUE(m.undo.CanUndo());
    EXPECT_LE(m.undo.records(), MaxUndoRecords);
    for (size_t s = 1; s < m.undo.UndoSteps.size(); ++s)
        ASSERT_EQ(m.undo.UndoSteps[s].Objs.size(), 3u) << "step " << s;
    UndoCommand(m.ed);
    for (const ObjRef& r : three)
        EXPECT_EQ(obj(r)->Top, float(moves - 1));
}

// The command states ask the history after every edit; an edit that goes on
// changing the card after they asked is still one step, and Undo gives back
// the card as it was before it, whatever the later change touched.
TEST_F(Undo, AStepAskedAboutMidwayTakesInWhatChangesAfter)
{
    struct Case {
        const char* name;
        std::function<void(CardDocument&, const ObjRef& a, const ObjRef& b)> more;
    };
    const Case cases[] = {
        {"the same object again", [](CardDocument& card, const ObjRef& a, const ObjRef&) { card.object(a)->Left += 50; }},
        {"the same object back", [](CardDocument& card, const ObjRef& a, const ObjRef&) { card.object(a)->Left -= 300; }},
        {"another object", [](CardDocument& card, const ObjRef&, const ObjRef& b) { card.object(b)->Caption = QStringLiteral("乙"); }},
        {"an object removed", [](CardDocument& card, const ObjRef&, const ObjRef& b) {
             card.RemoveFromZList(b);
             card.array(b.Kind)->unload(b.Index);
         }},
        {"an object placed", [](CardDocument& card, const ObjRef&, const ObjRef&) { CreateLabel(card, 0, 2000, 900); }},
        {"the stacking order", [](CardDocument& card, const ObjRef& a, const ObjRef&) { card.PlaceInZList(a, ObjRef{}); }},
        {"the card's colour", [](CardDocument& card, const ObjRef&, const ObjRef&) { card.CardBackColor = 0x00CCDDEE; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.card.emptyObjects();
        InitUndo(m.card, m.undo);
        const ObjRef a = place(KindLabel, 300, 200);
        const ObjRef b = place(KindShape, 1200, 700);
        m.undo.TakeChanges();
        const QByteArray before = fileBytes();
        const quint32 backBefore = m.card.CardBackColor;
        const int pos = m.undo.UndoPos;

        select(a);
        QByteArray after;
        edit(UndoProperties, [&] {
            obj(a)->Left += 300;
            ASSERT_TRUE(m.undo.CanUndo()); // the step is listed
            ASSERT_TRUE(m.undo.CanUndo()); // and asked about again, nothing changed
            c.more(m.card, a, b);
            after = fileBytes();
        });
        m.undo.TakeChanges();
        if (after == before) { // changed back: no step after all
            EXPECT_EQ(m.undo.UndoPos, pos);
            continue;
        }
        EXPECT_EQ(m.undo.UndoPos, pos + 1);

        UndoCommand(m.ed);
        EXPECT_EQ(fileBytes(), before);
        EXPECT_EQ(m.card.CardBackColor, backBefore);
        RedoCommand(m.ed);
        EXPECT_EQ(fileBytes(), after);
    }
}
