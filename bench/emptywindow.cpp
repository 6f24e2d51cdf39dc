// The floor of the start-up benchmark: an empty Qt window, maximised as the
// designer window is.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("empty"));
    w.showMaximized();
    return app.exec();
}
