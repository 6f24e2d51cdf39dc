// The designer window's controls, toolbar, toolbox and menus, built from
// their tables, and the layout that places them on every resize. The
// window's behaviour is in frmdesign.cpp and commands.cpp.
#include "designer/frmdesign.h"

#include "designer/commandid.h"
#include "designer/icons.h"
#include "format/panels.h"
#include "ui/twips.h"
#include "platform/fonts.h"
#include "platform/units.h"
#include "tools/weblinks.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <functional>

using ui::CoolButton;
using ui::PicBox;
using ui::setTwGeometry;
using ui::twHeight;
using ui::twLeft;
using ui::twTop;
using ui::twWidth;

namespace {
// Colours of the window (&H00BBGGRR).
constexpr quint32 FormBack = 0x00AE9990;
constexpr quint32 BarBack = 0x00FBDBC4;
constexpr quint32 ToolboxBack = 0x00E7BBA0;
constexpr quint32 ShadowBack = 0x00C0C0C0;
constexpr quint32 White = 0x00FFFFFF;
// These are twips, the unit setTwGeometry takes. buildSurface uses them for the fixed sides of the
// bars, rulers and status bar and leaves their lengths to the layout.
constexpr float BarThickness = 795;   // toolbar height, toolbox width
constexpr float RulerThickness = 285;
constexpr float StatusHeight = 375;

// The window's client area: reports its resizes and the presses and clicks
// on its own background. A control that does not take a press (a picture box,
// a label, a disabled button) lets it rise to here; those are no background.
class FormSurface : public QWidget {
public:
    // Each callback may be left empty. The events check before calling, so the surface still
    // paints and passes events on without them.
    std::function<void()> onResize;
    std::function<void(Qt::MouseButton)> onMouseDown;
    std::function<void()> onClick;
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Fills the whole surface with FormBack on each paint, and the child controls draw over
        // it.
        QPainter p(this);
        p.fillRect(rect(), platform::toQColor(FormBack));
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (onResize)
            onResize();
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // Kept until the release, which needs it: a click must start on the background as well as
        // end there.
        pressedOnBackground_ = onBackground(e);
        if (pressedOnBackground_ && onMouseDown)
            onMouseDown(e->button());
        QWidget::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // A click wants the left button, a press on the background and a release still on it.
        // Pressing on the background, dragging onto a ruler and letting go there calls no onClick.
        const bool click = pressedOnBackground_ && e->button() == Qt::LeftButton && onBackground(e);
        // Cleared before the callback, so a release without a fresh press never counts as a click.
        pressedOnBackground_ = false;
        if (click && onClick)
            onClick();
        QWidget::mouseReleaseEvent(e);
    }

private:
    bool onBackground(const QMouseEvent* e) const
    {
        // position() is in the surface's coordinates. A point outside its rect, as after a drag
        // past the edge, or over any child is no background.
        const QPoint at = e->position().toPoint();
        return rect().contains(at) && childAt(at) == nullptr;
    }
    bool pressedOnBackground_ = false;
};

} // namespace

namespace designer {

// ---------------------------------------------------------------- controls

CoolButton* frmDesign::makeCool(int index, QWidget* parent, float left, float top, float width, float height,
                                const QString& tip, const QString& caption)
{
    // Builds the button and registers it, returning the same pointer so callers can adjust it.
    return registerCool(ui::makeCoolButton(index, parent, left, top, width, height, tip, caption));
}

CoolButton* frmDesign::registerCool(CoolButton* b)
{
    // The button's own number picks its icon and its slot in cool. A later button of the same
    // number takes that slot over.
    const int index = b->Index();
    b->setIcon(designer::commandIcon(index));
    cool[size_t(index)] = b;
    // The number is captured by value, so each button sends its own number through cool_Click.
    connect(b, &QAbstractButton::clicked, this, [this, index] { cool_Click(index); });
    // Hovering shows the button's tooltip in the status line through cool_MouseMove, which ignores
    // numbers outside cool or without a button.
    connect(b, &CoolButton::mouseMoved, this, &frmDesign::cool_MouseMove);
    return b;
}

void frmDesign::buildSurface()
{
    // The surface becomes the central widget and the parent of every control built below. Its
    // callbacks route resize, press and click to the Form_ handlers.
    auto* surface = new FormSurface(this);
    surface->setObjectName(QStringLiteral("Surface"));
    surface->onResize = [this] { Form_Resize(); };
    surface->onMouseDown = [this](Qt::MouseButton button) { Form_MouseDown(button); };
    surface->onClick = [this] { Form_Click(); };
    Surface = surface;
    setCentralWidget(surface);

    // Card shadow first, so that the card lies over it.
    auto* shadow = new PicBox(surface, ShadowBack);
    shadow->setObjectName(QStringLiteral("Picture1_11"));
    Picture1.set(11, shadow);

    // The canvas draws and edits through editor_; its signals are wired below.
    auto* card = new canvas::CardCanvas(&editor_, surface);
    card->setObjectName(QStringLiteral("picSection_0"));
    picSection.set(0, card);
    // The canvas signals carry no section number, so the lambdas add 0, the one section, to match
    // the picSection_ handlers.
    connect(card, &canvas::CardCanvas::keyDown, this,
            [this](int key, Qt::KeyboardModifiers mods) { picSection_KeyDown(0, key, mods); });
    using Mods = Qt::KeyboardModifiers;
    connect(card, &canvas::CardCanvas::mouseDown, this,
            [this](Qt::MouseButton b, Mods m, float x, float y) { picSection_MouseDown(0, b, m, x, y); });
    connect(card, &canvas::CardCanvas::mouseMove, this,
            [this](Qt::MouseButtons b, Mods m, float x, float y) { picSection_MouseMove(0, b, m, x, y); });
    connect(card, &canvas::CardCanvas::mouseUp, this,
            [this](Qt::MouseButton b, Mods m, float x, float y) { picSection_MouseUp(0, b, m, x, y); });
    // The object signals match the handlers' signatures and connect directly.
    connect(card, &canvas::CardCanvas::objectMouseDown, this, &frmDesign::CardObject_MouseDown);
    connect(card, &canvas::CardCanvas::objectMouseMove, this, &frmDesign::CardObject_MouseMove);
    connect(card, &canvas::CardCanvas::objectMouseUp, this, &frmDesign::CardObject_MouseUp);

    // Picture1(13) is the horizontal ruler (axis 0, arrow ↓) and Picture1(14) the vertical one
    // (axis 1, arrow →). Each gets one arrow in Label6 and one in Label5, at the slot of its axis.
    for (int i : {13, 14}) {
        auto* ruler = new PicBox(surface, White);
        ruler->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        ruler->setFont(platform::cardFont(QStringLiteral("Arial"), 8.25));
        Picture1.set(i, ruler);
        const int axis = i == 13 ? 0 : 1;
        for (auto* arr : {&Label6, &Label5}) {
            auto* arrow = new QLabel(axis == 0 ? QStringLiteral("↓") : QStringLiteral("→"), ruler);
            // Coloured by palette, as the status text: no style sheet engine at start.
            ui::setForeColour(arrow, 0x000000FF);
            // The arrow lets the mouse through to its ruler.
            arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Sized when first shown: measuring the arrow loads the ruler's face.
            arrow->hide();
            arr->set(axis, arrow);
        }
    }
    // Only the ruler's thickness is set here. Form_Resize gives the horizontal ruler its width and
    // the vertical ruler its height.
    if (auto* r = Picture1(13))
        setTwGeometry(r, 0, 0, 0, RulerThickness);
    if (auto* r = Picture1(14))
        setTwGeometry(r, 0, 0, RulerThickness, 0);

    Picture13 = new PicBox(surface, BarBack);
    Picture13->setObjectName(QStringLiteral("Picture13"));
    // The toolbar's width and the toolbox's height start at zero; alignBars fills them on each
    // resize.
    setTwGeometry(Picture13, 0, 0, 0, BarThickness);
    Picture2 = new PicBox(surface, ToolboxBack);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    setTwGeometry(Picture2, 0, 0, BarThickness, 0);

    // Pice's top and width are set by Form_Resize from the surface's size.
    Pice = new PicBox(surface, BarBack);
    Pice->setObjectName(QStringLiteral("Pice"));
    Pice->setToolTip(QStringLiteral("状态栏"));
    setTwGeometry(Pice, 0, 0, 0, StatusHeight);
    Label2 = new QLabel(StartStatus, Pice);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(platform::cardFont(QStringLiteral("宋体"), 10.5));
    ui::setForeColour(Label2, 0x00FF0000);
    Label2->setAlignment(Qt::AlignCenter);
    // Sized to the start text, with the size stored in twips, because Form_Resize centres the
    // label by its twips width.
    Label2->adjustSize();
    ui::setTwTop(Label2, 60);
    ui::setTwWidth(Label2, platform::pxToTwips(Label2->width()));
    ui::setTwHeight(Label2, platform::pxToTwips(Label2->height()));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Neither timer is started here. setInterval only sets the period: 1000 ms for Timer1 and
    // 60000 ms for Timer2.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmDesign::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(60000);
    connect(Timer2, &QTimer::timeout, this, &frmDesign::Timer2_Timer);

    // F1 opens the help as the Help command does.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // The shortcut belongs to the window, so F1 works whichever of its controls has the focus.
    connect(f1, &QShortcut::activated, this, &frmDesign::bzzt_Click);
}

void frmDesign::buildToolbar()
{
    using namespace designer;
    // left is in twips from the toolbar's left edge. tip is UTF-8 text, made into a QString as
    // each button is built.
    struct B { int index; float left; const char* tip; };
    // Row handles over the disabled background strips.
    auto* strip1 = makeCool(ui::BtnToolbarStrip1, Picture13, 0, 0, 7335, 375, QString());
    strip1->HoverColor = strip1->GradientColor;
    strip1->setEnabled(false);
    auto* strip2 = makeCool(ui::BtnToolbarStrip2, Picture13, 0, 390, 10185, 375, QString());
    strip2->HoverColor = strip2->GradientColor;
    strip2->setEnabled(false);
    // The row handles are 405 wide at the left of each row. They stay enabled but, like the
    // strips, do not light up on hover.
    for (int h : {ui::BtnToolbarHandle1, ui::BtnToolbarHandle2}) {
        const float top = h == ui::BtnToolbarHandle1 ? 0 : 390;
        auto* handle = makeCool(h, Picture13, 0, top, 405, 375, QStringLiteral("工具栏"));
        handle->HoverColor = handle->GradientColor;
    }

    // Buttons are 405 twips wide and 410 or 420 apart inside a group, and wider gaps hold a
    // separator. CmdPrint at 1530 ends at 1935, the separator sits at 2010 and CmdCut starts at
    // 2130.
    const B row1[] = {
        {CmdNew, 300, "新建"}, {CmdOpen, 710, "打开"}, {CmdSave, 1120, "保存"},
        {CmdPrint, 1530, "预览/打印"}, {CmdCut, 2130, "剪切"}, {CmdCopy, 2550, "复制"},
        {CmdPaste, 2970, "粘贴"}, {CmdDelete, 3390, "删除"}, {CmdUndo, 3960, "撤消"},
        {CmdRedo, 4380, "重做"}, {CmdBringToFront, 4980, "置于顶层"}, {CmdSendToBack, 5370, "置于底层"},
        {CmdHelp, 5910, "帮助"}, {CmdAbout, 6330, "关于"}, {CmdExit, 6750, "退出"},
    };
    for (const B& b : row1)
        makeCool(b.index, Picture13, b.left, 0, 405, 375, QString::fromUtf8(b.tip));
    // Starts 60 twips above the row and is 435 tall, so it stands out of the bar, with a larger
    // 24-pixel icon.
    auto* pic = makeCool(ui::BtnToolbarPicture, Picture13, 7050, -60, 405, 435, QString());
    pic->HoverColor = 16744576;
    pic->setIconSize(QSize(24, 24));

    // Row 2 lies at top 390, under row 1, with the same 405 by 375 buttons.
    const B row2[] = {
        {CmdWidthUp, 300, "增大宽度"}, {CmdWidthDown, 720, "减小宽度"}, {CmdHeightUp, 1140, "增大高度"},
        {CmdHeightDown, 1560, "减小高度"}, {CmdNudgeUp, 2130, "上移"}, {CmdNudgeDown, 2550, "下移"},
        {CmdNudgeLeft, 2970, "左移"}, {CmdNudgeRight, 3390, "右移"}, {CmdAlignLeft, 3930, "左对齐"},
        {CmdAlignRight, 4335, "右对齐"}, {CmdAlignTop, 4725, "顶端对齐"}, {CmdAlignBottom, 5130, "底端对齐"},
        {CmdCenterHorizontal, 5730, "水平居中"}, {CmdCenterVertical, 6120, "垂直居中"}, {CmdSameWidth, 6750, "宽度相同"},
        {CmdSameHeight, 7170, "高度相同"}, {CmdMoveToLeftEdge, 7770, "移到最左边"}, {CmdMoveToRightEdge, 8160, "移到最右边"},
        {CmdMoveToTopEdge, 8580, "移到最上端"}, {CmdMoveToBottomEdge, 9000, "移到最下端"},
    };
    for (const B& b : row2)
        makeCool(b.index, Picture13, b.left, 390, 405, 375, QString::fromUtf8(b.tip));

    // Each pair is a slot of ToolBarLine21 and a left edge. Row 1's lines are 30 twips down and
    // row 2's at 450, each 105 by 315. Slots 6 and 7 belong to the toolbox and are made in
    // buildToolbox.
    const std::pair<int, float> seps1[] = {{0, 2010}, {1, 3840}, {2, 4860}, {3, 5820}};
    const std::pair<int, float> seps2[] = {{4, 2010}, {5, 3840}, {8, 5610}, {9, 6600}, {10, 7650}};
    for (auto [i, left] : seps1) {
        auto* s = new ui::ToolBarLine2(Picture13);
        setTwGeometry(s, left, 30, 105, 315);
        ToolBarLine21.set(i, s);
    }
    for (auto [i, left] : seps2) {
        auto* s = new ui::ToolBarLine2(Picture13);
        setTwGeometry(s, left, 450, 105, 315);
        ToolBarLine21.set(i, s);
    }

}

void frmDesign::buildToolbox()
{
    // The toolbox title, disabled like the toolbar strips, with no hover change.
    auto* caption = makeCool(ui::BtnToolboxCaption, Picture2, 0, 0, 735, 375, QString(), QStringLiteral("部件  "));
    caption->HoverColor = caption->GradientColor;
    caption->setEnabled(false);

    // Made before the tool buttons, so they lie over it as later siblings.
    Shape3 = new ui::RoundShape(Picture2, BarBack, White);
    setTwGeometry(Shape3, 90, 420, 615, 4305);

    optActionGroup = new QButtonGroup(this);
    // Exclusive: checking one tool unchecks the one before, so at most one tool shows as chosen.
    optActionGroup->setExclusive(true);
    // kind is both the button's slot in optAction and its id in the group. The table is in display
    // order, with tops 435 or 450 twips apart.
    struct T { int kind; float top; const char* tip; };
    const T tools[] = {{0, 540, "选择"},       {2, 990, "标签"},  {6, 1425, "标志图"},   {7, 1875, "直线/色块"},
                       {4, 2325, "线条"},      {5, 2760, "放置形状"}, {1, 3210, "特殊符号"}};
    for (const T& t : tools) {
        auto* b = new QToolButton(Picture2);
        b->setObjectName(QStringLiteral("optAction%1").arg(t.kind));
        b->setCheckable(true);
        b->setAutoRaise(true);
        // The tool buttons never take the keyboard, so the card keeps it.
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(QString::fromUtf8(t.tip));
        b->setIcon(designer::toolIcon(t.kind));
        b->setIconSize(QSize(22, 22));
        setTwGeometry(b, 190, t.top, 405, 405);
        optAction.set(t.kind, b);
        format::ShowTipsOf(b, editor_);
        // The id is the kind, so idPressed below hands optAction_Click the tool's kind.
        optActionGroup->addButton(b, t.kind);
    }
    // A tool is chosen on the press, before the button is let go; its click
    // would only choose it again.
    connect(optActionGroup, &QButtonGroup::idPressed, this, &frmDesign::optAction_Click);

    // Slot 7 sits at the toolbox's left edge and slot 6 at 720. Their zero height is set to the
    // toolbox's full height on each resize.
    for (auto [i, left] : {std::pair<int, float>{7, 0}, std::pair<int, float>{6, 720}}) {
        auto* s = new ui::ToolBarLine2(Picture2);
        setTwGeometry(s, left, 0, 105, 0);
        ToolBarLine21.set(i, s);
    }
}

format::PropertyPanels& frmDesign::panels()
{
    // The panels are built on first use. placePanels and stackControls test builtPanels_ instead,
    // so layout never builds them.
    if (!builtPanels_)
        buildPanels();
    return *builtPanels_;
}

void frmDesign::buildPanels()
{
    // The panels live on the surface and edit through editor_. They share the window's common
    // dialog through CDlg.
    builtPanels_ = std::make_unique<format::PropertyPanels>(Surface, editor_);
    builtPanels_->CDlg = &CDlg;
    // The panels' command buttons are the window's buttons of their numbers.
    for (CoolButton* b : builtPanels_->buttons())
        registerCool(b);
    // The web logo search's keywords, row for row the list its addresses are built from; none chosen.
    QComboBox* keywords = builtPanels_->logo->combo2;
    // Row i holds keyword i, and combo2_Click passes the current row to tools::LogoSearchUrl, so
    // the rows must stay in that order.
    for (int i = 0; i < tools::LogoSearchCount; ++i)
        keywords->addItem(tools::LogoSearchKeyword(i));
    // No row is chosen, and activated is sent only for a user's choice, so filling the list opens
    // nothing.
    keywords->setCurrentIndex(-1);
    connect(keywords, &QComboBox::activated, this, &frmDesign::combo2_Click);
    // What the window's load would have done for them, as it was then.
    builtPanels_->Load(paletteAtLoad_);
    builtPanels_->background->ShowCardBackground(false);
    // Newly built panels are docked hidden at the right edge, then stacked over the card and under
    // the bars.
    placePanels();
    stackControls();
}

void frmDesign::buildMenus()
{
    QMenuBar* bar = menuBar();
    // Makes a top-level menu when top is given, otherwise a submenu of parent. The menu and its
    // action both carry the name, so either can be found by it.
    auto menu = [this](QMenu* parent, QMenuBar* top, const char* name, const char* caption) {
        QMenu* m = top ? top->addMenu(QString::fromUtf8(caption)) : parent->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        Q_UNUSED(this);
        return m;
    };
    // A shortcut is set only when given. WindowShortcut makes it fire wherever the focus is in
    // this window.
    auto item = [](QMenu* m, const char* name, const char* caption, QKeySequence key = {}) {
        QAction* a = m->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        return a;
    };
    auto separator = [](QMenu* m, const char* name) {
        QAction* a = m->addSeparator();
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };

    FileMenu = menu(nullptr, bar, "FileMenu", "[文 件(&F)]");
    NewFile = item(FileMenu, "NewFile", "新建(&N)", QKeySequence(Qt::CTRL | Qt::Key_N));
    OpenFile = item(FileMenu, "OpenFile", "打开(&O)...", QKeySequence(Qt::CTRL | Qt::Key_O));
    SaveFile = item(FileMenu, "SaveFile", "保存(&S)...", QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveFileAs = item(FileMenu, "SaveFileAs", "另存为(&A)...");
    bcwtp = item(FileMenu, "bcwtp", "保存为图片(&P)...");
    separator(FileMenu, "meukajsdfio8qriqwr");
    prnt = item(FileMenu, "prnt", "打印(&P)...", QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuFileBar0 = separator(FileMenu, "mnuFileBar0");
    // Nine recent-file slots. Only the first shows, with a placeholder caption, until
    // LoadRecentFiles runs as the menu opens.
    for (int i = 0; i < 9; ++i) {
        mLastFile[size_t(i)] = item(FileMenu, "mLastFile", i == 0 ? "无历史文件" : "");
        // item named every slot "mLastFile", so each is renamed with its own number.
        mLastFile[size_t(i)]->setObjectName(QStringLiteral("mLastFile%1").arg(i));
        mLastFile[size_t(i)]->setVisible(i == 0);
    }
    mnuFileBar1 = separator(FileMenu, "mnuFileBar1");
    ExitProg = item(FileMenu, "ExitProg", "退出(&X)");
    // Another running copy may have changed the recent files since: the menu
    // lists them as the settings hold them when it opens.
    connect(FileMenu, &QMenu::aboutToShow, this, &frmDesign::LoadRecentFiles);

    ReportObjectPopUp = menu(nullptr, bar, "ReportObjectPopUp", "[编 辑(&E)]");
    mnuUndo = item(ReportObjectPopUp, "mnuUndo", "撤销(&U)", QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuRedo = item(ReportObjectPopUp, "mnuRedo", "重做(&R)", QKeySequence(Qt::CTRL | Qt::Key_Y));
    separator(ReportObjectPopUp, "lakjhfasdfavav23");
    CutObj = item(ReportObjectPopUp, "CutObj", "剪切(&T)", QKeySequence(Qt::CTRL | Qt::Key_X));
    CopyObj = item(ReportObjectPopUp, "CopyObj", "复制(&C)", QKeySequence(Qt::CTRL | Qt::Key_C));
    PasteObj = item(ReportObjectPopUp, "PasteObj", "粘贴(&P)", QKeySequence(Qt::CTRL | Qt::Key_V));
    DelObj = item(ReportObjectPopUp, "DelObj", "删除(&D)");
    separator(ReportObjectPopUp, "iuyhkjlporwerwefsdf");
    // BringFront and SendBack are not in commandItems_; applyCommandStates enables them from
    // restackItems instead.
    BringFront = item(ReportObjectPopUp, "BringFront", "放置顶层(&B)");
    SendBack = item(ReportObjectPopUp, "SendBack", "放到下层(&S)");

    gs = menu(nullptr, bar, "gs", "[格 式(&O)]");
    kd = menu(gs, nullptr, "kd", "宽度(&W)");
    kdzj = item(kd, "kdzj", "递增(&I)");
    kdjx = item(kd, "kdjx", "递减(&D)");
    gd = menu(gs, nullptr, "gd", "高度(&H)");
    gdzj = item(gd, "gdzj", "递增(&I)");
    gdjx = item(gd, "gdjx", "递减(&D)");
    dq = menu(gs, nullptr, "dq", "对齐(&A)");
    zdq = item(dq, "zdq", "左对齐(&L)");
    ydq = item(dq, "ydq", "右对齐(&R)");
    dddq = item(dq, "dddq", "顶端对齐(&T)");
    xddq = item(dq, "xddq", "底端对齐(&B)");
    jz = menu(gs, nullptr, "jz", "居中(&C)");
    spjz = item(jz, "spjz", "水平居中(&H)");
    czjz = item(jz, "czjz", "垂直居中(&V)");
    tycc = menu(gs, nullptr, "tycc", "统一尺寸(&M)");
    kdxt = item(tycc, "kdxt", "宽度相同(&W)");
    gdxt = item(tycc, "gdxt", "高度相同(&H)");
    lzdxt = item(tycc, "lzdxt", "两者都相同(&B)");

    ViewMenu = menu(nullptr, bar, "ViewMenu", "[视 图(&V)]");
    gjl = item(ViewMenu, "gjl", "工具栏(&T)");
    gjx = item(ViewMenu, "gjx", "工具箱(&G)");
    // Both are checkable and start checked, matching the toolbar and toolbox, which are not hidden
    // at start.
    for (QAction* a : {gjl, gjx}) {
        a->setCheckable(true);
        a->setChecked(true);
    }

    SZ = menu(nullptr, bar, "SZ", "[设 置(&S)]");
    MPDX = item(SZ, "MPDX", "名片大小...");

    HelpMenu = menu(nullptr, bar, "HelpMenu", "[帮 助(&H)]");
    rjyl = item(HelpMenu, "rjyl", "日积月累...");
    separator(HelpMenu, "pkpkiuy");
    bzzt = item(HelpMenu, "bzzt", "帮助主题(&F1)...");
    zxsj = item(HelpMenu, "zxsj", "检查更新(&K)...");
    CYMM = item(HelpMenu, "CYMM", "创意名片...");
    QQLY = item(HelpMenu, "QQLY", "QQ留言(&Q)");
    separator(HelpMenu, "lkfksiwnfmxvygy");
    xgxz = menu(HelpMenu, nullptr, "xgxz", "相关下载(D)");
    ztxz = item(xgxz, "ztxz", "字体下载");
    mnuAbout = item(HelpMenu, "mnuAbout", "关于...(&A)");
    separator(HelpMenu, "asdfasdfasf");
    tc = item(HelpMenu, "tc", "退出(&X)");

    // A submenu of the Format menu follows its first command's state.
    commandItems_ = {{mnuUndo, CmdUndo},           {mnuRedo, CmdRedo},
                     {CutObj, CmdCut},             {CopyObj, CmdCopy},
                     {PasteObj, CmdPaste},         {DelObj, CmdDelete},
                     {kd->menuAction(), CmdWidthUp}, {gd->menuAction(), CmdHeightUp},
                     {dq->menuAction(), CmdAlignLeft}, {jz->menuAction(), CmdCenterHorizontal},
                     {tycc->menuAction(), CmdSameWidth}};

    connect(NewFile, &QAction::triggered, this, &frmDesign::NewFile_Click);
    connect(OpenFile, &QAction::triggered, this, &frmDesign::OpenFile_Click);
    connect(SaveFile, &QAction::triggered, this, &frmDesign::SaveFile_Click);
    connect(SaveFileAs, &QAction::triggered, this, &frmDesign::SaveFileAs_Click);
    connect(prnt, &QAction::triggered, this, &frmDesign::prnt_Click);
    connect(bcwtp, &QAction::triggered, this, &frmDesign::bcwtp_Click);
    connect(MPDX, &QAction::triggered, this, &frmDesign::MPDX_Click);
    // Exit from the File menu and Exit from the Help menu run different handlers, ExitProg_Click
    // and tc_Click.
    connect(ExitProg, &QAction::triggered, this, &frmDesign::ExitProg_Click);
    connect(tc, &QAction::triggered, this, &frmDesign::tc_Click);
    connect(bzzt, &QAction::triggered, this, &frmDesign::bzzt_Click);
    connect(rjyl, &QAction::triggered, this, &frmDesign::rjyl_Click);
    connect(CYMM, &QAction::triggered, this, &frmDesign::CYMM_Click);
    connect(zxsj, &QAction::triggered, this, &frmDesign::zxsj_Click);
    connect(mnuAbout, &QAction::triggered, this, &frmDesign::mnuAbout_Click);
    connect(QQLY, &QAction::triggered, this, &frmDesign::QQLY_Click);
    connect(ztxz, &QAction::triggered, this, &frmDesign::ztxz_Click);
    // Each slot's lambda holds its own i. mLastFile_Click rejects a slot without an action and
    // opens the path stored in the action's data.
    for (int i = 0; i < 9; ++i)
        connect(mLastFile[size_t(i)], &QAction::triggered, this, [this, i] { mLastFile_Click(i); });
    // The check mark is the handlers' to flip: undo the action's own toggle first.
    connect(gjl, &QAction::triggered, this, [this](bool checked) {
        // For example, a checked item clicked arrives with checked false. It is set back to true,
        // and gjl_Click decides.
        gjl->setChecked(!checked);
        gjl_Click();
    });
    connect(gjx, &QAction::triggered, this, [this](bool checked) {
        gjx->setChecked(!checked);
        gjx_Click();
    });
    using namespace designer;
    // The commands with a number run through the dispatcher, from the menus
    // and their shortcuts as from the buttons.
    const std::pair<QAction*, int> forwarded[] = {
        {mnuUndo, CmdUndo},   {mnuRedo, CmdRedo},     {CutObj, CmdCut},            {CopyObj, CmdCopy},
        {PasteObj, CmdPaste}, {DelObj, CmdDelete},    {BringFront, CmdBringToFront}, {SendBack, CmdSendToBack},
        {kdzj, CmdWidthUp},   {kdjx, CmdWidthDown},   {gdzj, CmdHeightUp},         {gdjx, CmdHeightDown},
        {zdq, CmdAlignLeft},  {ydq, CmdAlignRight},   {dddq, CmdAlignTop},         {xddq, CmdAlignBottom},
        {spjz, CmdCenterHorizontal}, {czjz, CmdCenterVertical}, {kdxt, CmdSameWidth}, {gdxt, CmdSameHeight}};
    // The init-capture copies the number into each lambda. cool_Click then runs the command and
    // ends with commandDone.
    for (auto [a, id] : forwarded)
        connect(a, &QAction::triggered, this, [this, id = id] { cool_Click(id); });
    // Not in the forwarded list: this item runs its own handler rather than the dispatcher.
    connect(lzdxt, &QAction::triggered, this, &frmDesign::lzdxt_Click);
}

// ---------------------------------------------------------------- layout

void frmDesign::alignBars()
{
    // The toolbar spans the top; the toolbox fills the left side below it.
    const float sw = platform::pxToTwips(Surface->width());
    const float sh = platform::pxToTwips(Surface->height());
    // Zero when the toolbar is hidden, so the toolbox then starts at the top. A shown 795-twip
    // toolbar in a 9000-twip surface gives the toolbox top 795 and height 8205.
    const float tb = Picture13->isHidden() ? 0.0f : twHeight(Picture13);
    setTwGeometry(Picture13, 0, 0, sw, twHeight(Picture13));
    setTwGeometry(Picture2, 0, tb, twWidth(Picture2), sh - tb);
}

void frmDesign::Form_Resize()
{
    // Nothing is laid out until the surface and both bars exist.
    if (!Surface || !Picture13 || !Picture2)
        return;
    // The bars are placed first, because the rulers and the toolbox separators read their sizes
    // below.
    alignBars();
    const float ScaleWidth = platform::pxToTwips(Surface->width());
    const float ScaleHeight = platform::pxToTwips(Surface->height());
    // A hidden bar counts as zero, so the rulers and the card move up or left to take its place.
    const float toolbar = Picture13->isHidden() ? 0.0f : twHeight(Picture13);
    const float toolbox = Picture2->isHidden() ? 0.0f : twWidth(Picture2);
    PicBox* hRuler = Picture1(13);
    PicBox* vRuler = Picture1(14);
    canvas::CardCanvas* card = picSection(0);

    // 1, 2: the rulers.
    ui::setTwWidth(hRuler, ScaleWidth);
    ui::setTwTop(hRuler, toolbar);
    ui::setTwLeft(hRuler, toolbox);
    ui::setTwHeight(vRuler, ScaleHeight);
    ui::setTwTop(vRuler, toolbar + 210);
    ui::setTwLeft(vRuler, toolbox);

    // 3: the card, 225 twips from the rulers.
    ui::setTwGeometry(card, twLeft(vRuler) + twWidth(vRuler) + 225, twTop(hRuler) + twHeight(hRuler) + 225,
                            card_.CardWidth, card_.CardHeight);

    // 4: the property panels, hidden and docked at the right edge.
    placePanels();

    // 5: the status bar along the bottom.
    ui::setTwTop(Pice, ScaleHeight - twHeight(Pice));
    // 30 twips wider than the surface, so its right end runs past the edge.
    ui::setTwWidth(Pice, ScaleWidth + 30);

    DrawRulers();
    ShowAllPanels(false);

    // 8: the shadow, 100 twips right of and below the card.
    fitCardDecor();
    // With the card at 1305, 1305 the shadow lies at 1405, 1405. It shows to the right and below,
    // as the card is raised over it.
    ui::setTwLeft(Picture1(11), twLeft(card) + 100);
    ui::setTwTop(Picture1(11), twTop(card) + 100);

    // 11: the toolbox separators run its full height.
    for (int i : {6, 7}) {
        // alignBars has just set the toolbox's height, which the separators copy.
        ui::setTwHeight(ToolBarLine21(i), twHeight(Picture2));
        ui::setTwTop(ToolBarLine21(i), 0);
    }

    // 12: the status text, centred for its present width.
    ui::setTwLeft(Label2, (twWidth(Pice) - twWidth(Label2)) / 2);

    // Restores the fixed stacking order after each layout.
    stackControls();
}

void frmDesign::placePanels()
{
    if (!builtPanels_)
        return;
    const float ScaleWidth = platform::pxToTwips(Surface->width());
    const float ScaleHeight = platform::pxToTwips(Surface->height());
    const float toolbar = Picture13->isHidden() ? 0.0f : twHeight(Picture13);
    const float ruler = twHeight(Picture1(13));
    // Each panel is hidden and fitted between the toolbar and the ruler's thickness. In a
    // 9000-twip surface, height is 9000 - 285 - 795 = 7920, and top is 9000 - 7920 - 285 - 50 =
    // 745, the toolbar's height less 50.
    for (format::PropertyPanel* panel : builtPanels_->Picture10.controls()) {
        panel->hide();
        ui::setTwHeight(panel, ScaleHeight - ruler - toolbar);
        ui::setTwLeft(panel, ScaleWidth - twWidth(panel));
        ui::setTwTop(panel, ScaleHeight - twHeight(panel) - ruler - 50);
    }
}

void frmDesign::stackControls()
{
    // The bars and the status bar lie over the rulers, the panels over the card.
    Picture1(11)->lower();
    picSection(0)->raise();
    Picture1(13)->raise();
    Picture1(14)->raise();
    if (builtPanels_)
        for (format::PropertyPanel* panel : builtPanels_->Picture10.controls())
            panel->raise();
    Picture2->raise();
    Picture13->raise();
    Pice->raise();
}

// The shadow's size follows the card.
void frmDesign::fitCardDecor()
{
    // Form_Resize calls this and then sets the offset; only the size is set here.
    ui::setTwWidth(Picture1(11), card_.CardWidth);
    ui::setTwHeight(Picture1(11), card_.CardHeight);
}
} // namespace designer
