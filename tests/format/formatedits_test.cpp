// The format edits and the colour targets over a card and its selection:
// what each writes, to which objects, with how many undo steps, and what the
// formats for new objects keep.
#include "format/colortargets.h"
#include "format/formatedits.h"

#include "document/creators.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// The four selections every format edit and colour target is run against. SingleOther selects only
// an object of a kind the edit does not take, and Multi always selects all four objects.
enum class Sel { None, SingleFitting, SingleOther, Multi };
// Gives each selection the label SCOPED_TRACE prints, so a failing run shows which selection it
// was.
const char* name(Sel s)
{
    switch (s) {
    case Sel::None: return "none";
    case Sel::SingleFitting: return "single fitting";
    case Sel::SingleOther: return "single other kind";
    case Sel::Multi: return "multi mixed";
    }
    // Reached only for a value outside the four enumerators; it keeps every path returning a
    // value.
    return "";
}

// A card with a text, a colour block, a line and a shape. `fitting` is the
// kind the edit takes, `other` one it does not; the multi-selection holds
// all four.
struct Card {
    doc::CardDocument card;
    doc::UndoHistory undo;
    // The editor is built from card and undo. Members are initialised in declaration order, so
    // those two must stay declared above ed.
    canvas::CardEditor ed{card, undo};
    // Pointers returned by CreateOfKind in the constructor; the tests read an edit's result
    // through them.
    doc::CardObject* label;
    doc::CardObject* block;
    doc::CardObject* line;
    doc::CardObject* shape;
    // Creates one object of each of the four kinds. Only the line gets a second point (1500, 900);
    // the others pass 0, 0 for the last two arguments.
    Card()
    {
        label = doc::CreateOfKind(card, doc::KindLabel, 0, 100, 100, 0, 0);
        block = doc::CreateOfKind(card, doc::KindBoundImg, 0, 900, 100, 0, 0);
        line = doc::CreateOfKind(card, doc::KindLine, 0, 100, 900, 1500, 900);
        shape = doc::CreateOfKind(card, doc::KindShape, 0, 900, 900, 0, 0);
        // Marks the new card saved, so that DocSaved afterwards reflects only the edit under test.
        // FontSizeTexts relies on this when it expects a rejected size to leave the card saved.
        undo.markSaved();
    }
    // Builds the kind-and-index reference that SelList and CurrentCtl hold.
    static doc::ObjRef ref(const doc::CardObject* o) { return {o->Kind, o->Index}; }
    // Searches the four objects in order and returns label when none has the kind asked for.
    doc::CardObject* ofKind(doc::ObjectKind kind)
    {
        for (doc::CardObject* o : {label, block, line, shape})
            if (o->Kind == kind)
                return o;
        return label;
    }
    // Clears both the selection state and SelList first, so a Card can be reselected between edits
    // without the previous choice lingering.
    void select(Sel s, doc::CardObject* fitting, doc::CardObject* other)
    {
        canvas::EditingState& e = ed.edit;
        e.clearSelectionState();
        e.SelList.clear();
        switch (s) {
        case Sel::None: break;
        // A single selection names the fitting object here and the other object in the next case.
        // In both, CurrentCtl is set after addSingle.
        case Sel::SingleFitting: e.addSingle(); e.CurrentCtl = ref(fitting); break;
        case Sel::SingleOther: e.addSingle(); e.CurrentCtl = ref(other); break;
        // Ignores fitting and other: SelList gets all four objects before addMulti is called, and
        // label becomes the current object.
        case Sel::Multi:
            for (doc::CardObject* o : {label, block, line, shape})
                e.SelList.append(ref(o));
            e.addMulti();
            e.CurrentCtl = ref(label);
            break;
        }
    }
    // Calls TakeChanges before reading UndoPos. The tests compare the result with the steps the
    // edits should have made: 0 or 1 for one edit, 2 after two captions.
    int steps() { undo.TakeChanges(); return undo.UndoPos; }
};

// ---------------------------------------------------------------- format edits

struct EditCase {
    const char* what;
    // Kinds passed to ofKind to choose the object that should take the edit and the one that
    // should not.
    doc::ObjectKind fitting, other;
    std::function<void(canvas::CardEditor&)> edit;
    std::function<bool(const doc::CardObject&)> took;       // the object shows the edit
    std::function<bool(const doc::CardDocument&)> defaults; // the formats for new objects after a fitting single edit
};

// Nine edits times four selections make 36 runs, each on a fresh Card.
TEST(FormatEdits, EachEditOverEverySelection)
{
    // Some expected values differ from the arguments. A size of "10.5" is 10.5 on the object but
    // 10 in DefTextFmt. SetLineStyle(2) gives BorderStyle 3 but StyleIndex 2. SetLineWidth(19)
    // gives a width of 20. The transparent-interior edit leaves DefFillFmt.BackStyle at 1. The
    // fill style default is read from DefLineFmt, and the circle has no default to check.
    const EditCase cases[] = {
        {"font name", doc::KindLabel, doc::KindShape, [](auto& e) { format::SetFontName(e, QStringLiteral("黑体")); },
         [](const auto& o) { return o.FontName == QStringLiteral("黑体"); },
         [](const auto& c) { return c.DefTextFmt.FontName == QStringLiteral("黑体"); }},
        {"font size 10.5", doc::KindLabel, doc::KindLine, [](auto& e) { format::SetFontSize(e, QStringLiteral("10.5")); },
         [](const auto& o) { return o.FontSize == 10.5f; },
         [](const auto& c) { return c.DefTextFmt.FontSize == 10; }},
        {"auto size off", doc::KindLabel, doc::KindShape, [](auto& e) { format::SetAutoSize(e, false); },
         [](const auto& o) { return !o.AutoSize; }, [](const auto& c) { return c.DefAutoSize == 0; }},
        {"opaque text back", doc::KindLabel, doc::KindShape,
         [](auto& e) { format::SetTextBackTransparent(e, false, 0x0000FF); },
         [](const auto& o) { return o.BackStyle == 1 && o.BackColor == 0x0000FF; },
         [](const auto& c) { return c.DefTextFmt.BackStyle == 1; }},
        {"transparent interior", doc::KindShape, doc::KindLabel,
         [](auto& e) { format::SetShapesTransparent(e, true, 0xFFFFFF); },
         [](const auto& o) { return o.BackStyle == 0; },
         [](const auto& c) { return c.DefFillFmt.BackStyle == 1; }},
        {"circle", doc::KindShape, doc::KindLine, [](auto& e) { format::SetShapeKind(e, 3); },
         [](const auto& o) { return o.Shape == 3; }, [](const auto&) { return true; }},
        {"dotted", doc::KindLine, doc::KindLabel, [](auto& e) { format::SetLineStyle(e, 2); },
         [](const auto& o) { return o.BorderStyle == 3; },
         [](const auto& c) { return c.DefLineFmt.StyleIndex == 2; }},
        {"width 20", doc::KindShape, doc::KindLabel, [](auto& e) { format::SetLineWidth(e, 19); },
         [](const auto& o) { return o.BorderWidth == 20; },
         [](const auto& c) { return c.DefLineFmt.BorderWidth == 20; }},
        {"cross hatch", doc::KindShape, doc::KindLine, [](auto& e) { format::SetFillStyle(e, 6); },
         [](const auto& o) { return o.FillStyle == 6; },
         [](const auto& c) { return c.DefLineFmt.FillStyle == 6; }},
    };
    for (const EditCase& c : cases)
        for (Sel s : {Sel::None, Sel::SingleFitting, Sel::SingleOther, Sel::Multi}) {
            SCOPED_TRACE(std::string(c.what) + ", " + name(s));
            // A new card per run, so no earlier run's change or undo step carries over.
            Card k;
            // Every object starts unlike what the edits write.
            for (doc::CardObject* o : {k.label, k.block, k.line, k.shape}) {
                // Starting with AutoSize on and BackStyle 1 means "auto size off" and "transparent
                // interior" can only pass by actually writing.
                o->AutoSize = true;
                o->BackStyle = 1;
            }
            auto pick = [&](doc::ObjectKind kind) { return k.ofKind(kind); };
            k.select(s, pick(c.fitting), pick(c.other));
            c.edit(k.ed);
            // Whether the edit took is judged on the fitting object alone.
            const bool fittingTook = c.took(*pick(c.fitting));
            // The fitting object changes only when it is selected, alone or in the
            // multi-selection. With nothing selected, or only the other kind, it stays as it was.
            EXPECT_EQ(fittingTook, s == Sel::SingleFitting || s == Sel::Multi);
            // The expected step count follows fittingTook, so a Multi run still counts as one
            // step.
            EXPECT_EQ(k.steps(), fittingTook ? 1 : 0); // an edit that changed the card is one step
            // The other object is checked only when it is the single selection. In Multi it may
            // take the edit too.
            EXPECT_FALSE(c.took(*pick(c.other)) && s == Sel::SingleOther);
            // Defaults are only checked after a fitting single edit, and that edit must leave the
            // card unsaved.
            if (s == Sel::SingleFitting) {
                EXPECT_TRUE(c.defaults(k.card));
                EXPECT_FALSE(k.undo.DocSaved());
            }
        }
}

TEST(FormatEdits, DefaultsThatFollowOnlyAFittingSingleTarget)
{
    Card k;
    // SingleOther selects the shape, so the label's text formats are not the target.
    k.select(Sel::SingleOther, k.label, k.shape);
    const QString before = k.card.DefTextFmt.FontName;
    format::SetFontName(k.ed, QStringLiteral("黑体"));
    format::SetAutoSize(k.ed, true);
    // Neither the font name nor the auto size reached the defaults, because the single target was
    // a shape. DefAutoSize is still 0 after SetAutoSize(true).
    EXPECT_EQ(k.card.DefTextFmt.FontName, before);
    EXPECT_EQ(k.card.DefAutoSize, 0);
    // A width chosen with nothing selected is the next line's width; the card is unchanged: no step.
    k.select(Sel::None, k.line, k.label);
    // Saved again so the DocSaved check below sees only SetLineWidth.
    k.undo.markSaved();
    format::SetLineWidth(k.ed, 19);
    // The argument 19 becomes a default width of 20.
    EXPECT_EQ(k.card.DefLineFmt.BorderWidth, 20);
    EXPECT_EQ(k.steps(), 0);
    // The defaults changed without an undo step, yet the card counts as unsaved.
    EXPECT_FALSE(k.undo.DocSaved());
}

TEST(FormatEdits, FontSizeTexts)
{
    // size is what parseFontSize returns and whole is wholeFontSize of it. The rows 10.5 to 10 and
    // 11.5 to 12 fit rounding halves to the even neighbour. Padding spaces are accepted, while
    // zero, negatives, 40000, "inf", empty and non-numeric texts are all rejected.
    struct { const char* text; std::optional<double> size; qint16 whole; } cases[] = {
        {"14", 14.0, 14}, {"10.5", 10.5, 10}, {"11.5", 11.5, 12}, {" 9 ", 9.0, 9},
        {"abc", std::nullopt, 0}, {"", std::nullopt, 0}, {"0", std::nullopt, 0}, {"-3", std::nullopt, 0},
        {"40000", std::nullopt, 0}, {"inf", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> got = format::parseFontSize(QString::fromUtf8(c.text));
        EXPECT_EQ(got, c.size);
        // whole is only checked where parsing succeeded.
        if (got) {
            EXPECT_EQ(format::wholeFontSize(*got), c.whole);
        }
    }
    // A text that is no size changes nothing at all.
    Card k;
    k.select(Sel::SingleFitting, k.label, k.shape);
    const float before = k.label->FontSize;
    format::SetFontSize(k.ed, QStringLiteral("abc"));
    EXPECT_EQ(k.label->FontSize, before);
    EXPECT_EQ(k.steps(), 0);
    // Still saved from the constructor, so a rejected size marks nothing.
    EXPECT_TRUE(k.undo.DocSaved());
}

TEST(FormatEdits, CaptionOnlyForASingleLabelAndFitsAnAutoSizedBox)
{
    Card k;
    k.select(Sel::Multi, k.label, k.shape);
    // With several objects selected, SetCaption returns false and adds no step.
    EXPECT_FALSE(format::SetCaption(k.ed, QStringLiteral("x"), true));
    EXPECT_EQ(k.steps(), 0);
    k.select(Sel::SingleFitting, k.label, k.shape);
    // Auto size is turned off and the width recorded, so the true argument can be seen turning
    // auto size back on and widening the box for the long text.
    k.label->AutoSize = false;
    const float w = k.label->Width;
    EXPECT_TRUE(format::SetCaption(k.ed, QStringLiteral("一段很长很长很长的文字"), true));
    EXPECT_TRUE(k.label->AutoSize);
    EXPECT_GT(k.label->Width, w);
    // An empty caption with false is accepted. The two successful calls make the 2 steps checked
    // below.
    EXPECT_TRUE(format::SetCaption(k.ed, QString(), false));
    EXPECT_EQ(k.label->Caption, QString());
    EXPECT_EQ(k.steps(), 2);
}

// ---------------------------------------------------------------- colour targets

struct TargetCase {
    // One of the format::Pick constants passed to ApplyColorTarget.
    int code;
    doc::ObjectKind fitting, other;
    std::function<bool(const doc::CardObject&)> took;
    std::function<bool(const doc::CardDocument&)> always; // the column "always" with nothing selected
};

// Five targets, three colour sources and four selections make 60 runs.
TEST(ColorTargets, EveryObjectRowOverEverySelection)
{
    // constexpr lets the capture-less lambdas below read c, since they only use its value.
    constexpr quint32 c = 0x123456;
    // With nothing selected, text colour leaves DefTextFmt.ForeColor at 0, while text back writes
    // DefFillFmt. Block colour has no default to check.
    const TargetCase cases[] = {
        {format::PickTextColor, doc::KindLabel, doc::KindShape, [](const auto& o) { return o.ForeColor == c; },
         [](const auto& d) { return d.DefTextFmt.ForeColor == 0; }},
        {format::PickTextBack, doc::KindLabel, doc::KindLine,
         [](const auto& o) { return o.BackColor == c && o.BackStyle == 1; },
         [](const auto& d) { return d.DefFillFmt.BackColor == c && d.DefFillFmt.BackStyle == 1; }},
        {format::PickBlockColor, doc::KindBoundImg, doc::KindLabel, [](const auto& o) { return o.BackColor == c; },
         [](const auto&) { return true; }},
        {format::PickBorderColor, doc::KindShape, doc::KindLabel, [](const auto& o) { return o.BorderColor == c; },
         [](const auto& d) { return d.DefLineFmt.BorderColor == c; }},
        {format::PickFillColor, doc::KindShape, doc::KindLine,
         [](const auto& o) { return o.BackColor == c && o.BackStyle == 1; },
         [](const auto& d) { return d.DefFillFmt.BackColor == c; }},
    };
    for (const TargetCase& t : cases)
        for (format::ColorSource via :
             {format::ColorSource::Palette, format::ColorSource::Swatch, format::ColorSource::ScreenPicker})
            for (Sel s : {Sel::None, Sel::SingleFitting, Sel::SingleOther, Sel::Multi}) {
                SCOPED_TRACE(std::to_string(t.code) + ", source " + std::to_string(int(via)) + ", " + name(s));
                Card k;
                // The shape starts transparent, so the fill row's BackStyle == 1 shows the target
                // made it opaque.
                k.shape->BackStyle = 0;
                auto pick = [&](doc::ObjectKind kind) { return k.ofKind(kind); };
                k.select(s, pick(t.fitting), pick(t.other));
                format::GradientColors g;
                const format::ColorEffects fx = format::ApplyColorTarget(k.ed, g, t.code, c, via);
                EXPECT_EQ(t.took(*pick(t.fitting)), s == Sel::SingleFitting || s == Sel::Multi);
                EXPECT_FALSE(t.took(*pick(t.other)) && s == Sel::SingleOther);
                // objectsChanged is true exactly when the fitting object was selected, and the
                // step count below follows it.
                EXPECT_EQ(fx.objectsChanged, s == Sel::SingleFitting || s == Sel::Multi);
                if (s == Sel::None) {
                    EXPECT_TRUE(t.always(k.card));
                }
                // One step when objects changed, whatever the source.
                EXPECT_EQ(k.steps(), fx.objectsChanged ? 1 : 0);
            }
}

TEST(ColorTargets, RowDetails)
{
    // One GradientColors serves every block. Only the last block's PickGradEnd writes to it.
    format::GradientColors g;
    {
        // A transparent shape border becomes solid; a line keeps its style.
        Card k;
        k.shape->BorderStyle = 0;
        k.line->BorderStyle = 3;
        // Multi selects shape and line together, so one pick hits both borders.
        k.select(Sel::Multi, k.shape, k.label);
        const auto fx = format::ApplyColorTarget(k.ed, g, format::PickBorderColor, 0xFF, format::ColorSource::Palette);
        EXPECT_EQ(k.shape->BorderStyle, 1);
        EXPECT_EQ(k.line->BorderStyle, 3);
        EXPECT_TRUE(fx.borderSampleSolid);
        EXPECT_EQ(fx.borderSample, 0xFFu);
    }
    {
        // Nothing selected: the next line's colour and a solid sample, its colour as it was.
        Card k;
        k.select(Sel::None, k.shape, k.label);
        const auto fx = format::ApplyColorTarget(k.ed, g, format::PickBorderColor, 0xFF, format::ColorSource::Palette);
        EXPECT_TRUE(fx.borderSampleSolid);
        // borderSample stays zero while the sample is still marked solid.
        EXPECT_FALSE(fx.borderSample);
        EXPECT_TRUE(fx.swatches.empty());
        EXPECT_EQ(k.card.DefLineFmt.BorderColor, 0xFFu);
    }
    {
        // "内部透明" holds the fill back from a palette or a screen pick, not from the swatch.
        Card k;
        k.shape->BackStyle = 0;
        k.select(Sel::SingleFitting, k.shape, k.label);
        // With the trailing true, a palette pick leaves the shape transparent. The fill sample and
        // DefFillFmt still take 0xFF.
        auto fx = format::ApplyColorTarget(k.ed, g, format::PickFillColor, 0xFF, format::ColorSource::Palette, true);
        EXPECT_EQ(k.shape->BackStyle, 0);
        EXPECT_EQ(fx.fillSample, 0xFFu);
        EXPECT_EQ(k.card.DefFillFmt.BackColor, 0xFFu);
        fx = format::ApplyColorTarget(k.ed, g, format::PickFillColor, 0xFF, format::ColorSource::Swatch, true);
        EXPECT_EQ(k.shape->BackStyle, 1);
    }
    {
        // Text colour: the swatch follows a single selection only.
        Card k;
        k.select(Sel::Multi, k.label, k.shape);
        auto fx = format::ApplyColorTarget(k.ed, g, format::PickTextColor, 0xFF, format::ColorSource::Palette);
        // Swatch key 0 is the text colour. Under a multi-selection it gets no entry, though the
        // default text colour still changes.
        EXPECT_EQ(fx.swatches.count(0), 0u);
        EXPECT_EQ(k.card.DefTextFmt.ForeColor, 0xFFu);
        k.select(Sel::SingleFitting, k.label, k.shape);
        fx = format::ApplyColorTarget(k.ed, g, format::PickTextColor, 0xFF00, format::ColorSource::Palette);
        EXPECT_EQ(fx.swatches.at(0), 0xFF00u);
    }
    {
        // The card colour: the picture goes, the guides take the inverse; one undo step.
        Card k;
        // A 4×4 picture is set so its removal by the card colour can be seen.
        k.card.CardPicture = doc::Picture(QImage(4, 4, QImage::Format_RGB32));
        const auto fx = format::ApplyColorTarget(k.ed, g, format::PickCardBack, 0x00FF00, format::ColorSource::Palette);
        EXPECT_EQ(k.card.CardBackColor, 0x00FF00u);
        EXPECT_TRUE(k.card.CardPicture.image().isNull());
        // The inverse of 0x00FF00 within 0xFFFFFF is 0xFF00FF.
        EXPECT_EQ(k.ed.edit.GuideColorH, 0xFF00FFu);
        EXPECT_EQ(k.ed.edit.GuideColorV, 0xFF00FFu);
        // Swatch key 3 holds the card colour.
        EXPECT_EQ(fx.swatches.at(3), 0x00FF00u);
        // The card colour is one step even though no object was selected.
        EXPECT_EQ(k.steps(), 1);
    }
    {
        Card k;
        // The gradient end goes to the shared colours, not the card, so no step is made.
        format::ApplyColorTarget(k.ed, g, format::PickGradEnd, 0x0000FF, format::ColorSource::Palette);
        EXPECT_EQ(g.GradColor2, 0x0000FFu);
        EXPECT_EQ(k.steps(), 0);
    }
}

TEST(ColorTargets, PalettePixelsKeepTheirColour)
{
    // Alpha is dropped and the red and blue bytes swap. For example, 0x123456 gives 0x12 | 0x3400
    // | 0x560000 = 0x563412.
    for (quint32 rgb : {0x000000u, 0xFFFFFFu, 0x123456u, 0xFF0000u, 0x00FF00u, 0x0000FFu})
        EXPECT_EQ(format::paletteColour(0xFF000000u | rgb),
                  ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

} // namespace
