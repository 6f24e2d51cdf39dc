// Printer text on the sheet: the same glyphs at the same places as the
// screen draws (traditional characters in the faces of their text's style),
// each from the printing copy that keeps the text readable in the PDF
// handed to the print system.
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
        QStringList faces = {}; // the faces the line is drawn in, in order, where the case names them
    } lines[] = {
        {"黑体", "Tel: 0755-1234 5678", false, false},
        {"黑体", "Wěi 021 手机…", false, false},
        {"宋体", "ABC 123 大辰", true, false},
        {"Arial", "Arial 手机 021", false, false},
        {"黑体", "Wěi 021 手机", true, true},
        {"Arial", "Arial 手机 021", false, true},
        // Traditional characters that the first face of 隶书 and of
        // 仿宋_GB2312 lacks: drawn by the next face of the same style.
        {"隶书", "老北京飯莊", false, false, {"AR PL KaitiM GB", "AR PL UKai CN"}},
        {"仿宋_GB2312", "誠信經營 021", true, false, {"AR PL SungtiL GB", "AR PL UMing CN"}},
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
            QFont shown(font);
            if (!l.faces.isEmpty())
                shown.setFamilies(l.faces);
            p.setFont(shown);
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

