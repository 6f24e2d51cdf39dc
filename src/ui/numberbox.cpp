#include "ui/numberbox.h"

#include "platform/numbers.h"
#include "platform/units.h"

#include <QChar>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>
#include <QPalette>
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

bool DigitKeyRefused(const QKeyEvent& k)
{
    int code = 0;
    if (k.key() == Qt::Key_Backspace)
        code = KeyAsciiBackspace;
    else if (!k.text().isEmpty())
        code = k.text().at(0).unicode();
    else
        return false;
    return FilterKeyAscii(code, QStringLiteral("0123456789"), true) == 0;
}

namespace {
class DigitsValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        QString kept;
        kept.reserve(input.size());
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (input[i] >= QLatin1Char('0') && input[i] <= QLatin1Char('9'))
                kept += input[i];
            else if (i < pos)
                --pos;
        }
        input = kept;
        return Acceptable;
    }
};
} // namespace

void KeepDigitsOnly(QLineEdit* Box) { Box->setValidator(new DigitsValidator(Box)); }

} // namespace ui
