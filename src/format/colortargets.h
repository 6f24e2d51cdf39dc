#pragma once
// The colour targets: the eight things a chosen colour goes to, by their
// PickTarget code, and the one table of their effects that the palettes, the
// swatches and the screen colour picker share. Applying a row changes the
// card and the selected objects and records the undo step; what the panels
// show in turn (swatches, samples) comes back in ColorEffects for the panel
// to show.
#include "canvas/cardeditor.h"

#include <map>
#include <optional>

namespace format {

enum PickTarget : int {
    PickNone = 0,
    PickCardBack = 11,
    PickGradStart = 12,
    PickGradEnd = 13,
    PickBlockColor = 23,
    PickTextColor = 31,
    PickTextBack = 32,
    PickBorderColor = 41,
    PickFillColor = 42,
};
bool isPickTarget(int code);

// The colour swatches Picture3(index) of the panels, by what they show.
enum Swatch : int {
    SwatchTextColor = 0,
    SwatchBorderColor = 1,
    SwatchFillColor = 2,
    SwatchCardBack = 3,
    SwatchBlockColor = 4,
    SwatchTextBack = 5,
    SwatchGradStart = 6,
    SwatchGradEnd = 7,
};

// The three ways a colour arrives; they differ in the undo steps, in whether
// "内部透明" holds the fill back, and in what the panel shows.
enum class ColorSource { Palette, Swatch, ScreenPicker };

// The gradient state of the card background, shared by every gradient
// painter: start and end colour and the direction in degrees,
// counterclockwise from pointing right (0 left to right, 90 bottom to top).
struct GradientColors {
    quint32 GradColor1 = 0x00FF0000;
    quint32 GradColor2 = 0x00FFFFFF;
    float GradAngle = 315.0f;
};

// What the panels show after a row was applied.
struct ColorEffects {
    std::map<int, quint32> swatches;        // Picture3(Swatch) takes the colour
    bool borderSampleSolid = false;         // Shape1: BorderSolid, BorderWidth 2
    std::optional<quint32> borderSample;    // Shape1.BorderColor
    std::optional<quint32> fillSample;      // Shape2: no pattern, this BackColor
    bool objectsChanged = false;
    bool cardChanged = false;               // the card background or the gradient
    bool gradientChanged = false;           // a gradient colour: the gradient is drawn anew
};

// Applies row `code` with colour `c` (&H00BBGGRR). `fillHeldBack` is the
// state of "内部透明": while it is checked a palette or a screen pick leaves
// the objects' fill alone. The row marks the card changed (a swatch only
// when an object took the colour, or for the fill colour). One undo step
// when anything changed.
ColorEffects ApplyColorTarget(canvas::CardEditor& e, GradientColors& gradient, int code, quint32 c, ColorSource via,
                              bool fillHeldBack = false);

// A palette pixel (QImage's RGB) as &H00BBGGRR.
quint32 paletteColour(quint32 pixelRgb);

} // namespace format
