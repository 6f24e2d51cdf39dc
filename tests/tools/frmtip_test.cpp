#include "common/testenv.h"
#include "platform/appdirs.h"
#include "platform/codec.h"
#include "platform/settings.h"
#include "tools/frmabout1.h"
#include "tools/frmtip.h"
#include "ui/coolbutton.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

using tools::frmTip;

namespace {
using platform::GetSetting;
using platform::RegAppName;
using platform::SaveSetting;

const QString kTips = QStringLiteral("TIPOFDAY.TXT");

QString tipsPath() { return platform::appFile(QLatin1Char('/') + kTips); }

// Each test gets its own program folder holding only the tips file it writes.
class TipsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = testenv::tempDir();
        platform::setAppPath(m_folder);
    }
    void TearDown() override { platform::setAppPath(testenv::programDir()); }

    void writeTips(const QByteArray& bytes)
    {
        QFile f(tipsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // "tip1\r\n" .. "tipN\r\n"
    void writeNumbered(int n)
    {
        QByteArray b;
        for (int i = 1; i <= n; ++i)
            b += "tip" + QByteArray::number(i) + "\r\n";
        writeTips(b);
    }
    static QString shown(const frmTip& w) { return w.lblTipText->text(); }
    static QString tip(int i) { return QStringLiteral("    tip%1").arg(i); }
    static QString stored(const QString& key) { return GetSetting(RegAppName, QStringLiteral("Options"), key); }
    static void store(const QString& key, const QString& v) { SaveSetting(RegAppName, QStringLiteral("Options"), key, v); }

    QString m_folder;
};

TEST_F(TipsTest, OpeningTipFollowsStoredPosition)
{
    writeNumbered(5);
    struct Case {
        const char* stored; // nullptr: never stored
        int first;
    };
    const Case cases[] = {
        {nullptr, 2}, // first run opens on the second line
        {"0", 2},     {"2", 4},   {"3", 5},
        {"4", 1},     // at the end: wraps to the first
        {"9", 1},     // beyond the end
        {"-3", 2},    // negative counts as 0
        {"abc", 2},   // not a number counts as 0
        {"70000", 2}, // beyond the 16-bit range counts as 0
    };
    for (const Case& c : cases) {
        testenv::reset();
        if (c.stored)
            store(QStringLiteral("YesNOTopsNUM"), QString::fromLatin1(c.stored));
        frmTip w;
        EXPECT_EQ(shown(w), tip(c.first)) << (c.stored ? c.stored : "none");
        EXPECT_EQ(w.TipIndex, c.first);
        EXPECT_EQ(w.TipLines, 5);
    }
}

TEST_F(TipsTest, NextAndPreviousWrapAtBothEnds)
{
    writeNumbered(5);
    store(QStringLiteral("YesNOTopsNUM"), QStringLiteral("3")); // opens on tip 5
    frmTip w;
    ASSERT_EQ(shown(w), tip(5));
    w.cool(frmTip::NextButton)->click();
    EXPECT_EQ(shown(w), tip(1));
    w.cool(frmTip::PreviousButton)->click();
    EXPECT_EQ(shown(w), tip(5));
    w.cool(frmTip::PreviousButton)->click();
    EXPECT_EQ(shown(w), tip(4));
    w.cool(frmTip::NextButton)->click();
    w.cool(frmTip::NextButton)->click();
    EXPECT_EQ(shown(w), tip(1));
    w.cool(frmTip::PreviousButton)->click();
    EXPECT_EQ(shown(w), tip(5));
}

TEST_F(TipsTest, CloseButtonStoresPositionAndNextOpeningGoesOn)
{
    writeNumbered(5);
    {
        frmTip w; // opens on tip 2
        w.cool(frmTip::NextButton)->click();
        ASSERT_EQ(shown(w), tip(3));
        w.cool(frmTip::CloseButton)->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_EQ(stored(QStringLiteral("YesNOTopsNUM")), QStringLiteral("2"));
    {
        frmTip w;
        EXPECT_EQ(shown(w), tip(4));
        w.cool(frmTip::NextButton)->click();
        w.cool(frmTip::NextButton)->click(); // tip 1 after the last
        ASSERT_EQ(shown(w), tip(1));
        w.cool(frmTip::CloseButton)->click();
    }
    EXPECT_EQ(stored(QStringLiteral("YesNOTopsNUM")), QStringLiteral("0"));
    {
        frmTip w;
        EXPECT_EQ(shown(w), tip(2));
        // Closing with the close box stores nothing.
        w.cool(frmTip::NextButton)->click();
        w.reject();
    }
    EXPECT_EQ(stored(QStringLiteral("YesNOTopsNUM")), QStringLiteral("0"));
}

TEST_F(TipsTest, ModalRunClosedByCloseButton)
{
    writeNumbered(3);
    frmTip w;
    QTimer::singleShot(0, &w, [&w] {
        w.cool(frmTip::NextButton)->click(); // tip 3
        w.cool(frmTip::CloseButton)->click();
    });
    EXPECT_EQ(w.exec(), QDialog::Accepted);
    EXPECT_EQ(stored(QStringLiteral("YesNOTopsNUM")), QStringLiteral("2"));
}

TEST_F(TipsTest, SingleLineAndEmptyLines)
{
    writeTips("only one\r\n");
    {
        frmTip w;
        EXPECT_EQ(shown(w), QStringLiteral("    only one"));
        for (int i : {1, 2, 2, 1, 1})
            w.cool(i)->click();
        EXPECT_EQ(shown(w), QStringLiteral("    only one"));
    }
    // Every line is a tip, an empty one too; no terminator after the last line.
    writeTips("a\r\n\r\nc");
    frmTip w;
    EXPECT_EQ(w.TipList, (QStringList{QStringLiteral("a"), QString(), QStringLiteral("c")}));
    EXPECT_EQ(shown(w), QStringLiteral("    "));
}

TEST_F(TipsTest, EmptyFileShowsNothingAndButtonsAreHarmless)
{
    writeTips("");
    frmTip w;
    EXPECT_TRUE(w.TipList.isEmpty());
    EXPECT_EQ(shown(w), QString());
    for (int i : {1, 2, 2, 1, 2})
        w.cool(i)->click();
    EXPECT_EQ(shown(w), QString());
    w.cool(frmTip::CloseButton)->click();
    EXPECT_TRUE(w.LoadTips(tipsPath())); // an existing empty file still loads
}

TEST_F(TipsTest, MissingFileShowsTheMissingFileText)
{
    // No tips file at all.
    const QString expected = QStringLiteral("文件 TIPOFDAY.TXT 没有被找到吗? \r\n\r\n创建文本文件名为 TIPOFDAY.TXT "
                                            "使用记事本每行写一条提示。 然后将它存放在应用程序所在的目录 ");
    {
        frmTip w;
        EXPECT_EQ(shown(w), expected);
        for (int i : {1, 2, 1})
            w.cool(i)->click();
        EXPECT_EQ(shown(w), expected);
        EXPECT_FALSE(w.LoadTips(QString()));
        EXPECT_FALSE(w.LoadTips(tipsPath()));
    }
    // A folder of that name is no tips file either.
    ASSERT_TRUE(QDir(m_folder).mkdir(kTips));
    frmTip w;
    EXPECT_EQ(shown(w), expected);
}

TEST_F(TipsTest, CheckBoxStoresAtOnce)
{
    writeNumbered(2);
    struct Case {
        const char* stored;
        bool checked;
    };
    const Case cases[] = {{nullptr, true}, {"1", true}, {"0", false}, {"5", true}, {"x", true}};
    for (const Case& c : cases) {
        testenv::reset();
        if (c.stored)
            store(QStringLiteral("YesNOTops"), QString::fromLatin1(c.stored));
        frmTip w;
        EXPECT_EQ(w.chkLoadTipsAtStartup->isChecked(), c.checked) << (c.stored ? c.stored : "none");
        // Ticking while loading counts as a change and is stored.
        if (c.checked) {
            EXPECT_EQ(stored(QStringLiteral("YesNOTops")), QStringLiteral("1"));
        }
    }
    testenv::reset();
    {
        frmTip w;
        w.chkLoadTipsAtStartup->click(); // untick: stored even though the close box closes it
        EXPECT_EQ(stored(QStringLiteral("YesNOTops")), QStringLiteral("0"));
        w.reject();
    }
    EXPECT_EQ(tools::tipsAtStartup().leading(1, 1), 0);
    frmTip w;
    EXPECT_FALSE(w.chkLoadTipsAtStartup->isChecked());
    w.chkLoadTipsAtStartup->click();
    EXPECT_EQ(stored(QStringLiteral("YesNOTops")), QStringLiteral("1"));
}

TEST_F(TipsTest, SecondOpeningReadsTheSameTips)
{
    writeNumbered(4);
    frmTip a;
    frmTip b;
    EXPECT_EQ(a.TipList, b.TipList);
    EXPECT_EQ(a.TipList.size(), 4);
    EXPECT_EQ(shown(a), shown(b));
}

// The shipped tips file: GBK bytes, one Chinese tip per CR LF line.
TEST(TipsFile, ShippedFileDecodesFromGbk)
{
    QFile f(testenv::programDir() + QStringLiteral("/TIPOFDAY.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Not UTF-8: the GBK form of "选择" is D1 A1 D4 F1.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("d1a1d4f1")));
    EXPECT_FALSE(bytes.contains(QStringLiteral("选择").toUtf8()));
    const QString text = platform::fromGbk(bytes);
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
    EXPECT_EQ(platform::toGbk(text), bytes); // round-trips exactly

    frmTip w; // the test program folder holds the shipped assets
    EXPECT_GE(w.TipList.size(), 12);
    for (const QString& t : w.TipList) {
        EXPECT_FALSE(t.isEmpty());
        EXPECT_FALSE(t.contains(QLatin1Char('\r')));
    }
    EXPECT_TRUE(w.TipList.first().startsWith(QStringLiteral("在工具箱中选择文字工具")));
    EXPECT_TRUE(w.TipList.join(QString()).contains(QStringLiteral("职务词典")));
    EXPECT_EQ(w.lblTipText->text(), QStringLiteral("    ") + w.TipList.at(1));
}

// The tip on the symbol tool shows symbols the symbol window offers.
TEST(TipsFile, TheSymbolToolsTipShowsSymbolsTheWindowHas)
{
    frmTip w;
    QString offered;
    for (const auto& tab : tools::symbolTabs())
        offered += QString::fromUtf16(tab.symbols);
    const auto tip = std::find_if(w.TipList.begin(), w.TipList.end(),
                                  [](const QString& t) { return t.contains(QStringLiteral("特殊符号工具")); });
    ASSERT_NE(tip, w.TipList.end());
    const qsizetype from = tip->indexOf(QStringLiteral("如 "));
    ASSERT_GE(from, 0) << tip->toStdString();
    const QStringList shown = tip->mid(from + 2).chopped(1).split(QStringLiteral("、"));
    ASSERT_GE(shown.size(), 5) << tip->toStdString();
    for (const QString& symbol : shown)
        EXPECT_TRUE(offered.contains(symbol)) << symbol.toStdString();
}

// A file with a lone LF or CR between lines still splits into lines, and a
// GBK tip comes out as the right Chinese text.
TEST_F(TipsTest, LineEndsAndGbkDecoding)
{
    writeTips(platform::toGbk(QStringLiteral("第一条\n第二条\r第三条\r\n")));
    frmTip w;
    EXPECT_EQ(w.TipList,
              (QStringList{QStringLiteral("第一条"), QStringLiteral("第二条"), QStringLiteral("第三条")}));
    EXPECT_EQ(shown(w), QStringLiteral("    第二条"));
}
} // namespace
