/*
 * Tests the recent-files list, which is kept as settings under RecentKey in nine slots, File0 to
 * File8, used as a ring. FirstFile holds the slot of the newest entry, and recentFiles lists the
 * slots from there onward, wrapping around. The helper opened acts like the open command: it adds
 * a new path or moves a listed one to the top. Each test writes the slots directly through store
 * and checks them through stored and recentFiles.
 */
#include "document/recentfiles.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

using namespace doc;

namespace {
void store(const QString& key, const QString& value)
{
    platform::SaveSetting(platform::RegAppName, RecentKey, key, value);
}
QString stored(const QString& key) { return platform::GetSetting(platform::RegAppName, RecentKey, key); }

// Opens a file the way the open command does after reading it.
void opened(const QString& path)
{
    const int k = FindRecentFile(recentFiles(), path);
    // A position above 9 means the path is not listed, so it is added; otherwise its list position
    // k is moved to the top.
    if (k > 9)
        AddRecentFile(path);
    else
        UpdateRecentFiles(k);
}
} // namespace

TEST(RecentFiles, EmptyStoreListsNothing) { EXPECT_TRUE(recentFiles().isEmpty()); }

TEST(RecentFiles, NewFileGoesBeforeTheNewestAndMovesFirstFile)
{
    store("FirstFile", "0");
    store("File0", "A");
    store("File1", "B");
    store("File2", "C");
    // With FirstFile at 0, the new path goes into the slot before it, which wraps to File8, and
    // FirstFile moves there. A, B and C keep their slots.
    opened("D");
    EXPECT_EQ(stored("File8"), "D");
    EXPECT_EQ(stored("FirstFile"), "8");
    EXPECT_EQ(recentFiles(), (QStringList{"D", "A", "B", "C"}));

    // Opening a listed file moves it to the top; FirstFile stays.
    opened("B");
    EXPECT_EQ(stored("File1"), "A");
    EXPECT_EQ(stored("File0"), "D");
    EXPECT_EQ(stored("File8"), "B");
    EXPECT_EQ(stored("FirstFile"), "8");
    EXPECT_EQ(recentFiles(), (QStringList{"B", "D", "A", "C"}));

    // The newest again: nothing is written.
    opened("B");
    EXPECT_EQ(recentFiles(), (QStringList{"B", "D", "A", "C"}));
}

TEST(RecentFiles, FullRingDropsTheOldestAndOldestMovesOnlyFirstFile)
{
    for (int i = 0; i < 9; ++i)
        store(QStringLiteral("File%1").arg(i), QStringLiteral("F%1").arg(i));
    store("FirstFile", "3");
    const QStringList before = recentFiles();
    ASSERT_EQ(before.size(), 9);
    EXPECT_EQ(before.first(), "F3");
    EXPECT_EQ(before.last(), "F2");

    // The oldest entry sits in the slot just before the newest, so FirstFile only steps back from
    // 3 to 2 and no slot is rewritten.
    opened("F2"); // the oldest, position 8
    EXPECT_EQ(stored("FirstFile"), "2");
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(stored(QStringLiteral("File%1").arg(i)), QStringLiteral("F%1").arg(i));

    // FirstFile is 2, so the new path goes into slot 1 and overwrites F1, the oldest entry.
    opened("X"); // new: overwrites the oldest (now F1 in slot 1)
    EXPECT_EQ(stored("FirstFile"), "1");
    EXPECT_EQ(stored("File1"), "X");
    const QStringList after = recentFiles();
    EXPECT_EQ(after.size(), 9);
    EXPECT_EQ(after.first(), "X");
    EXPECT_FALSE(after.contains("F1"));
}

TEST(RecentFiles, ComparisonIsExactAndPathsAreKeptAsGiven)
{
    opened("/cards/A&B.kvx");
    // The two paths differ only in letter case, so they count as separate entries.
    opened("/Cards/a&b.kvx");
    EXPECT_EQ(recentFiles(), (QStringList{"/Cards/a&b.kvx", "/cards/A&B.kvx"}));
    EXPECT_EQ(FindRecentFile(recentFiles(), "/cards/A&B.kvx"), 1);
    EXPECT_EQ(FindRecentFile(recentFiles(), "/cards/nothere.kvx"), NotListed);
    opened("   ");
    EXPECT_EQ(recentFiles().size(), 2);
}

TEST(RecentFiles, BadFirstFileIsBroughtIntoRange)
{
    // Slot -1 means only the 0..8 range is checked. The expected slots follow 12 mod 9 = 3 and -1
    // wrapping to 8.
    struct Case { const char* first; int slot; } cases[] = {
        {"abc", 0}, {"", 0}, {"12", 3}, {"-1", 8}, {"99999999999", -1}, {"7x", 7},
    };
    for (const auto& c : cases) {
        store("FirstFile", c.first);
        const int slot = recentFirstSlot();
        EXPECT_GE(slot, 0) << c.first;
        EXPECT_LE(slot, 8) << c.first;
        if (c.slot >= 0) {
            EXPECT_EQ(slot, c.slot) << c.first;
        }
        // Every routine finishes and the ring stays usable.
        store(QStringLiteral("File%1").arg(slot), "P");
        store(QStringLiteral("File%1").arg((slot + 1) % 9), "Q");
        // Moves and an add must still work from the corrected slot, leaving R on top.
        UpdateRecentFiles(1);
        UpdateRecentFiles(8);
        AddRecentFile("R");
        EXPECT_EQ(recentFiles().first(), "R") << c.first;
    }
}
