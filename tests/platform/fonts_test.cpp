// The Windows Chinese faces cards name resolve to installed faces of their
// style, and the font list names each family once, in Chinese where it can.
#include "platform/fonts.h"
#include "platform/printfaces.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The family a face name draws in, without the foundry Qt adds where several make it.
QString resolved(const QString& face)
{
    return QFontInfo(platform::cardFont(face, 12)).family().section(QStringLiteral(" ["), 0, 0);
}

// Each glyph of `text` laid out in `font`, as the face drawing it and the glyph.
std::vector<std::pair<std::string, quint32>> drawnGlyphs(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<std::pair<std::string, quint32>> out;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (quint32 glyph : run.glyphIndexes())
            out.emplace_back(run.rawFont().familyName().toStdString(), glyph);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(ChineseFaces, EachWindowsNameResolvesToAFaceOfItsStyle)
{
    const QSet<QString> song = {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL SungtiL GB"),
                                QStringLiteral("AR PL UMing CN")};
    const QSet<QString> hei = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei"),
                               QStringLiteral("WenQuanYi Micro Hei")};
    const QSet<QString> kai = {QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL KaitiM GB")};
    const struct {
        const char* face;
        const QSet<QString>* style;
    } cases[] = {
        {"宋体", &song},          {"SimSun", &song},         {"新宋体", &song},      {"黑体", &hei},
        {"SimHei", &hei},         {"楷体_GB2312", &kai},     {"KaiTi_GB2312", &kai}, {"仿宋_GB2312", &song},
        {"FangSong_GB2312", &song}, {"隶书", &kai},          {"LiSu", &kai},         {"幼圆", &hei},
        {"YouYuan", &hei},
    };
    for (const auto& c : cases) {
        const QString family = resolved(QString::fromUtf8(c.face));
        EXPECT_TRUE(c.style->contains(family)) << c.face << " -> " << family.toStdString();
    }
    // Song and FangSong, and Kai and LiSu, stay apart where two faces exist.
    EXPECT_NE(resolved(QStringLiteral("宋体")), resolved(QStringLiteral("仿宋_GB2312")));
    EXPECT_NE(resolved(QStringLiteral("楷体_GB2312")), resolved(QStringLiteral("隶书")));
    // Bold 宋体 stays a Song face.
    EXPECT_TRUE(song.contains(QFontInfo(platform::cardFont(QStringLiteral("宋体"), 12, true)).family()));
}

TEST(ChineseFaces, TheFontListNamesEachFamilyOnceInChineseWhereItCan)
{
    const std::vector<platform::FontListEntry> list = platform::fontListEntries();
    QSet<QString> names, families;
    QStringList shown;
    for (const platform::FontListEntry& e : list) {
        shown << e.name;
        EXPECT_FALSE(names.contains(e.name)) << e.name.toStdString();
        EXPECT_FALSE(e.name.contains(QLatin1Char('['))) << e.name.toStdString();
        names.insert(e.name);
        // The family an entry stands for is what its name draws in.
        EXPECT_EQ(resolved(e.name).toStdString(), e.family.toStdString()) << e.name.toStdString();
    }
    // The Windows faces first, then the installed families under their Chinese names.
    EXPECT_EQ(shown.mid(0, 6), platform::mappedChineseFaces());
    EXPECT_EQ(platform::mappedChineseFaces(),
              (QStringList{"宋体", "黑体", "楷体_GB2312", "仿宋_GB2312", "隶书", "幼圆"}));
    for (const char* zh : {"文泉驿微米黑", "文泉驿正黑", "文鼎ＰＬ简报宋", "文鼎ＰＬ简中楷"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(zh))) << zh;
    for (const char* en : {"WenQuanYi Micro Hei", "AR PL SungtiL GB"})
        EXPECT_FALSE(names.contains(QString::fromUtf8(en))) << en;
    // Every installed family is in the list once; the generic names are not.
    for (const QString& f : QFontDatabase::families()) {
        const QString plain = f.section(QStringLiteral(" ["), 0, 0);
        if (!QFontDatabase::isPrivateFamily(plain) && !platform::isPrinterFamily(plain) && resolved(plain) == plain)
            families.insert(plain);
    }
    for (const char* generic : {"Serif", "Sans Serif", "Monospace"})
        EXPECT_FALSE(names.contains(QString::fromUtf8(generic))) << generic;
    QSet<QString> listed;
    for (const platform::FontListEntry& e : list)
        listed.insert(e.family);
    const QSet<QString> missing = families - listed;
    EXPECT_TRUE(missing.isEmpty()) << QStringList(missing.values()).join(QStringLiteral(", ")).toStdString();
}

// The installed faces of 隶书 and 仿宋_GB2312 come first in GB2312 faces that
// lack traditional characters: each character is drawn by the first face of
// the same style that has it, never by another installed face, upright and
// bold. A text the first face has whole is set by it alone, as wide as ever.
TEST(ChineseFaces, ACharacterTheFirstFaceLacksComesFromTheNextFaceOfItsStyle)
{
    const QStringList lishu = {QStringLiteral("AR PL KaitiM GB"), QStringLiteral("AR PL UKai CN")};
    const QStringList fangsong = {QStringLiteral("AR PL SungtiL GB"), QStringLiteral("AR PL UMing CN"),
                                  QStringLiteral("Noto Serif CJK SC")};
    const struct {
        const char* face;
        const char* text;
        const QStringList* faces;
    } cases[] = {
        {"隶书", "老北京飯莊", &lishu},          {"LiSu", "老北京飯莊 Tel 021", &lishu},
        {"隶书", "老北京饭庄", &lishu},          {"仿宋_GB2312", "誠信經營", &fangsong},
        {"FangSong_GB2312", "誠信經營 021-5555", &fangsong}, {"仿宋_GB2312", "诚信经营", &fangsong},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // The faces must be there for the case to say anything.
        for (const QString& f : *c.faces)
            ASSERT_EQ(QFontInfo(QFont(f)).family(), f);
        for (const bool bold : {false, true}) {
            SCOPED_TRACE(std::string(c.face) + " " + c.text + (bold ? " bold" : ""));
            std::vector<std::pair<std::string, quint32>> expected;
            bool firstHasAll = true;
            for (const QChar ch : text) {
                for (const QString& f : *c.faces) {
                    const QRawFont face = QRawFont::fromFont(QFont(f));
                    if (face.supportsCharacter(ch)) {
                        expected.emplace_back(f.toStdString(), face.glyphIndexesForString(QString(ch)).value(0));
                        firstHasAll = firstHasAll && f == c.faces->front();
                        break;
                    }
                }
            }
            std::sort(expected.begin(), expected.end());
            const QFont font = platform::cardFont(QString::fromUtf8(c.face), 12, bold);
            EXPECT_EQ(drawnGlyphs(font, text), expected);
            if (firstHasAll) {
                QFont first(c.faces->front());
                first.setPointSizeF(12);
                first.setBold(bold);
                EXPECT_EQ(QFontMetricsF(font).horizontalAdvance(text), QFontMetricsF(first).horizontalAdvance(text));
            }
        }
    }
}
