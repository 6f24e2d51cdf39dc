#pragma once
// The gradient painter: fills a picture with a two-colour linear gradient at
// an angle, drawn as parallel lines one pixel wide and one pixel apart, each
// in its own colour. The banding of its colour steps is part of the card's
// look, so the lines are laid out by hand rather than by QLinearGradient.
// Every painter works with the one shared gradient state (colours and
// angle), which the program sets once at start; making a painter leaves it
// as it is.
#include "format/colortargets.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>


namespace format {

class Class11 {
public:
    explicit Class11(GradientColors& shared) : state_(shared) {}

    // Paints the gradient over the whole of `target`. False, and nothing
    // painted, when a side is 1 pixel or less or the painting failed.
    bool Draw(QImage& target);

    // lSteps colours from lColor1 to lColor2 (at least 2): the first and
    // the last are the two colours as given, the ones between move by
    // (end - start) / lSteps a channel, rounded halves to even. Returns the
    // number of colours.
    static qint32 BlendColors(quint32 lColor1, quint32 lColor2, qint32 lSteps, std::vector<quint32>& laRetColors);

    // A colour with the top bit set and a system element of 24 or below
    // stores that element's current colour.
    void setColor1(quint32 lData);
    void setColor2(quint32 lData);
    quint32 Color1() const { return state_.GradColor1; }
    quint32 Color2() const { return state_.GradColor2; }
    // Degrees brought into 0 <= angle < 360.
    void setAngle(float fData);
    float Angle() const { return state_.GradAngle; }

    // The lines of a painting of a Width x Height area at `angle`: point 2k
    // starts and point 2k + 1 ends line k (an odd count leaves a last start
    // without a line).
    static std::vector<QPoint> LinePoints(int Width, int Height, float angle, qsizetype pointLimit = -1);

    // Room of the line list in points; a painting that needs more fails as
    // with exhausted memory. Negative: no limit but the memory's.
    qsizetype pointLimit = -1;
    // Where a failed painting is reported (once a painting); by default a
    // message box titled "GradientRect.cls".
    std::function<void(const QString&)> reportError;

private:
    // Draws the lines on `p`; twice the number of lines drawn, 0 after a failure.
    qint32 PaintGradient(QImage& p, int Width, int Height);
    GradientColors& state_;
};

} // namespace format
