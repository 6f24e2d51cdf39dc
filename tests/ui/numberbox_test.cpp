#include "common/testenv.h"
#include "ui/numberbox.h"

#include <QImage>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
using ui::FilterKeyAscii;
using ui::StepTextValue;

TEST(NumberBox, FilterKeyAsciiTable)
{
    const QString digits = QStringLiteral("0123456789");
    struct Case {
        int key;
        const char* allowed;
        bool backspace;
        int expected;
    };
    const Case cases[] = {
        {'7', "0123456789", true, '7'},
        {'0', "0123456789", true, '0'},
        {8, "0123456789", true, 8},   // Backspace
        {8, "0123456789", false, 0},  // Backspace not asked for
        {'a', "0123456789", true, 0},
        {'A', "0123456789", true, 0},
        {' ', "0123456789", true, 0},
        {'-', "0123456789", true, 0},
        {'.', "0123456789", true, 0},
        {13, "0123456789", true, 0},  // Enter is swallowed too
        {0, "0123456789", true, 0},
        {'a', "ab", false, 'a'},      // letters pass in either case
        {'A', "ab", false, 'A'},
        {'b', "AB", false, 'b'},
        {'c', "ab", false, 0},
        {8, "", true, 8},
        {'x', "", false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterKeyAscii(c.key, QString::fromLatin1(c.allowed), c.backspace), c.expected)
            << "key " << c.key << " allowed " << c.allowed << " bs " << c.backspace;
    // A Chinese character is no digit.
    EXPECT_EQ(FilterKeyAscii(QChar(u'五').unicode(), digits, true), 0);
}

TEST(NumberBox, StepTextValueWithinBounds)
{
    struct Case {
        const char* text;
        int key;
        float max, min;
        const char* expected;
    };
    const Case cases[] = {
        {"100", 38, 100, 0, "100"}, // at Max: Up does nothing
        {"100", 40, 100, 0, "99"},
        {"1", 40, 99, 1, "1"},      // at Min: Down does nothing
        {"1", 38, 99, 1, "2"},
        {"0", 40, 100, 0, "0"},
        {"", 38, 100, 0, "1"},      // empty reads as 0
        {"", 40, 100, 0, ""},
        {"abc", 38, 100, 0, "1"},
        {"12abc", 38, 100, 0, "13"}, // leading number
        {"12.5", 38, 100, 0, "13.5"},
        {"12.5", 40, 100, 0, "11.5"},
        {"150", 38, 100, 0, "150"}, // out of range: not pulled back
        {"150", 40, 100, 0, "149"},
        {"-5", 40, 100, 0, "-5"},
        {"-5", 38, 100, 0, "-4"},
        {" 3 0", 38, 100, 0, "31"}, // blanks are skipped
        {"30", 13, 100, 0, "30"},   // any other key: nothing
        {"30", 37, 100, 0, "30"},
        {"1e39", 40, 100, 0, "1e39"}, // beyond single precision: left as it is
        {"1e999", 40, 100, 0, "1e999"},
    };
    QLineEdit box;
    for (const Case& c : cases) {
        box.setText(QString::fromLatin1(c.text));
        StepTextValue(c.key, &box, c.max, c.min);
        EXPECT_EQ(box.text(), QString::fromLatin1(c.expected)) << c.text << " key " << c.key;
    }
    // Qt's own key codes step the same way.
    box.setText(QStringLiteral("5"));
    StepTextValue(Qt::Key_Up, &box, 99, 1);
    EXPECT_EQ(box.text(), QStringLiteral("6"));
    StepTextValue(Qt::Key_Down, &box, 99, 1);
    StepTextValue(Qt::Key_Down, &box, 99, 1);
    EXPECT_EQ(box.text(), QStringLiteral("4"));
    StepTextValue(38, nullptr, 99, 1); // no box: nothing happens
}

// What the user sees: the box's background turns light orange, then white.
TEST(NumberBox, HighlightColourShowsOnScreen)
{
    QLineEdit box;
    box.resize(80, 24);
    box.show();
    auto centre = [&box] {
        const QImage img = box.grab().toImage();
        return QColor(img.pixel(img.width() - 6, img.height() / 2));
    };
    ui::HiliteTextBox(&box);
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(255, 224, 192));
    EXPECT_EQ(centre(), QColor(255, 224, 192));
    ui::UnhiliteTextBox(&box);
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(centre(), QColor(Qt::white));
}
} // namespace
