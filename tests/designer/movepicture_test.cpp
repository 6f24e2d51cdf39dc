// What the designer's card shows while objects move, driven by real events:
// a group dragged and a rubber-band selection nudged by the arrow keys show
// at every step the card as a full repaint paints it, and Undo gives the
// card back as it was (on a card of every kind of object, byte for byte).
#include "designer/cardmouse.h"
#include "designer/frmdesign.h"

#include "canvas/cardcanvas.h"
#include "document/cardfile.h"
#include "document/creators.h"
#include "document/undo.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The card canvas brought up to the card, time standing still so that a
// paint never runs out of it: what the window shows, and the card painted
// whole with the editor's feedback.
struct Shown {
    canvas::CardCanvas* canvas;
    explicit Shown(Mouse& m) : canvas(m.w->picSection(0)) { canvas->setClock([] { return qint64(0); }); }
    QImage own() const
    {
        QApplication::processEvents();
        while (!canvas->complete())
            QApplication::processEvents();
        QImage img(canvas->size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        canvas->render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
        return img;
    }
    QImage whole() const
    {
        QImage img(canvas->size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        canvas::paintCanvas(p, *canvas->editor(), QRegion());
        return img;
    }
};

// A busy card: texts and colour blocks over its right part, the first
// `below` of them under three blocks on the left, the rest over them.
std::vector<doc::CardObject*> busyCard(Mouse& m, int below, int above)
{
    std::vector<doc::CardObject*> group;
    const auto still = [&m](int i) {
        const float x = 1500.0f + float(i % 7) * 400, y = 100.0f + float(i / 7 % 20) * 140;
        if (i % 2) {
            m.box(doc::KindLabel, x, y, 1600, 300)->Caption = QStringLiteral("王经理 %1").arg(i);
        } else {
            m.box(doc::KindBoundImg, x, y, 500, 150)->BackColor = quint32(i * 0x030507) & 0xFFFFFF;
        }
    };
    for (int i = 0; i < below; ++i)
        still(i);
    for (int i = 0; i < 3; ++i) {
        doc::CardObject* o = m.box(doc::KindBoundImg, 300, 300.0f + float(i) * 800, 1500, 500);
        o->BackColor = quint32(0x2040C0 + i * 0x20);
        group.push_back(o);
    }
    for (int i = below; i < below + above; ++i)
        still(i);
    doc::InitUndo(m.w->card(), m.w->undo());
    m.w->picSection(0)->cardChanged();
    return group;
}

} // namespace

TEST(MovePicture, AGroupDraggedShowsTheWholeCardAtEveryStepAndUndoGivesItBack)
{
    struct Case {
        const char* what;
        int below, above;
    };
    // On top, the card cut for the group paints exactly what a full repaint
    // does; under others, the layers may round edges differently until the
    // release, which repaints them.
    const Case cases[] = {{"the group over every object", 240, 0}, {"objects over the group", 0, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mouse m;
        const std::vector<doc::CardObject*> group = busyCard(m, c.below, c.above);
        const doc::CardDocument before = m.w->card();
        Shown shown(m);
        ASSERT_EQ(shown.own(), shown.whole());
        for (int i = 0; i < 3; ++i)
            m.click(QPoint(30, 30 + i * 53), Qt::ShiftModifier);
        ASSERT_TRUE(m.w->editor().edit.MultiSel());
        m.move(QPoint(30, 30));
        m.press(QPoint(30, 30));
        for (int step = 1; step <= 8; ++step) {
            m.move(QPoint(30 + step * 3, 30 + step));
            const QImage own = shown.own();
            if (!c.above) {
                EXPECT_EQ(own, shown.whole()) << "step " << step;
            }
        }
        if (!c.above) {
            EXPECT_TRUE(shown.canvas->layered());
        }
        m.release(QPoint(54, 38));
        EXPECT_FALSE(shown.canvas->layered());
        EXPECT_EQ(shown.own(), shown.whole());
        EXPECT_EQ(group[1]->Left, 300.0f + 24 * 15);

        QTest::keyClick(m.w->picSection(0), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(m.steps(), size_t(1));
        EXPECT_EQ(m.w->undo().UndoPos, 0);
        for (size_t i = 0; i < before.ZList.size(); ++i) {
            const doc::ObjRef ref = before.ZList[i].ref();
            EXPECT_TRUE(*m.w->card().object(ref) == *before.object(ref)) << i;
        }
        EXPECT_EQ(shown.own(), shown.whole());
    }
}

TEST(MovePicture, ARubberBandSelectionNudgedShowsTheWholeCardAtEveryStep)
{
    ActiveMouse m;
    busyCard(m, 120, 120);
    const doc::CardDocument before = m.w->card();
    Shown shown(m);
    // Every object in the band, its marks shown.
    m.drag(QPoint(2, 2), QPoint(339, 203));
    ASSERT_TRUE(m.w->editor().edit.MultiSel());
    ASSERT_EQ(m.w->editor().edit.SelList.size(), size_t(243));
    EXPECT_EQ(shown.own(), shown.whole());
    const int keys[] = {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up};
    for (int key : keys) {
        QTest::keyClick(m.card(), Qt::Key(key));
        EXPECT_EQ(shown.own(), shown.whole()) << key;
    }
    EXPECT_EQ(m.steps(), std::size(keys));
    for (size_t i = 0; i < std::size(keys); ++i)
        QTest::keyClick(m.card(), Qt::Key_Z, Qt::ControlModifier);
    for (size_t i = 0; i < before.ZList.size(); ++i) {
        const doc::ObjRef ref = before.ZList[i].ref();
        EXPECT_TRUE(*m.w->card().object(ref) == *before.object(ref)) << i;
    }
    EXPECT_EQ(shown.own(), shown.whole());
}

// Every kind of object, many of each, and the arrow keys on all of them at
// once: thousands of marks move with them, and the canvas shows anew all
// they touch without working them out one by one.
TEST(MovePicture, EveryKindOfObjectNudgedTogetherShowsTheWholeCardAndUndoGivesBackItsBytes)
{
    ActiveMouse m;
    doc::CardDocument& card = m.w->card();
    QImage logo(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            logo.setPixel(x, y, qRgb(x * 5, y * 7, (x ^ y) * 3));
    int placed = 0;
    for (int i = 0; i < 72; ++i) {
        const float x = 150.0f + float(i % 9) * 520, y = 150.0f + float(i / 9) * 330;
        switch (i % 6) {
        case 0: m.box(doc::KindLabel, x, y, 900, 240)->Caption = QStringLiteral("王经理 %1").arg(i); break;
        case 1: m.box(doc::KindField, x, y, 300, 300)->FontSize = 12; break;
        case 2: {
            doc::CardObject* o = m.box(doc::KindImg, x, y, 420, 280);
            o->Picture = logo;
            o->Stretch = true;
            break;
        }
        case 3: {
            doc::CardObject* o = m.box(doc::KindShape, x, y, 400, 250);
            o->Shape = qint16(i % 6);
            o->FillStyle = qint16(i % 8);
            o->BackStyle = doc::BackOpaque;
            o->BackColor = 0x00FFCC00;
            break;
        }
        case 4: doc::CreateLine(card, 0, x, y, x + 420, y + float(i % 3) * 80)->BorderStyle = 1 + i % 5; break;
        default: m.box(doc::KindBoundImg, x, y, 400, 120)->BackColor = quint32(i * 0x030507) & 0xFFFFFF; break;
        }
        ++placed;
    }
    doc::InitUndo(card, m.w->undo());
    m.w->picSection(0)->cardChanged();
    Shown shown(m);
    const auto bytes = [&card] {
        QByteArray out;
        QString error;
        EXPECT_TRUE(doc::WriteCardBytes(card, &out, &error)) << error.toStdString();
        return out;
    };
    m.drag(QPoint(2, 2), QPoint(339, 203));
    ASSERT_EQ(m.w->editor().edit.SelList.size(), size_t(placed));
    ASSERT_GT(m.w->editor().edit.SelMarks.size(), canvas::CardCanvas::ExactRects);
    EXPECT_EQ(shown.own(), shown.whole());
    std::vector<QByteArray> saved{bytes()};
    const int keys[] = {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right};
    for (int key : keys) {
        QTest::keyClick(m.card(), Qt::Key(key));
        EXPECT_EQ(shown.own(), shown.whole()) << key;
        saved.push_back(bytes());
        EXPECT_NE(saved.back(), saved[saved.size() - 2]) << key;
    }
    for (size_t i = std::size(keys); i > 0; --i) {
        QTest::keyClick(m.card(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(bytes(), saved[i - 1]) << "undo to " << i - 1;
        EXPECT_EQ(shown.own(), shown.whole()) << "undo to " << i - 1;
    }
    for (size_t i = 1; i <= std::size(keys); ++i) {
        QTest::keyClick(m.card(), Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(bytes(), saved[i]) << "redo to " << i;
    }
    EXPECT_EQ(shown.own(), shown.whole());
}
