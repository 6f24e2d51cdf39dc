#include "designer/frmdesign.h"

frmDesign::frmDesign(QWidget* parent) : QMainWindow(parent)
{
    model.hooks = this;
    setWindowTitle(QStringLiteral("【VelmoraV1.0】 - 新建名片"));
    resize(800, 600);
}
