// The card's record of the objects handed out to change, and the undo
// history that compares only those: whatever an edit changes is in its
// step, however it came to change it.
#include "document/creators.h"
#include "document/undo.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace doc;

namespace {

bool holds(const std::vector<int>& v, int index) { return std::find(v.begin(), v.end(), index) != v.end(); }

} // namespace

TEST(WriteRecord, EachReaderSeesWhatWasHandedOutToChangeSinceItLooked)
{
    CardDocument card;
    for (int i = 0; i < 4; ++i)
        CreateLabel(card, 0, 0, 0);
    ControlArray& labels = card.Label;
    const quint64 first = labels.writeCount();
    std::as_const(labels).at(1); // reading is no write
    EXPECT_EQ(labels.writeCount(), first);

    labels.at(2)->Caption = QStringLiteral("甲");
    const quint64 second = labels.writeCount();
    // The same element again, after a reader looked: written down again.
    labels.at(2)->Caption = QStringLiteral("乙");
    labels.unload(3);
    std::vector<int> sinceFirst, sinceSecond;
    ASSERT_TRUE(labels.writtenSince(first, sinceFirst));
    ASSERT_TRUE(labels.writtenSince(second, sinceSecond));
    EXPECT_TRUE(holds(sinceFirst, 2) && holds(sinceFirst, 3));
    EXPECT_TRUE(holds(sinceSecond, 2) && holds(sinceSecond, 3));
    EXPECT_FALSE(holds(sinceSecond, 1));

    // A change of the array as a whole: every reader compares everything.
    const quint64 third = labels.writeCount();
    labels = CardDocument().Label;
    std::vector<int> out;
    EXPECT_FALSE(labels.writtenSince(third, out));
    const quint64 fourth = labels.writeCount();
    card.emptyObjects();
    EXPECT_FALSE(labels.writtenSince(fourth, out));
    // More than the record keeps: the same.
    const quint64 fifth = labels.writeCount();
    CreateLabel(card, 0, 0, 0);
    for (size_t i = 0; i <= ControlArray::MaxWriteRecord; ++i) {
        labels.writeCount();
        labels.at(1);
    }
    EXPECT_FALSE(labels.writtenSince(fifth, out));
}

// Each way an edit can change the card, made between SaveUndo and CloseStep
// on a card the history has already looked at: one step, the card marked
// changed, Undo giving back the card as it was and Redo the changed one.
TEST(WriteRecord, EveryChangeOfAnEditIsInItsStepHoweverItWasMade)
{
    struct Case {
        const char* what;
        std::function<void(CardDocument&, UndoHistory&)> edit;
    };
    const Case cases[] = {
        {"an object no selection names", [](CardDocument& c, UndoHistory&) { c.object({KindShape, 2})->Left += 15; }},
        {"a pointer to change asked for before the history looked, within the edit",
         [](CardDocument& c, UndoHistory& h) {
             CardObject* o = c.object({KindLabel, 1});
             o->Top += 15;
             EXPECT_TRUE(h.CanUndo());
             o->Caption = QStringLiteral("后改");
         }},
        {"the same object again after the history looked",
         [](CardDocument& c, UndoHistory& h) {
             c.object({KindLabel, 1})->Top += 15;
             EXPECT_TRUE(h.CanUndo());
             c.object({KindLabel, 1})->Left += 15;
         }},
        {"an object placed", [](CardDocument& c, UndoHistory&) { CreateColorBlock(c, 0, 100, 100); }},
        {"an object removed",
         [](CardDocument& c, UndoHistory&) {
             c.RemoveFromZList({KindShape, 1});
             c.Shape.unload(1);
         }},
        {"the stacking order alone", [](CardDocument& c, UndoHistory&) { std::swap(c.ZList[0], c.ZList[1]); }},
        {"the card's colour alone", [](CardDocument& c, UndoHistory&) { c.CardBackColor = 0x123456; }},
        {"the whole card given another",
         [](CardDocument& c, UndoHistory&) {
             CardDocument other = c;
             other.object({KindShape, 2})->Width = 999;
             c = other;
         }},
        {"every object emptied", [](CardDocument& c, UndoHistory&) { c.emptyObjects(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CardDocument card;
        CreateLabel(card, 0, 100, 100)->Caption = QStringLiteral("王经理");
        CreateShape(card, 0, 900, 300);
        CreateShape(card, 0, 1500, 600);
        UndoHistory undo;
        InitUndo(card, undo);
        // An edit before, so that the history has looked at the card since it began.
        SaveUndo(card, undo, UndoKindObjects, UndoProperties);
        card.object({KindShape, 1})->Height += 30;
        CloseStep(card, undo);
        undo.markSaved();
        const CardDocument before = card;

        SaveUndo(card, undo, UndoKindObjects, UndoProperties);
        k.edit(card, undo);
        CloseStep(card, undo);
        const CardDocument after = card;
        EXPECT_EQ(undo.UndoSteps.size(), size_t(3));
        EXPECT_FALSE(undo.DocSaved());

        // The card as `want`: its objects, stacking order and colour.
        const auto expectCard = [&card](const CardDocument& want) {
            for (ObjectKind kind : ObjectKinds)
                for (int i = 1; i <= 4; ++i) {
                    const CardObject *a = card.object({kind, i}), *b = want.object({kind, i});
                    EXPECT_EQ(bool(a), bool(b)) << int(kind) << " " << i;
                    if (a && b) {
                        EXPECT_TRUE(*a == *b) << int(kind) << " " << i;
                    }
                }
            EXPECT_EQ(card.ZList, want.ZList);
            EXPECT_EQ(card.CardBackColor, want.CardBackColor);
        };
        UndoRedo(card, undo, true);
        expectCard(before);
        UndoRedo(card, undo, false);
        expectCard(after);
    }
}
