#pragma once
// The real designer window shown offscreen, with a pointer that sends real
// mouse events to its card.
#include "designer/frmdesign.h"

#include "canvas/cardobjects.h"
#include "designerwindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A shown designer and a pointer on its card, positions in card pixels.
struct Mouse {
    std::unique_ptr<designer::frmDesign> w = showDesigner();
    Qt::MouseButtons held;
    QWidget* card() { return w->picSection(0); }
    void send(QEvent::Type type, QPoint px, Qt::MouseButton button, Qt::KeyboardModifiers mods)
    {
        QMouseEvent e(type, QPointF(px), card()->mapToGlobal(QPointF(px)), button, held, mods);
        QApplication::sendEvent(card(), &e);
    }
    void move(QPoint px, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        send(QEvent::MouseMove, px, Qt::NoButton, mods);
    }
    void press(QPoint px, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        held |= b;
        send(QEvent::MouseButtonPress, px, b, mods);
    }
    void release(QPoint px, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        held &= ~b;
        send(QEvent::MouseButtonRelease, px, b, mods);
    }
    // Hover to `from`, press, move through `via` to `to`, release.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        move(from, mods);
        press(from, Qt::LeftButton, mods);
        move((from + to) / 2, mods);
        move(to, mods);
        release(to, Qt::LeftButton, mods);
    }
    void click(QPoint px, Qt::KeyboardModifiers mods = Qt::NoModifier) { drag(px, px, mods); }
    doc::CardObject* box(int kind, float l, float t, float width, float height)
    {
        return putBox(w->card(), kind, l, t, width, height);
    }
    doc::ObjRef ref(const doc::CardObject* o) { return refOf(o); }
    size_t steps() { w->undo().TakeChanges(); return w->undo().UndoSteps.size() - 1; }
};

// The designer active, so that its menu shortcuts and the keyboard focus reach it.
struct ActiveMouse : Mouse {
    ActiveMouse()
    {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
};
