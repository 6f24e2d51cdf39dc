#include "tools/frmtip.h"

#include "platform/appdirs.h"
#include "platform/codec.h"
#include "platform/fonts.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "tools/tooldialog.h"
#include "ui/coolbutton.h"
#include "ui/dialogparts.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QStyle>
#include <cstdlib>
#include <limits>

namespace tools {

platform::Preference<int> tipsAtStartup() { return {QStringLiteral("Options"), QStringLiteral("YesNOTops"), 0, 1}; }

namespace {
const QString kOptions = QStringLiteral("Options");
// The tip showing at the last close, 0-based, a 16-bit number.
platform::Preference<int> lastTip()
{
    return {kOptions, QStringLiteral("YesNOTopsNUM"), 0, std::numeric_limits<qint16>::max()};
}

constexpr int kSeparatorY = 222; // pixels

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(platform::twipsToPx(left), platform::twipsToPx(top), platform::twipsToPx(width),
                 platform::twipsToPx(height));
}

// Splits decoded text into lines the way a line-by-line reader does: CR LF,
// LF or CR end a line; a final terminator does not start another line.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}
} // namespace

QString frmTip::missingFileText()
{
    return QStringLiteral("文件 ") + tipsFileName() + QStringLiteral(" 没有被找到吗? ") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("创建文本文件名为 ") + tipsFileName() + QStringLiteral(" 使用记事本每行写一条提示。 ") +
           QStringLiteral("然后将它存放在应用程序所在的目录 ");
}

frmTip::frmTip(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("日积月累"));
    // Sizable, with a close box but no minimise, maximise or help buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    setModal(true);
    ui::setBackColour(this, tools::ToolDialogBack);
    // Client area for the 6165 x 4020 window; the controls keep their places
    // when the window is resized.
    resize(twipsRect(0, 0, 6045, 3975).size());

    auto* panel = new QWidget(this);
    panel->setGeometry(twipsRect(120, 90, 5895, 3105));
    ui::setBackColour(panel, 0xFFFFFF);

    auto* picture = new QLabel(panel);
    picture->setGeometry(twipsRect(60, 60, 405, 450));
    QIcon bulb = QIcon::fromTheme(QStringLiteral("dialog-information"));
    if (bulb.isNull())
        bulb = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    picture->setPixmap(bulb.pixmap(picture->size().boundedTo(QSize(27, 27))));
    picture->setAlignment(Qt::AlignCenter);

    auto* heading = new QLabel(QStringLiteral("您知道吗..."), panel);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(platform::cardFont(QStringLiteral("楷体_GB2312"), 12, true));
    ui::setForeColour(heading, 0xFF0000); // &H00FF0000: blue
    heading->move(twipsRect(600, 210, 0, 0).topLeft());
    heading->adjustSize();

    lblTipText = new QLabel(panel);
    lblTipText->setGeometry(twipsRect(300, 690, 5295, 2055));
    lblTipText->setTextFormat(Qt::PlainText); // a tip is shown as written, never as markup
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTipText->setFont(platform::cardFont(QStringLiteral("宋体"), 10.5));
    ui::setForeColour(lblTipText, 0x000000);

    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("在启动时显示(&S)"), this);
    chkLoadTipsAtStartup->setGeometry(twipsRect(120, 3510, 1665, 315));
    connect(chkLoadTipsAtStartup, &QCheckBox::toggled, this, [this] { chkLoadTipsAtStartup_Click(); });

    struct ButtonDef {
        int index;
        int left;
        const char16_t* caption;
        const char16_t* tip;
    };
    const ButtonDef defs[] = {
        {PreviousButton, 1950, u"上一条(&F)     ", u"显示上一条提示"},
        {NextButton, 3330, u"下一条(&N)     ", u"显示下一条提示"},
        {CloseButton, 4710, u"关 闭(&X)   ", u"关闭该窗口"},
    };
    for (const ButtonDef& d : defs) {
        auto* b = new ui::CoolButton(d.index, this);
        b->setText(QString::fromUtf16(d.caption));
        b->setGeometry(twipsRect(d.left, 3480, 1305, 375));
        b->setToolTip(QString::fromUtf16(d.tip));
        const int index = d.index;
        connect(b, &QAbstractButton::clicked, this, [this, index] { cool_Click(index); });
        m_cool[size_t(index)] = b;
    }

    Form_Load();
}

void frmTip::Form_Load()
{
    // A value that is not a number counts as the default (show the tips).
    const int show = tipsAtStartup().leading(1, 1);
    chkLoadTipsAtStartup->setChecked(false);
    if (show != 0)
        chkLoadTipsAtStartup->setChecked(true); // stores "1"

    // The tip showing at the last close, 0-based. Negative counts as 0, and
    // so does a value that is not a number or lies beyond the 16-bit range.
    TipIndex = lastTip().value(0) + 1;

    if (!LoadTips(platform::appFile(QLatin1Char('/') + tipsFileName())))
        lblTipText->setText(missingFileText());
}

bool frmTip::LoadTips(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false; // unreadable: the same as a missing file
    const QStringList lines = splitLines(platform::fromGbk(file.readAll()));
    for (const QString& line : lines) {
        TipList << line;
        ++TipLines;
    }
    StepTip(1);
    return true;
}

void frmTip::DisplayCurrentTip()
{
    if (TipList.isEmpty())
        return;
    if (TipIndex < 1 || TipIndex > TipList.size())
        return;
    lblTipText->setText(QStringLiteral("    ") + TipList.at(TipIndex - 1));
}

void frmTip::StepTip(int direction)
{
    if (direction == 1)
        TipIndex = TipIndex + 1;
    else
        TipIndex = (TipIndex == 1) ? TipLines : TipIndex - 1;
    if (TipIndex > TipList.size())
        TipIndex = 1;
    DisplayCurrentTip();
}

void frmTip::cool_Click(int Index)
{
    switch (Index) {
    case CloseButton:
        lastTip().set(std::abs(TipIndex - 1));
        accept();
        break;
    case NextButton:
        StepTip(1);
        break;
    case PreviousButton:
        StepTip(2);
        break;
    default:
        break;
    }
}

void frmTip::chkLoadTipsAtStartup_Click()
{
    tipsAtStartup().set(chkLoadTipsAtStartup->isChecked() ? 1 : 0);
}

void frmTip::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::centreOnScreen(this);
}

void frmTip::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // The etched separator above the buttons.
    ui::drawEtchedSeparator(this, kSeparatorY);
}

} // namespace tools
