#pragma once
// The card canvas in the benches: a canvas keeping the time of its longest
// paint, waiting for the whole card, selecting every object.
#include "canvas/cardcanvas.h"
#include "canvas/selection.h"

#include <QApplication>

#include <QElapsedTimer>
#include <algorithm>

struct TimedCanvas : canvas::CardCanvas {
    using CardCanvas::CardCanvas;
    qint64 longestNs = 0;
    void paintEvent(QPaintEvent* e) override
    {
        QElapsedTimer t;
        t.start();
        CardCanvas::paintEvent(e);
        longestNs = std::max(longestNs, t.nsecsElapsed());
    }
};

// The event loop runs until `canvas` shows the whole card.
inline void settleCanvas(const canvas::CardCanvas& canvas)
{
    QApplication::processEvents();
    while (!canvas.complete())
        QApplication::processEvents();
}

// Every object of the card in the editor's multi-selection, with its handles.
inline void selectAllObjects(canvas::CardEditor& editor)
{
    canvas::EditingState& s = editor.edit;
    for (const doc::CardObject* o : std::as_const(editor.card).objectsInZOrder())
        s.SelList.append(doc::ObjRef{o->Kind, o->Index});
    s.addMulti();
    s.CurrentCtl = s.SelList[0].Ctl;
    canvas::ReHiliteObjects(editor);
}
