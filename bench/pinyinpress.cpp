// The presses of 拼 that bench_pinyin.cpp times, in a process of their own
// so that the first press meets the pinyin tables as a freshly started
// program does. The designer is shown offscreen with a card of three texts
// (a name, a company, a city); each in turn is chosen with the pointer and
// 拼 pressed, a press timed from the button's press until the card is
// painted again. Prints the three times in microseconds on one line. With
// "--convert", no window: only the three conversions, each timed.
#include "timedcanvas.h"
#include "canvas/cardobjects.h"
#include "designer/frmdesign.h"
#include "document/undo.h"
#include "platform/fonts.h"
#include "platform/scriptconv.h"
#include "ui/commandid.h"
#include "ui/coolbutton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const QString kTexts[] = {QStringLiteral("曾国藩"), QStringLiteral("重庆银行股份有限公司"), QStringLiteral("长沙市")};

void sendClick(QWidget* target, QPoint at)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    QElapsedTimer timer;
    if (argc > 1 && std::strcmp(argv[1], "--convert") == 0) {
        for (const QString& text : kTexts) {
            timer.start();
            const QString pinyin = platform::PinyinOf(text);
            std::printf("%lld ", static_cast<long long>(timer.nsecsElapsed() / 1000));
            if (pinyin.isEmpty())
                return 1;
        }
        std::printf("\n");
        return 0;
    }
    platform::installFontSubstitutions();
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    auto w = std::make_unique<designer::frmDesign>();
    const float tops[] = {300, 1200, 2100};
    doc::CardObject* objects[3];
    for (int i = 0; i < 3; ++i) {
        objects[i] = putBox(w->card(), doc::KindLabel, 300, tops[i], 3000, 450);
        objects[i]->Caption = kTexts[i];
    }
    doc::InitUndo(w->card(), w->undo());
    w->show();
    canvas::CardCanvas& card = *w->picSection(0);
    card.syncToModel();
    settleCanvas(card);
    for (int i = 0; i < 3; ++i) {
        sendClick(&card, QPoint(25, int(tops[i] / 15) + 5));
        settleCanvas(card);
        timer.start();
        sendClick(w->cool[ui::CmdToPinyin], QPoint(5, 5));
        settleCanvas(card);
        std::printf("%lld ", static_cast<long long>(timer.nsecsElapsed() / 1000));
        if (objects[i]->Caption == kTexts[i])
            return 1; // the press did not reach the text
    }
    std::printf("\n");
    return 0;
}
