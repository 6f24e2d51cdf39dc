/*
 * Installs font substitutions and Qt translations before Main() builds the program, then runs the
 * event loop.
 */
#include "designer/startup.h"
#include "platform/fonts.h"
#include "platform/translations.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::installFontSubstitutions();
    platform::installQtTranslations();
    Main();
    return app.exec();
}
