#include "tools/frmmm.h"

#include "platform/appdirs.h"
#include "platform/fonts.h"
#include "platform/network.h"
#include "platform/numbers.h"
#include "platform/safefile.h"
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
#include <QTemporaryFile>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace tools {

namespace {
constexpr int SeparatorY = 170; // pixels
constexpr quint32 Blue = 0xFF0000;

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
    // Its line ends above the separator.
    Label5->move(Label5->x(), std::min(Label5->y(), SeparatorY - Label5->height()));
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
    // A new program file left by an update that never finished goes; what
    // is no regular file (a pipe, a device, a folder) is none and stays.
    Text2 = tools::LocalUpdateFile(Program);
    platform::removeRegularFile(Text2);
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
        // 取消 stays: it stops the download.
        cool[DownloadButton]->setEnabled(false);
        ShowDownLoad({tools::DownloadItem{Text1, Text2, true}});
    } else if (Index == CloseButton && cool[CloseButton]->isEnabled()) {
        reject();
    }
}

std::optional<bool> Frmmm::ShowDownLoad(const std::vector<tools::DownloadItem>& list)
{
    std::optional<bool> result;
    setStatus(checkingText());
    for (const tools::DownloadItem& item : list) {
        setStatus(startingText());
        const Fetched fetched = DownloadFile(item);
        switch (fetched) {
        case Fetched::Ok:
            setStatus(doneText());
            cool[DownloadButton]->setEnabled(true);
            cool[CloseButton]->setEnabled(false);
            Timer1->start();
            return true;
        case Fetched::Failed: setStatus(failedText()); break;
        case Fetched::Unverified: setStatus(unverifiedText()); break;
        case Fetched::Refused: setStatus(refusedText()); break;
        case Fetched::Unsaved: setStatus(unsavedText()); break;
        case Fetched::TooLarge: setStatus(tooLargeText()); break;
        case Fetched::Cancelled: setStatus(cancelledText()); break;
        }
        result = false;
        cool[DownloadButton]->setEnabled(true);
        cool[CloseButton]->setEnabled(true);
        if (fetched == Fetched::Cancelled)
            break;
    }
    return result;
}

std::optional<platform::WebResult> Frmmm::fetchNow(const QString& address, const platform::FetchRules& rules,
                                                   platform::NetworkService::Progress progress)
{
    QEventLoop loop;
    std::optional<platform::WebResult> out;
    platform::networkService().fetch(address, rules, &loop, std::move(progress), [&](const platform::WebResult& r) {
        out = r;
        loop.quit();
    });
    waiting_ = &loop;
    if (!out && !cancelled_)
        loop.exec();
    waiting_ = nullptr;
    // The end of `loop` stops a transfer still running.
    return cancelled_ ? std::nullopt : out;
}

void Frmmm::cancelDownload()
{
    cancelled_ = true;
    if (waiting_)
        waiting_->quit();
}

Frmmm::Fetched Frmmm::DownloadFile(const tools::DownloadItem& item)
{
    cancelled_ = false;
    // The bytes go to a file of their own beside the program as they arrive;
    // only checked ones take the local file's name.
    const QFileInfo local(item.file);
    QTemporaryFile file(local.dir().filePath(local.fileName() + QStringLiteral(".XXXXXX")));
    if (!file.open())
        return Fetched::Unsaved;
    platform::FetchRules rules;
    rules.fresh = item.fresh;
    rules.limit = Limit;
    rules.sink = &file;
    const auto program = fetchNow(item.address, rules, [this](qint64 done, qint64 total) { OnProgress(done, total); });
    if (!program)
        return Fetched::Cancelled;
    if (!program->ok) {
        switch (program->fault) {
        case platform::WebFault::TooLarge: return Fetched::TooLarge;
        case platform::WebFault::Unsaved: return Fetched::Unsaved;
        default: return Fetched::Failed;
        }
    }
    // The digest decides, and only the update host itself may give it: a
    // redirect elsewhere is not followed.
    platform::FetchRules digestRules;
    digestRules.fresh = item.fresh;
    digestRules.sameHost = true;
    digestRules.limit = 4096;
    const auto digest = fetchNow(item.address + QStringLiteral(".sha256"), digestRules, {});
    if (!digest)
        return Fetched::Cancelled;
    if (!digest->ok) {
        // A host that answers without the digest leaves the file unverified;
        // one that does not answer is a network failure.
        const bool answered = digest->status != 0 || digest->fault == platform::WebFault::OtherHost ||
                              digest->fault == platform::WebFault::TooLarge;
        return answered ? Fetched::Unverified : Fetched::Failed;
    }
    if (!file.flush() || !file.seek(0))
        return Fetched::Unsaved;
    if (!tools::DigestMatches(file, digest->body))
        return Fetched::Refused;
    // Only a regular file makes way for the new one.
    if (!platform::removeRegularFile(item.file) || !file.rename(item.file))
        return Fetched::Unsaved;
    file.setAutoRemove(false);
    return Fetched::Ok;
}

void Frmmm::OnProgress(qint64 ulProgress, qint64 ulProgressMax)
{
    if (ulProgressMax <= 0)
        return;
    const float share = float(ulProgress) / float(ulProgressMax) * 100.0f;
    PercentText = QStringLiteral("%1").arg(platform::roundHalfUpToInt(share), 2, 10, QLatin1Char('0'));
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

void Frmmm::wowo()
{
    // The designer ends the program through its Exit command once this window is closed.
    done(UpdateReady);
}

bool Frmmm::Install(QString* error)
{
    QString why;
    if (!tools::SwapProgram(Text2, Program, &why)) {
        *error = QStringLiteral("新程序没有替换原程序,原程序未改动。\n") + why;
        return false;
    }
    if (!StartRestart(QCoreApplication::applicationPid(), Program, QFileInfo(Program).path())) {
        *error = QStringLiteral("新程序已替换原程序,但无法安排它的启动。\n请再次启动本程序。");
        return false;
    }
    return true;
}

void Frmmm::Abandon() { platform::removeRegularFile(Text2); }

void Frmmm::reject()
{
    // 取消 and the close box stop a download under way; after a success the
    // window waits for the swap timer.
    if (!cool[CloseButton]->isEnabled())
        return;
    cancelDownload();
    QDialog::reject();
}

} // namespace tools
