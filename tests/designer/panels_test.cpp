// The property panels in the real designer window: the panel of each
// selection, loading the text panel without touching the object, typed and
// picked font sizes, palette presses, swatches whose dialog is cancelled,
// palette cycling, the screen colour picker with a scripted screen, and the
// panels built on first use as they would have been at the start.
#include "designer/frmdesign.h"

#include "common/testenv.h"
#include "designer/cardmouse.h"
#include "designer/designerwindow.h"
#include "document/cardfile.h"
#include "document/creators.h"
#include "format/palettes.h"
#include "tools/weblinks.h"
#include "ui/commandid.h"
#include "platform/fonts.h"
#include "platform/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using designer::frmDesign;

namespace {

struct Window : DesignerWindow {
    format::PropertyPanels& p() { return w->panels(); }
    doc::CardObject* make(int kind, float l = 300, float t = 300)
    {
        doc::CardObject* o = kind == doc::KindLine ? doc::CreateOfKind(w->card(), kind, 0, l, t, l + 1500, t)
                                                   : doc::CreateOfKind(w->card(), kind, 0, l, t, 0, 0);
        if (o->isBox()) {
            o->Width = 900;
            o->Height = 600;
        }
        w->undo().markSaved();
        return o;
    }
    // A left click on the card at twips (x, y).
    void clickCard(float x, float y)
    {
        QWidget* card = w->picSection(0);
        const QPoint px(int(x / 15), int(y / 15));
        for (QEvent::Type t : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButton b = t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            const Qt::MouseButtons held = t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent e(t, QPointF(px), card->mapToGlobal(QPointF(px)), b, held, Qt::NoModifier);
            QApplication::sendEvent(card, &e);
        }
    }
    void click(const doc::CardObject* o)
    {
        if (o->isBox())
            clickCard(o->Left + 200, o->Top + 200);
        else
            clickCard((o->X1 + o->X2) / 2, o->Y1);
    }
    int shownPanel()
    {
        int shown = -1;
        for (int i = 0; i < 5; ++i)
            if (p().Picture10(i)->isVisible()) {
                EXPECT_EQ(shown, -1) << "two panels shown";
                shown = i;
            }
        return shown;
    }
    int steps() { w->undo().TakeChanges(); return w->undo().UndoPos; }
    void selectMulti(std::initializer_list<doc::CardObject*> objs)
    {
        canvas::EditingState& s = w->editor().edit;
        s.SelList.clear();
        for (doc::CardObject* o : objs)
            s.SelList.append(doc::ObjRef{o->Kind, o->Index});
        s.selectMulti();
    }
};

TEST(PropertyPanels, ThePanelOfEachSelection)
{
    struct { int kind; int panel; } cases[] = {
        {doc::KindLabel, 0}, {doc::KindField, 0}, {doc::KindLine, 1}, {doc::KindShape, 1},
        {doc::KindImg, 2},   {doc::KindBoundImg, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Window t;
        // A logo pressed first leaves its kind behind; the symbol still gets the text panel.
        t.click(t.make(doc::KindImg, 3000, 1500));
        t.click(t.make(c.kind));
        EXPECT_EQ(t.shownPanel(), c.panel);
        t.clickCard(4800, 2800); // bare card
        EXPECT_EQ(t.shownPanel(), 3);
    }
}

TEST(PropertyPanels, SelectingATextWritesNothingToIt)
{
    Window t;
    doc::CardObject* o = t.make(doc::KindLabel);
    o->FontSize = 10.5f;
    o->Caption = QStringLiteral("名片");
    o->ForeColor = 0x0000FF;
    t.p().text->Check2->setChecked(false);
    t.click(o);
    t.w->undo().markSaved();
    const int steps = t.steps();
    t.w->GetTextFormat();
    EXPECT_EQ(o->FontSize, 10.5f);
    EXPECT_EQ(o->Caption, QStringLiteral("名片"));
    EXPECT_EQ(t.steps(), steps);
    EXPECT_TRUE(t.w->undo().DocSaved());
    EXPECT_EQ(t.p().text->cboFontSize->currentText(), QStringLiteral("10.5"));
    EXPECT_EQ(t.p().text->Text1->text(), QStringLiteral("名片"));
    EXPECT_EQ(t.p().Picture3(0)->BackColor(), 0x0000FFu);
}

TEST(PropertyPanels, FontSizeTypedAppliesOnEnterPickedAtOnce)
{
    Window t;
    doc::CardObject* a = t.make(doc::KindLabel);
    doc::CardObject* b = t.make(doc::KindLabel, 2000, 300);
    t.click(a);
    QComboBox* box = t.p().text->cboFontSize;
    const int steps = t.steps();
    box->lineEdit()->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("14"));
    EXPECT_NE(a->FontSize, 14.0f); // nothing applied while typing
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(a->FontSize, 14.0f);
    EXPECT_EQ(t.steps(), steps + 1);
    EXPECT_EQ(t.w->focusWidget(), t.w->picSection(0));

    // A size from the list: at once, one step.
    box->setCurrentIndex(box->findText(QStringLiteral("20")));
    emit box->activated(box->currentIndex());
    EXPECT_EQ(a->FontSize, 20.0f);
    EXPECT_EQ(t.steps(), steps + 2);

    // A multi-selection takes the typed value itself, the new texts the whole number.
    t.selectMulti({a, b});
    box->lineEdit()->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("10.5"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(a->FontSize, 10.5f);
    EXPECT_EQ(b->FontSize, 10.5f);
    EXPECT_EQ(t.w->card().DefTextFmt.FontSize, 10);
    EXPECT_EQ(t.steps(), steps + 3);
}

// An arrow key or a wheel notch over 字号 after a typed size that is no entry
// of the list ("6" to "72", Up towards 6) goes to the next entry in its
// direction, whether Enter applied the size first or the step does; from an
// entry to its neighbour; past the list's end that way the size stays.
TEST(PropertyPanels, AnArrowOrTheWheelStepsFromATypedSizeToTheNextEntryThatWay)
{
    enum Step { Up, Down, PageUp, WheelUp, WheelDown };
    const struct {
        const char* typed;
        bool enter;
        Step step;
        float size;
    } cases[] = {
        {"10.5", false, Up, 10},     {"10.5", true, Up, 10},       {"10.5", false, Down, 11},
        {"10.5", false, WheelUp, 10}, {"10.5", true, WheelDown, 11}, {"10.5", false, PageUp, 10},
        {"13.5", false, Down, 14},   {"13.5", true, Up, 13},       {"13.5", false, WheelDown, 14},
        {"5", false, Down, 6},       {"5", true, Down, 6},         {"5", false, WheelDown, 6},
        {"5", false, Up, 5},         {"5", false, WheelUp, 5},     {"80", false, Up, 72},
        {"80", true, WheelUp, 72},   {"80", false, Down, 80},      {"80", false, WheelDown, 80},
        {"12", false, Up, 11},       {"12", true, Down, 13},       {"12", false, WheelUp, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.enter ? " Enter" : "") + " step " + std::to_string(int(c.step)));
        Window t;
        doc::CardObject* a = t.make(doc::KindLabel);
        a->FontSize = 20;
        t.click(a);
        QComboBox* box = t.p().text->cboFontSize;
        box->lineEdit()->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), QString::fromLatin1(c.typed));
        if (c.enter) {
            QTest::keyClick(box->lineEdit(), Qt::Key_Return);
            box->setFocus();
        }
        switch (c.step) {
        case Up: QTest::keyClick(box, Qt::Key_Up); break;
        case Down: QTest::keyClick(box, Qt::Key_Down); break;
        case PageUp: QTest::keyClick(box, Qt::Key_PageUp); break;
        case WheelUp: wheelNotch(box, true); break;
        case WheelDown: wheelNotch(box, false); break;
        }
        EXPECT_EQ(a->FontSize, c.size);
        const QString shown = c.size == 5 || c.size == 80 ? QString::fromLatin1(c.typed) : QString::number(c.size);
        EXPECT_EQ(box->currentText(), shown);
        // And the next step goes on from the entry reached.
        if (shown != QString::fromLatin1(c.typed)) {
            const bool up = c.size > 6;
            QTest::keyClick(box, up ? Qt::Key_Up : Qt::Key_Down);
            EXPECT_EQ(a->FontSize, c.size + (up ? -1 : 1));
        }
    }
}

// The font list shows the faces under their Chinese names; a click on an
// entry of the open list gives the label exactly that face, on screen too.
TEST(PropertyPanels, AFontClickedInTheListIsTheFaceTheLabelGets)
{
    Window t;
    doc::CardObject* a = t.make(doc::KindLabel);
    a->Caption = QStringLiteral("名片设计");
    t.click(a);
    QComboBox* box = t.p().text->combo1_1;
    ASSERT_EQ(box->lineEdit()->text(), QStringLiteral("宋体"));
    // Each name once, without the foundry Qt adds to a family several foundries make.
    QStringList names;
    for (int i = 0; i < box->count(); ++i) {
        EXPECT_FALSE(names.contains(box->itemText(i))) << box->itemText(i).toStdString();
        EXPECT_FALSE(box->itemText(i).contains(QLatin1Char('['))) << box->itemText(i).toStdString();
        names << box->itemText(i);
    }
    for (const char* face : {"文鼎ＰＬ简中楷", "文泉驿正黑", "隶书", "宋体", "AR PL UMing CN"}) {
        const QString name = QString::fromUtf8(face);
        const int row = box->findText(name, Qt::MatchExactly);
        ASSERT_GE(row, 0) << face;
        box->showPopup();
        QAbstractItemView* list = box->view();
        list->scrollTo(list->model()->index(row, 0));
        const QRect r = list->visualRect(list->model()->index(row, 0));
        ASSERT_TRUE(list->viewport()->rect().contains(r.center())) << face;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QApplication::processEvents();
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(a->FontName.toStdString(), name.toStdString());
        EXPECT_EQ(box->currentText().toStdString(), name.toStdString());
        // The face drawn is the family the entry stands for.
        const QString family = box->itemData(row).toString();
        EXPECT_EQ(QFontInfo(platform::cardFont(a->FontName, 12)).family().section(QStringLiteral(" ["), 0, 0).toStdString(),
                  family.toStdString())
            << face;
    }
}

TEST(PropertyPanels, PalettePressColoursTheSelectionWithOneUndoStep)
{
    Window t;
    doc::CardObject* o = t.make(doc::KindLabel);
    t.click(o);
    format::PaletteBox* pal = t.p().ColorPicker(0);
    const quint32 want = format::paletteColour(pal->Picture().pixel(60, 40));
    const int steps = t.steps();
    QTest::mouseClick(pal, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
    EXPECT_EQ(o->ForeColor, want);
    EXPECT_EQ(t.p().ShapeColor(0)->BackColor(), want);
    EXPECT_EQ(t.steps(), steps + 1);
    t.w->mnuUndo_Click();
    EXPECT_EQ(o->ForeColor, 0u);
}

TEST(PropertyPanels, TheColourDialogOpensOnTheSwatchAndCancelledChangesNothing)
{
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        Window t;
        doc::CardObject* text = t.make(doc::KindLabel);
        doc::CardObject* shape = t.make(doc::KindShape, 2000, 300);
        shape->BackColor = 0x0000FF;
        t.selectMulti({text, shape});
        t.w->undo().markSaved();
        t.p().Picture3(i)->setEnabled(true);
        t.p().Picture3(i)->setBackColor(0x00102030u + quint32(i));
        const doc::CardDocument before = t.w->card();
        const int steps = t.steps();
        const format::GradientColors grad = t.p().gradient;
        QTest::mouseClick(t.p().Picture3(i), Qt::LeftButton);
        EXPECT_EQ(testenv::dialogs().colorRequests, 1);
        // The dialog opens on the swatch's colour.
        EXPECT_EQ(testenv::dialogs().colorInitials, std::vector<quint32>{0x00102030u + quint32(i)});
        EXPECT_EQ(shape->BackColor, 0x0000FFu);
        EXPECT_EQ(text->ForeColor, before.Label.at(text->Index)->ForeColor);
        EXPECT_EQ(t.w->card().DefFillFmt.BackColor, before.DefFillFmt.BackColor);
        EXPECT_EQ(t.w->card().CardBackColor, before.CardBackColor);
        EXPECT_EQ(t.p().gradient.GradColor1, grad.GradColor1);
        EXPECT_EQ(t.steps(), steps);
        EXPECT_TRUE(t.w->undo().DocSaved());
    }
}

TEST(PropertyPanels, ConfirmedFillSwatchColoursTheShapeAndSelectsItsOption)
{
    Window t;
    doc::CardObject* shape = t.make(doc::KindShape);
    t.click(shape);
    testenv::dialogs().colors.push_back(0x00FF00u);
    QTest::mouseClick(t.p().Picture3(2), Qt::LeftButton);
    EXPECT_EQ(shape->BackColor, 0x00FF00u);
    EXPECT_EQ(shape->BackStyle, 1);
    EXPECT_TRUE(t.p().line->Option4_1->isChecked());
    EXPECT_EQ(t.p().Picture3(2)->BackColor(), 0x00FF00u);
    EXPECT_FALSE(t.w->undo().DocSaved());
}

TEST(PropertyPanels, PaletteCyclingAndColorNO)
{
    Window t;
    const QImage first = t.p().ColorPicker(0)->Picture();
    for (int k = 1; k <= 5; ++k) {
        QTest::mouseClick(t.p().Image1(k % 4), Qt::LeftButton);
        for (format::PaletteBox* b : t.p().ColorPicker.controls())
            EXPECT_EQ(b->Picture(), t.p().Image11[t.p().PaletteNo]);
    }
    EXPECT_EQ(t.p().PaletteNo, 1);
    EXPECT_EQ(t.p().ColorPicker(0)->Picture(), first);
    EXPECT_EQ(platform::GetSetting(platform::RegAppName, QStringLiteral("Options"), QStringLiteral("colorNO"),
                                   QString()),
              QStringLiteral("1"));
    // The next window starts on the stored palette.
    QTest::mouseClick(t.p().Image1(0), Qt::LeftButton);
    frmDesign next;
    EXPECT_EQ(next.panels().PaletteNo, 2);
    EXPECT_EQ(next.panels().ColorPicker(3)->Picture(), next.panels().Image11[2]);
}

// The pointer over a panel control shows its tip in the status line; the
// logo list has none, so the line goes empty there.
TEST(PropertyPanels, StatusLineFollowsThePointerOverThePanels)
{
    Window t;
    t.p().ShowPanel(2);
    auto hover = [&](QWidget* over) {
        const QPoint at(over->width() / 2, over->height() / 2);
        QMouseEvent e(QEvent::MouseMove, QPointF(at), over->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(over, &e);
    };
    hover(t.p().Image2(0));
    EXPECT_EQ(t.w->Label2->text(), QStringLiteral("屏幕取色器"));
    hover(t.p().logo->File1->viewport());
    EXPECT_EQ(t.w->Label2->text(), QString());
    hover(t.p().Option2(3));
    EXPECT_EQ(t.w->Label2->text(), QStringLiteral("设置渐变开始颜色"));
    hover(t.p().logo->File1->viewport());
    EXPECT_EQ(t.w->Label2->text(), QString());
}

TEST(ScreenPicker, APickColoursTheTargetAndTheWindowComesBackAsItWas)
{
    Window t;
    doc::CardObject* line = t.make(doc::KindLine);
    t.click(line);
    QImage screen(200, 100, QImage::Format_RGB32);
    screen.fill(QColor(10, 20, 30));
    testenv::screen().picture = screen;
    const int steps = t.steps();
    t.w->undo().markSaved();
    // The text colour with a line selected: the line keeps its colour, strip and marker show it.
    QTest::mouseClick(t.p().Image2(2), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return t.p().screenWindow() != nullptr; }));
    EXPECT_EQ(t.p().PickTarget, format::PickTextColor);
    QTest::mouseClick(t.p().screenWindow(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(t.p().PickedColor, 0x1E140Au);
    EXPECT_EQ(t.p().ShapeColor(0)->BackColor(), 0x1E140Au);
    EXPECT_EQ(t.p().Shape4(2)->BackColor, 0x1E140Au);
    EXPECT_EQ(line->BorderColor, 0u);
    EXPECT_EQ(t.steps(), steps); // nothing changed: no step
    EXPECT_FALSE(t.w->undo().DocSaved());
    EXPECT_FALSE(t.w->isMinimized());
    EXPECT_FALSE(t.w->isMaximized());

    // The border colour takes it; Esc takes nothing.
    t.p().line->Option4_0->setChecked(true);
    QTest::mouseClick(t.p().Image2(3), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return t.p().screenWindow() != nullptr; }));
    QTest::mouseClick(t.p().screenWindow(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(line->BorderColor, 0x1E140Au);
    t.w->undo().markSaved();
    const int after = t.steps();
    QTest::mouseClick(t.p().Image2(1), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return t.p().screenWindow() != nullptr; }));
    QTest::keyClick(t.p().screenWindow(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return t.p().screenWindow() == nullptr; }));
    EXPECT_TRUE(t.w->undo().DocSaved());
    EXPECT_EQ(t.steps(), after);
    EXPECT_FALSE(t.w->isMinimized());
}

TEST(ScreenPicker, ADesktopWithoutScreenGrabsSaysSoAndChangesNothing)
{
    Window t;
    t.w->showMaximized();
    QApplication::processEvents();
    t.w->undo().markSaved();
    QTest::mouseClick(t.p().Image2(0), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return testenv::prompts().asked.size() == size_t(1); }));
    EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("提示"));
    EXPECT_EQ(t.p().screenWindow(), nullptr);
    EXPECT_TRUE(t.w->undo().DocSaved());
    EXPECT_EQ(t.w->card().CardBackColor, 0x00FFFFFFu);
    EXPECT_TRUE(t.w->isMaximized());
}

// ---------------------------------------------------------------- built on first use

// The five panels are built when something first needs one: the window
// shows none at the start. Built late, they must be what they would have
// been from the start.

bool panelsBuilt(const frmDesign& w) { return w.findChild<QWidget*>(QStringLiteral("Picture10_0")) != nullptr; }

TEST(PanelsOnFirstUse, APanelFirstShownAfterOpeningACardIsDockedUnderTheBars)
{
    testenv::reset();
    const QString path = testenv::tempDir() + QStringLiteral("/first.kvx");
    {
        doc::CardDocument card;
        doc::CardObject* text = doc::CreateLabel(card, 0, 300, 300);
        text->Caption = QStringLiteral("简体");
        text->Width = 900;
        text->Height = 600;
        QString err;
        ASSERT_TRUE(doc::WriteCardFile(card, path, &err)) << err.toStdString();
    }
    Mouse m;
    frmDesign* w = m.w.get();
    testenv::dialogs().files.push_back(path);
    w->files().OpenCard();
    ASSERT_EQ(w->card().CurFileName, path);
    EXPECT_FALSE(panelsBuilt(*w)); // opening a card shows no panel

    m.click(QPoint(500 / 15, 500 / 15)); // on the text
    ASSERT_TRUE(panelsBuilt(*w));
    format::PropertyPanel* panel = w->panels().Picture10(0);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(w->panels().text->Text1->text(), QStringLiteral("简体"));
    // Docked at the right edge, as every resize puts it.
    EXPECT_EQ(panel->geometry().right(), w->Surface->width() - 1);
    // The toolbar lies over its top edge and the status bar over its bottom edge.
    const auto topmost = [&](QPoint at) { return w->Surface->childAt(at); };
    QWidget* overTop = topmost(panel->geometry().topLeft() + QPoint(20, 0));
    QWidget* overBottom = topmost(panel->geometry().bottomLeft() + QPoint(20, 0));
    ASSERT_TRUE(overTop && overBottom);
    EXPECT_TRUE(overTop == w->Picture13 || w->Picture13->isAncestorOf(overTop)) << overTop->objectName().toStdString();
    EXPECT_TRUE(overBottom == w->Pice || w->Pice->isAncestorOf(overBottom))
        << overBottom->objectName().toStdString();
    // Its buttons are the window's and run their commands.
    ASSERT_NE(w->cool[ui::CmdToTraditional], nullptr);
    QTest::mouseClick(w->cool[ui::CmdToTraditional], Qt::LeftButton);
    EXPECT_EQ(w->card().objectsInZOrder().at(0)->Caption, QStringLiteral("簡體"));
    EXPECT_EQ(w->panels().logo->combo2->count(), tools::LogoSearchCount);
}

TEST(PanelsOnFirstUse, ThePaletteIsTheOneStoredWhenTheWindowLoaded)
{
    testenv::reset();
    platform::SaveSetting(platform::RegAppName, QStringLiteral("Options"), QStringLiteral("colorNO"),
                          QStringLiteral("3"));
    Mouse m;
    frmDesign* w = m.w.get();
    // Another copy of the program cycles its palette meanwhile.
    platform::SaveSetting(platform::RegAppName, QStringLiteral("Options"), QStringLiteral("colorNO"),
                          QStringLiteral("5"));
    ASSERT_FALSE(panelsBuilt(*w));
    m.click(QPoint(300, 150)); // the bare card: the background panel
    ASSERT_TRUE(w->panels().Picture10(3)->isVisible());
    EXPECT_EQ(w->panels().PaletteNo, 3);
    for (format::PaletteBox* box : w->panels().ColorPicker.controls())
        EXPECT_EQ(box->Picture(), format::PaletteBitmap(3));
}

} // namespace
