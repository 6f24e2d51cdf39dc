#include "tools/frmmm.h"

#include "platform/appdirs.h"
#include "platform/fonts.h"
#include "platform/network.h"
#include "platform/prompts.h"
#include "platform/units.h"
#include "tools/tooldialog.h"
#include "tools/weblinks.h"
#include "ui/coolbutton.h"
#include "ui/picbox.h"
#include "ui/progressbar.h"
#include "ui/twips.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>
#include <QTimer>
#include <cmath>

namespace tools {

namespace {
constexpr int SeparatorY = 170; // pixels
constexpr quint32 Blue = 0xFF0000;

// The whole answer for `address`, waiting for it while events go on.
platform::WebResult fetchNow(const QString& address, bool fresh, platform::NetworkService::Progress progress)
{
    QEventLoop loop;
    platform::WebResult out;
    bool finished = false;
    platform::networkService().fetch(address, fresh, &loop, std::move(progress),
                                     [&](const platform::WebResult& r) {
                                         out = r;
                                         finished = true;
                                         loop.quit();
                                     });
    if (!finished)
        loop.exec();
    return out;
}

QLabel* text(QWidget* parent, const QString& s, double points, int left, int top)
{
    auto* l = new QLabel(s, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(platform::cardFont(QStringLiteral("宋体"), points));
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->move(platform::twipsToPx(left), platform::twipsToPx(top));
    l->adjustSize();
    return l;
}

} // namespace

Frmmm::Frmmm(const QString& program, QWidget* parent)
    : ToolDialog(parent, QStringLiteral("下载更新"), 4560, 3330, SeparatorY)
{
    setFont(platform::cardFont(QStringLiteral("宋体"), 10.5));
    Program = program.isEmpty()
                  ? QDir(platform::AppPath()).filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                  : program;

    // The window is wide enough for the longest note; what stood centred
    // in it stays centred.
    QLabel* heading = text(this, QStringLiteral("更 新 声 明"), 10.5, 1695, 180);
    heading->setAlignment(Qt::AlignCenter);
    ui::setForeColour(heading, Blue);
    const std::pair<const char16_t*, int> notes[] = {
        {u"1、升级前保存当前编辑文件．", 510},
        {u"2、保证网络连线正常．", 810},
        {u"3、升级前建议做好当前版本备份，以便恢复使用．", 1125},
        {u"4、升级下载速度与当前网络状态有关．", 1425},
        {u"5、如无法完成升级请联系作者．", 1740},
    };
    for (auto [note, top] : notes)
        text(this, QString::fromUtf16(note), 9, 150, top);

    Picture2_1 = new ui::PicBox(this, 0xFFFFFF);
    ui::setTwGeometry(Picture2_1, 120, 2010, 4335, 285);

    // Every status text centred across the window on one line; the line
    // break that ends some of them shows nothing.
    Label5 = text(this, QString(), 9, 120, 2340);
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label5->resize(platform::twipsToPx(4335),
                   Label5->fontMetrics().boundingRect(QRect(0, 0, 1000, 1000), 0, QStringLiteral("更")).height());
    ui::setForeColour(Label5, Blue);

    cool[DownloadButton] = ui::makeCoolButton(DownloadButton, this, 840, 2730, 1275, 405, QStringLiteral("开始下载"),
                                 QStringLiteral(" 确  定(&Y)   "));
    cool[CloseButton] = ui::makeCoolButton(CloseButton, this, 2490, 2730, 1275, 405, QStringLiteral("关闭该窗口"),
                                 QStringLiteral("取  消(&C)    "));
    for (int i = 0; i < 2; ++i)
        connect(cool[size_t(i)], &QAbstractButton::clicked, this, [this, i] { cool_Click(i); });

    Timer1 = new QTimer(this);
    Timer1->setInterval(30);
    connect(Timer1, &QTimer::timeout, this, &Frmmm::Timer1_Timer);

    Form_Load();
}

void Frmmm::Form_Load()
{
    // A new program file left by an update that never finished goes.
    Text2 = tools::LocalUpdateFile(Program);
    if (QFileInfo::exists(Text2))
        QFile::remove(Text2);
    Text1 = tools::UpdateAddress();
}

void Frmmm::setStatus(const QString& s)
{
    Label5->setText(s);
    Label5->repaint();
}

void Frmmm::cool_Click(int Index)
{
    if (Index == DownloadButton) {
        cool[DownloadButton]->setEnabled(false);
        cool[CloseButton]->setEnabled(false);
        ShowDownLoad({tools::DownloadItem{Text1, Text2, true}});
    } else if (Index == CloseButton && cool[CloseButton]->isEnabled()) {
        QDialog::reject();
    }
}

std::optional<bool> Frmmm::ShowDownLoad(const std::vector<tools::DownloadItem>& list)
{
    std::optional<bool> result;
    setStatus(checkingText());
    for (const tools::DownloadItem& item : list) {
        setStatus(startingText());
        switch (DownloadFile(item)) {
        case Fetched::Ok:
            setStatus(doneText());
            cool[DownloadButton]->setEnabled(true);
            Timer1->start();
            return true;
        case Fetched::Failed: setStatus(failedText()); break;
        case Fetched::Refused: setStatus(refusedText()); break;
        case Fetched::Unsaved: setStatus(unsavedText()); break;
        }
        result = false;
        cool[DownloadButton]->setEnabled(true);
        cool[CloseButton]->setEnabled(true);
    }
    return result;
}

Frmmm::Fetched Frmmm::DownloadFile(const tools::DownloadItem& item)
{
    const platform::WebResult program =
        fetchNow(item.address, item.fresh, [this](qint64 done, qint64 total) { OnProgress(done, total); });
    if (!program.ok)
        return Fetched::Failed;
    // The digest beside it decides, before anything reaches the disk.
    const platform::WebResult digest = fetchNow(item.address + QStringLiteral(".sha256"), item.fresh, {});
    if (!digest.ok)
        return Fetched::Failed;
    if (!tools::DigestMatches(program.body, digest.body))
        return Fetched::Refused;
    QSaveFile file(item.file);
    if (!file.open(QIODevice::WriteOnly) || file.write(program.body) != program.body.size() || !file.commit())
        return Fetched::Unsaved;
    return Fetched::Ok;
}

void Frmmm::OnProgress(qint64 ulProgress, qint64 ulProgressMax)
{
    if (ulProgressMax <= 0)
        return;
    const float share = float(ulProgress) / float(ulProgressMax) * 100.0f;
    PercentText = QStringLiteral("%1").arg(long(std::floor(share + 0.5f)), 2, 10, QLatin1Char('0'));
    QImage bar(Picture2_1->size(), QImage::Format_RGB32);
    ui::DrawProgressBar(bar, PercentText.toDouble());
    Picture2_1->setPicture(bar);
    Picture2_1->repaint();
}

void Frmmm::Timer1_Timer()
{
    if (Label5->text() != doneText())
        return;
    Timer1->stop();
    setStatus(swappingText());
    wowo();
}

bool Frmmm::RestartArranged = false;

void Frmmm::wowo()
{
    const auto failed = [this](const QString& why, const QString& status) {
        platform::MsgBox(why, platform::vbExclamation, QStringLiteral("下载更新"), this);
        setStatus(status);
        cool[DownloadButton]->setEnabled(true);
        cool[CloseButton]->setEnabled(true);
    };
    QString error;
    if (!tools::SwapProgram(Text2, Program, &error)) {
        failed(QStringLiteral("新程序没有替换原程序,原程序未改动。\n") + error, swapFailedText());
        return;
    }
    // One helper waits for this program, however often the update runs.
    const QString folder = QFileInfo(Program).path();
    if (!RestartArranged && !StartRestart(QCoreApplication::applicationPid(), Program, folder)) {
        failed(QStringLiteral("新程序已替换原程序,但无法安排它的启动。\n请退出本程序后再启动它。"), installedText());
        return;
    }
    RestartArranged = true;
    // The designer ends the program through its Exit command once this window is closed.
    done(UpdateReady);
}

void Frmmm::reject()
{
    // No closing while a download runs or its program waits to be swapped in.
    if (cool[CloseButton]->isEnabled())
        QDialog::reject();
}

} // namespace tools
