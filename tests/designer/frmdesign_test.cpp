// The designer window offscreen: start-up, layout in twips, View toggles,
// palettes, menus, command enabling, help and the exit question.
#include "canvas/cardsetup.h"
#include "canvas/selection.h"
#include "canvas/undocommands.h"
#include "designer/frmdesign.h"
#include "designer/helpwindow.h"

#include "common/testenv.h"
#include "designer/commandid.h"
#include "designer/dialog2.h"
#include "format/palettes.h"
#include "designer/startup.h"
#include "ui/twips.h"
#include "document/creators.h"
#include "document/recentfiles.h"
#include "platform/appdirs.h"
#include "platform/settings.h"
#include "tools/frmtip.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <QTextBrowser>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using designer::Dialog2;
using designer::frmDesign;
using tools::frmTip;

using ui::twHeight;
using ui::twLeft;
using ui::twTop;
using ui::twWidth;

namespace {

// Writes one value under the "Options" section of the program's settings. The start-up tests store
// YesNOTops and the palette tests store colorNO this way, always after testenv::reset, so each
// case sees only the value it sets.
void setOption(const char* key, const QString& value)
{
    platform::SaveSetting(platform::RegAppName, QStringLiteral("Options"), QString::fromLatin1(key), value);
}

// A designer window shown with a client area of the given size in pixels.
std::unique_ptr<frmDesign> shownDesigner(QSize client = QSize(1200, 780))
{
    // The window is shown before anything is measured, because the menu bar, bars and frame around
    // Surface only take their real sizes once the window is on screen.
    auto w = std::make_unique<frmDesign>();
    w->show();
    QApplication::processEvents();
    // extra is everything the window adds around Surface. Adding it to the wanted client size
    // makes Surface come out at exactly `client`, for example 1200 by 780 pixels, which the layout
    // test asserts.
    const QSize extra = w->size() - w->Surface->size();
    w->resize(client + extra);
    // A second processEvents lets the resize and the relayout it starts finish before the caller
    // reads any geometry.
    QApplication::processEvents();
    return w;
}

// Finds an action by object name anywhere under the window and returns null when none has that
// name, so the tests that depend on it assert first.
QAction* action(frmDesign& w, const char* name) { return w.findChild<QAction*>(QString::fromLatin1(name)); }

// The object names of a menu's entries in order, "-" for an unnamed separator.
QStringList entries(const QMenu* menu, bool visibleOnly = false)
{
    // A separator without a name is listed as "-", but a named one such as mnuFileBar0 keeps its
    // name, so tests can check both. With visibleOnly, hidden entries such as unused recent-file
    // slots are left out.
    QStringList names;
    for (QAction* a : menu->actions())
        if (!visibleOnly || a->isVisible())
            names << (a->objectName().isEmpty() && a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return names;
}

// A text on the card, selected with its grips shown.
doc::CardObject* selectedText(frmDesign& w)
{
    // Places a label at 0,0, makes it the single selection and shows its grips: the state in which
    // Cut is enabled. The mouse test then checks whether a press clears it.
    doc::CardObject* o = placeObject(w.editor(), doc::KindLabel, 0, 0);
    w.editor().edit.addSingle();
    canvas::ShowGrips(w.editor());
    return o;
}

} // namespace

// ---------------------------------------------------------------- start-up

TEST(DesignerStartup, TitleComesFromTheProgramVersion)
{
    // MakeAppTitle keeps only major and minor: "2.13.5" gives 2.13, and a bare "3" gets ".0"
    // added.
    EXPECT_EQ(AppTitle, QStringLiteral("【VelmoraV1.0】"));
    EXPECT_EQ(MakeAppTitle(QStringLiteral("2.13.5")), QStringLiteral("【VelmoraV2.13】"));
    EXPECT_EQ(MakeAppTitle(QStringLiteral("3")), QStringLiteral("【VelmoraV3.0】"));
}

TEST(DesignerStartup, LoadLeavesAnEmptyWhiteStandardCard)
{
    // The window is built but never shown; the whole start state must already be in place after
    // the constructor.
    frmDesign w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("【VelmoraV1.0】 - 新建名片"));
    EXPECT_EQ(w.card().CurFileName, QStringLiteral("新建名片"));
    // 5103 by 3061.8 twips is the default card. At 15 twips per pixel that is 340.2 by 204.12
    // pixels, shown as 340 by 204 in the layout test.
    EXPECT_FLOAT_EQ(w.card().CardWidth, 5103.0f);
    EXPECT_FLOAT_EQ(w.card().CardHeight, 3061.8f);
    EXPECT_EQ(w.card().CardBackColor, 0x00FFFFFFu);
    // A fresh card counts as saved, so closing it asks nothing (see DesignerExit).
    EXPECT_TRUE(w.undo().DocSaved());
    EXPECT_EQ(w.card().ZCount(), 0);
    // Position 0 is the blank first step of the history, so there is nothing to undo and nothing
    // to redo.
    EXPECT_EQ(w.undo().UndoPos, 0);
    EXPECT_EQ(w.RecentKey, QStringLiteral("ZJDKFile"));
    // optAction(0) is the selection tool (kind 0 in the toolbox table below), checked at start.
    EXPECT_TRUE(w.optAction(0)->isChecked());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(w.panels().Picture10(i)->isHidden()) << "panel " << i;
    // Both timers run from construction. Only the Exit command stops them, as the exit tests
    // check; a cancelled exit does not.
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 1000);
    EXPECT_TRUE(w.Timer2->isActive());
    EXPECT_EQ(w.panels().combo1(2)->currentText(), QStringLiteral("各行业标志"));
    // The font list is filled once the text panel shows.
    w.panels().ShowPanel(0);
    // The number of installed fonts depends on the machine, so only a non-empty list is required.
    EXPECT_GT(w.panels().combo1(1)->count(), 0) << "the font list holds the installed fonts";
    // Hides every panel again, so the remaining checks see the start layout.
    w.panels().ShowAll(false);
    EXPECT_EQ(w.panels().text->cboFontSize->currentText(), QStringLiteral("10"));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("及时提示信息"));

    // Nothing to undo, redo or act on yet.
    for (const char* name : {"mnuUndo", "mnuRedo", "CutObj", "CopyObj", "PasteObj", "DelObj", "BringFront", "SendBack"})
        EXPECT_FALSE(action(w, name)->isEnabled()) << name;
    // The Format submenus are disabled through their menu actions, which greys out each whole
    // submenu.
    for (const char* name : {"kd", "gd", "dq", "jz", "tycc"})
        EXPECT_FALSE(w.findChild<QMenu*>(QString::fromLatin1(name))->menuAction()->isEnabled()) << name;
    // These cool indices are the editing, moving and aligning buttons and the two toolbar strips
    // (15 and 18). The enabled ones are new, open, save, preview/print, help, about and exit (0 to
    // 6) and the buttons 16, 17 and 19 of the toolbar table below.
    for (int i : {7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 20, 21, 22, 23, 24, 25, 26, 27, 28, 38, 39, 40, 43, 44, 45, 46,
                  47, 48, 49, 50, 54})
        EXPECT_FALSE(w.cool[size_t(i)]->isEnabled()) << "cool(" << i << ")";
    for (int i : {0, 1, 2, 3, 4, 5, 6, 16, 17, 19})
        EXPECT_TRUE(w.cool[size_t(i)]->isEnabled()) << "cool(" << i << ")";
}

TEST(DesignerStartup, TipsSettingDecidesTheTipsWindow)
{
    // stored == nullptr means the key is never written. Per the table, only "0" and "2" turn the
    // tips off; an absent key, an empty value, "1" and non-numeric text all leave them on.
    struct Case { const char* stored; bool tips; };
    const Case cases[] = {{nullptr, true}, {"1", true}, {"0", false}, {"2", false}, {"abc", true}, {"", true}};
    for (const Case& c : cases) {
        // reset clears the settings between cases, so a value stored in one case never reaches the
        // next.
        testenv::reset();
        if (c.stored)
            setOption("YesNOTops", QString::fromUtf8(c.stored));
        EXPECT_EQ(TipsAtStartup(), c.tips) << (c.stored ? c.stored : "(missing)");
    }
}

TEST(DesignerStartup, MainShowsTheDesignerAndTheTipsOverIt)
{
    // "yes" is not "0", so it is expected to show the tips like "1".
    for (const char* stored : {"1", "0", "yes"}) {
        testenv::reset();
        setOption("YesNOTops", QString::fromLatin1(stored));
        bool tipSeen = false, designerVisibleUnderTip = false;
        // onNext runs when the next modal dialog opens. It records whether that dialog is the tips
        // window and whether a designer window is visible under it, then rejects it so the
        // dialog's exec returns.
        testenv::modals().onNext([&](QDialog&) {
            if (auto* tip = qobject_cast<frmTip*>(QApplication::activeModalWidget())) {
                tipSeen = true;
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<frmDesign*>(top))
                        designerVisibleUnderTip = designerVisibleUnderTip || d->isVisible();
                tip->reject();
            }
        });
        // Main builds and shows the designer and returns it; the tips do not open inside Main
        // itself.
        frmDesign* w = Main();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("【VelmoraV1.0】 - 新建名片"));
        // Mirrors the table above: any stored text except "0" wants the tips.
        const bool wanted = QByteArray(stored) != "0";
        // The tips come once the event loop runs, over the designer already shown.
        EXPECT_FALSE(tipSeen);
        // The start-up work after the first frame has run (its helper is gone).
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->findChild<QObject*>(QStringLiteral("startupWork")); }));
        EXPECT_EQ(tipSeen, wanted) << stored;
        EXPECT_EQ(designerVisibleUnderTip, wanted) << stored;
        // The card is unchanged, so close succeeds without a question. The DeferredDelete flush
        // carries out any deleteLater posted by the close before the next case starts.
        EXPECT_TRUE(w->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(DesignerStartup, TheDesignerIsOnTheScreenBeforeTheTipsOpen)
{
    testenv::reset();
    setOption("YesNOTops", QStringLiteral("1"));
    bool tipSeen = false, designerOnScreen = false;
    testenv::modals().onNext([&](QDialog&) {
        if (auto* tip = qobject_cast<frmTip*>(QApplication::activeModalWidget())) {
            tipSeen = true;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<frmDesign*>(top))
                    designerOnScreen = d->windowHandle() && d->windowHandle()->isExposed();
            tip->reject();
        }
    });
    // QPointer drops to null if the window is deleted while the event loop runs.
    QPointer<frmDesign> w = Main();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tipSeen; }));
    // Built first, the tips would hold back the designer's first frame.
    EXPECT_TRUE(designerOnScreen);
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---------------------------------------------------------------- layout

TEST(DesignerLayout, CardRulersShadowAndPanelsInTwips)
{
    // sw and sh are the client size in twips: 1200 × 15 = 18000 by 780 × 15 = 11700.
    auto w = shownDesigner(QSize(1200, 780));
    const float sw = 1200 * 15.0f, sh = 780 * 15.0f;
    ASSERT_EQ(w->Surface->size(), QSize(1200, 780));

    // picSection(0) is the card. It sits 510 twips right of and below the ruler origin (795 + 510
    // = 1305), which the view-toggle cases confirm.
    auto* card = w->picSection(0);
    EXPECT_FLOAT_EQ(twLeft(card), 1305);
    EXPECT_FLOAT_EQ(twTop(card), 1305);
    // 1305 twips / 15 = 87 pixels.
    EXPECT_EQ(card->pos(), QPoint(87, 87)) << "1305 twips at 15 twips per pixel";
    EXPECT_EQ(card->size(), QSize(340, 204));
    // Picture1(11) lies behind the card, offset 100 twips right and down and exactly the card's
    // size in twips.
    EXPECT_FLOAT_EQ(twLeft(w->Picture1(11)), 1405);
    EXPECT_FLOAT_EQ(twTop(w->Picture1(11)), 1405);
    EXPECT_FLOAT_EQ(twWidth(w->Picture1(11)), 5103);
    EXPECT_FLOAT_EQ(twHeight(w->Picture1(11)), 3061.8f);

    // Picture1(13) is the horizontal ruler, spanning the whole client width. Picture1(14) is the
    // vertical ruler; it starts 210 twips lower (1005) because the horizontal ruler is 210 twips
    // tall.
    EXPECT_FLOAT_EQ(twTop(w->Picture1(13)), 795);
    EXPECT_FLOAT_EQ(twLeft(w->Picture1(13)), 795);
    EXPECT_FLOAT_EQ(twWidth(w->Picture1(13)), sw);
    EXPECT_FLOAT_EQ(twTop(w->Picture1(14)), 1005);
    EXPECT_FLOAT_EQ(twLeft(w->Picture1(14)), 795);
    EXPECT_FLOAT_EQ(twHeight(w->Picture1(14)), sh);

    // Panel 0 is 3285 twips wide and the others 3315. Each sits flush against the right edge with
    // its top 50 twips above the ruler line. Its height is the client height less 285 and 795:
    // 11700 − 1080 = 10620.
    for (int i = 0; i < 5; ++i) {
        auto* p = w->panels().Picture10(i);
        EXPECT_FLOAT_EQ(twWidth(p), i == 0 ? 3285 : 3315);
        EXPECT_FLOAT_EQ(twLeft(p), sw - twWidth(p)) << "panel " << i << " flush right";
        EXPECT_FLOAT_EQ(twHeight(p), sh - 285 - 795);
        EXPECT_FLOAT_EQ(twTop(p), 795 - 50);
    }
    // The status bar is 375 twips tall at the bottom and 30 twips wider than the client area.
    // Label2 is centred in it to within a twip.
    EXPECT_FLOAT_EQ(twTop(w->Pice), sh - 375);
    EXPECT_FLOAT_EQ(twWidth(w->Pice), sw + 30);
    EXPECT_NEAR(twLeft(w->Label2) + twWidth(w->Label2) / 2, twWidth(w->Pice) / 2, 1.0);

    // The card is really on screen, not under a bar.
    EXPECT_TRUE(card->isVisible());
    // childAt at the card's centre returns the card only if no bar, ruler or panel covers it.
    EXPECT_EQ(w->Surface->childAt(card->geometry().center()), card);
}

TEST(DesignerLayout, ViewTogglesMoveRulersAndCard)
{
    // The expected twip positions for each on/off combination of the toolbar (gjl) and the toolbox
    // (gjx). Hiding the toolbar moves the ruler top from 795 to 0 and the card top from 1305 to
    // 510; hiding the toolbox does the same on the left.
    struct Case { bool toolbar, toolbox; float rulerTop, rulerLeft, vRulerTop, cardLeft, cardTop; };
    const Case cases[] = {
        {true, true, 795, 795, 1005, 1305, 1305},
        {false, true, 0, 795, 210, 1305, 510},
        {true, false, 795, 0, 1005, 510, 1305},
        {false, false, 0, 0, 210, 510, 510},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh window, because the clicks toggle state that would carry over.
        auto w = shownDesigner();
        // gjl_Click and gjx_Click flip the menu check, the bar's visibility and the layout
        // together.
        if (!c.toolbar)
            w->gjl_Click();
        if (!c.toolbox)
            w->gjx_Click();
        SCOPED_TRACE(testing::Message() << "toolbar " << c.toolbar << ", toolbox " << c.toolbox);
        EXPECT_EQ(w->gjl->isChecked(), c.toolbar);
        EXPECT_EQ(w->gjx->isChecked(), c.toolbox);
        EXPECT_EQ(w->Picture13->isVisible(), c.toolbar);
        EXPECT_EQ(w->Picture2->isVisible(), c.toolbox);
        EXPECT_FLOAT_EQ(twTop(w->Picture1(13)), c.rulerTop);
        EXPECT_FLOAT_EQ(twLeft(w->Picture1(13)), c.rulerLeft);
        EXPECT_FLOAT_EQ(twLeft(w->Picture1(14)), c.rulerLeft);
        EXPECT_FLOAT_EQ(twTop(w->Picture1(14)), c.vRulerTop);
        EXPECT_FLOAT_EQ(twLeft(w->picSection(0)), c.cardLeft);
        EXPECT_FLOAT_EQ(twTop(w->picSection(0)), c.cardTop);
        EXPECT_FLOAT_EQ(twLeft(w->Picture1(11)), c.cardLeft + 100);
        EXPECT_FLOAT_EQ(twTop(w->Picture1(11)), c.cardTop + 100);
    }
}

TEST(DesignerLayout, MenuToggleAndResizeHideTheShownPanel)
{
    auto w = shownDesigner();
    // A shown property panel is hidden when the toolbar is toggled through the menu, and again
    // when the window is resized.
    w->panels().Picture10(0)->show();
    w->gjl->trigger(); // through the menu item, as the user does
    EXPECT_FALSE(w->gjl->isChecked());
    EXPECT_FALSE(w->Picture13->isVisible());
    EXPECT_FALSE(w->panels().Picture10(0)->isVisible());

    w->gjl->trigger();
    EXPECT_TRUE(w->gjl->isChecked());
    EXPECT_TRUE(w->Picture13->isVisible());

    w->panels().Picture10(3)->show();
    // After a 40 by 30 pixel larger resize, panel 3 is hidden but still laid out flush right at
    // the new width: width × 15 − 3315 twips.
    w->resize(w->size() + QSize(40, 30));
    QApplication::processEvents();
    EXPECT_FALSE(w->panels().Picture10(3)->isVisible());
    EXPECT_FLOAT_EQ(twLeft(w->panels().Picture10(3)), (w->Surface->width()) * 15.0f - 3315);
}

TEST(DesignerLayout, TinyWindowKeepsSizesItCannotHave)
{
    // At 30 pixels high the panel height works out to 450 − 285 − 795 = −630 twips. Instead the
    // panels keep their last height, and the card stays at 1305.
    auto w = shownDesigner(QSize(40, 30));
    // The panels would get a negative height: they keep their last one.
    EXPECT_GE(twHeight(w->panels().Picture10(1)), 0);
    EXPECT_FLOAT_EQ(twLeft(w->picSection(0)), 1305);
}

// ---------------------------------------------------------------- palettes

TEST(DesignerPalettes, ColorNoChoosesThePaletteOfEveryBox)
{
    // paletteNo is the number the window keeps from colorNO; shown is the palette actually drawn.
    // Non-numeric text reads as 0. Any value outside 1 to 5 is kept as read, but palette 1 is
    // drawn.
    struct Case { const char* stored; int paletteNo; int shown; };
    const Case cases[] = {{nullptr, 1, 1}, {"3", 3, 3}, {"5", 5, 5}, {"abc", 0, 1}, {"0", 0, 1}, {"6", 6, 1},
                          {"9", 9, 1}};
    for (const Case& c : cases) {
        testenv::reset();
        if (c.stored)
            setOption("colorNO", QString::fromLatin1(c.stored));
        frmDesign w;
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        EXPECT_EQ(w.panels().PaletteNo, c.paletteNo);
        // All four colour boxes show the same bitmap.
        ASSERT_EQ(w.panels().ColorPicker.count(), 4);
        for (auto* box : w.panels().ColorPicker.controls())
            EXPECT_EQ(box->Picture(), format::PaletteBitmap(c.shown));
    }
}

TEST(DesignerPalettes, FiveDistinctPaletteBitmaps)
{
    // Each palette is 123 by 93 pixels at 24 bits and differs from every lower-numbered one, so
    // all five are distinct.
    for (int n = 1; n <= 5; ++n) {
        const QImage img = format::PaletteBitmap(n);
        EXPECT_EQ(img.size(), QSize(123, 93)) << n;
        EXPECT_EQ(img.depth(), 24) << n;
        for (int k = 1; k < n; ++k)
            EXPECT_NE(img, format::PaletteBitmap(k)) << n << " vs " << k;
    }
    // Numbers 0 and 6 give a null image, which matches the window drawing palette 1 for
    // out-of-range numbers.
    EXPECT_TRUE(format::PaletteBitmap(0).isNull());
    EXPECT_TRUE(format::PaletteBitmap(6).isNull());
}

// ---------------------------------------------------------------- menus

TEST(DesignerMenus, CaptionsAndShortcuts)
{
    // The six top-level menus with their captions in order; "&" marks each access key.
    frmDesign w;
    QStringList titles;
    for (QAction* a : w.menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("[文 件(&F)]"), QStringLiteral("[编 辑(&E)]"),
                                   QStringLiteral("[格 式(&O)]"), QStringLiteral("[视 图(&V)]"),
                                   QStringLiteral("[设 置(&S)]"), QStringLiteral("[帮 助(&H)]")}));

    // An empty key means the item has no shortcut. PortableText gives forms like "Ctrl+N" whatever
    // the platform.
    struct Item { const char* name; const char* caption; const char* key; };
    const Item items[] = {
        {"NewFile", "新建(&N)", "Ctrl+N"},        {"OpenFile", "打开(&O)...", "Ctrl+O"},
        {"SaveFile", "保存(&S)...", "Ctrl+S"},    {"SaveFileAs", "另存为(&A)...", ""},
        {"bcwtp", "保存为图片(&P)...", ""},      {"prnt", "打印(&P)...", "Ctrl+P"},
        {"mLastFile0", "无历史文件", ""},         {"ExitProg", "退出(&X)", ""},
        {"mnuUndo", "撤销(&U)", "Ctrl+Z"},        {"mnuRedo", "重做(&R)", "Ctrl+Y"},
        {"CutObj", "剪切(&T)", "Ctrl+X"},         {"CopyObj", "复制(&C)", "Ctrl+C"},
        {"PasteObj", "粘贴(&P)", "Ctrl+V"},       {"DelObj", "删除(&D)", ""},
        {"BringFront", "放置顶层(&B)", ""},       {"SendBack", "放到下层(&S)", ""},
        {"kd", "宽度(&W)", ""},                   {"kdzj", "递增(&I)", ""},
        {"kdjx", "递减(&D)", ""},                 {"gd", "高度(&H)", ""},
        {"gdzj", "递增(&I)", ""},                 {"gdjx", "递减(&D)", ""},
        {"dq", "对齐(&A)", ""},                   {"zdq", "左对齐(&L)", ""},
        {"ydq", "右对齐(&R)", ""},                {"dddq", "顶端对齐(&T)", ""},
        {"xddq", "底端对齐(&B)", ""},             {"jz", "居中(&C)", ""},
        {"spjz", "水平居中(&H)", ""},             {"czjz", "垂直居中(&V)", ""},
        {"tycc", "统一尺寸(&M)", ""},             {"kdxt", "宽度相同(&W)", ""},
        {"gdxt", "高度相同(&H)", ""},             {"lzdxt", "两者都相同(&B)", ""},
        {"gjl", "工具栏(&T)", ""},                {"gjx", "工具箱(&G)", ""},
        {"MPDX", "名片大小...", ""},              {"rjyl", "日积月累...", ""},
        {"bzzt", "帮助主题(&F1)...", ""},         {"zxsj", "检查更新(&K)...", ""},
        {"CYMM", "创意名片...", ""},              {"QQLY", "QQ留言(&Q)", ""},
        {"xgxz", "相关下载(D)", ""},              {"ztxz", "字体下载", ""},
        {"mnuAbout", "关于...(&A)", ""},          {"tc", "退出(&X)", ""},
    };
    // ASSERT stops the test at an absent action, because the lines after it would dereference
    // null.
    for (const Item& it : items) {
        QAction* a = action(w, it.name);
        ASSERT_NE(a, nullptr) << it.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(it.caption)) << it.name;
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(it.key)) << it.name;
    }
    EXPECT_TRUE(action(w, "gjl")->isChecked());
    EXPECT_TRUE(action(w, "gjx")->isChecked());
    // With no recent files, slots 1 to 8 are hidden; slot 0 holds placeholder text.
    for (int i = 1; i <= 8; ++i)
        EXPECT_FALSE(w.mLastFile[size_t(i)]->isVisible()) << i;

    // The Help menu in order, separators included.
    QStringList help;
    // Unlike entries(), every separator is listed as "-" here, named or not.
    for (QAction* a : w.HelpMenu->actions())
        help << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(help, (QStringList{"rjyl", "-", "bzzt", "zxsj", "CYMM", "QQLY", "-", "xgxz", "mnuAbout", "-", "tc"}));
}

TEST(DesignerMenus, FormatItemsAreSubmenusOfTheFormatMenu)
{
    frmDesign w;
    QStringList format;
    // gs is the Format menu. Its five entries are the submenus disabled at start. tycc holds the
    // three same-size items kdxt, gdxt and lzdxt.
    for (QAction* a : w.gs->actions())
        format << a->objectName();
    EXPECT_EQ(format, (QStringList{"kd", "gd", "dq", "jz", "tycc"}));
    EXPECT_EQ(w.tycc->actions().size(), 3);
}

TEST(DesignerMenus, FileAndEditMenusInOrder)
{
    // The File menu has nine recent-file slots, mLastFile0 to mLastFile8.
    const QStringList recent = {QStringLiteral("mLastFile0"), QStringLiteral("mLastFile1"), QStringLiteral("mLastFile2"),
                                QStringLiteral("mLastFile3"), QStringLiteral("mLastFile4"), QStringLiteral("mLastFile5"),
                                QStringLiteral("mLastFile6"), QStringLiteral("mLastFile7"), QStringLiteral("mLastFile8")};
    frmDesign w;
    // Every entry is listed, hidden ones included; the three odd-named entries are separators, as
    // checked just below.
    EXPECT_EQ(entries(w.FileMenu), QStringList({"NewFile", "OpenFile", "SaveFile", "SaveFileAs", "bcwtp",
                                                "meukajsdfio8qriqwr", "prnt", "mnuFileBar0"}) +
                                       recent + QStringList({"mnuFileBar1", "ExitProg"}));
    for (const char* bar : {"meukajsdfio8qriqwr", "mnuFileBar0", "mnuFileBar1"})
        EXPECT_TRUE(action(w, bar)->isSeparator()) << bar;
    EXPECT_EQ(entries(w.ReportObjectPopUp),
              QStringList({"mnuUndo", "mnuRedo", "lakjhfasdfavav23", "CutObj", "CopyObj", "PasteObj", "DelObj",
                           "iuyhkjlporwerwefsdf", "BringFront", "SendBack"}));
    for (const char* bar : {"lakjhfasdfavav23", "iuyhkjlporwerwefsdf"})
        EXPECT_TRUE(action(w, bar)->isSeparator()) << bar;

    // What the File menu shows for an empty and a filled recent-file list.
    struct Case { QStringList files; QStringList shown; };
    // a is added first and b second. The list shows the newest first, so b becomes "&1" and a
    // "&2".
    const QString a = QStringLiteral("/名片/甲.kvx"), b = QStringLiteral("/名片/乙.kvx");
    // With an empty list, mLastFile0 and mnuFileBar1 are hidden as well, so Print's bar is
    // followed directly by Exit.
    const Case cases[] = {
        {{}, {"NewFile", "OpenFile", "SaveFile", "SaveFileAs", "bcwtp", "meukajsdfio8qriqwr", "prnt", "mnuFileBar0",
              "ExitProg"}},
        {{a, b}, {"NewFile", "OpenFile", "SaveFile", "SaveFileAs", "bcwtp", "meukajsdfio8qriqwr", "prnt",
                  "mnuFileBar0", "mLastFile0", "mLastFile1", "mnuFileBar1", "ExitProg"}},
    };
    for (const Case& c : cases) {
        testenv::reset();
        for (const QString& f : c.files)
            doc::AddRecentFile(f);
        // The window reads the recent-file list at construction, so the files must be added before
        // it is built.
        frmDesign fresh;
        SCOPED_TRACE(c.files.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(entries(fresh.FileMenu, true), c.shown);
        EXPECT_EQ(fresh.mnuFileBar1->isVisible(), !c.files.isEmpty());
        if (!c.files.isEmpty()) {
            EXPECT_EQ(fresh.mLastFile[0]->text(), QStringLiteral("&1 ") + b) << "newest first";
            EXPECT_EQ(fresh.mLastFile[1]->text(), QStringLiteral("&2 ") + a);
        }
    }
}

TEST(DesignerToolbar, ButtonsSitWhereTheyBelongWithTheirTips)
{
    // A shown window is needed so that the toolbar children have their laid-out geometry.
    auto w = shownDesigner();
    // Left, Top, Width, Height in twips; a null tip is not checked.
    struct Btn { int index; float left, top, width, height; const char* tip; };
    // Two rows of cool buttons on Picture13, at top 0 and top 390. Buttons 15 and 18 are strips
    // 7335 and 10185 twips wide behind each row. Button 17 sits 60 twips above the first row and
    // is 435 tall.
    const Btn buttons[] = {
        {16, 0, 0, 405, 375, "工具栏"},     {15, 0, 0, 7335, 375, nullptr},
        {0, 300, 0, 405, 375, "新建"},      {1, 710, 0, 405, 375, "打开"},
        {2, 1120, 0, 405, 375, "保存"},     {3, 1530, 0, 405, 375, "预览/打印"},
        {9, 2130, 0, 405, 375, "剪切"},     {10, 2550, 0, 405, 375, "复制"},
        {11, 2970, 0, 405, 375, "粘贴"},    {14, 3390, 0, 405, 375, "删除"},
        {7, 3960, 0, 405, 375, "撤消"},     {8, 4380, 0, 405, 375, "重做"},
        {12, 4980, 0, 405, 375, "置于顶层"}, {13, 5370, 0, 405, 375, "置于底层"},
        {4, 5910, 0, 405, 375, "帮助"},     {5, 6330, 0, 405, 375, "关于"},
        {6, 6750, 0, 405, 375, "退出"},     {17, 7050, -60, 405, 435, ""},
        {19, 0, 390, 405, 375, "工具栏"},   {18, 0, 390, 10185, 375, nullptr},
        {20, 300, 390, 405, 375, "增大宽度"}, {21, 720, 390, 405, 375, "减小宽度"},
        {22, 1140, 390, 405, 375, "增大高度"}, {23, 1560, 390, 405, 375, "减小高度"},
        {24, 2130, 390, 405, 375, "上移"},   {25, 2550, 390, 405, 375, "下移"},
        {26, 2970, 390, 405, 375, "左移"},   {27, 3390, 390, 405, 375, "右移"},
        {28, 3930, 390, 405, 375, "左对齐"}, {38, 4335, 390, 405, 375, "右对齐"},
        {39, 4725, 390, 405, 375, "顶端对齐"}, {40, 5130, 390, 405, 375, "底端对齐"},
        {43, 5730, 390, 405, 375, "水平居中"}, {44, 6120, 390, 405, 375, "垂直居中"},
        {45, 6750, 390, 405, 375, "宽度相同"}, {46, 7170, 390, 405, 375, "高度相同"},
        {47, 7770, 390, 405, 375, "移到最左边"}, {48, 8160, 390, 405, 375, "移到最右边"},
        {49, 8580, 390, 405, 375, "移到最上端"}, {50, 9000, 390, 405, 375, "移到最下端"},
    };
    for (const Btn& b : buttons) {
        SCOPED_TRACE(testing::Message() << "cool(" << b.index << ")");
        const auto* c = w->cool[size_t(b.index)];
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->parentWidget(), w->Picture13);
        EXPECT_FLOAT_EQ(twLeft(c), b.left);
        EXPECT_FLOAT_EQ(twTop(c), b.top);
        EXPECT_FLOAT_EQ(twWidth(c), b.width);
        EXPECT_FLOAT_EQ(twHeight(c), b.height);
        // An empty tip (button 17) is still checked; only a null tip is skipped.
        if (b.tip) {
            EXPECT_EQ(c->toolTip(), QString::fromUtf8(b.tip));
        }
    }
    struct Sep { int index; float left, top; };
    // The nine toolbar separators, all 105 by 315 twips. Those on the first row sit at top 30,
    // those on the second at top 450.
    const Sep separators[] = {{0, 2010, 30},  {1, 3840, 30},  {2, 4860, 30},  {3, 5820, 30}, {4, 2010, 450},
                              {5, 3840, 450}, {8, 5610, 450}, {9, 6600, 450}, {10, 7650, 450}};
    for (const Sep& s : separators) {
        SCOPED_TRACE(testing::Message() << "ToolBarLine21(" << s.index << ")");
        const auto* line = w->ToolBarLine21(s.index);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->parentWidget(), w->Picture13);
        EXPECT_FLOAT_EQ(twLeft(line), s.left);
        EXPECT_FLOAT_EQ(twTop(line), s.top);
        EXPECT_FLOAT_EQ(twWidth(line), 105);
        EXPECT_FLOAT_EQ(twHeight(line), 315);
    }

    // The toolbox: caption button, the tools from top to bottom, the two
    // separators along its whole height.
    const auto* caption = w->cool[ui::BtnToolboxCaption];
    EXPECT_EQ(caption->parentWidget(), w->Picture2);
    EXPECT_EQ(caption->text(), QStringLiteral("部件  "));
    EXPECT_FLOAT_EQ(twWidth(caption), 735);
    EXPECT_FLOAT_EQ(twHeight(caption), 375);
    struct Tool { int kind; float top; const char* tip; };
    // The on-screen order differs from the kind numbers (0, 2, 6, 7, 4, 5, 1 from top to bottom).
    // Every tool is a 405-twip square at left 190.
    const Tool tools[] = {{0, 540, "选择"}, {2, 990, "标签"},      {6, 1425, "标志图"}, {7, 1875, "直线/色块"},
                          {4, 2325, "线条"}, {5, 2760, "放置形状"}, {1, 3210, "特殊符号"}};
    for (const Tool& t : tools) {
        SCOPED_TRACE(testing::Message() << "optAction(" << t.kind << ")");
        const auto* b = w->optAction(t.kind);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->parentWidget(), w->Picture2);
        EXPECT_FLOAT_EQ(twLeft(b), 190);
        EXPECT_FLOAT_EQ(twTop(b), t.top);
        EXPECT_FLOAT_EQ(twWidth(b), 405);
        EXPECT_FLOAT_EQ(twHeight(b), 405);
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(t.tip));
    }
    // Separators 7 and 6 run the full height of the toolbox, at its left edge and at 720.
    for (auto [i, left] : {std::pair<int, float>{7, 0}, std::pair<int, float>{6, 720}}) {
        SCOPED_TRACE(testing::Message() << "ToolBarLine21(" << i << ")");
        EXPECT_EQ(w->ToolBarLine21(i)->parentWidget(), w->Picture2);
        EXPECT_FLOAT_EQ(twLeft(w->ToolBarLine21(i)), left);
        EXPECT_FLOAT_EQ(twTop(w->ToolBarLine21(i)), 0);
        EXPECT_FLOAT_EQ(twWidth(w->ToolBarLine21(i)), 105);
        EXPECT_FLOAT_EQ(twHeight(w->ToolBarLine21(i)), twHeight(w->Picture2));
    }
}

// ---------------------------------------------------------------- commands

namespace {
// The window's history started anew, then `steps` edits of the card made
// through the editor and undone down to position `pos`; the selection
// stays as it was.
void historyAt(frmDesign& w, int steps, int pos)
{
    // InitUndo resets the history to its blank step. The editing state is saved because the edits
    // and undos below may change the selection; it is put back at the end.
    canvas::CardEditor& e = w.editor();
    doc::InitUndo(w.card(), w.undo());
    const canvas::EditingState kept = e.edit;
    for (int i = 0; i < steps; ++i)
        e.applyEdit(canvas::EditStep::Own, doc::UndoProperties, canvas::Shows::Card,
                    [&] { w.card().CardBackColor = quint32(0x00101010 * (i + 1)); });
    // Each UndoCommand steps UndoPos back by one until it reaches pos.
    while (w.undo().UndoPos > pos)
        canvas::UndoCommand(e);
    e.edit = kept;
}
} // namespace

TEST(DesignerCommands, UndoAndRedoFollowThePositionInTheHistory)
{
    frmDesign w;
    // steps: elements of UndoSteps, the blank step 0 included.
    struct Case { int steps; qint16 pos; bool undo, redo; };
    const Case cases[] = {{1, 0, false, false}, {3, 0, false, true}, {3, 1, true, true}, {3, 2, true, false},
                          {2, 1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "UndoPos " << c.pos << " of " << c.steps - 1);
        historyAt(w, c.steps - 1, c.pos);
        // UpdateCommandStates must run to refresh both the menu items and the toolbar buttons from
        // the history.
        w.UpdateCommandStates();
        EXPECT_EQ(w.mnuUndo->isEnabled(), c.undo);
        EXPECT_EQ(w.cool[designer::CmdUndo]->isEnabled(), c.undo);
        EXPECT_EQ(w.mnuRedo->isEnabled(), c.redo);
        EXPECT_EQ(w.cool[designer::CmdRedo]->isEnabled(), c.redo);
    }
}

TEST(DesignerCommands, TextPanelTakesTheSelectedText)
{
    frmDesign w;
    doc::CardObject* o = placeObject(w.editor(), doc::KindLabel, 0, 0);
    ASSERT_NE(o, nullptr);
    // The text's properties, as an edit sets them.
    const auto change = [&w, ref = doc::ObjRef{o->Kind, o->Index}](auto set) {
        w.editor().applyEdit(canvas::EditStep::Own, doc::UndoProperties, canvas::Shows::Card,
                             [&](const canvas::CardWrite& to) { set(*to.object(ref)); });
    };
    change([](doc::CardObject& text) {
        text.Caption = QStringLiteral("张经理");
        text.FontName = QStringLiteral("黑体");
        text.FontSize = 14.25f;
        text.ForeColor = 0x000000FF;
    });
    // GetTextFormat copies into the panel only when ObjKind is a label and exactly one object is
    // selected.
    w.editor().edit.ObjKind = doc::KindLabel;
    w.editor().edit.addSingle();
    w.GetTextFormat();
    EXPECT_EQ(w.panels().text->Text1->text(), QStringLiteral("张经理"));
    // The size appears as "14.25", the caption and font are copied as they are, and ForeColor
    // fills swatch Picture3(0).
    EXPECT_EQ(w.panels().text->cboFontSize->currentText(), QStringLiteral("14.25"));
    EXPECT_EQ(w.panels().combo1(1)->currentText(), QStringLiteral("黑体"));
    EXPECT_EQ(w.panels().Picture3(0)->BackColor(), 0x000000FFu);

    // Without a single selection nothing changes.
    change([](doc::CardObject& text) { text.Caption = QStringLiteral("别的"); });
    // The caption changes while the selection ends, and the panel must keep showing the old one.
    w.editor().edit.endSingle();
    w.GetTextFormat();
    EXPECT_EQ(w.panels().text->Text1->text(), QStringLiteral("张经理"));

    // A shape is no text object.
    doc::CardObject* s = placeObject(w.editor(), doc::KindShape, 0, 0);
    ASSERT_NE(s, nullptr);
    // A shape as the single selection also leaves the panel untouched.
    w.editor().edit.addSingle();
    w.editor().edit.ObjKind = doc::KindShape;
    w.GetTextFormat();
    EXPECT_EQ(w.panels().text->Text1->text(), QStringLiteral("张经理"));
}

TEST(DesignerCommands, StatusTipFollowsThePointer)
{
    frmDesign w;
    // cool_MouseMove puts the button's tip into Label2. Button 17 has an empty tip, so moving over
    // it clears the line.
    w.cool_MouseMove(3);
    EXPECT_EQ(w.Label2->text(), QStringLiteral("预览/打印"));
    w.cool_MouseMove(45);
    EXPECT_EQ(w.Label2->text(), QStringLiteral("宽度相同"));
    w.cool_MouseMove(17);
    EXPECT_EQ(w.Label2->text(), QString());
}

TEST(DesignerCommands, HelpOpensTheProgramsHelpPage)
{
    frmDesign w;
    // The toolbar Help button and the Help Topics item both hand the same help.html path to the
    // desktop shell, which testenv records.
    w.cool_Click(designer::CmdHelp);
    w.bzzt->trigger();
    const QString help = platform::appFile(QStringLiteral("/help.html"));
    EXPECT_EQ(testenv::shell().opened, (QStringList{help, help}));
    QFile f(help);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("名片")));

    // Without the page the user is told so and nothing is opened.
    const QString moved = help + QStringLiteral(".away");
    // The page is moved back right after the call, before any assertion, so a failed check cannot
    // leave it renamed for later tests.
    ASSERT_TRUE(QFile::rename(help, moved));
    w.bzzt_Click();
    QFile::rename(moved, help);
    // Nothing new is opened; one message is shown, naming help.html.
    EXPECT_EQ(testenv::shell().opened.size(), 2);
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_TRUE(testenv::prompts().asked[0].prompt.contains(QStringLiteral("help.html")));
}

TEST(DesignerCommands, HelpShowsInTheProgramWhenTheDesktopCannotOpenIt)
{
    frmDesign w;
    // With handled false, the desktop reports that it could not open the page, and the designer
    // shows it in its own HelpWindow instead.
    testenv::shell().handled = false; // no program on the desktop for the page
    for (int round = 0; round < 2; ++round) {
        w.bzzt->trigger();
        const auto windows = w.findChildren<designer::HelpWindow*>();
        // Triggering again after closing reuses the same HelpWindow rather than making a second
        // one.
        ASSERT_EQ(windows.size(), 1) << "one help window, shown again";
        EXPECT_TRUE(windows[0]->isVisible());
        EXPECT_TRUE(windows[0]->browser()->toPlainText().contains(QStringLiteral("新建、打开和保存")));
        EXPECT_EQ(windows[0]->windowTitle(), QStringLiteral("VelmoraV 帮助"));
        windows[0]->close();
    }
    // The in-program fallback shows no message.
    EXPECT_TRUE(testenv::prompts().asked.empty());
}

TEST(DesignerCommands, CardSizeDialogResizesCardAndShadow)
{
    auto w = shownDesigner();
    // A back colour is set first to check that a new size leaves it alone.
    w->card().CardBackColor = 0x00FFCC99;
    bool seen = false;
    testenv::modals().onNext([&](QDialog&) {
        if (auto* d = qobject_cast<Dialog2*>(QApplication::activeModalWidget())) {
            seen = true;
            // Option1_Click(2) picks the entry whose width and height come from the two Text3
            // fields. The results follow 5.67 twips per entered unit: 1000 gives 5670 twips (378
            // pixels), and 600 gives 3402 twips (226.8, so 227 pixels).
            d->Option1_Click(2);
            d->Text3[0]->setText(QStringLiteral("1000"));
            d->Text3[1]->setText(QStringLiteral("600"));
            d->cool_Click(Dialog2::OkButton);
        }
    });
    w->MPDX->trigger();
    ASSERT_TRUE(seen);
    EXPECT_FLOAT_EQ(w->card().CardWidth, 5670.0f);
    EXPECT_FLOAT_EQ(twWidth(w->picSection(0)), 5670.0f);
    EXPECT_EQ(w->picSection(0)->size(), QSize(378, 227));
    EXPECT_FLOAT_EQ(twWidth(w->Picture1(11)), 5670.0f);
    EXPECT_FLOAT_EQ(twHeight(w->Picture1(11)), w->card().CardHeight);
    // The swatch Picture3(3) goes back to white while the card keeps 0x00FFCC99, and the card
    // counts as changed.
    EXPECT_EQ(w->panels().Picture3(3)->BackColor(), 0x00FFFFFFu) << "a new size starts the swatch over at white";
    EXPECT_EQ(w->card().CardBackColor, 0x00FFCC99u);
    EXPECT_FALSE(w->undo().DocSaved());
}

// Each command opens its window modally over the designer; closed without
// an answer, the card stays as it was.
TEST(DesignerCommands, ModalWindowsOfTheMenuCommands)
{
    // action is a member pointer so one loop can trigger either menu item; window is the class
    // name testenv records for the modal it saw.
    struct Case { const char* command; QAction* frmDesign::*action; const char* window; };
    const Case cases[] = {{"MPDX", &frmDesign::MPDX, "designer::Dialog2"}, {"rjyl", &frmDesign::rjyl, "tools::frmTip"}};
    for (const Case& c : cases) {
        testenv::reset();
        auto w = shownDesigner();
        const float width = w->card().CardWidth, height = w->card().CardHeight;
        QWidget* parentSeen = nullptr;
        // The handler gives no answer, so each window closes without a choice and the card size
        // must stay as it was.
        testenv::modals().onNext([&](QDialog& d) {
            EXPECT_EQ(QApplication::activeModalWidget(), &d) << c.command;
            parentSeen = d.parentWidget();
        });
        (w.get()->*c.action)->trigger();
        EXPECT_EQ(testenv::modals().shown, QStringList{QString::fromLatin1(c.window)}) << c.command;
        // Each window must be parented to the designer.
        EXPECT_EQ(parentSeen, w.get()) << c.command;
        EXPECT_FLOAT_EQ(w->card().CardWidth, width) << c.command;
        EXPECT_FLOAT_EQ(w->card().CardHeight, height) << c.command;
        // No modal widget may remain once the command returns.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.command << ": closed again";
    }
}

TEST(DesignerCommands, SaveAsPictureReportsInTheStatusLine)
{
    frmDesign w;
    // The path has no extension; the designer appends ".bmp".
    const QString path = testenv::tempDir() + QStringLiteral("/card");
    testenv::dialogs().files.push_back(path);
    w.bcwtp->trigger();
    EXPECT_TRUE(QFileInfo(path + QStringLiteral(".bmp")).isFile());
    EXPECT_EQ(w.Label2->text(), QStringLiteral("当前名片已另存为图片格式: ") + path + QStringLiteral(".bmp"));

    // Another card, new or opened: the message of the old one goes and the
    // status line is as at the start.
    const QString saved = testenv::tempDir() + QStringLiteral("/other.kvx");
    // Saving as first gives the card a file name, which OpenFile later reopens.
    testenv::dialogs().files.push_back(saved);
    w.SaveFileAs->trigger();
    for (QAction* a : {w.NewFile, w.OpenFile}) {
        testenv::dialogs().files.push_back(path);
        // vbYes answers the question about replacing card.bmp, written by the earlier save.
        testenv::prompts().answer(platform::vbYes); // the picture of the card before is replaced
        w.bcwtp->trigger();
        ASSERT_TRUE(w.Label2->text().startsWith(QStringLiteral("当前名片已另存为图片格式")));
        // OpenFile takes the saved card from the dialog queue.
        if (a == w.OpenFile)
            testenv::dialogs().files.push_back(saved);
        a->trigger();
        // After a new or opened card, Label2 shows its start text again and is centred once more.
        EXPECT_EQ(w.Label2->text(), QStringLiteral("及时提示信息")) << a->text().toStdString();
        EXPECT_NEAR(twLeft(w.Label2) + twWidth(w.Label2) / 2, twWidth(w.Pice) / 2, 1.0);
    }
    // After the last round, opening left the saved file as the current card.
    EXPECT_EQ(w.card().CurFileName, saved);
}

// ---------------------------------------------------------------- mouse

TEST(DesignerMouse, OnlyThePressOnTheWindowBackgroundDeselects)
{
    // Each target: the control the pointer is over and the point in it.
    using Target = std::function<std::pair<QWidget*, QPoint>(frmDesign&)>;
    // Each case names a target, the mouse button and whether a press there is expected to clear
    // the selection. Only the Surface background, with either button, does.
    struct Case { const char* what; Target target; Qt::MouseButton button; bool deselects; };
    const Case cases[] = {
        {"window background",
         [](frmDesign& w) { return std::pair<QWidget*, QPoint>{w.Surface, {w.Surface->width() - 20, 400}}; },
         Qt::LeftButton, true},
        {"window background, right button",
         [](frmDesign& w) { return std::pair<QWidget*, QPoint>{w.Surface, {w.Surface->width() - 20, 400}}; },
         Qt::RightButton, true},
        {"horizontal ruler", [](frmDesign& w) { return std::pair<QWidget*, QPoint>{w.Picture1(13), {300, 10}}; },
         Qt::LeftButton, false},
        {"vertical ruler", [](frmDesign& w) { return std::pair<QWidget*, QPoint>{w.Picture1(14), {10, 300}}; },
         Qt::LeftButton, false},
        {"toolbar background",
         [](frmDesign& w) { return std::pair<QWidget*, QPoint>{w.Picture13, {w.Picture13->width() - 30, 10}}; },
         Qt::LeftButton, false},
        {"toolbar strip between two buttons",
         [](frmDesign& w) { return std::pair<QWidget*, QPoint>{w.cool[ui::BtnToolbarStrip1], {131, 12}}; }, Qt::LeftButton, false},
        {"toolbox background",
         [](frmDesign& w) { return std::pair<QWidget*, QPoint>{w.Picture2, {20, w.Picture2->height() - 60}}; },
         Qt::LeftButton, false},
        {"status bar", [](frmDesign& w) { return std::pair<QWidget*, QPoint>{w.Pice, {10, 10}}; }, Qt::LeftButton,
         false},
        {"status text",
         [](frmDesign& w) { return std::pair<QWidget*, QPoint>{w.Label2, w.Label2->rect().center()}; },
         Qt::LeftButton, false},
        {"card shadow",
         [](frmDesign& w) {
             auto* s = w.Picture1(11);
             return std::pair<QWidget*, QPoint>{s, {s->width() - 3, s->height() - 3}};
         },
         Qt::LeftButton, false},
        {"empty spot of a property panel",
         [](frmDesign& w) {
             auto* p = w.panels().Picture10(1);
             p->show();
             return std::pair<QWidget*, QPoint>{p, {10, p->height() - 10}};
         },
         Qt::LeftButton, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::reset();
        auto w = shownDesigner();
        // target and at are the widget under the pointer and the point in its own coordinates.
        auto [target, at] = c.target(*w);
        // The pointer really is over that control and no other.
        const QPoint onSurface = target->mapTo(w->Surface, at);
        // childAt returns null over Surface's bare background, so the expected value is null there
        // and the target widget everywhere else.
        ASSERT_EQ(w->Surface->childAt(onSurface), target == w->Surface ? nullptr : target);

        // Right after start-up the Align commands wait for the first press on
        // the background.
        ASSERT_FALSE(w->dq->menuAction()->isEnabled());
        // A press on the background refreshes the commands, which the test expects to enable
        // Align. Every other target leaves Align as it was at start.
        QTest::mouseClick(target, c.button, Qt::NoModifier, at);
        EXPECT_EQ(w->dq->menuAction()->isEnabled(), c.deselects);
        EXPECT_EQ(w->cool[designer::CmdAlignLeft]->isEnabled(), c.deselects);

        // The second press comes with a selected text. On the background it ends the single
        // selection, hides grip 0 and disables Cut on the menu and the toolbar.
        selectedText(*w);
        ASSERT_TRUE(w->CutObj->isEnabled());
        QTest::mouseClick(target, c.button, Qt::NoModifier, at);
        EXPECT_EQ(w->editor().edit.SingleSel(), !c.deselects);
        EXPECT_EQ(w->editor().edit.Grip[0].Visible, !c.deselects);
        EXPECT_EQ(w->CutObj->isEnabled(), !c.deselects);
        EXPECT_EQ(w->cool[designer::CmdCut]->isEnabled(), !c.deselects);
    }
}

// ---------------------------------------------------------------- shut-down

TEST(DesignerExit, SavedCardClosesWithoutAQuestion)
{
    auto w = shownDesigner();
    // An unchanged card closes at once, with no question.
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(testenv::prompts().asked.empty());
}

TEST(DesignerExit, UnsavedCardAnswers)
{
    // No lets the window close unsaved. Cancel keeps it open. Yes opens the save dialog, which
    // testenv answers with cancel because no file is queued, so the window stays.
    struct Case { const char* what; int answer; bool closes; };
    const Case cases[] = {
        {"No closes without saving", platform::vbNo, true},
        {"Cancel keeps the window", platform::vbCancel, false},
        {"Yes with the save dialog cancelled keeps the card", platform::vbYes, false},
    };
    for (const Case& c : cases) {
        testenv::reset();
        SCOPED_TRACE(c.what);
        auto w = shownDesigner();
        // markChanged makes DocSaved false, so closing asks the save question.
        w->undo().markChanged();
        testenv::prompts().answer(c.answer);
        EXPECT_EQ(w->close(), c.closes);
        EXPECT_EQ(w->isVisible(), !c.closes);
        ASSERT_EQ(testenv::prompts().asked.size(), 1u);
        const auto& q = testenv::prompts().asked[0];
        // The question names the current file name, here the name of the new card.
        EXPECT_EQ(q.prompt, QStringLiteral("退出时是否保存当前文件 新建名片 ?"));
        EXPECT_EQ(q.title, QStringLiteral("保存名片"));
        // Yes, No and Cancel buttons with the question icon.
        EXPECT_EQ(q.buttons, platform::vbYesNoCancel | platform::vbQuestion);
        EXPECT_FALSE(w->undo().DocSaved());
    }
}

TEST(DesignerExit, YesSavesTheCardThenCloses)
{
    auto w = shownDesigner();
    // The object gives the saved file content, hence the size check.
    placeObject(w->editor(), doc::KindLabel, 0, 0);
    w->undo().markChanged();
    const QString path = testenv::tempDir() + QStringLiteral("/exit.kvx");
    testenv::prompts().answer(platform::vbYes);
    // The queued path answers the save dialog that Yes opens.
    testenv::dialogs().files.push_back(path);
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_GT(QFileInfo(path).size(), 0);
    EXPECT_TRUE(w->undo().DocSaved());
}

TEST(DesignerExit, ExitCommandAndCloseBoxWithCancelLeaveTheProgramRunning)
{
    auto w = shownDesigner();
    w->undo().markChanged();

    // Each exit route asks the question again; Cancel keeps the window and the timers every time,
    // four questions in all.
    testenv::prompts().answer(platform::vbCancel);
    w->cool_Click(designer::CmdExit);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Timer1->isActive()) << "a cancelled exit leaves the timers running";
    EXPECT_TRUE(w->Timer2->isActive());

    testenv::prompts().answer(platform::vbCancel);
    w->tc->trigger();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Timer1->isActive());

    testenv::prompts().answer(platform::vbCancel);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->Timer1->isActive());

    // No through the File menu's Exit closes the window and stops both timers.
    testenv::prompts().answer(platform::vbNo);
    w->ExitProg->trigger();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->Timer1->isActive()) << "the Exit command stops the timers";
    EXPECT_FALSE(w->Timer2->isActive());
    EXPECT_EQ(testenv::prompts().asked.size(), 4u);
}

TEST(DesignerExit, OtherWindowsCloseWithTheDesigner)
{
    auto w = shownDesigner();
    // A separate top-level widget must close along with the designer.
    QWidget other;
    other.show();
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(other.isVisible());
}

TEST(DesignerExit, YesWhoseSaveFailsKeepsTheWindowAndTheCard)
{
    const QString path = testenv::tempDir() + QStringLiteral("/filed.kvx");
    // 40000 copies of one character: per the comment, more than a card file holds, so the save
    // fails.
    const QString tooLong(40000, QChar(0x540D)); // more text than a card file holds
    struct Case { const char* what; std::function<void(frmDesign&)> exit; };
    const Case cases[] = {
        {"File menu", [](frmDesign& w) { w.ExitProg->trigger(); }},
        {"Exit command", [](frmDesign& w) { w.cool_Click(designer::CmdExit); }},
        {"close box", [](frmDesign& w) { w.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::reset();
        auto w = shownDesigner();
        doc::CardObject* text = placeObject(w->editor(), doc::KindLabel, 0, 0);
        text->Caption = QStringLiteral("张经理");
        w->card().CurFileName = path;
        w->undo().markChanged();
        // With CurFileName set, SaveCard(false) is expected to write without a dialog; the first
        // good file is kept for comparison.
        ASSERT_TRUE(w->files().SaveCard(false));
        const QByteArray onDisk = testenv::readFile(path);

        text->Caption = tooLong;
        w->undo().markChanged();
        testenv::prompts().answer(platform::vbYes);
        c.exit(*w);

        EXPECT_TRUE(w->isVisible());
        // Two messages: the exit question, then the error from the failed save.
        ASSERT_EQ(testenv::prompts().asked.size(), 2u);
        EXPECT_EQ(testenv::prompts().asked[0].prompt, QStringLiteral("退出时是否保存当前文件 ") + path +
                                                          QStringLiteral(" ?"));
        EXPECT_TRUE(testenv::prompts().asked[1].prompt.startsWith(QStringLiteral("保存时出错！"))) << "the user is told";
        // The card, its text, its unsaved state and its file name stay as they were, and the file
        // written earlier is byte for byte unchanged.
        ASSERT_EQ(w->card().objectsInZOrder().size(), 1u);
        EXPECT_EQ(text->Caption, tooLong);
        EXPECT_FALSE(w->undo().DocSaved());
        EXPECT_EQ(w->card().CurFileName, path);
        EXPECT_EQ(testenv::readFile(path), onDisk) << "the earlier file stays whole";
    }
}

TEST(DesignerExit, SessionEndAsksAboutTheUnsavedCard)
{
    const QString path = testenv::tempDir() + QStringLiteral("/session.kvx");
    // answer is the reply to the question, if one is expected. file is the save dialog's reply,
    // where std::nullopt means cancelled. cancels and savedAfter are the expected results.
    struct Case {
        const char* what;
        bool unsaved, mayAsk;
        std::optional<int> answer;
        std::optional<QString> file; // the save dialog's answer
        bool cancels, savedAfter;
    };
    const Case cases[] = {
        {"saved card", false, true, {}, {}, false, true},
        {"no leave to ask", true, false, {}, {}, false, false},
        {"No", true, true, platform::vbNo, {}, false, false},
        {"Cancel", true, true, platform::vbCancel, {}, true, false},
        {"Yes, save dialog cancelled", true, true, platform::vbYes, std::nullopt, true, false},
        {"Yes, saved", true, true, platform::vbYes, path, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::reset();
        auto w = shownDesigner();
        QWidget other;
        other.show();
        placeObject(w->editor(), doc::KindLabel, 0, 0);
        if (c.unsaved)
            w->undo().markChanged();
        else
            w->undo().markSaved();
        if (c.answer)
            testenv::prompts().answer(*c.answer);
        // For Yes the dialog reply is queued even when it is std::nullopt, so the save dialog is
        // answered with cancel.
        if (c.answer == platform::vbYes)
            testenv::dialogs().files.push_back(c.file);

        bool cancel = false;
        // Without leave to ask, QueryEndSession neither asks nor cancels, even for an unsaved
        // card. With leave, only an unsaved card is asked about; Cancel, or a cancelled save, sets
        // cancel.
        w->QueryEndSession(c.mayAsk, cancel);
        EXPECT_EQ(cancel, c.cancels);
        EXPECT_EQ(testenv::prompts().asked.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("保存名片"));
        }
        EXPECT_EQ(bool(w->undo().DocSaved()), c.savedAfter);
        // The file exists only when the dialog gave a path. It is removed so the next case starts
        // without it.
        EXPECT_EQ(QFileInfo(path).isFile(), c.file.has_value());
        QFile::remove(path);
        // The session decides about the windows: nothing closes here.
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(other.isVisible());
        EXPECT_EQ(w->card().objectsInZOrder().size(), 1u);
    }
}
