// What the window does after each user event on the card: whatever the
// event changed, the commands' states are decided once and the card is
// repainted once, not once for every step of the work inside it.
#include "cardmouse.h"

#include "document/cardfile.h"
#include "format/form3.h"
#include "format/panels.h"
#include "platform/prompts.h"
#include "ui/commandid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QToolButton>

#include <functional>

namespace {

using namespace ui;

// The window's decisions of the commands' states, by whatever way they
// are asked for (the editor's hooks, the file commands).
struct CountingDesigner : designer::frmDesign {
    // Each call is counted and then passed on to the window's own UpdateCommandStates, so the
    // commands are still really decided; the test zeroes this count just before the event.
    int states = 0;
    void UpdateCommandStates() override
    {
        ++states;
        frmDesign::UpdateCommandStates();
    }
};

// The window's own hooks, counted on the way through.
struct CountingHooks : canvas::EditorHooks {
    // The window's own hooks, taken by CountedMouse before it puts this object in their place;
    // every override forwards to it, so the window behaves as it would without the counter.
    canvas::EditorHooks* inner = nullptr;
    // A repaint may come from either CardChanged or CardAreaChanged, so the test adds repaints and
    // areas and expects the sum; tools counts ToolChanged for the tool case.
    int repaints = 0, areas = 0, tools = 0;
    void GetTextFormat() override { inner->GetTextFormat(); }
    void UpdateCommandStates() override { inner->UpdateCommandStates(); }
    void CardChanged() override
    {
        ++repaints;
        inner->CardChanged();
    }
    void CardAreaChanged() override
    {
        ++areas;
        inner->CardAreaChanged();
    }
    void ShowPanel(int index) override { inner->ShowPanel(index); }
    void SetBlockSwatch(quint32 colour) override { inner->SetBlockSwatch(colour); }
    void ShowPropPanel() override { inner->ShowPropPanel(); }
    void SetStatus(const QString& text) override { inner->SetStatus(text); }
    void RulerArrowsChanged() override { inner->RulerArrowsChanged(); }
    void PointerChanged() override { inner->PointerChanged(); }
    void ToolChanged(int index) override
    {
        ++tools;
        inner->ToolChanged(index);
    }
    void PopupObjectMenu(bool restack) override { inner->PopupObjectMenu(restack); }
    void ShowSymbolPicker() override { inner->ShowSymbolPicker(); }
    void ResetPanels() override { inner->ResetPanels(); }
    void FocusCard() override { inner->FocusCard(); }
};

// A Mouse whose window is a CountingDesigner and whose editor's hooks pass through the counting
// hooks.
struct CountedMouse : Mouse {
    CountingHooks hooks;
    CountingDesigner* designer = nullptr;
    CountedMouse()
    {
        auto counted = std::make_unique<CountingDesigner>();
        // The raw pointer is taken before ownership moves into w, so the states count stays
        // readable for the window's whole life.
        designer = counted.get();
        w = std::move(counted);
        w->show();
        w->activateWindow();
        // The key clicks and presses of the cases are sent to a window that is shown and active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // The window's hooks must be saved before they are replaced, or every forwarding call
        // would reach a null inner.
        hooks.inner = w->editor().hooks;
        w->editor().hooks = &hooks;
    }
    // The members of CountedMouse are destroyed before the Mouse base that owns w, so the editor
    // is given back its own hooks before hooks goes away.
    ~CountedMouse() { w->editor().hooks = hooks.inner; }
    void key(Qt::Key k) { QTest::keyClick(card(), k); }
};

} // namespace

TEST(EditEvents, EachEventDecidesTheCommandsOnceAndRepaintsOnce)
{
    struct Case {
        const char* name;
        std::function<void(CountedMouse&)> event;
        // A panel's event: the controls it reads set first; it is one step.
        std::function<void(format::PropertyPanels&)> panelSetUp = nullptr;
        // An event that shows another card or only chooses a tool: what it
        // did instead of changing the two objects, and how often it
        // decides and repaints (a tool chosen repaints nothing, and it is
        // chosen once).
        std::function<bool(CountedMouse&)> did = nullptr;
        // One decision and one repaint by default; the tool click overrides both with 0, since
        // choosing a tool repaints nothing.
        int states = 1, repaints = 1;
    };
    // A card file of another colour, and a background for the gallery.
    const QString file = testenv::tempDir() + "/other.kvx";
    {
        doc::CardDocument other;
        other.CardBackColor = 0x00336699;
        QString error;
        ASSERT_TRUE(doc::WriteCardFile(other, file, &error)) << error.toStdString();
    }
    // The two boxes placed in the loop are gone from the card only if another card is showing, so
    // a count of 0 means the new or opened card took its place.
    const auto anotherCard = [](CountedMouse& m) { return m.w->card().ZCount() == 0; };
    // Runs on the gallery dialog once it shows: it picks the first background, clicks it, then
    // applies it.
    const auto galleryApplies = [](QDialog& d) {
        auto& gallery = dynamic_cast<format::Form3&>(d);
        gallery.File1->setCurrentRow(0);
        gallery.File1_Click();
        gallery.cool_Click(format::Form3::ApplyButton);
    };
    using format::LinePanel;
    const Case cases[] = {
        {"an arrow key moving two objects", [](CountedMouse& m) { m.key(Qt::Key_Right); }},
        {"Shift+arrow widening them",
         [](CountedMouse& m) { QTest::keyClick(m.card(), Qt::Key_Right, Qt::ShiftModifier); }},
        {"the Delete key", [](CountedMouse& m) { m.key(Qt::Key_Delete); }},
        {"a press beside them", [](CountedMouse& m) { m.press(QPoint(300, 20)); }},
        {"the centring button", [](CountedMouse& m) { m.w->cool_Click(CmdCenterHorizontal); }},
        {"a palette pick for the border colour",
         [](CountedMouse& m) { m.w->panels().ColorPicker_MouseDown(3, 60, 45); },
         [](format::PropertyPanels& p) { p.line->Option4_0->setChecked(true); }},
        {"a palette pick for the gradient's start",
         [](CountedMouse& m) { m.w->panels().ColorPicker_MouseDown(2, 60, 45); },
         [](format::PropertyPanels& p) { p.background->Option3_1->click(); }},
        {"渐变 chosen", [](CountedMouse& m) { m.w->panels().background->Option3_1->click(); },
         [](format::PropertyPanels&) {}},
        {"a gradient angle preset", [](CountedMouse& m) { m.w->panels().background->Label4_MouseDown(57); },
         [](format::PropertyPanels& p) { p.background->Option3_1->click(); }},
        {"a font picked", [](CountedMouse& m) { m.w->panels().text->combo1_Click(-1); },
         [](format::PropertyPanels& p) { p.text->combo1_1->setEditText(QStringLiteral("黑体")); }},
        {"a font size picked", [](CountedMouse& m) { m.w->panels().text->cboFontSize_Click(); },
         [](format::PropertyPanels& p) { p.text->cboFontSize->setEditText(QStringLiteral("20")); }},
        {"背景透明", [](CountedMouse& m) { m.w->panels().text->Check3->click(); },
         [](format::PropertyPanels&) {}},
        {"内部透明", [](CountedMouse& m) { m.w->panels().line->Check4->click(); },
         [](format::PropertyPanels&) {}},
        {"a line width picked", [](CountedMouse& m) { m.w->panels().line->Combo3_Click(LinePanel::LineWidthList); },
         [](format::PropertyPanels& p) { p.line->Combo3[LinePanel::LineWidthList]->setCurrentIndex(3); }},
        {"新建 from the menu",
         [](CountedMouse& m) {
             // The card has changed boxes, so New asks whether to save it; No lets it go without a
             // file dialog.
             testenv::prompts().answer(platform::vbNo);
             m.w->NewFile->trigger();
         },
         nullptr, anotherCard},
        {"新建 from the toolbar",
         [](CountedMouse& m) {
             testenv::prompts().answer(platform::vbNo);
             m.w->cool_Click(CmdNew);
         },
         nullptr, anotherCard},
        {"打开 from the menu",
         [&](CountedMouse& m) {
             testenv::prompts().answer(platform::vbNo);
             // The card file written above, with its other background colour, is the name the open
             // dialog returns.
             testenv::dialogs().files.push_back(file);
             m.w->OpenFile->trigger();
         },
         nullptr, anotherCard},
        {"a click on a tool", [](CountedMouse& m) { QTest::mouseClick(m.w->optAction(2), Qt::LeftButton); }, nullptr,
         [](CountedMouse& m) { return m.w->editor().edit.ObjKind == doc::KindLabel && m.hooks.tools == 1; }, 0, 0},
        {"a background from the gallery",
         [&](CountedMouse& m) {
             // Queued before the command so the modal gallery is handled when it opens, instead of
             // waiting for a user.
             testenv::modals().onNext(galleryApplies);
             m.w->cool_Click(CmdBackgroundGallery);
         },
         nullptr, [](CountedMouse& m) { return !m.w->card().CardPicture.isNull(); }},
        {"a sample from 创意名片",
         [&](CountedMouse& m) {
             testenv::modals().onNext(galleryApplies);
             m.w->CYMM->trigger();
         },
         nullptr, [](CountedMouse& m) { return !m.w->card().CardPicture.isNull(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh test environment and window, so answers or files queued by
        // one case cannot reach the next.
        testenv::reset();
        CountedMouse m;
        // Card units are 15 to a pixel: 600/15 = 40 and (600+900)/15 = 100, giving the 40..100 px
        // span in the comment.
        const doc::ObjRef shape = m.ref(m.box(doc::KindShape, 600, 600, 900, 300)); // 40,40 .. 100,60 px
        m.box(doc::KindBoundImg, 2400, 1500, 600, 300);                             // 160,100 .. 200,120 px
        // A third box, a label, is placed only for the panel cases.
        if (c.panelSetUp)
            m.box(doc::KindLabel, 1500, 1200, 600, 300); // 100,80 .. 140,100 px
        // The band from 20,20 to 230,150 px encloses every box, the farthest ending at 200,120 px,
        // so all are selected.
        m.drag(QPoint(20, 20), QPoint(230, 150)); // all in a rubber band
        ASSERT_TRUE(m.w->editor().edit.MultiSel());
        // Kept to tell afterwards whether an arrow key or the centring moved the shape.
        const float left = m.w->card().object(shape)->Left;
        if (c.panelSetUp)
            c.panelSetUp(m.w->panels());
        // Counted after panelSetUp, so steps made by setting the controls do not count and the
        // panel event itself must add exactly one.
        const size_t steps = m.steps();
        // Zeroed after the selection and the setup, so only the event under test is counted.
        m.designer->states = m.hooks.repaints = m.hooks.areas = m.hooks.tools = 0;

        c.event(m);

        EXPECT_EQ(m.designer->states, c.states);
        // On failure the two hook counts are printed apart to show which hook repainted.
        EXPECT_EQ(m.hooks.repaints + m.hooks.areas, c.repaints) << m.hooks.repaints << " + " << m.hooks.areas;
        // The event did its work all the same.
        if (c.did) {
            // Cases with their own check skip the undo-step and shape checks below, since their
            // work is not on the two objects.
            EXPECT_TRUE(c.did(m)) << "tools chosen: " << m.hooks.tools;
            continue;
        }
        if (c.panelSetUp) {
            // A panel event applied to the selection is one step, whatever number of objects it
            // changes.
            EXPECT_EQ(m.steps(), steps + 1);
            continue;
        }
        const doc::CardObject* o = m.w->card().object(shape);
        // Any of the four outcomes counts as done: the shape deleted, moved (arrow, centring), the
        // multiple selection lost (press beside), or its width changed from 900 (Shift+arrow).
        EXPECT_TRUE(!o || o->Left != left || !m.w->editor().edit.MultiSel() || o->Width != 900)
            << "nothing happened";
    }
}
