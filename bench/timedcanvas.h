#pragma once
// The card canvas, keeping the time of its longest paint.
#include "canvas/cardcanvas.h"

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
