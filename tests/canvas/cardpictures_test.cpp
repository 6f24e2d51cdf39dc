// The card's pictures kept without a canvas: the card comes in slices of
// the frame budget (a scripted clock), then whole; an object moved again and
// again is painted from layers, and when the moves settle the pictures tell
// where the card must be shown anew and paint it there as it is.
#include "canvas/cardpictures.h"
#include "cardsetup.h"
#include "document/render.h"
#include "platform/units.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace canvas;
using namespace doc;

TEST(CardPictures, ComeInSlicesAndLetTheLayersGoWhereTheMovesSettled)
{
    CardSetup m;
    constexpr int Objects = 200;
    for (int i = 0; i < Objects; ++i) {
        CardObject* o = m.box(KindShape, float(i % 20) * 240, float(i / 20) * 300, 200, 250);
        o->BackStyle = 1;
        o->BackColor = quint32(i * 0x030507) & 0x00FFFFFF;
    }
    CardObject* top = m.box(KindShape, 600, 600, 900, 700);
    top->BackStyle = 1;
    top->BackColor = 0x0000CC00;
    // Moved through the card: what changes an object asks the card for it.
    const auto moveTop = [&m, ref = CardSetup::ref(top)] { m.card.object(ref)->Left += 15 * 4; };

    QRegion told;
    CardPictures pictures(m.ed, [&told](const QRegion& r) { told += r; });
    const QSize size(platform::twipsToPx(m.card.CardWidth), platform::twipsToPx(m.card.CardHeight));
    pictures.setSize(size);
    // An object costs a millisecond.
    pictures.setClock([&pictures] { return qint64(pictures.objectsPainted()); });
    const auto bringUpWhole = [&pictures] {
        int paints = 0;
        do {
            pictures.bringUp(1);
            ++paints;
        } while (!pictures.complete() && paints < 1000);
        return paints;
    };
    const auto shown = [&pictures, size] {
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        pictures.draw(p);
        return img;
    };
    const auto whole = [&m, size] {
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        paintCard(p, m.card, screenOptions(QRegion()), nullptr);
        return img;
    };

    pictures.cardChanged();
    EXPECT_GE(bringUpWhole(), Objects / CardPictures::SliceMs) << "in slices";
    EXPECT_EQ(shown(), whole());

    // The topmost object moves step after step: from the second step on the
    // card is cut around it.
    for (int step = 1; step <= 3; ++step) {
        moveTop();
        ASSERT_TRUE(pictures.takeChanges().has_value());
        bringUpWhole();
        EXPECT_EQ(pictures.layered(), step >= 2) << "step " << step;
        EXPECT_EQ(shown(), whole()) << "step " << step;
    }
    // A last step no paint took: the layers end once the moves have settled,
    // and what that step changed is painted anew and shown.
    moveTop();
    pictures.takeChanges();
    ASSERT_TRUE(told.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&pictures] { return !pictures.layered(); }, 10 * CardPictures::SettleMs));
    EXPECT_TRUE((QRegion(touchedPixels(paintBounds(*top))) - told).isEmpty());
    EXPECT_FALSE(pictures.complete());
    bringUpWhole();
    EXPECT_EQ(shown(), whole());
}
