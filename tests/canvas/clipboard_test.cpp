// The object clipboard, delete and the stacking order over the card model:
// copy, cut and paste with their undo steps, deleting with objects held for
// pasting, bring to front and send to back with undo, and the Space key's
// clipboard picture for logos.
#include "canvas/cardsetup.h"
#include "canvas/clipboardpicture.h"
#include "canvas/objectclipboard.h"
#include "canvas/selection.h"
#include "canvas/stacking.h"
#include "canvas/undocommands.h"
#include "common/craftedpictures.h"
#include "common/testenv.h"
#include "document/cardfile.h"
#include "document/properties.h"
#include "platform/clipboard.h"
#include "platform/picturelimits.h"
#include "platform/prompts.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QScopeGuard>
#include <functional>
#include <gtest/gtest.h>

using namespace doc;
using namespace canvas;

namespace {

class Clip : public ::testing::Test {
protected:
    CardSetup m;
    EditingState& s = m.ed.edit;

    void SetUp() override { testenv::reset(); }

    // An empty card, nothing selected or held, an empty history (which
    // starts at the card the test sets up, when first used).
    void startOver()
    {
        m.card = CardSetup().card;
        s = EditingState{};
        m.undo = UndoHistory{};
    }
    void select(const CardObject* o)
    {
        s.CurrentCtl = CardSetup::ref(o);
        s.selectSingle();
    }
    void selectMany(const std::vector<const CardObject*>& objects)
    {
        s.selectMulti();
        s.SelList.clear();
        for (const CardObject* o : objects)
            s.SelList.append(CardSetup::ref(o));
        s.CurrentCtl = CardSetup::ref(objects.back());
    }
    static std::vector<ObjRef> refsOf(const CardDocument& card)
    {
        std::vector<ObjRef> out;
        for (int i = 0; i < card.ZCount(); ++i)
            out.push_back(card.ZList[size_t(i)].ref());
        return out;
    }
    std::vector<ObjRef> z() const { return refsOf(m.card); }
    CardObject* obj(const ObjRef& r) { return m.card.object(r); }
    size_t steps() { m.undo.TakeChanges(); return m.undo.UndoSteps.size() - 1; }
};

// Every property the card file keeps of an object.
CardItem fileFields(const CardObject& o)
{
    CardItem it;
    copyToItem(propUses(o.Kind).FileWrite, o, it);
    return it;
}

} // namespace

TEST_F(Clip, PastedCopiesKeepEveryStoredPropertyOfTheirSource)
{
    // Sources with values no new object or template has.
    CardObject* text = m.box(KindLabel, 300, 200, 1200, 400);
    text->BackStyle = 1;
    text->BackColor = 0x00336699;
    text->ForeColor = 0x00112233;
    text->Caption = QStringLiteral("张三");
    text->FontName = QStringLiteral("黑体");
    text->FontSize = 14.25f;
    text->FontBold = text->FontItalic = text->FontUnderline = true;
    text->Alignment = 2;
    text->BorderStyle = 1;
    text->AutoSize = true;
    CardObject* symbol = m.box(KindField, 1600, 200, 300, 300);
    symbol->Caption = QStringLiteral("★");
    symbol->BackStyle = 1;
    CardObject* shape = m.box(KindShape, 2000, 900, 800, 500);
    shape->BorderStyle = 3;
    shape->FillStyle = 6;
    shape->BorderWidth = 4;
    shape->BorderColor = 0x000000FF;
    shape->BackStyle = 0;
    shape->BackColor = 0x0000FF00;
    shape->Shape = 4;
    CardObject* line = m.line(1000, 500, 2000, 500);
    line->BorderStyle = 2;
    line->BorderWidth = 3;
    line->BorderColor = 0x00FF0000;
    CardObject* logo = m.box(KindImg, 3000, 1500, 900, 600);
    logo->Picture = QImage(30, 20, QImage::Format_RGB32);
    logo->Picture = [&] { QImage i = logo->Picture.image(); i.fill(Qt::red); return i; }();
    CardObject* block = m.box(KindBoundImg, 3500, 200, 600, 300);
    block->BackColor = 0x00ABCDEF;

    const std::vector<const CardObject*> sources = {text, symbol, shape, line, logo, block};
    selectMany(sources);
    CopyObjects(m.ed);
    EXPECT_FALSE(s.MultiSel());
    const std::vector<ObjRef> before = z();
    const std::vector<ObjRef> pasted = PasteObjects(m.ed);

    ASSERT_EQ(pasted.size(), sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        const CardObject& src = *sources[i];
        SCOPED_TRACE(src.ArrayName().toStdString());
        const CardObject* copy = obj(pasted[i]);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Kind, src.Kind);
        EXPECT_EQ(copy->Index, 2); // the kind's next index: each kind holds one source
        CardItem expected = fileFields(src);
        if (src.Kind == KindLine) {
            // 1 mm right and down, in the twips a float holds.
            for (float* v : {&expected.X1, &expected.Y1, &expected.X2, &expected.Y2})
                *v += 56.7f;
        }
        EXPECT_EQ(fileFields(*copy), expected);
        EXPECT_EQ(copy->AutoSize, src.AutoSize);
        EXPECT_EQ(copy->ToolTipText, src.ToolTipText);
        EXPECT_TRUE(copy->Visible);
        EXPECT_EQ(copy->Tag, QStringLiteral("0"));
        if (copy->Type == ControlType::Label) {
            EXPECT_EQ(copy->LinkTimeout, src.Kind);
        }
    }
    EXPECT_EQ(obj(pasted[0])->BackStyle, 1);               // the opaque text stays opaque
    EXPECT_EQ(obj(pasted[1])->ToolTipText, QStringLiteral("特殊符号"));
    EXPECT_EQ(obj(pasted[4])->Picture, logo->Picture);      // the very picture
    EXPECT_TRUE(obj(pasted[0])->AutoSize);

    // On top of the stacking list, in the order they were copied; one step
    // of exactly these objects; the last one is current.
    std::vector<ObjRef> expectedZ = before;
    expectedZ.insert(expectedZ.end(), pasted.begin(), pasted.end());
    EXPECT_EQ(z(), expectedZ);
    ASSERT_EQ(steps(), 1u);
    EXPECT_EQ(m.undo.UndoSteps[1].Action, UndoCreated);
    EXPECT_EQ(m.undo.UndoSteps[1].Objs.size(), pasted.size());
    EXPECT_EQ(s.CurrentCtl, pasted.back());
}

TEST_F(Clip, PastePlacesBoxesAtThePressPointOfASingleSelectionAndLinesOneMillimetreOn)
{
    struct Case {
        const char* what;
        bool singleSelection;
        float boxLeft, boxTop; // where the shape's copy goes
    };
    const Case cases[] = {
        {"nothing selected: on the source", false, 1000, 800},
        {"a logo pressed: at its corner", true, 300, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        CardObject* line = m.line(1000, 500, 2000, 500);
        CardObject* shape = m.box(KindShape, 1000, 800, 500, 500);
        CardObject* logo = m.box(KindImg, 300, 400, 600, 600);
        selectMany({line, shape});
        CopyObjects(m.ed);
        if (c.singleSelection) {
            select(logo);
            s.DownLeft = logo->Left; // the press on the logo recorded its corner
            s.DownTop = logo->Top;
        }
        for (int paste = 1; paste <= 2; ++paste) {
            const std::vector<ObjRef> pasted = PasteObjects(m.ed);
            ASSERT_EQ(pasted.size(), 2u);
            const CardObject* l = obj(pasted[0]);
            EXPECT_FLOAT_EQ(l->X1, 1056.7f);
            EXPECT_FLOAT_EQ(l->Y1, 556.7f);
            EXPECT_FLOAT_EQ(l->X2, 2056.7f);
            EXPECT_FLOAT_EQ(l->Y2, 556.7f);
            EXPECT_FLOAT_EQ(obj(pasted[1])->Left, c.boxLeft);
            EXPECT_FLOAT_EQ(obj(pasted[1])->Top, c.boxTop);
            EXPECT_EQ(m.card.LinCount, 1 + paste);
        }
        EXPECT_EQ(s.SingleSel(), c.singleSelection); // Paste keeps the selection flags
    }
}

TEST_F(Clip, PasteReadsItsSourcesAsTheyAreThen)
{
    CardObject* text = m.box(KindLabel, 300, 200, 1200, 400);
    select(text);
    CopyObjects(m.ed);
    text->ForeColor = 0x000000FF;
    text->Caption = QStringLiteral("改过");
    const CardObject* copy = obj(PasteObjects(m.ed).at(0));
    EXPECT_EQ(copy->ForeColor, 0x000000FFu);
    EXPECT_EQ(copy->Caption, QStringLiteral("改过"));
}

TEST_F(Clip, ALaterSelectionDoesNotChangeWhatPastePastes)
{
    CardObject* a = m.box(KindLabel, 300, 200, 1200, 400);
    a->Caption = QStringLiteral("A");
    CardObject* b = m.box(KindLabel, 300, 900, 1200, 400);
    b->Caption = QStringLiteral("B");
    CardObject* c = m.box(KindShape, 2000, 900, 500, 500);
    select(a);
    CopyObjects(m.ed);
    // A new multi-selection, built as the shift-press builds it.
    s.CurrentCtl = CardSetup::ref(b);
    shiftAppend(s, CardSetup::ref(c));
    ASSERT_TRUE(s.MultiSel());

    const std::vector<ObjRef> pasted = PasteObjects(m.ed);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(obj(pasted[0])->Caption, QStringLiteral("A"));
    EXPECT_EQ(m.card.ShapeCount, 1);
}

TEST_F(Clip, UndoOfAPasteRemovesExactlyWhatItPasted)
{
    CardObject* a = m.box(KindLabel, 300, 200, 1200, 400);
    CardObject* b = m.box(KindShape, 2000, 900, 500, 500);
    CardObject* c = m.box(KindImg, 3000, 900, 500, 500);
    InitUndo(m.card, m.undo); // a, b and c were on the card before
    const std::vector<ObjRef> before = z();

    struct Case { const char* what; std::function<void()> selectBeforePaste; };
    const Case cases[] = {
        {"nothing selected", [&] { DeselectAll(m.ed); }},
        {"one old object selected", [&] { select(b); }},
        {"old objects multi-selected", [&] { selectMany({b, c}); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        select(a);
        CopyObjects(m.ed);
        k.selectBeforePaste();
        const std::vector<ObjRef> pasted = PasteObjects(m.ed);
        ASSERT_EQ(pasted.size(), 1u);
        UndoCommand(m.ed);
        EXPECT_EQ(obj(pasted[0]), nullptr);
        for (const ObjRef& r : before)
            EXPECT_NE(obj(r), nullptr);
        // Redo brings the copy back, and a second undo takes it again.
        RedoCommand(m.ed);
        EXPECT_NE(obj(pasted[0]), nullptr);
        UndoCommand(m.ed);
        EXPECT_EQ(obj(pasted[0]), nullptr);
        for (const ObjRef& r : before)
            EXPECT_NE(obj(r), nullptr);
    }
}

TEST_F(Clip, APasteOfNothingRecordsNoStepAndPasteIsOffWhileNothingIsHeld)
{
    EXPECT_FALSE(ClipFull(s, m.card));
    EXPECT_TRUE(PasteObjects(m.ed).empty());
    EXPECT_EQ(steps(), 0u);

    // Copy with nothing selected holds nothing.
    CopyObjects(m.ed);
    EXPECT_FALSE(ClipFull(s, m.card));

    // The only source is placed, copied, and its creation undone.
    s.DownLeft = 300;
    s.DownTop = 200;
    CardObject* t = nullptr;
    m.ed.applyEdit(canvas::EditStep::Own, UndoCreated, canvas::Shows::Card,
                   [&] { t = m.box(KindLabel, 300, 200, 900, 300); });
    select(t);
    CopyObjects(m.ed);
    EXPECT_TRUE(ClipFull(s, m.card));
    UndoCommand(m.ed);
    ASSERT_EQ(m.card.ZCount(), 0); // the object is gone, and its entry
    EXPECT_FALSE(ClipFull(s, m.card));
    const size_t before = steps();
    EXPECT_TRUE(PasteObjects(m.ed).empty());
    EXPECT_EQ(steps(), before);
}

TEST_F(Clip, UndoAndRedoKeepTheClipboard)
{
    CardObject* a = m.box(KindLabel, 300, 200, 1200, 400);
    select(a);
    m.ed.applyEdit(canvas::EditStep::Own, UndoMoved, canvas::Shows::Moved,
                   [&](CardDocument& card) { card.object(CardSetup::ref(a))->Left = 900; });
    CopyObjects(m.ed);
    UndoCommand(m.ed);
    EXPECT_TRUE(ClipFull(s, m.card));
    EXPECT_EQ(PasteObjects(m.ed).size(), 1u);
}

TEST_F(Clip, CutHidesTheSelectionUntilAPasteAndThePurgeUnloadsWhatNothingHolds)
{
    CardObject* a = m.box(KindLabel, 300, 200, 1200, 400);
    CardObject* b = m.box(KindShape, 2000, 900, 500, 500);
    CardObject* l = m.line(100, 100, 900, 100);
    const ObjRef ra = CardSetup::ref(a), rb = CardSetup::ref(b), rl = CardSetup::ref(l);
    selectMany({a, b, l});
    CutObjects(m.ed);
    EXPECT_EQ(steps(), 1u); // Cut is a step
    for (const ObjRef& r : {ra, rb, rl}) {
        ASSERT_NE(obj(r), nullptr);
        EXPECT_FALSE(obj(r)->Visible);
    }
    EXPECT_EQ(z().size(), 3u); // they keep their entries

    // Not written to a card file.
    const QString path = QDir(testenv::tempDir()).filePath(QStringLiteral("cut.kvx"));
    QString error;
    ASSERT_TRUE(WriteCardFile(m.card, path, &error)) << error.toStdString();
    CardDocument read;
    ASSERT_TRUE(ReadCardFile(path, read, &error, nullptr)) << error.toStdString();
    EXPECT_EQ(read.ZCount(), 0);

    // Paste brings copies back where they stood (the line 1 mm on); the
    // originals stay while the clipboard holds them.
    const std::vector<ObjRef> pasted = PasteObjects(m.ed);
    ASSERT_EQ(pasted.size(), 3u);
    EXPECT_FLOAT_EQ(obj(pasted[0])->Left, 300);
    EXPECT_FLOAT_EQ(obj(pasted[1])->Top, 900);
    EXPECT_FLOAT_EQ(obj(pasted[2])->X1, 156.7f);
    EXPECT_NE(obj(ra), nullptr);

    // Copying something else lets them go at the next paste.
    select(obj(pasted[0]));
    CopyObjects(m.ed);
    EXPECT_NE(obj(ra), nullptr);
    PasteObjects(m.ed);
    for (const ObjRef& r : {ra, rb, rl})
        EXPECT_EQ(obj(r), nullptr);
    for (const ObjRef& r : pasted)
        EXPECT_NE(obj(r), nullptr);
}

// ---------------------------------------------------------------- delete, stacking

TEST_F(Clip, DeleteAndRestackTable)
{
    enum Op { Delete, Front, Back };
    struct Case {
        const char* what;
        std::vector<int> selected; // of A, B, C (0, 1, 2); one = single selection
        Op op;
        std::vector<int> after;    // ZList afterwards, bottom first
    };
    const Case cases[] = {
        {"delete B", {1}, Delete, {0, 2}},
        {"delete C", {2}, Delete, {0, 1}},
        {"multi-delete A and C", {0, 2}, Delete, {1}},
        {"multi-delete all", {0, 1, 2}, Delete, {}},
        {"B to the front", {1}, Front, {0, 2, 1}},
        {"B to the back", {1}, Back, {1, 0, 2}},
        {"top one to the front", {2}, Front, {0, 1, 2}},
        {"bottom one to the back", {0}, Back, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        const std::vector<const CardObject*> abc = {m.box(KindLabel, 100, 100, 500, 300),
                                                    m.box(KindShape, 200, 200, 500, 300),
                                                    m.line(300, 300, 900, 300)};
        std::vector<ObjRef> refs;
        for (const CardObject* o : abc)
            refs.push_back(CardSetup::ref(o));
        std::vector<const CardObject*> chosen;
        for (int i : c.selected)
            chosen.push_back(abc[size_t(i)]);
        if (chosen.size() == 1)
            select(chosen[0]);
        else
            selectMany(chosen);
        m.undo.markSaved();
        switch (c.op) {
        case Delete: m.ed.DeleteSelectedCtlObject(); break;
        case Front: BringFront(m.ed); break;
        case Back: SendBack(m.ed); break;
        }
        std::vector<ObjRef> expected;
        for (int i : c.after)
            expected.push_back(refs[size_t(i)]);
        EXPECT_EQ(z(), expected);
        EXPECT_EQ(m.card.ZCount(), int(expected.size()));
        EXPECT_FALSE(m.undo.DocSaved());
        if (c.op == Delete) {
            for (int i : c.selected)
                EXPECT_EQ(obj(refs[size_t(i)]), nullptr);
            EXPECT_FALSE(s.SingleSel() || s.MultiSel());
            EXPECT_EQ(s.SelUpper(), -1);
            EXPECT_TRUE(s.SelList.empty());
            EXPECT_FALSE(s.SelectBox.Visible);
            EXPECT_TRUE(s.SelMarks.empty());
            EXPECT_EQ(s.EditState, StateIdle);
            // A saved card holds what is left, each once, in order.
            const QString path = QDir(testenv::tempDir()).filePath(QStringLiteral("left.kvx"));
            QString error;
            ASSERT_TRUE(WriteCardFile(m.card, path, &error));
            CardDocument read;
            ASSERT_TRUE(ReadCardFile(path, read, &error, nullptr));
            ASSERT_EQ(read.ZCount(), int(expected.size()));
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(read.ZList[i].Kind, expected[i].Kind);
        }
        // One step when the card changed, which Undo reverses and Redo repeats.
        EXPECT_EQ(steps(), expected == refs ? 0u : 1u);
        UndoCommand(m.ed);
        EXPECT_EQ(z(), refs);
        s.CurrentCtl = refs[size_t(c.selected[0])];
        s.addSingle();
        RedoCommand(m.ed);
        EXPECT_EQ(z(), expected);
    }
}

TEST_F(Clip, RestackWithoutACurrentObjectOnTheCardChangesNothing)
{
    const ObjRef a = CardSetup::ref(m.box(KindLabel, 100, 100, 500, 300));
    const ObjRef b = CardSetup::ref(m.box(KindShape, 200, 200, 500, 300));
    const ObjRef c = CardSetup::ref(m.box(KindImg, 300, 300, 500, 300));
    select(obj(a));
    m.ed.DeleteSelectedCtlObject(); // entry gone, object unloaded
    EXPECT_TRUE(s.CurrentCtl.isNull());
    const size_t deleted = steps();
    for (const ObjRef& current : {ObjRef{}, a}) { // none, or still naming the deleted object
        s.CurrentCtl = current;
        BringFront(m.ed);
        SendBack(m.ed);
        EXPECT_EQ(z(), (std::vector<ObjRef>{b, c}));
        EXPECT_EQ(steps(), deleted);
    }
}

TEST_F(Clip, UndoOfARestackAfterADeleteGivesBackTheOrderExactly)
{
    CardObject* a = m.box(KindLabel, 100, 100, 500, 300);
    CardObject* b = m.box(KindShape, 200, 200, 500, 300);
    CardObject* c = m.box(KindImg, 300, 300, 500, 300);
    CardObject* d = m.box(KindBoundImg, 400, 400, 500, 300);
    const std::vector<ObjRef> abcd = z();
    select(b);
    BringFront(m.ed); // A C D B
    const std::vector<ObjRef> acdb = z();
    select(a);
    m.ed.DeleteSelectedCtlObject(); // C D B
    s.CurrentCtl = CardSetup::ref(b);
    UndoCommand(m.ed);
    EXPECT_EQ(z(), acdb);
    UndoCommand(m.ed);
    EXPECT_EQ(z(), abcd);
    RedoCommand(m.ed);
    RedoCommand(m.ed);
    EXPECT_EQ(z(), (std::vector<ObjRef>{CardSetup::ref(c), CardSetup::ref(d), CardSetup::ref(b)}));
}

TEST_F(Clip, DeletedObjectsHeldForPastingStayLoadedAndHidden)
{
    CardObject* a = m.box(KindLabel, 300, 200, 1200, 400);
    CardObject* b = m.box(KindShape, 2000, 900, 500, 500);
    const ObjRef ra = CardSetup::ref(a), rb = CardSetup::ref(b);
    select(a);
    CopyObjects(m.ed);
    selectMany({a, b});
    m.ed.DeleteSelectedCtlObject();
    ASSERT_NE(obj(ra), nullptr);
    EXPECT_FALSE(obj(ra)->Visible);
    EXPECT_EQ(obj(rb), nullptr);
    EXPECT_TRUE(z().empty());
    EXPECT_TRUE(ClipFull(s, m.card));
    const std::vector<ObjRef> pasted = PasteObjects(m.ed);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_TRUE(obj(pasted[0])->Visible);
    EXPECT_NE(obj(ra), nullptr); // still held

    // Emptying the clipboard (the Delete command, New, Open) lets it go.
    m.inEdit([&](const canvas::CardWrite& w) { EmptyObjectClipboard(m.ed, w); });
    EXPECT_EQ(obj(ra), nullptr);
    EXPECT_FALSE(ClipFull(s, m.card));
}

// ---------------------------------------------------------------- Space

TEST_F(Clip, SpacePutsTheClipboardPictureIntoTheSelectedLogosOnly)
{
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    struct Case {
        const char* what;
        bool pictureOnClipboard;
        bool multi;
        bool logoChanges;
    };
    const Case cases[] = {
        {"two logos and a text selected", true, true, true},
        {"one logo selected", true, false, true},
        {"the clipboard holds no picture", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        testenv::clipboard().held = c.pictureOnClipboard ? picture : QImage();
        CardObject* l1 = m.box(KindImg, 100, 100, 600, 600);
        CardObject* l2 = m.box(KindImg, 900, 100, 600, 600);
        CardObject* t = m.box(KindLabel, 100, 900, 600, 300);
        const doc::Picture old = l1->Picture;
        if (c.multi)
            selectMany({l1, t, l2});
        else
            select(l1);
        m.undo.markSaved();
        ClipboardPictureIntoLogos(m.ed);
        EXPECT_EQ(l1->Picture.image() == picture, c.logoChanges);
        EXPECT_EQ(l2->Picture.image() == picture, c.logoChanges && c.multi);
        EXPECT_EQ(m.undo.DocSaved(), !c.logoChanges);
        if (!c.logoChanges) {
            EXPECT_EQ(l1->Picture, old);
        }
        EXPECT_EQ(t->Caption, QStringLiteral("新标签1"));
        EXPECT_EQ(steps(), c.logoChanges ? 1u : 0u); // a new picture is a step
    }

    // With a text selected, Space does nothing.
    testenv::clipboard().held = picture;
    CardObject* t = m.box(KindLabel, 100, 900, 600, 300);
    select(t);
    m.undo.markSaved();
    ClipboardPictureIntoLogos(m.ed);
    EXPECT_TRUE(m.undo.DocSaved());
}

// Another program's picture on the system clipboard that is larger than a
// card takes, by what its reader would allocate (a run-length BMP whose
// header says 20000 x 20000, a GIF whose 1 x 1 frame lies on a 65535 x 1000
// screen, an icon file over an 8000 x 8000 PNG): Space says why, as a
// picture file does, decodes nothing and leaves the logo as it was.
TEST_F(Clip, SpaceSaysWhyAnotherProgramsOversizedPictureIsNotUsed)
{
    const struct {
        const char* format;
        QByteArray bytes;
        const char* size;
    } cases[] = {
        {"image/bmp", testenv::bmpFile(40, 20000, 20000, 8, 1, -1, QByteArray(1024, '\0')), "20000×20000"},
        {"image/gif", testenv::gifFile(65535, 1000), "65535×1000"},
        {"image/x-icon", testenv::icoFile(testenv::blankPng(8000, 8000)), "8000×8000"},
    };
    platform::setClipboardService(nullptr); // the system clipboard itself
    const auto back = qScopeGuard([] {
        QGuiApplication::clipboard()->clear();
        platform::setClipboardService(&testenv::clipboard());
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        startOver();
        testenv::prompts().asked.clear();
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(c.format), c.bytes);
        QGuiApplication::clipboard()->setMimeData(data);
        CardObject* logo = m.box(KindImg, 100, 100, 600, 600);
        const doc::Picture old = logo->Picture;
        select(logo);
        m.undo.markSaved();
        const qint64 decoded = platform::picturesDecoded();
        ClipboardPictureIntoLogos(m.ed);
        EXPECT_EQ(platform::picturesDecoded(), decoded);
        ASSERT_EQ(testenv::prompts().asked.size(), 1u);
        EXPECT_EQ(testenv::prompts().asked[0].prompt,
                  QStringLiteral("剪贴板中的图片有 %1 像素，超过名片能用的 4000×4000 像素，没有使用。请先把图片缩小再用。")
                      .arg(QString::fromUtf8(c.size)));
        EXPECT_EQ(logo->Picture, old);
        EXPECT_TRUE(m.undo.DocSaved());
        EXPECT_EQ(steps(), 0u);
    }
}
