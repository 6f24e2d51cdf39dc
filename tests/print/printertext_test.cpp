// Printer text on the sheet: the same glyphs at the same places as the
// screen draws, each from the printing copy that keeps the text readable in
// the PDF handed to the print system.
#include "platform/fonts.h"
#include "print/sheetprint.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

TEST(PrinterFaces, APrintedLineLooksAsOnScreenAndReadsAsWritten)
{
    // Digits after Latin letters (Noto CJK sets them in substitutes of their
    // own) and Chinese in a Latin face (set in a fallback face), upright
    // and slanted (which the CJK faces only get drawn slanted).
    const struct {
        const char* face;
        const char* line;
        bool bold, italic;
    } lines[] = {
        {"黑体", "Tel: 0755-1234 5678", false, false},
        {"黑体", "Wěi 021 手机…", false, false},
        {"宋体", "ABC 123 大辰", true, false},
        {"Arial", "Arial 手机 021", false, false},
        {"黑体", "Wěi 021 手机", true, true},
        {"Arial", "Arial 手机 021", false, true},
        // Traditional characters the first face of the style lacks.
        {"隶书", "老北京飯莊", false, false},
        {"仿宋_GB2312", "誠信經營 021", true, false},
    };
    QTemporaryDir dir;
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line);
        const QString line = QString::fromUtf8(l.line);
        const QFont font = platform::cardFont(QString::fromUtf8(l.face), 24, l.bold, l.italic);
        // Pixel for pixel what the screen draws.
        QImage screen(900, 80, QImage::Format_ARGB32), printed = screen;
        screen.fill(Qt::white);
        printed.fill(Qt::white);
        {
            QPainter p(&screen);
            p.setFont(font);
            p.drawText(QPointF(10, 55), line);
        }
        {
            QPainter p(&printed);
            print::drawPrinterText(p, QPointF(10, 55), line, font);
        }
        EXPECT_TRUE(screen == printed);
        // And the text of the PDF handed to the print system reads the line.
        const QString pdf = dir.filePath(QStringLiteral("line.pdf"));
        {
            QPdfWriter writer(pdf);
            QPainter p(&writer);
            print::drawPrinterText(p, QPointF(100, 400), line, font);
        }
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished());
        EXPECT_EQ(QString::fromUtf8(text.readAllStandardOutput()).simplified().toStdString(), line.toStdString());
    }
}

// Traditional characters in 隶书 and 仿宋_GB2312, whose first installed faces
// are GB2312 faces without them, print in the next face of the same style:
// pixel for pixel the line those faces draw, taken in that order.
TEST(PrinterFaces, TraditionalCharactersPrintInTheNextFaceOfTheSameStyle)
{
    const struct {
        const char* face;
        const char* line;
        QStringList faces;
    } lines[] = {
        {"隶书", "老北京飯莊", {QStringLiteral("AR PL KaitiM GB"), QStringLiteral("AR PL UKai CN")}},
        {"仿宋_GB2312", "誠信經營", {QStringLiteral("AR PL SungtiL GB"), QStringLiteral("AR PL UMing CN")}},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line);
        const QString line = QString::fromUtf8(l.line);
        const QFont font = platform::cardFont(QString::fromUtf8(l.face), 24);
        QFont style(font);
        style.setFamilies(l.faces);
        QImage expected(600, 80, QImage::Format_ARGB32), printed = expected;
        expected.fill(Qt::white);
        printed.fill(Qt::white);
        {
            QPainter p(&expected);
            p.setFont(style);
            p.drawText(QPointF(10, 55), line);
        }
        {
            QPainter p(&printed);
            print::drawPrinterText(p, QPointF(10, 55), line, font);
        }
        QImage blank(expected.size(), expected.format());
        blank.fill(Qt::white);
        EXPECT_FALSE(expected == blank);
        EXPECT_TRUE(expected == printed);
    }
}
