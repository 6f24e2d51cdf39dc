/*
 * A fixed-size dialog that takes two measured distances in 0.1 mm, left then top, and stores each
 * less 100 as the current printer's calibration. The constructor builds the captions, two digit
 * boxes and two buttons, and the dialog filters the boxes' events itself. Focusing a box calls
 * ShowCalibHint, which picks the "?" mark and the dotted guides paintEvent draws beside the
 * sketched sheet. cool_Click checks both values before SaveCalibration writes them to the settings
 * and the session; only then is the owner called and the dialog accepted.
 */
#include "print/frmabout2.h"

#include "platform/numbers.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "print/form2.h"
#include "print/printnumbers.h"
#include "ui/coolbutton.h"
#include "ui/dialogparts.h"
#include "ui/numberbox.h"
#include "ui/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace print {
namespace {

constexpr quint32 DialogColor = 0xFBDBC4;
constexpr quint32 HintColor = 0x0000FF;

// The value a box holds: its leading number, 0 when it has none.
double boxValue(const QLineEdit* box) { return platform::leadingNumber(box->text(), nullptr, {.skipAnySpace = true}); }

} // namespace

frmAbout2::frmAbout2(PrintSession& session, Form2* owner) : QDialog(owner), session_(session), owner_(owner)
{
    setWindowTitle(QStringLiteral("请输入打印校准值(>=100)"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::setBackColour(this, DialogColor);
    // Geometry is given in twips; setFixedSize then freezes whatever pixel size that converts to.
    ui::setTwGeometry(this, 0, 0, 4395, 3210);
    setFixedSize(size());

    auto caption = [this](float left, float top, const QString& text) {
        auto* l = new QLabel(text, this);
        l->adjustSize();
        ui::setTwLeft(l, left);
        ui::setTwTop(l, top);
        return l;
    };
    Label1[0] = caption(2340, 540, QStringLiteral("校验线左边界(0.1mm)"));
    Label1[1] = caption(2340, 1530, QStringLiteral("校验线上边界(0.1mm)"));
    Label1[3] = caption(570, 150, QStringLiteral("?"));
    Label1[2] = caption(240, 510, QStringLiteral("?"));
    // The two "?" marks get a larger font, so they are sized again afterwards to fit the bigger
    // text.
    for (int i : {2, 3}) {
        Label1[size_t(i)]->setFont(QFont(QStringLiteral("宋体"), 15));
        Label1[size_t(i)]->adjustSize();
    }
    for (int i = 0; i < 2; ++i) {
        auto* box = new QLineEdit(this);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(QFont(QStringLiteral("宋体"), 10));
        box->setToolTip(QStringLiteral("如实际量得是12.3毫米,则填写123"));
        ui::setTwGeometry(box, 2340, i == 0 ? 840 : 1830, 1605, 330);
        // Routes the box's focus and key events through eventFilter below.
        box->installEventFilter(this);
        ui::KeepDigitsOnly(box, 3);
        Text1[size_t(i)] = box;
    }
    cool[OkButton] = ui::makeCoolButton(OkButton, this, 270, 2610, 1425, 405, QStringLiteral("确定"), QStringLiteral("确定(&Y)  "));
    cool[CancelButton] = ui::makeCoolButton(CancelButton, this, 2670, 2610, 1425, 405, QStringLiteral("关闭该窗口"), QStringLiteral("取消(&N)  "));
    for (ui::CoolButton* b : cool)
        connect(b, &QAbstractButton::clicked, this, [this, b] { cool_Click(b->Index()); });
    setTabOrder(Text1[0], Text1[1]);
    setTabOrder(Text1[1], cool[OkButton]);
    setTabOrder(cool[OkButton], cool[CancelButton]);
    Text1[0]->setFocus();
}

void frmAbout2::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    ui::centreOnScreen(this);
}

void frmAbout2::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Scaling by 1 / TwipsPerPixel lets every coordinate below be written in twips, like the
    // dialog's geometry.
    const double s = 1.0 / double(platform::TwipsPerPixel);
    p.scale(s, s);
    // Picture1: the sheet of paper with the printed corner mark.
    const QRectF sheet(510, 510, 1485, 1845);
    p.fillRect(sheet, palette().color(QPalette::Base));
    p.setPen(QPen(palette().color(QPalette::WindowText), 0));
    p.drawRect(sheet);
    p.drawLine(QLineF(810, 810, 1140, 810));
    p.drawLine(QLineF(810, 810, 810, 1140));
    QPen dotted(palette().color(QPalette::WindowText), 0);
    dotted.setStyle(Qt::DotLine);
    p.setPen(dotted);
    // Only one guide pair is normally on, since ShowCalibHint sets the flags as opposites; both
    // start true, so both show until a box first takes focus.
    if (leftGuides_) {
        p.drawLine(QLineF(510, 150, 510, 480));
        p.drawLine(QLineF(810, 150, 810, 480));
    }
    if (topGuides_) {
        p.drawLine(QLineF(120, 510, 450, 510));
        p.drawLine(QLineF(120, 840, 450, 840));
    }
}

void frmAbout2::ShowCalibHint(bool LeftBox)
{
    // The shown "?" takes HintColor and the hidden one black.
    auto colour = [](QLabel* l, bool red) { ui::setForeColour(l, red ? HintColor : 0x000000); };
    Label1[3]->setVisible(LeftBox);
    colour(Label1[3], LeftBox);
    Label1[2]->setVisible(!LeftBox);
    colour(Label1[2], !LeftBox);
    leftGuides_ = LeftBox;
    topGuides_ = !LeftBox;
    update();
}

bool frmAbout2::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Text1[0] shows the left-distance hint; any other watched box shows the top one.
        ShowCalibHint(box == Text1[0]);
        ui::HiliteTextBox(box);
        break;
    case QEvent::FocusOut: ui::UnhiliteTextBox(box); break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // The buttons take no focus: Enter goes on to the empty top
            // box, and confirms once both boxes are filled in.
            if (box == Text1[0] && Text1[1]->text().trimmed().isEmpty())
                Text1[1]->setFocus();
            else
                cool_Click(OkButton);
            return true;
        }
        // A key DigitKeyRefused rejects is swallowed by returning true, so the box never sees it.
        if (ui::DigitKeyRefused(*k))
            return true;
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout2::cool_Click(int Index)
{
    if (Index != OkButton) {
        reject();
        return;
    }
    const std::array<QString, 2> wrong = {QStringLiteral("左边界校准值输入不正确,请检查后重新输入."),
                                          QStringLiteral("上边界校准值输入不正确,请检查后重新输入.")};
    for (size_t i = 0; i < 2; ++i)
        if (boxValue(Text1[i]) < 100) {
            platform::MsgBox(wrong[i], platform::vbOKOnly, QStringLiteral("提示:"), this);
            Text1[i]->setFocus();
            return;
        }
    SaveCalibration();
    if (owner_)
        owner_->js();
    accept();
}

void frmAbout2::SaveCalibration()
{
    PrintSession& S = session_;
    const std::array<QString, 2> keys = {QStringLiteral("left"), QStringLiteral("top")};
    const std::array<float*, 2> into = {&S.CalibLeft, &S.CalibTop};
    for (size_t i = 0; i < 2; ++i) {
        const double v = boxValue(Text1[i]);
        // The same checks as cool_Click, so a call from elsewhere skips an empty box or one below
        // 100 instead of storing a negative value.
        if (Text1[i]->text().trimmed().isEmpty() || v < 100)
            continue;
        // The mark lies 100 inside the printable area: a measured 123 (12.3 mm) stores 23.
        const float calib = float(v - 100);
        // Written to the printer's settings section first, then to the session the print window
        // reads.
        CalibrationSetting(S.Printer.DeviceName, keys[i]).setText(formatSingle(calib));
        *into[i] = calib;
    }
}

} // namespace print
