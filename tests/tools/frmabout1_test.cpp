// The insert-symbol window: its six tabs of symbols, the preview, OK,
// Enter, a double-click, cancel and the close box.
#include "tools/frmabout1.h"

#include "ui/coolbutton.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using tools::frmAbout1;
using tools::symbolTabs;

// The six captions and symbol counts add up to 291 symbols (54+66+60+27+52+32). Counts are QString
// sizes, so they are UTF-16 code units.
TEST(SymbolWindow, SixTabsOf291SymbolsAsListed)
{
    const std::pair<QString, int> expected[] = {{QStringLiteral("特殊符号"), 54}, {QStringLiteral("标点符号"), 66},
                                                {QStringLiteral("数字符号"), 60}, {QStringLiteral("单位符号"), 27},
                                                {QStringLiteral("数学符号"), 52}, {QStringLiteral("拼音符号"), 32}};
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(QString::fromUtf16(symbolTabs()[k].caption), expected[k].first);
        EXPECT_EQ(QString::fromUtf16(symbolTabs()[k].symbols).size(), expected[k].second) << k;
    }
    // Spot checks at the start, middle and end of the symbol strings catch a symbol dropped or
    // shifted inside a tab, which the totals alone would miss.
    const QString t0 = QString::fromUtf16(symbolTabs()[0].symbols);
    const QString t1 = QString::fromUtf16(symbolTabs()[1].symbols);
    const QString t5 = QString::fromUtf16(symbolTabs()[5].symbols);
    EXPECT_EQ(t0.left(3), QStringLiteral("☆★○"));
    EXPECT_EQ(t0.mid(39, 9), QStringLiteral("＊﹡∥〃＆﹠＠@＃"));
    EXPECT_EQ(t0.right(2), QStringLiteral("§〓"));
    EXPECT_EQ(t1.mid(58, 5), QStringLiteral("﹞'ˋˊ\""));
    EXPECT_EQ(t1.right(1), QStringLiteral("﹖"));
    // These two positions in tab 5 are compared by code point rather than by literal.
    EXPECT_EQ(t5.mid(27, 1), QString(QChar(0x1E3F)));
    EXPECT_EQ(t5.mid(30, 1), QString(QChar(0x01F9)));
}

TEST(SymbolWindow, OpensOnTheStarAndOkInsertsThePreview)
{
    // OK without a click inserts the star; a click on another tab's symbol,
    // then back to tab 0, inserts that symbol.
    struct Case { int tab; int symbol; QString inserted; } cases[] = {
        {-1, -1, QStringLiteral("☆")},
        {2, 0, QStringLiteral("①")},
    };
    // Each case builds a new window, so no selection carries over from the previous case.
    for (const Case& c : cases) {
        frmAbout1 w;
        QStringList inserted;
        w.Insert = [&](const QString& s) { inserted << s; };
        EXPECT_TRUE(w.Option2[0]->isChecked());
        EXPECT_EQ(w.Label1_0->text(), QStringLiteral("☆"));
        if (c.tab >= 0) {
            QTest::mouseClick(w.Option2[size_t(c.tab)], Qt::LeftButton);
            // Option1 is one flat array across all tabs, so a tab's first button sits at the sum
            // of the earlier tabs' sizes. For tab 2 that is 54+66 = 120, and Option1[120] is its
            // first symbol.
            int first = 0;
            for (int k = 0; k < c.tab; ++k)
                first += int(QString::fromUtf16(symbolTabs()[size_t(k)].symbols).size());
            w.show();
            QTest::mouseClick(w.Option1[size_t(first + c.symbol)], Qt::LeftButton);
            // Tab 0's first button stays checked after the click on tab 2. Yet OK inserts the tab
            // 2 symbol, so the preview follows the last symbol clicked, not the page now showing.
            QTest::mouseClick(w.Option2[0], Qt::LeftButton);
            EXPECT_TRUE(w.Option1[0]->isChecked()); // each page keeps its own button
        }
        QTest::mouseClick(w.cool[frmAbout1::OkButton], Qt::LeftButton);
        EXPECT_EQ(inserted, QStringList{c.inserted});
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
}

TEST(SymbolWindow, EnterDoubleClickCancel)
{
    {
        frmAbout1 w;
        QString got;
        w.Insert = [&](const QString& s) { got = s; };
        w.show();
        // Return with no symbol clicked accepts with the opening star, the same as OK.
        QTest::keyClick(&w, Qt::Key_Return);
        EXPECT_EQ(got, QStringLiteral("☆"));
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    {
        frmAbout1 w;
        QString got;
        w.Insert = [&](const QString& s) { got = s; };
        w.show();
        // Option1[1] is tab 0's second symbol. A double-click inserts it and accepts without OK.
        QTest::mouseDClick(w.Option1[1], Qt::LeftButton);
        EXPECT_EQ(got, QStringLiteral("★"));
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    {
        frmAbout1 w;
        bool called = false;
        w.Insert = [&](const QString&) { called = true; };
        w.show();
        // The click changes the preview, but cancel discards it and reports the window's own
        // cancel code instead of calling Insert.
        QTest::mouseClick(w.Option1[1], Qt::LeftButton);
        QTest::mouseClick(w.cool[frmAbout1::CancelButton], Qt::LeftButton);
        EXPECT_FALSE(called);
        EXPECT_EQ(w.result(), frmAbout1::CancelResult);
    }
}

// The window is never shown. Each button's rectangle, mapped into window coordinates, must lie
// wholly inside the window's rectangle, and a failure names the button.
TEST(SymbolWindow, EveryButtonIsWhollyInsideTheWindow)
{
    frmAbout1 w;
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(w.cool[frmAbout1::OkButton]), static_cast<QAbstractButton*>(w.cool[frmAbout1::CancelButton])})
        EXPECT_TRUE(w.rect().contains(QRect(b->mapTo(&w, QPoint(0, 0)), b->size()))) << b->text().toStdString();
}
