/*
 * Checks that new label captions keep counting after a label is unloaded, and start again at 1
 * once the card's objects are emptied.
 */
#include "document/creators.h"

#include <gtest/gtest.h>

using namespace doc;

TEST(Creators, TextCaptionsNumberFromTheLabelCounter)
{
    CardModel m;
    CreateLabel(m, 0);
    EXPECT_EQ(m.Label.at(1)->Caption, QStringLiteral("新标签1"));
    m.Label.unload(1);
    CreateLabel(m, 0);
    EXPECT_EQ(m.Label.at(2)->Caption, QStringLiteral("新标签2"));
    m.emptyObjects();
    CreateLabel(m, 0);
    EXPECT_EQ(m.Label.at(1)->Caption, QStringLiteral("新标签1"));
}
