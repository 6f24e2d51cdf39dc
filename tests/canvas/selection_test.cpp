// Selection feedback: where the grips, the frame and the multi-selection
// handles go, and what the canvas then shows.
#include "canvas/cardcanvas.h"
#include "canvas/selection.h"
#include "canvas/placing.h"
#include "document/creators.h"
#include "canvas/cardsetup.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace canvas;
using namespace doc;

namespace {
// Places a bound image with the press point taken from DownLeft/DownTop and the other corner at
// 0,0, then sets the size through a card edit, so the object ends up with its top-left at (l, t)
// and a size of w by h.
CardObject* boxAt(CardSetup& m, float l, float t, float w, float h)
{
    m.ed.edit.DownLeft = l;
    m.ed.edit.DownTop = t;
    CardObject* o = m.place(doc::KindBoundImg, 0, 0);
    m.inEdit([&](const canvas::CardWrite& to) {
        CardObject* sized = to.object(CardSetup::ref(o));
        sized->Width = w;
        sized->Height = h;
    });
    return o;
}

// Packs a pixel with red in the low byte and blue in the high byte, the same layout as
// CardBackColor. For example, 0x000000FF is red and 0x00FFFF00 is cyan.
quint32 bgr(QRgb c) { return quint32(qRed(c)) | (quint32(qGreen(c)) << 8) | (quint32(qBlue(c)) << 16); }
// Takes card coordinates at 15 units per pixel. For example, at(img, 1470, 720) reads pixel (98,
// 48).
quint32 at(const QImage& img, double x, double y) { return bgr(img.pixel(int(x / 15), int(y / 15))); }

// Counts the editor callbacks, so a test can check how often an operation asked for command-state
// updates and repaints.
struct CountingHooks : canvas::EditorHooks {
    int commandStates = 0, repaints = 0;
    void UpdateCommandStates() override { ++commandStates; }
    void CardChanged() override { ++repaints; }
};
} // namespace

TEST(Grips, BoxObjectGetsEightGripsCentredOnCornersAndMidpoints)
{
    CardSetup m;
    CountingHooks hooks;
    boxAt(m, 200, 300, 1000, 500);
    // The hooks are attached only after the box is placed, so only the calls made by ShowGrips are
    // counted.
    m.ed.hooks = &hooks;
    ShowGrips(m.ed);
    // The grips are ordered as the four corners clockwise from top-left, then the midpoints of the
    // top, right, bottom and left edges.
    const QPointF centres[8] = {{200, 300}, {1200, 300}, {1200, 800}, {200, 800},
                                {700, 300}, {1200, 550}, {700, 800}, {200, 550}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_TRUE(m.ed.edit.Grip[size_t(k)].Visible) << k;
        // Each grip's Left/Top is its centre minus 37.5. For example, grip 1 sits at 1200 - 37.5 =
        // 1162.5.
        EXPECT_FLOAT_EQ(m.ed.edit.Grip[size_t(k)].Left, float(centres[k].x()) - 37.5f) << k;
        EXPECT_FLOAT_EQ(m.ed.edit.Grip[size_t(k)].Top, float(centres[k].y()) - 37.5f) << k;
    }
    EXPECT_EQ(hooks.commandStates, 1);
    EXPECT_GE(hooks.repaints, 1);
    // The hooks object was declared after m, so it is destroyed first; clearing the pointer keeps
    // m.ed from holding it afterwards.
    m.ed.hooks = nullptr;
}

TEST(Grips, LineGetsTwoGripsOnItsEnds)
{
    CardSetup m;
    m.ed.edit.DownLeft = 900;
    m.ed.edit.DownTop = 400;
    // The line runs from the press point (900, 400) to (100, 700).
    m.place(doc::KindLine, 100, 700);
    ClearSelection(m.ed);
    ShowGrips(m.ed);
    EXPECT_TRUE(m.ed.edit.Grip[0].Visible);
    EXPECT_TRUE(m.ed.edit.Grip[1].Visible);
    // Grip 0 is centred on the first end: 900 - 37.5 = 862.5 and 400 - 37.5 = 362.5.
    EXPECT_FLOAT_EQ(m.ed.edit.Grip[0].Left, 862.5f);
    EXPECT_FLOAT_EQ(m.ed.edit.Grip[0].Top, 362.5f);
    EXPECT_FLOAT_EQ(m.ed.edit.Grip[1].Left, 62.5f);
    EXPECT_FLOAT_EQ(m.ed.edit.Grip[1].Top, 662.5f);
    for (size_t k = 2; k < 8; ++k)
        EXPECT_FALSE(m.ed.edit.Grip[k].Visible) << k;
}

TEST(Grips, ColourIsTheInverseOfTheCardColour)
{
    // The grip colour is the card colour with all 24 colour bits flipped. For example, red
    // 0x0000FF becomes 0xFFFF00.
    for (const auto& [card, grip] : {std::pair{0x00FFFFFFu, 0u}, {0u, 0x00FFFFFFu}, {0x000000FFu, 0x00FFFF00u}}) {
        CardSetup m;
        m.card.CardBackColor = card;
        boxAt(m, 200, 300, 1000, 500);
        ShowGrips(m.ed);
        EXPECT_EQ(m.ed.edit.GripColor, grip) << std::hex << card;
    }
}

TEST(Grips, NoCurrentObjectShowsNoGrips)
{
    CardSetup m;
    // This reference points at no placed object, so ShowGrips finds nothing to surround.
    m.ed.edit.CurrentCtl = ObjRef{KindLabel, 4}; // never loaded
    ShowGrips(m.ed);
    for (const GripBox& g : m.ed.edit.Grip)
        EXPECT_FALSE(g.Visible);
}

TEST(SelectBoxFrame, FollowsABoxObjectAndKeepsItsBoundsOnALine)
{
    CardSetup m;
    boxAt(m, 200, 300, 1000, 500);
    ShowSelectBox(m.ed);
    EXPECT_TRUE(m.ed.edit.SelectBox.Visible);
    EXPECT_FLOAT_EQ(m.ed.edit.SelectBox.Left, 200);
    EXPECT_FLOAT_EQ(m.ed.edit.SelectBox.Top, 300);
    EXPECT_FLOAT_EQ(m.ed.edit.SelectBox.Width, 1000);
    EXPECT_FLOAT_EQ(m.ed.edit.SelectBox.Height, 500);

    m.ed.edit.DownLeft = 50;
    m.ed.edit.DownTop = 60;
    m.place(doc::KindLine, 3000, 2000);
    // The frame is hidden by hand, so the call below has to show it again.
    m.ed.edit.SelectBox.Visible = false;
    ShowSelectBox(m.ed);
    EXPECT_TRUE(m.ed.edit.SelectBox.Visible);
    // With a line current, the frame keeps the box's bounds instead of taking the line's.
    EXPECT_FLOAT_EQ(m.ed.edit.SelectBox.Left, 200);
    EXPECT_FLOAT_EQ(m.ed.edit.SelectBox.Width, 1000);
}

TEST(RefBox, LineAndBoxBounds)
{
    CardSetup m;
    m.ed.edit.DownLeft = 900;
    m.ed.edit.DownTop = 400;
    m.place(doc::KindLine, 100, 700);
    SetRefBox(m.ed);
    // A line's ends are put in order: left/right come from min/max of 900 and 100, top/bottom from
    // 400 and 700.
    EXPECT_FLOAT_EQ(m.ed.edit.RefLeft, 100);
    EXPECT_FLOAT_EQ(m.ed.edit.RefRight, 900);
    EXPECT_FLOAT_EQ(m.ed.edit.RefTop, 400);
    EXPECT_FLOAT_EQ(m.ed.edit.RefBottom, 700);

    boxAt(m, 200, 300, 1000, 500);
    SetRefBox(m.ed);
    EXPECT_FLOAT_EQ(m.ed.edit.RefLeft, 200);
    // For a box, right is Left + Width (200 + 1000) and bottom is Top + Height (300 + 500).
    EXPECT_FLOAT_EQ(m.ed.edit.RefRight, 1200);
    EXPECT_FLOAT_EQ(m.ed.edit.RefTop, 300);
    EXPECT_FLOAT_EQ(m.ed.edit.RefBottom, 800);

    // A current object that is gone leaves the box as it was.
    m.ed.edit.CurrentCtl = ObjRef{KindShape, 9};
    SetRefBox(m.ed);
    EXPECT_FLOAT_EQ(m.ed.edit.RefRight, 1200);
}

TEST(MultiSelection, HandlesAroundEveryMemberOnlyWhileMultiSel)
{
    CardSetup m;
    CardObject* box = boxAt(m, 200, 300, 1000, 500);
    m.ed.edit.DownLeft = 2000;
    m.ed.edit.DownTop = 1000;
    CardObject* line = m.place(doc::KindLine, 2600, 1400);
    m.ed.edit.SelList.append(ObjRef{box->Kind, box->Index});
    m.ed.edit.SelList.append(ObjRef{line->Kind, line->Index});
    // This entry names an object that was never placed, so no handles are drawn for it.
    m.ed.edit.SelList.append(ObjRef{KindImg, 7}); // gone: skipped

    // Not a multi-selection: the drawings stay as they are.
    m.ed.edit.SelMarks = {QRectF(1, 2, 3, 4)};
    // Without addMulti, ReHiliteObjects leaves SelMarks as they are.
    ReHiliteObjects(m.ed);
    ASSERT_EQ(m.ed.edit.SelMarks.size(), 1u);

    m.ed.edit.addMulti();
    ReHiliteObjects(m.ed);
    // There are ten handles: eight for the box and two for the line, in SelList order.
    ASSERT_EQ(m.ed.edit.SelMarks.size(), 10u);
    // Handles are 30 units square. Left-side handles end at the box edge, for example x 170..200.
    // Right-side handles span from 5 inside the edge to 25 outside, for example x 1195..1225.
    EXPECT_EQ(m.ed.edit.SelMarks[1], QRectF(QPointF(1195, 270), QPointF(1225, 300))); // top-right
    EXPECT_EQ(m.ed.edit.SelMarks[2], QRectF(QPointF(1195, 795), QPointF(1225, 825))); // bottom-right
    EXPECT_EQ(m.ed.edit.SelMarks[0], QRectF(QPointF(170, 270), QPointF(200, 300)));   // top-left
    // A line's handles are centred on its ends: 2000 ± 15.
    EXPECT_EQ(m.ed.edit.SelMarks[8], QRectF(QPointF(1985, 985), QPointF(2015, 1015))); // line, first end
    EXPECT_EQ(m.ed.edit.SelMarks[9], QRectF(QPointF(2585, 1385), QPointF(2615, 1415)));
    for (const QRectF& r : m.ed.edit.SelMarks) {
        EXPECT_DOUBLE_EQ(r.width(), 30);
        EXPECT_DOUBLE_EQ(r.height(), 30);
    }
    // It ends with the reference box of the current object (the line).
    EXPECT_FLOAT_EQ(m.ed.edit.RefLeft, 2000);
    EXPECT_FLOAT_EQ(m.ed.edit.RefBottom, 1400);

    ClearSelection(m.ed);
    EXPECT_TRUE(m.ed.edit.SelMarks.empty());
    // ClearSelection empties SelMarks but leaves the multi-selection flag set.
    EXPECT_TRUE(m.ed.edit.MultiSel()) << "clearing the marks leaves the selection";
}

// The selection walks each object once, at its first entry, in the order
// the entries came; references no card hands out (a negative or too large
// index, no kind) count as objects of their own all the same.
TEST(MultiSelection, EachObjectOnceAtItsFirstEntryWhateverTheReferences)
{
    const ObjRef a{KindLabel, 3}, b{KindImg, 3}, c{KindLine, 1}, last{KindShape, MaxElementIndex};
    const ObjRef negative{KindLabel, -4}, beyond{KindLabel, MaxElementIndex + 9}, none{KindNone, 0};
    // The entries are appended in order; once lists the expected refs() and members(): each object
    // at its first appearance.
    struct Case {
        const char* what;
        std::vector<ObjRef> entries, once;
    };
    const Case cases[] = {
        {"none twice", {a, b, c, last}, {a, b, c, last}},
        {"again and again", {b, a, b, c, a, a, last, c, last}, {b, a, c, last}},
        {"stray references", {negative, a, beyond, none, negative, a, beyond, none, b}, {negative, a, beyond, none, b}},
        {"nothing", {}, {}},
    };
    // Each case starts from a fresh Selection, so nothing carries over between cases.
    for (const Case& t : cases) {
        Selection sel;
        for (const ObjRef& ref : t.entries)
            sel.append(ref);
        EXPECT_EQ(sel.refs(), t.once) << t.what;
        std::vector<ObjRef> members;
        // as_const picks the const overload of members().
        for (const SelEntry* e : std::as_const(sel).members()) {
            // The first entry of its object.
            const size_t at = size_t(e - &sel[0]);
            // std::find gives the index of the first equal entry in the input. Matching it to the
            // pointer offset in sel only works if sel keeps every appended entry, duplicates
            // included, at the position where it was appended.
            EXPECT_EQ(std::find(t.entries.begin(), t.entries.end(), e->Ctl) - t.entries.begin(), std::ptrdiff_t(at))
                << t.what;
            members.push_back(e->Ctl);
        }
        EXPECT_EQ(members, t.once) << t.what;
    }
}

TEST(MultiSelection, DeselectAllKeepsCurrentObjectAndList)
{
    CardSetup m;
    CountingHooks hooks;
    CardObject* box = boxAt(m, 200, 300, 1000, 500);
    ShowGrips(m.ed);
    ShowSelectBox(m.ed);
    m.ed.edit.SelList.append(ObjRef{box->Kind, box->Index});
    // The hooks are attached only around DeselectAll, so exactly one command-state update is
    // expected from it.
    m.ed.hooks = &hooks;
    DeselectAll(m.ed);
    m.ed.hooks = nullptr;
    EXPECT_FALSE(m.ed.edit.SingleSel());
    EXPECT_FALSE(m.ed.edit.MultiSel());
    EXPECT_EQ(hooks.commandStates, 1);
    EXPECT_FALSE(m.ed.edit.SelectBox.Visible);
    for (const GripBox& g : m.ed.edit.Grip)
        EXPECT_FALSE(g.Visible);
    EXPECT_EQ(m.ed.edit.CurrentCtl, (ObjRef{box->Kind, box->Index}));
    // SelUpper reads 0 even though SelList still holds one entry.
    EXPECT_EQ(m.ed.edit.SelUpper(), 0);
    EXPECT_EQ(m.ed.edit.SelList.size(), 1u);
}

TEST(CanvasPainting, GripsInTheInverseColourFrameAndHandlesOnTheWidget)
{
    CardSetup m;
    m.card.CardBackColor = 0x000000FF; // red card: cyan grips
    // The canvas is built before the box exists, so grabbing it paints the current card state.
    CardCanvas canvas(&m.ed);
    boxAt(m, 1500, 750, 1200, 600)->BackColor = 0x00FF0000;
    ShowGrips(m.ed);
    ShowSelectBox(m.ed);
    QImage img = canvas.grab().toImage();
    // The canvas is 340 by 204 pixels, which at 15 units per pixel covers 5100 by 3060 card units.
    ASSERT_EQ(img.size(), QSize(340, 204));
    // Grip 0 is centred at (1500, 750) and spans 1462.5..1537.5, so the point (1470, 720) lies
    // inside it.
    EXPECT_EQ(at(img, 1500 - 30, 750 - 30), 0x00FFFF00u) << "grip 0";
    // Grip 5 is the right midpoint at (2700, 1050), so x = 2730 falls within its 37.5 half-width.
    EXPECT_EQ(at(img, 2700 + 30, 1050), 0x00FFFF00u) << "grip 5";
    EXPECT_EQ(at(img, 2100, 1050), 0x00FF0000u) << "the object itself";
    int frame = 0;
    // The scan runs along the box's top edge at pixel row 50, over x 104..175, skipping 4 pixels
    // at each end where grips overlap. That makes 72 pixels, and fewer than 72 black pixels means
    // the frame has gaps.
    for (int x = 1500 / 15 + 4; x < 2700 / 15 - 4; ++x)
        frame += bgr(img.pixel(x, 750 / 15)) == 0;
    EXPECT_GT(frame, 20) << "dotted frame along the top edge";
    EXPECT_LT(frame, 2700 / 15 - 1500 / 15 - 8) << "dotted, not solid";

    ClearSelection(m.ed);
    img = canvas.grab().toImage();
    // Once the grips are cleared, the card's red shows through where grip 0 was.
    EXPECT_EQ(at(img, 1500 - 30, 750 - 30), 0x000000FFu) << "grips gone";

    m.ed.edit.SelList.clear();
    m.ed.edit.SelList.append(m.ed.edit.CurrentCtl);
    // A multi-selection holding only the current box draws outlined handles instead of grips.
    m.ed.edit.addMulti();
    ReHiliteObjects(m.ed);
    img = canvas.grab().toImage();
    const QColor hl = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    // Pixel (98, 48) lies in the top-left handle, which spans card x 1470..1500.
    EXPECT_EQ(img.pixelColor(1500 / 15 - 2, 750 / 15 - 2).rgb(), hl.rgb()) << "top-left handle outline";
}
