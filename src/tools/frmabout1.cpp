/*
 * Builds the insert-symbol dialog: six tab buttons in one exclusive group, each raising its own
 * white page of symbol buttons laid out in rows of 13. A large preview of the chosen symbol sits
 * beside the OK and Cancel buttons. Symbol buttons from all pages go into one flat list, Option1,
 * in tab order, so a button's index is its place across every tab; clicks and double-clicks map
 * back to that index. OK hands the preview text to Insert before closing. Form_Load needs every
 * control built, so it runs last in the constructor.
 */
#include "tools/frmabout1.h"

#include "platform/fonts.h"
#include "platform/units.h"
#include "ui/coolbutton.h"
#include "ui/twips.h"

#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace tools {

namespace {

constexpr quint32 BackColor = 0xFBDBC4; // &H00FBDBC4

const std::array<SymbolTab, 6> Tabs{{
    {u"特殊符号", u"☆★○●◎◇◆□■△▲▽▼→←↑↓♀♂⊕⊙㊣↖↗↙↘ˉ￣＿﹉﹊﹍﹎﹋∣／∕﹨＼＊﹡∥〃＆﹠＠@＃﹟№℅※§〓"},
    {u"标点符号", u"，、。．；：？！︰…‥′～‖ˇ﹐﹑﹒·﹔﹕﹖﹗（）︵︵︷︸〔〕︹︺【】︻︼《》︽︾〈〉︿﹀「」﹁﹂『』﹃﹄﹙﹚﹛﹜﹝﹞'ˋˊ\"〝〞﹖"},
    {u"数字符号", u"①②③④⑤⑥⑦⑧⑨⑩㈠㈡㈢㈣㈤㈥㈦㈧㈨㈩⑴⑵⑶⑷⑸⑹⑺⑻⑼⑽⒈⒉⒊⒋⒌⒍⒎⒏⒐⒑ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅰⅱⅲⅳⅴⅵⅶⅷⅸⅹ"},
    {u"单位符号", u"°′″＄￥〒￠￡％＠℃℉﹩﹪‰﹫㏕㎜㎝㎞㏎㎡㎎㎏㏄○¤"},
    {u"数学符号", u"≈≡≠＝≤≥＜＞≮≯∷±＋－×÷／∫∮∝∞∧∨∑∏∪∩∈∵∴⊥∥∠⌒⊙≌∽√≦≧≒≡﹢﹣﹤﹥﹦～∟⊿㏒㏑"},
    {u"拼音符号", u"āáǎàōóǒòēéěèīíǐìūúǔùǖǘǚǜüêɑḿńňǹɡ"},
}};

// A graphical option button: checkable, pressed-looking while chosen.
QToolButton* optionButton(QWidget* parent, const QString& caption, quint32 back)
{
    auto* b = new QToolButton(parent);
    b->setText(caption);
    b->setCheckable(true);
    // Clicking a symbol or tab leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    // The palette's Button colour shows only when the button fills its own background.
    b->setAutoFillBackground(true);
    QPalette pal = b->palette();
    pal.setColor(QPalette::Button, platform::toQColor(back));
    b->setPalette(pal);
    return b;
}

} // namespace

const std::array<SymbolTab, 6>& symbolTabs() { return Tabs; }

frmAbout1::frmAbout1(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("插入符号"));
    // A fixed-size dialog with a title bar and a close box only; the close box rejects with
    // QDialog::Rejected.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::setBackColour(this, BackColor);
    // The client area holds every control: the window's nominal 6060 x 3270
    // outer size would leave the Cancel button below its bottom edge.
    setFixedSize(platform::twipsToPx(6015), platform::twipsToPx(3195));

    auto* frame = new QWidget(this);
    ui::setBackColour(frame, BackColor);
    ui::setTwGeometry(frame, 60, 0, 4485, 3135);

    // Exclusive: checking one tab unchecks the rest. Switching pages is left to Option2_Click.
    auto* tabs = new QButtonGroup(this);
    tabs->setExclusive(true);
    // Tabs 0 to 2 form the first row at y 120 and tabs 3 to 5 the second at y 480.
    const float tabX[] = {60, 930, 1830, 1740, 2610, 3510};
    for (int k = 0; k < 6; ++k) {
        QToolButton* tab = optionButton(frame, QString::fromUtf16(Tabs[size_t(k)].caption), BackColor);
        ui::setTwGeometry(tab, tabX[k], k < 3 ? 120 : 480, 885, 285);
        tabs->addButton(tab, k);
        Option2[size_t(k)] = tab;
        connect(tab, &QAbstractButton::clicked, this, [this, k] { Option2_Click(k); });

        auto* page = new QWidget(frame);
        ui::setBackColour(page, 0xFFFFFF);
        // Every page takes the same rectangle, so the pages overlap and only the raised one is
        // seen.
        ui::setTwGeometry(page, 60, 960, 4335, 2115);
        Picture1[size_t(k)] = page;

        // Each page is its own option group.
        auto* group = new QButtonGroup(page);
        group->setExclusive(true);
        const QString symbols = QString::fromUtf16(Tabs[size_t(k)].symbols);
        // There are six row positions, so a tab holds at most 78 symbols (six rows of 13).
        const float rowY[] = {0, 278, 556, 834, 1110, 1380};
        for (qsizetype i = 0; i < symbols.size(); ++i) {
            // Example: symbol 27 lands in column 1 of row 2, at x 328 and y 556 twips; column 12
            // is placed at 3930 rather than 12 × 328 = 3936.
            const int column = int(i % 13), row = int(i / 13);
            QToolButton* b = optionButton(page, symbols.mid(i, 1), 0xFFFFFF);
            ui::setTwGeometry(b, column < 12 ? 328.0f * float(column) : 3930.0f, rowY[row], 345, 285);
            group->addButton(b);
            // The index is taken before push_back, so it equals the button's place in Option1; the
            // second tab's buttons continue after the last of the first.
            const int index = int(Option1.size());
            Option1.push_back(b);
            connect(b, &QAbstractButton::clicked, this, [this, index] { Option1_Click(index); });
            // Double-clicks reach eventFilter, which finds the button's index there.
            b->installEventFilter(this);
        }
    }

    auto* frameBox = new QLabel(this);
    ui::setBackColour(frameBox, 0xC0C0C0);
    frameBox->setFrameShape(QFrame::Box);
    ui::setTwGeometry(frameBox, 4770, 30, 1005, 885);
    auto* shadow = new QLabel(this);
    ui::setBackColour(shadow, 0x404040);
    // Later siblings paint above earlier ones: the white preview covers the grey box, and the
    // shadow shows at the right and bottom edges.
    ui::setTwGeometry(shadow, 4890, 150, 975, 855);
    Label1_0 = new QLabel(this);
    ui::setBackColour(Label1_0, 0xFFFFFF);
    Label1_0->setAlignment(Qt::AlignCenter);
    Label1_0->setFont(platform::cardFont(QStringLiteral("宋体"), 42));
    ui::setForeColour(Label1_0, 0xFF0000);
    ui::setTwGeometry(Label1_0, 4830, 90, 975, 855);
    // The box grows downwards, with its frame and shadow, until a line of the large font fits.
    const int line = Label1_0->fontMetrics().boundingRect(QRect(0, 0, 1000, 1000), 0, QStringLiteral("☆")).height();
    // Example: a 60-pixel label under a 72-pixel line makes all three widgets 12 pixels taller, so
    // the frame and shadow keep their offsets.
    if (const int grow = line - Label1_0->height(); grow > 0)
        for (QWidget* w : std::initializer_list<QWidget*>{frameBox, shadow, Label1_0})
            w->resize(w->width(), w->height() + grow);

    const struct { int index; float top; const char16_t* caption; const char16_t* tip; } buttons[] = {
        {OkButton, 2250, u"确定(&Y)  ", u"确定"},
        {CancelButton, 2730, u"取消(&N)  ", u"关闭该窗口"},
    };
    for (const auto& d : buttons) {
        auto* b = ui::makeCoolButton(d.index, this, 4650, d.top, 1305, 405, QString::fromUtf16(d.tip),
                                     QString::fromUtf16(d.caption));
        // The lambda keeps a plain int, not a reference into the table, which ends with the
        // constructor.
        const int index = d.index;
        connect(b, &QAbstractButton::clicked, this, [this, index] { cool_Click(index); });
        cool[size_t(index)] = b;
    }
    Form_Load();
}

void frmAbout1::Form_Load()
{
    // setChecked emits no clicked signal, so the page is raised and the preview filled by hand.
    // Option1[0] is the first symbol of tab 0.
    Option2[0]->setChecked(true);
    Option2_Click(0);
    Option1[0]->setChecked(true);
    Label1_0->setText(Option1[0]->text());
}

void frmAbout1::Option2_Click(int Index)
{
    // Indexes out of range are ignored.
    if (Index < 0 || Index >= int(Picture1.size()))
        return;
    Picture1[size_t(Index)]->show();
    // Raising puts the page above its siblings; the other pages stay shown beneath it.
    Picture1[size_t(Index)]->raise();
}

void frmAbout1::Option1_Click(int Index)
{
    if (Index >= 0 && Index < int(Option1.size()))
        Label1_0->setText(Option1[size_t(Index)]->text());
}

void frmAbout1::Option1_DblClick(int Index)
{
    // The double-click's first click has already chosen the symbol; choosing it again makes sure
    // the preview matches before OK uses it.
    Option1_Click(Index);
    cool_Click(OkButton);
}

void frmAbout1::cool_Click(int Index)
{
    // When Insert is empty, OK only closes the window.
    if (Index == OkButton && Insert)
        Insert(Label1_0->text());
    // Every index other than OK closes with CancelResult (2), which callers can tell apart from
    // the close box's QDialog::Rejected.
    done(Index == OkButton ? QDialog::Accepted : CancelResult);
}

void frmAbout1::keyPressEvent(QKeyEvent* e)
{
    // Enter is OK wherever the focus is; no other key does anything.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        cool_Click(OkButton);
}

bool frmAbout1::eventFilter(QObject* watched, QEvent* e)
{
    // Only double-clicks are caught. A match returns true, so the button never sees that event.
    if (e->type() == QEvent::MouseButtonDblClick) {
        for (size_t i = 0; i < Option1.size(); ++i)
            if (Option1[i] == watched) {
                Option1_DblClick(int(i));
                return true;
            }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace tools
