#pragma once
// A designer window shown on the offscreen screen: on the settings as they
// are, or (DesignerWindow) on fresh settings.
#include "common/testenv.h"
#include "designer/frmdesign.h"

#include <QApplication>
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
