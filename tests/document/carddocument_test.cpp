// The card document's own state: the one reset for a new card.
#include "document/carddocument.h"
#include "document/creators.h"

#include <gtest/gtest.h>

using namespace doc;

TEST(CardDocumentState, ANewCardIsTheCardTheProgramStartsWith)
{
    // fresh is a default-built document, the reference for the values a reset restores.
    const CardDocument fresh;
    CardDocument card;
    CreateLabel(card, 0, 100, 100);
    CreateImage(card, 0, 900, 100)->Picture = QImage(4, 4, QImage::Format_RGB32);
    card.CardWidth = 3000;
    card.CardHeight = 2000;
    card.CardBackColor = 0x00123456;
    card.CardPicture = QImage(4, 4, QImage::Format_RGB32);
    card.DefTextFmt.FontName = QStringLiteral("黑体");
    card.DefTextFmt.BackStyle = 1; // kept: the last choice of "背景透明"
    card.DefAutoSize = -1;         // kept too
    card.CurFileName = QStringLiteral("/tmp/a.kvx");

    // resetToNewCard must empty every kind's array, counter and the stacking list, and put the
    // sides, colour, picture, default font name and file name back to a fresh document's. The
    // BackStyle and DefAutoSize choices stay as they were.
    card.resetToNewCard();
    for (ObjectKind k : ObjectKinds) {
        EXPECT_TRUE(card.array(k)->loadedIndexes().empty()) << k;
        EXPECT_EQ(*card.counter(k), 0) << k;
    }
    EXPECT_TRUE(card.ZList.empty());
    EXPECT_EQ(card.ZCount(), 0);
    EXPECT_EQ(card.CardWidth, fresh.CardWidth);
    EXPECT_EQ(card.CardHeight, fresh.CardHeight);
    EXPECT_EQ(card.CardBackColor, fresh.CardBackColor);
    EXPECT_TRUE(card.CardPicture.isNull());
    EXPECT_EQ(card.DefTextFmt.FontName, fresh.DefTextFmt.FontName);
    EXPECT_EQ(card.DefTextFmt.BackStyle, 1);
    EXPECT_EQ(card.DefAutoSize, -1);
    EXPECT_EQ(card.CurFileName, UntitledName);
}
