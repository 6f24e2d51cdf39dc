// Printer text is set in copies of the installed faces: the same glyphs at
// the same places, no PostScript or Macintosh names, and one character for
// each glyph where a face also maps a radical or a control character to it.
#include "platform/fonts.h"
#include "platform/printfaces.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QtEndian>

#include <algorithm>

namespace {

std::vector<QGlyphRun> runs(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> all = layout.glyphRuns();
    std::vector<QGlyphRun> out(all.begin(), all.end());
    // A run a face, in no set order: by where each starts.
    std::sort(out.begin(), out.end(), [](const QGlyphRun& a, const QGlyphRun& b) {
        return a.positions().value(0).x() < b.positions().value(0).x();
    });
    return out;
}

// The name records of a font's name table: (platform, name id) pairs.
std::vector<std::pair<int, int>> nameRecords(const QByteArray& name)
{
    std::vector<std::pair<int, int>> out;
    const auto at = [&](qsizetype i) { return i + 2 <= name.size() ? qFromBigEndian<quint16>(name.constData() + i) : 0; };
    for (int k = 0; k < at(2); ++k)
        out.emplace_back(at(6 + 12 * k), at(6 + 12 * k + 6));
    return out;
}

} // namespace

TEST(PrinterFaces, ACopyDrawsTheFacesGlyphsAtTheSamePlacesUnderNamesOfItsOwn)
{
    const QString text = QStringLiteral("电话：010-6666 手机 大辰 Zhāng Wěi @velmora.cn");
    for (const char* face : {"黑体", "宋体", "Arial"}) {
        SCOPED_TRACE(face);
        const QFont screen = platform::cardFont(QString::fromUtf8(face), 12, std::string(face) == "宋体");
        const QFont printer = platform::printerFont(screen);
        const QString family = QFontInfo(printer).family();
        ASSERT_TRUE(platform::isPrinterFamily(family)) << family.toStdString();
        // The copy of the face the screen font uses, not another face.
        EXPECT_TRUE(family.startsWith(QFontInfo(screen).family())) << family.toStdString();

        const std::vector<QGlyphRun> a = runs(screen, text), b = runs(printer, text);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].glyphIndexes(), b[i].glyphIndexes());
            EXPECT_EQ(a[i].positions(), b[i].positions());
            if (a[i].rawFont().familyName() == QFontInfo(screen).family()) {
                EXPECT_EQ(b[i].rawFont().familyName(), family);
            }
        }

        const QRawFont copy = QRawFont::fromFont(printer);
        for (const auto& [platformId, id] : nameRecords(copy.fontTable("name"))) {
            EXPECT_NE(platformId, 1) << "a Macintosh name";
            EXPECT_NE(id, 6) << "a PostScript name";
        }
        // A radical that shares its glyph with an ideograph is left to the
        // ideograph: the printed 手 reads 手.
        const QRawFont installed = QRawFont::fromFont(screen);
        for (const auto& [radical, ideograph] : {std::pair{U'⼿', U'手'}, {U'⼤', U'大'}, {U'⾠', U'辰'}}) {
            if (!installed.supportsCharacter(radical))
                continue;
            const bool shared = installed.glyphIndexesForString(QString::fromUcs4(&radical, 1)) ==
                                installed.glyphIndexesForString(QString::fromUcs4(&ideograph, 1));
            EXPECT_EQ(copy.supportsCharacter(radical), !shared);
            EXPECT_TRUE(copy.supportsCharacter(ideograph));
        }
    }
    // No font list shows a copy.
    for (const platform::FontListEntry& e : platform::fontListEntries())
        EXPECT_FALSE(platform::isPrinterFamily(e.family)) << e.family.toStdString();
}
