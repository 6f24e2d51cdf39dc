// Creating card objects: templates, formats for new objects, counters,
// stacking order and the clamp helpers.
#include "canvas/placing.h"
#include "document/creators.h"
#include "canvas/cardsetup.h"

#include <gtest/gtest.h>

using namespace doc;

namespace {
// Sets the editor's press point (DownLeft, DownTop) before calling place, so a test can fix where
// an object starts apart from the pointer position px, py; for a line the press point becomes its
// first end. When place declines the kind or a full array, the nullptr comes straight back.
CardObject* createAt(CardSetup& m, int kind, float x, float y, float px = 0, float py = 0)
{
    m.ed.edit.DownLeft = x;
    m.ed.edit.DownTop = y;
    return m.place(kind, px, py);
}
} // namespace

// The caption number comes from a counter that is separate from the slot index. Unloading label 1
// does not rewind it, so the next label is number 2 and sits at index 2.
TEST(Creators, TextCaptionsNumberFromTheLabelCounter)
{
    CardSetup m;
    m.place(doc::KindLabel, 0, 0);
    EXPECT_EQ(m.card.Label.at(1)->Caption, QStringLiteral("新标签1"));
    m.card.Label.unload(1);
    m.place(doc::KindLabel, 0, 0);
    EXPECT_EQ(m.card.Label.at(2)->Caption, QStringLiteral("新标签2"));
    // Emptying the card restarts both the slot index and the caption counter, so the next label is
    // number 1 again.
    m.card.emptyObjects();
    m.place(doc::KindLabel, 0, 0);
    EXPECT_EQ(m.card.Label.at(1)->Caption, QStringLiteral("新标签1"));
}

TEST(Creators, LineSecondEndFollowsThePointerClampedToTheCardHeight)
{
    // Each case gives the pointer (px, py) and the expected second end. y is held to 0..3061.8, so
    // 5000 becomes 3061.8 and -40 becomes 0. x passes unchanged, even at -200 or 7000.
    struct Case { float px, py, x2, y2; } cases[] = {
        {-200, 5000, -200, 3061.8f},
        {800, -40, 800, 0},
        {7000, 1000, 7000, 1000}, // left and right of the card stay as they are
    };
    for (const auto& c : cases) {
        CardSetup m;
        CardObject* o = createAt(m, KindLine, 500, 300, c.px, c.py);
        ASSERT_NE(o, nullptr);
        EXPECT_FLOAT_EQ(o->X1, 500);
        EXPECT_FLOAT_EQ(o->Y1, 300);
        EXPECT_FLOAT_EQ(o->X2, c.x2);
        EXPECT_FLOAT_EQ(o->Y2, c.y2);
        // Placing a line leaves EditState at 5 with both end grips shown.
        EXPECT_EQ(m.ed.edit.EditState, 5);
        EXPECT_TRUE(m.ed.edit.Grip[0].Visible && m.ed.edit.Grip[1].Visible);
        // The second grip sits on the unclamped pointer.
        EXPECT_FLOAT_EQ(m.ed.edit.Grip[1].Top, c.py - 0.04f);
    }
}

TEST(Creators, EachKindTakesItsTemplateAndTheFormatsForNewObjects)
{
    CardSetup m;
    m.card.DefTextFmt.FontName = QStringLiteral("黑体");
    m.card.DefTextFmt.FontSize = 12;
    // The bold, italic and underline flags are set to -1 here. The label then ends with all three
    // false, while the symbol field keeps only bold.
    m.card.DefTextFmt.FontBold = -1;
    m.card.DefTextFmt.FontItalic = -1;
    m.card.DefTextFmt.FontUnderline = -1;
    m.card.DefTextFmt.ForeColor = 0x0000FF;
    m.card.DefTextFmt.BackStyle = 1;
    m.card.DefFillFmt.BackColor = 0x00FF00;
    m.card.DefFillFmt.BackStyle = 0;
    m.card.DefLineFmt.BorderColor = 0x123456;
    m.card.DefLineFmt.BorderWidth = 3;
    m.card.DefLineFmt.StyleIndex = 2;
    m.card.DefLineFmt.FillStyle = 4;

    // The label takes back style 1, font name and fore colour from the text format, but its back
    // colour 0x00FF00 from the fill format. Its 90 x 75 size is its own.
    CardObject* text = createAt(m, KindLabel, 10, 20);
    EXPECT_EQ(text->LinkTimeout, 2);
    EXPECT_EQ(text->BackStyle, 1);
    EXPECT_EQ(text->BackColor, 0x00FF00u);
    EXPECT_EQ(text->FontName, QStringLiteral("黑体"));
    EXPECT_FALSE(text->FontBold || text->FontItalic || text->FontUnderline);
    EXPECT_EQ(text->ForeColor, 0x0000FFu);
    EXPECT_FLOAT_EQ(text->Width, 90);
    EXPECT_FLOAT_EQ(text->Height, 75);
    EXPECT_EQ(text->Tag, QStringLiteral("0"));

    // The symbol field stays transparent although the text format is opaque, and placing it sets
    // NewFieldFlag to -1.
    CardObject* sym = createAt(m, KindField, 10, 20);
    EXPECT_EQ(sym->Caption, QStringLiteral("☆"));
    EXPECT_EQ(sym->LinkTimeout, 1);
    EXPECT_TRUE(sym->FontBold);                  // the symbol follows the bold format
    EXPECT_FALSE(sym->FontItalic || sym->FontUnderline);
    EXPECT_EQ(sym->BackStyle, 0);                // stays transparent
    EXPECT_EQ(sym->ToolTipText, QStringLiteral("特殊符号"));
    EXPECT_EQ(m.ed.edit.NewFieldFlag, -1);

    // The shape takes its back colour from the fill format and its border width and colour from
    // the line format. Its FillStyle is 1, not the line format's 4.
    CardObject* shape = createAt(m, KindShape, 10, 20);
    EXPECT_EQ(shape->Shape, 0);
    EXPECT_FLOAT_EQ(shape->Width, 135);
    EXPECT_FLOAT_EQ(shape->Height, 135);
    EXPECT_EQ(shape->FillStyle, 1);              // never the panel's pattern
    EXPECT_EQ(shape->BackStyle, 0);
    EXPECT_EQ(shape->BackColor, 0x00FF00u);
    EXPECT_EQ(shape->BorderStyle, 3);
    EXPECT_EQ(shape->BorderWidth, 3);
    EXPECT_EQ(shape->BorderColor, 0x123456u);

    // The colour block ignores the text format: it gets a fixed font name, size 10, back colour 0,
    // and it is opaque.
    CardObject* block = createAt(m, KindBoundImg, 10, 20);
    EXPECT_EQ(block->Caption, QStringLiteral(" "));
    EXPECT_EQ(block->FontName, QStringLiteral("宋体"));
    EXPECT_FLOAT_EQ(block->FontSize, 10);
    EXPECT_EQ(block->BackColor, 0u);
    EXPECT_EQ(block->BackStyle, 1);
    EXPECT_FLOAT_EQ(block->Width, 75);
    EXPECT_EQ(block->LinkTimeout, 7);

    CardObject* logo = createAt(m, KindImg, 10, 20);
    EXPECT_TRUE(logo->Stretch);
    EXPECT_EQ(logo->Picture.size(), QSize(180, 184));

    // Kind 3 and kind 0 are not placeable and yield nullptr.
    EXPECT_EQ(createAt(m, 3, 0, 0), nullptr);
    EXPECT_EQ(createAt(m, 0, 0, 0), nullptr);
}

// ResetDefaultFormats restores every default except the text back style and DefAutoSize. A label
// placed afterwards is opaque, with the reset fill colour 0x00FFFFFF, and sizes itself because
// DefAutoSize stayed -1.
TEST(Creators, ResetKeepsOnlyTheTextBackStyleAndAutoSize)
{
    CardSetup m;
    m.card.DefTextFmt.BackStyle = 1;
    m.card.DefAutoSize = -1;
    m.card.DefTextFmt.FontName = QStringLiteral("Arial");
    m.card.DefTextFmt.FontBold = -1;
    m.card.DefFillFmt.BackColor = 0x0000FF;
    m.card.DefLineFmt.BorderWidth = 5;
    m.card.ResetDefaultFormats();
    EXPECT_EQ(m.card.DefTextFmt.BackStyle, 1);
    EXPECT_EQ(m.card.DefAutoSize, -1);
    EXPECT_EQ(m.card.DefTextFmt.FontName, QStringLiteral("宋体"));
    EXPECT_EQ(m.card.DefTextFmt.FontSize, 9);
    EXPECT_EQ(m.card.DefTextFmt.FontBold, 0);
    EXPECT_EQ(m.card.DefFillFmt.BackColor, 0x00FFFFFFu);
    EXPECT_EQ(m.card.DefLineFmt.BorderWidth, 1);

    // An opaque new text takes the fill format's back colour.
    CardObject* text = createAt(m, KindLabel, 0, 0);
    EXPECT_EQ(text->BackStyle, 1);
    EXPECT_EQ(text->BackColor, 0x00FFFFFFu);
    EXPECT_TRUE(text->AutoSize);
}

// ZList records objects in the order they are created. Each object here is the first of its kind,
// so every Index is 1. The last one placed becomes the single current selection.
TEST(Creators, StackingListKeepsTheOrderObjectsCameIn)
{
    CardSetup m;
    createAt(m, KindLine, 0, 0, 10, 10);
    createAt(m, KindLabel, 0, 0);
    createAt(m, KindShape, 0, 0);
    ASSERT_EQ(m.card.ZCount(), 3);
    EXPECT_EQ(m.card.ZList[0].Name(), QStringLiteral("Lin"));
    EXPECT_EQ(m.card.ZList[1].Name(), QStringLiteral("Label"));
    EXPECT_EQ(m.card.ZList[2].Name(), QStringLiteral("Shape"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m.card.ZList[size_t(i)].Index, 1);
    EXPECT_EQ(m.ed.edit.CurrentCtl, (ObjRef{KindShape, 1}));
    EXPECT_TRUE(m.ed.edit.SingleSel());
}

TEST(Creators, AFullArrayCreatesNothingAndLeavesTheCard)
{
    CardSetup m;
    createAt(m, KindLabel, 0, 0);
    // With the counter forced to MaxElementIndex, place returns nullptr. The stacking list keeps
    // its one entry, and the current control stays on the first label.
    m.card.LabelCount = MaxElementIndex;
    EXPECT_EQ(createAt(m, KindLabel, 0, 0), nullptr);
    EXPECT_EQ(m.card.ZCount(), 1);
    EXPECT_EQ(m.ed.edit.CurrentCtl, (ObjRef{KindLabel, 1}));
}

TEST(Creators, ClampLimitsToZeroAndTheMaximum)
{
    // Both clamps map values below 0 to 0 and above max to max, so 100.5 becomes 100. 0, 37.25 and
    // 100 pass unchanged.
    struct Case { float v, max, want; } cases[] = {
        {-1, 100, 0}, {100, 100, 100}, {100.5f, 100, 100}, {37.25f, 100, 37.25f}, {0, 100, 0},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(ClampY(c.v, c.max), c.want);
        EXPECT_FLOAT_EQ(ClampX(c.v, c.max), c.want);
    }
}
