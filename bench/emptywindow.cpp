// The floors of the start-up benchmark: an empty Qt window, maximised as the
// designer window is; with "--text", the same window holding one label of
// Chinese text in the designer window's font (宋体 9 points, the faces the
// designer puts in its place), which pays what any window showing Chinese
// text pays: fontconfig's set-up and a CJK face.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("empty"));
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        QFont font;
        font.setFamilies({QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL SungtiL GB"),
                          QStringLiteral("AR PL UMing CN")});
        font.setPointSizeF(9);
        w.setFont(font);
        auto* label = new QLabel(QStringLiteral("及时提示信息"), &w);
        label->move(20, 20);
    }
    // As the designer shows itself: the screen's size where no window
    // manager maximises the window (Xvfb).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        w.setGeometry(screen->availableGeometry());
    w.showMaximized();
    return app.exec();
}
