#pragma once
// A designer window shown on the offscreen screen, on fresh settings.
#include "common/testenv.h"
#include "designer/frmdesign.h"

#include <QApplication>
#include <memory>

struct DesignerWindow {
    std::unique_ptr<frmDesign> w;
    DesignerWindow()
    {
        testenv::reset();
        w = std::make_unique<frmDesign>();
        w->show();
        QApplication::processEvents();
    }
};
