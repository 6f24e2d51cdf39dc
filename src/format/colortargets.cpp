/*
 * Applies a chosen colour to whatever its PickTarget row names, as one edit of the card. The card
 * background and the two gradient colours change only the card and return at once. The other rows
 * pick their objects by kind through targetsOf, set the matching default format, then colour each
 * target. Along the way, the swatches and samples the panels show next are gathered in
 * ColorEffects. The edit callback's result tells whether the pick counts as a change.
 */
#include "format/colortargets.h"

#include "canvas/undocommands.h"
#include "format/formatedits.h"
#include "platform/colors.h"
#include "platform/units.h"

namespace format {

// True for exactly the eight PickTarget rows; PickNone and any other code give false.
bool isPickTarget(int code)
{
    switch (code) {
    case PickCardBack:
    case PickGradStart:
    case PickGradEnd:
    case PickBlockColor:
    case PickTextColor:
    case PickTextBack:
    case PickBorderColor:
    case PickFillColor: return true;
    default: return false;
    }
}

quint32 paletteColour(quint32 pixelRgb)
{
    return platform::fromQColor(QColor::fromRgb(pixelRgb));
}

ColorEffects ApplyColorTarget(canvas::CardEditor& e, GradientColors& gradient, int code, quint32 c, ColorSource via,
                              bool fillHeldBack)
{
    ColorEffects fx;
    // Only the low three bytes are kept, so 0xFF123456 is applied as 0x00123456.
    c &= 0x00FFFFFF;

    // The card's own rows: no objects.
    switch (code) {
    // A new background colour drops the card's picture, so the colour is what shows, and the guide
    // colours are derived from it.
    case PickCardBack:
        edit(e, [&](doc::CardDocument& card) {
            card.CardPicture = doc::Picture{};
            card.CardBackColor = c;
            e.edit.GuideColorH = e.edit.GuideColorV = platform::ysqf(c);
        });
        fx.swatches[SwatchCardBack] = c;
        fx.cardChanged = true;
        return fx;
    case PickGradStart:
    case PickGradEnd:
        // The panel paints the background anew inside the pick's edit (see
        // PropertyPanels::applyColour): one step.
        edit(e, [&](doc::CardDocument& card) {
            (code == PickGradStart ? gradient.GradColor1 : gradient.GradColor2) = c;
            card.CardPicture = doc::Picture{};
        });
        fx.swatches[code == PickGradStart ? SwatchGradStart : SwatchGradEnd] = c;
        fx.cardChanged = true;
        fx.gradientChanged = true;
        return fx;
    default: break;
    }

    Takes t;
    switch (code) {
    case PickTextColor:
    case PickTextBack: t = Takes::Labels; break;
    case PickBlockColor: t = Takes::Blocks; break;
    case PickBorderColor: t = Takes::LinesShapes; break;
    case PickFillColor: t = Takes::ShapesLabels; break;
    default: return fx;
    }

    // The selection is read before the edit; the text colour swatch follows a pick only when a
    // single object is selected.
    const bool single = e.edit.SingleSel();
    std::vector<doc::ObjRef> targets = targetsOf(e, t);
    // With the fill held back, a palette or screen pick colours no object, though the default fill
    // is still set below.
    if (code == PickFillColor && fillHeldBack && via != ColorSource::Swatch)
        targets.clear();

    // One undo step for the whole walk. A palette or screen pick counts as a
    // change of the card even where no object took the colour; a swatch only
    // where one did, or for the fill.
    edit(e, [&](doc::CardDocument& card) {
    // The column "always".
    if (code == PickTextBack) {
        card.DefFillFmt.BackStyle = doc::BackOpaque;
        card.DefFillFmt.BackColor = c;
    } else if (code == PickBorderColor) {
        fx.borderSampleSolid = true;
        card.DefLineFmt.BorderColor = c;
    } else if (code == PickFillColor) {
        fx.fillSample = c;
        card.DefFillFmt.BackStyle = doc::BackOpaque;
        card.DefFillFmt.BackColor = c;
    }
    for (const doc::ObjRef& ref : targets) {
        doc::CardObject* o = card.object(ref);
        switch (code) {
        case PickTextColor:
            o->ForeColor = c;
            card.DefTextFmt.ForeColor = c;
            if (single)
                fx.swatches[SwatchTextColor] = c;
            break;
        case PickTextBack:
            o->BackStyle = doc::BackOpaque;
            o->BackColor = c;
            fx.swatches[SwatchTextBack] = c;
            break;
        case PickBlockColor:
            o->BackColor = c;
            fx.swatches[SwatchBlockColor] = c;
            break;
        case PickBorderColor:
            o->BorderColor = c;
            // A shape with no border is given a solid one along with the colour.
            if (o->Type == doc::ControlType::Shape && o->BorderStyle == doc::BorderNone)
                o->BorderStyle = doc::BorderSolid;
            fx.swatches[SwatchBorderColor] = c;
            fx.borderSample = c;
            break;
        case PickFillColor:
            o->BackStyle = doc::BackOpaque;
            o->BackColor = c;
            fx.swatches[SwatchFillColor] = c;
            break;
        default: break;
        }
        fx.objectsChanged = true;
    }
        // For example, a swatch pick of the text colour with no text selected changes nothing and
        // returns false, while the same pick from the palette returns true.
        return fx.objectsChanged || via != ColorSource::Swatch || code == PickFillColor;
    });
    return fx;
}

} // namespace format
