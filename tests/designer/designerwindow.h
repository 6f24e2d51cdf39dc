#pragma once
// A designer window shown on the offscreen screen: on the settings as they
// are, or (DesignerWindow) on fresh settings.
#include "common/testenv.h"
#include "designer/frmdesign.h"

#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>
#include <memory>

inline std::unique_ptr<designer::frmDesign> showDesigner()
{
    auto w = std::make_unique<designer::frmDesign>();
    w->show();
    QApplication::processEvents();
    return w;
}

struct DesignerWindow {
    std::unique_ptr<designer::frmDesign> w;
    DesignerWindow()
    {
        testenv::reset();
        w = showDesigner();
    }
};

// One notch of the mouse wheel over `box`, up (towards the list's start) or
// down: the combo box takes it as the edit line lets it through.
inline void wheelNotch(QComboBox* box, bool up)
{
    const QPointF at(box->width() / 4.0, box->height() / 2.0);
    QWheelEvent notch(at, box->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &notch);
}
