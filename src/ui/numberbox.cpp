#include "ui/numberbox.h"

#include "platform/numbers.h"
#include "platform/units.h"

#include <QChar>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QLineEdit>
#include <QValidator>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {
namespace {
// How a number box reads its text.
constexpr platform::NumberReading BoxReading{.dropAllBlanks = true, .dExponent = true};

// The shortest text of a single-precision number: "99", "12.5".
QString singleText(float v) { return QString::number(double(v), 'g', 7); }

void setBoxBackColor(QLineEdit* Box, quint32 bgr)
{
    if (!Box)
        return;
    QPalette pal = Box->palette();
    pal.setColor(QPalette::Base, platform::toQColor(bgr));
    Box->setPalette(pal);
}
} // namespace

int FilterKeyAscii(int KeyAscii, const QString& Allowed, bool AllowBackspace)
{
    QString set = Allowed.toUpper();
    if (AllowBackspace)
        set += QChar(char16_t(KeyAsciiBackspace));
    const QString key = QString(QChar(char16_t(KeyAscii & 0xFFFF))).toUpper();
    return set.contains(key, Qt::CaseInsensitive) ? KeyAscii : 0;
}

void StepTextValue(int KeyCode, QLineEdit* Box, float Max, float Min)
{
    if (!Box)
        return;
    const bool up = KeyCode == vbKeyUp || KeyCode == Qt::Key_Up;
    const bool down = KeyCode == vbKeyDown || KeyCode == Qt::Key_Down;
    if (!up && !down)
        return;
    const double number = platform::leadingNumber(Box->text(), nullptr, BoxReading);
    if (!(std::fabs(number) <= double(std::numeric_limits<float>::max())))
        return; // beyond single precision: the box stays as it is
    const float value = float(number);
    if (up && value < Max)
        Box->setText(singleText(value + 1.0f));
    else if (down && value > Min)
        Box->setText(singleText(value - 1.0f));
}

void HiliteTextBox(QLineEdit* Box) { setBoxBackColor(Box, HighlightColor); }

void UnhiliteTextBox(QLineEdit* Box) { setBoxBackColor(Box, NormalBoxColor); }

namespace {

// A digit typed or pasted, as its ASCII digit: the full-width digits ０..９
// that a Chinese input method gives in full-width mode are digits too.
// Null for anything else.
QChar asciiDigit(QChar c)
{
    if (platform::isAsciiDigit(c))
        return c;
    if (c >= QChar(0xFF10) && c <= QChar(0xFF19))
        return QChar(char16_t(u'0' + (c.unicode() - 0xFF10)));
    return {};
}

QString digitsOf(const QString& text)
{
    QString kept;
    for (QChar c : text)
        if (const QChar d = asciiDigit(c); !d.isNull())
            kept += d;
    return kept;
}

} // namespace

bool DigitKeyRefused(const QKeyEvent& k)
{
    if (k.key() == Qt::Key_Backspace)
        return false;
    if (k.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    if (k.text().isEmpty() || !k.text().at(0).isPrint())
        return false;
    // A full-width digit passes and the box keeps it as its ASCII digit.
    return asciiDigit(k.text().at(0)).isNull();
}

namespace {

class DigitsValidator : public QValidator {
public:
    DigitsValidator(QObject* parent, int maxDigits) : QValidator(parent), max_(maxDigits) {}
    State validate(QString& input, int& pos) const override
    {
        // The cursor stays after the digits that stood before it.
        pos = int(digitsOf(input.left(pos)).size());
        const QString kept = digitsOf(input);
        input = kept;
        // Too many digits: an edit is refused, as a full box takes no more
        // (the pastes cut theirs to fit beforehand); a longer number the
        // program shows stays as it is.
        return max_ > 0 && kept.size() > max_ ? Invalid : Acceptable;
    }
private:
    int max_;
};

// Pastes the clipboard's digits into the box, as many as fit in place of
// the selection: one insertion, so undo takes it back whole.
void pasteDigits(QLineEdit* box, int maxDigits)
{
    if (box->isReadOnly())
        return;
    QString digits = digitsOf(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
    if (digits.isEmpty())
        return;
    if (maxDigits > 0)
        digits.truncate(std::max<qsizetype>(0, maxDigits - (box->text().size() - box->selectedText().size())));
    if (!digits.isEmpty() || box->hasSelectedText())
        box->insert(digits);
}

// The box's paste commands, by key and by its context menu, paste digits.
class DigitsPaste : public QObject {
public:
    DigitsPaste(QLineEdit* box, int maxDigits) : QObject(box), box_(box), max_(maxDigits) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_)
            return false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            pasteDigits(box_, max_);
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            QMenu* menu = box_->createStandardContextMenu();
            for (QAction* a : menu->actions())
                if (disconnect(a, SIGNAL(triggered()), box_, SLOT(paste()))) {
                    a->setObjectName(QStringLiteral("edit-paste"));
                    connect(a, &QAction::triggered, box_, [box = box_, max = max_] { pasteDigits(box, max); });
                }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        return false;
    }

private:
    QLineEdit* box_;
    int max_;
};

} // namespace

void KeepDigitsOnly(QLineEdit* Box, int MaxDigits)
{
    Box->setValidator(new DigitsValidator(Box, MaxDigits));
    Box->installEventFilter(new DigitsPaste(Box, MaxDigits));
}

} // namespace ui
