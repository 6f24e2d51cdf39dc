// What the property panels, the guide lines and the card show when the card
// changes without the panels: after Undo and Redo, 打开 and 新建, and while
// a background picture waits for 平铺 or 拉伸.
#include "designer/cardmouse.h"

#include "common/craftedpictures.h"
#include "common/testenv.h"
#include "document/cardfile.h"
#include "format/panels.h"
#include "platform/colors.h"
#include "platform/prompts.h"
#include "ui/commandid.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <functional>
#include <optional>

namespace {

constexpr quint32 White = 0x00FFFFFF, Black = 0;

// The panel shown, -1 for none.
int shownPanel(format::PropertyPanels& p)
{
    for (int i = 0; i < 5; ++i)
        if (p.Picture10(i) && !p.Picture10(i)->isHidden())
            return i;
    return -1;
}

// The panel shown is the selection's and shows the card; the guides stand
// out from the card's colour.
void expectPanelShowsTheCard(designer::frmDesign& w, const char* when)
{
    SCOPED_TRACE(when);
    format::PropertyPanels& p = w.panels();
    const canvas::EditingState& s = w.editor().edit;
    const doc::CardDocument& card = w.card();
    EXPECT_NE(s.GuideColorH, card.CardBackColor) << "horizontal guide invisible on the card";
    EXPECT_NE(s.GuideColorV, card.CardBackColor) << "vertical guide invisible on the card";

    const doc::CardObject* o = s.SingleSel() ? w.editor().current() : nullptr;
    const int panel = o ? canvas::panelOf(o->Kind) : canvas::PanelBackground;
    ASSERT_EQ(shownPanel(p), panel) << (o ? "an object is selected" : "nothing is selected");
    switch (panel) {
    case canvas::PanelText:
        EXPECT_EQ(p.text->cboFontSize->currentText(), QString::number(double(o->FontSize)));
        EXPECT_EQ(p.text->ForeSwatch->BackColor(), o->ForeColor);
        EXPECT_EQ(p.text->Text1->text(), o->Caption);
        break;
    case canvas::PanelColorBlock:
        EXPECT_EQ(p.Picture3(format::SwatchBlockColor)->BackColor(), o->BackColor);
        break;
    case canvas::PanelBackground: {
        format::BackgroundPanel& bg = *p.background;
        EXPECT_EQ(bg.CardSwatch->BackColor(), card.CardBackColor);
        const bool gradient = bg.Option3_1->isChecked();
        EXPECT_EQ(gradient, !card.CardPicture.isNull());
        if (!gradient)
            break;
        // At 0 degrees the first column is the start colour.
        EXPECT_EQ(p.Picture3(format::SwatchGradStart)->BackColor(), p.gradient.GradColor1);
        EXPECT_EQ(p.Picture3(format::SwatchGradEnd)->BackColor(), p.gradient.GradColor2);
        ASSERT_EQ(bg.HScroll1->value(), 0);
        EXPECT_EQ(card.CardPicture.image().pixel(0, 100), platform::toQColor(p.gradient.GradColor1).rgb());
        break;
    }
    default: break; // the line panel shows the colours last chosen, not the object's
    }
}

// A press on palette box `index` at the first pixel (from the top left) in
// `colour`, or, by default, in a colour that is no grey.
void pickFrom(format::PropertyPanels& p, int index, std::optional<QRgb> colour = std::nullopt)
{
    const QImage& pal = p.ColorPicker(index)->Picture();
    for (int y = 0; y < pal.height(); ++y)
        for (int x = 0; x < pal.width(); ++x) {
            const QColor c = pal.pixelColor(x, y);
            if (colour ? pal.pixel(x, y) == *colour : c.red() != c.green() || c.green() != c.blue()) {
                p.ColorPicker_MouseDown(index, x, y);
                return;
            }
        }
    ADD_FAILURE() << "no such colour in the palette";
}

} // namespace

// A change made through each panel, then Undo, the object clicked again and
// Redo: after each, the panel shown is the one of the selection and shows
// what the card holds (the text's size, colour and caption, the colour
// block's colour, the card's colour or gradient), and the guides stay
// visible on the card.
TEST(PanelsFollowTheCard, AfterUndoAndRedoTheShownPanelAndTheGuidesShowTheCard)
{
    struct Row {
        const char* name;
        int kind; // 0: nothing, the empty card clicked
        std::function<void(format::PropertyPanels&)> change;
    };
    const Row rows[] = {
        {"text colour", doc::KindLabel,
         [](format::PropertyPanels& p) { pickFrom(p, 0); }},
        {"text size", doc::KindLabel,
         [](format::PropertyPanels& p) {
             p.text->cboFontSize->setEditText(QStringLiteral("20"));
             p.text->cboFontSize_Click();
         }},
        {"line colour", doc::KindLine, [](format::PropertyPanels& p) { pickFrom(p, 3); }},
        {"shape fill", doc::KindShape,
         [](format::PropertyPanels& p) {
             p.line->Option4_1->setChecked(true);
             pickFrom(p, 3);
         }},
        {"colour block", doc::KindBoundImg, [](format::PropertyPanels& p) { pickFrom(p, 1); }},
        {"card colour black", 0,
         [](format::PropertyPanels& p) { pickFrom(p, 2, qRgb(0, 0, 0)); }},
        {"渐变", 0, [](format::PropertyPanels& p) { p.background->Option3_1->click(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        testenv::reset();
        Mouse m;
        // A text beside the object: the guides show while it is dragged.
        m.box(doc::KindLabel, 3000, 1500, 900, 300);
        QPoint at(300, 150); // the empty card
        if (r.kind == doc::KindLine) {
            doc::CreateOfKind(m.w->card(), doc::KindLine, 0, 600, 900, 2100, 900); // 40,60 .. 140,60 px
            at = QPoint(90, 60);
        } else if (r.kind) {
            m.box(r.kind, 600, 600, 900, 450); // 40,40 .. 100,70 px
            at = QPoint(70, 55);
        }
        m.click(at);
        ASSERT_EQ(m.w->editor().edit.SingleSel(), r.kind != 0);
        expectPanelShowsTheCard(*m.w, "selected");
        const quint32 colour = m.w->card().CardBackColor;
        const size_t steps = m.steps();

        r.change(m.w->panels());
        ASSERT_EQ(m.steps(), steps + 1);
        expectPanelShowsTheCard(*m.w, "changed");

        m.w->mnuUndo->trigger();
        EXPECT_EQ(m.w->card().CardBackColor, colour);
        expectPanelShowsTheCard(*m.w, "undone");
        m.click(at);
        expectPanelShowsTheCard(*m.w, "clicked again");
        m.w->mnuRedo->trigger();
        expectPanelShowsTheCard(*m.w, "redone");

        // Undone again, the text dragged: its guides show in the inverse of the card.
        m.w->mnuUndo->trigger();
        m.move(QPoint(215, 110));
        m.press(QPoint(215, 110));
        m.move(QPoint(220, 115));
        ASSERT_TRUE(m.w->editor().edit.GuidesVisible);
        EXPECT_NE(m.w->editor().edit.GuideColorH, m.w->card().CardBackColor);
        if (r.kind == 0 && r.name[0] == 'c') {
            EXPECT_EQ(m.w->editor().edit.GuideColorH, platform::ysqf(White));
        }
        m.release(QPoint(220, 115));
    }
}

// 打开 and 新建 give the guides the inverse of the card they show.
TEST(PanelsFollowTheCard, TheGuidesTakeTheInverseOfACardOpenedOrNew)
{
    testenv::reset();
    Mouse m;
    const QString path = testenv::tempDir() + "/black.kvx";
    {
        doc::CardDocument black;
        black.CardBackColor = Black;
        QString error;
        ASSERT_TRUE(doc::WriteCardFile(black, path, &error)) << error.toStdString();
    }
    testenv::dialogs().files.push_back(path);
    m.w->OpenFile->trigger();
    ASSERT_EQ(m.w->card().CardBackColor, Black);
    EXPECT_EQ(m.w->editor().edit.GuideColorH, White);
    EXPECT_EQ(m.w->editor().edit.GuideColorV, White);
    m.w->NewFile->trigger();
    ASSERT_EQ(m.w->card().CardBackColor, White);
    EXPECT_EQ(m.w->editor().edit.GuideColorH, Black);
    EXPECT_EQ(m.w->editor().edit.GuideColorV, Black);
}

// While 平铺 or 拉伸 is asked, the card is covered by the picture stretched
// over it; the answer shows the card with what was chosen, and Escape the
// card as it was.
TEST(PanelsFollowTheCard, TheCardShowsTheStretchedPictureWhileTileOrStretchIsAsked)
{
    testenv::reset();
    Mouse m;
    m.box(doc::KindBoundImg, 600, 600, 900, 450); // 40,40 .. 100,70 px
    const QString file = testenv::tempDir() + "/halves.bmp";
    ASSERT_TRUE(testenv::saveHalvesBmp(file));
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    const auto shown = [&] { return m.card()->grab().toImage(); };

    QImage asked;
    testenv::prompts().whileAsking = [&](const testenv::ScriptedPrompts::Asked&) { asked = shown(); };
    for (int answer : {platform::vbYes, platform::vbCancel}) {
        SCOPED_TRACE(answer);
        const QImage before = shown();
        testenv::dialogs().files.push_back(file);
        testenv::prompts().answer(answer);
        m.w->cool_Click(ui::CmdBackgroundPicture);
        ASSERT_EQ(asked.size(), before.size());
        // The left half red and the right half blue, the colour block covered too.
        for (QPoint p : {QPoint(5, 5), QPoint(50, 50), QPoint(160, 200), QPoint(330, 5)})
            EXPECT_EQ(asked.pixel(p), p.x() < 170 ? red : blue) << p.x() << "," << p.y();
        const QImage after = shown();
        if (answer == platform::vbYes) {
            // Tiled: the picture repeats every 40 pixels, the colour block over it.
            EXPECT_EQ(after.pixel(25, 5), blue);
            EXPECT_EQ(after.pixel(45, 100), red);
            EXPECT_EQ(after.pixel(70, 55), before.pixel(70, 55));
        } else {
            EXPECT_EQ(after, before);
        }
    }
}
