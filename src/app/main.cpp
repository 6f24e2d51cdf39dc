#include "designer/frmdesign.h"
#include "platform/fonts.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::installFontSubstitutions();
    frmDesign w;
    w.show();
    return app.exec();
}
