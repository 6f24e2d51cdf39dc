/*
 * Checks that a card capture is sized from the card's twips at 15 per pixel, and that the grips
 * and selection frame shown in the editor stay out of the image.
 */
#include "canvas/capture.h"
#include "canvas/selection.h"
#include "canvas/placing.h"
#include "document/creators.h"
#include "canvas/cardsetup.h"

#include <gtest/gtest.h>

using namespace canvas;

TEST(CardCapture, SizeOfTheCardInPixelsWithoutSelectionMarks)
{
    struct Case {
        float w, h;
        QSize px;
    };
    // 90 x 54 mm, 85 x 54 mm, portrait 54 x 90 mm.
    for (const Case c : {Case{5103.0f, 3061.8f, {340, 204}}, Case{4819.5f, 3061.8f, {321, 204}},
                         Case{3061.8f, 5103.0f, {204, 340}}}) {
        doc::CardDocument m;
        m.CardWidth = c.w;
        m.CardHeight = c.h;
        // For example 5103 / 15 = 340.2 and 4819.5 / 15 = 321.3, which the capture gives as 340
        // and 321 pixels.
        EXPECT_EQ(captureCard(m).size(), c.px) << c.w << " x " << c.h;
    }

    CardSetup m;
    m.card.CardBackColor = 0x00FFFFFF;
    // The press point puts the block's corner at pixel (100, 50), so the checks below look 2
    // pixels inside and 2 pixels outside that corner.
    m.ed.edit.DownLeft = 1500;
    m.ed.edit.DownTop = 750;
    m.place(doc::KindBoundImg, 0, 0)->Width = 600;
    ShowGrips(m.ed);
    ShowSelectBox(m.ed);
    const QImage img = captureCard(m.card);
    EXPECT_EQ(img.pixel(1500 / 15 + 2, 750 / 15 + 2), qRgb(0, 0, 0)) << "the colour block";
    EXPECT_EQ(img.pixel(1500 / 15 - 2, 750 / 15 - 2), qRgb(255, 255, 255)) << "no grip in a capture";
}
