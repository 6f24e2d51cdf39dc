#pragma once
// The update window "下载更新": OK downloads the new program file from the
// maker's site into a temporary file beside the program, with a progress bar
// and a bound on its size (取消 stops it), checks it against the SHA-256
// digest published beside it on the update host, keeps it there as base
// name ".e-e" and closes with UpdateReady. The designer then ends the
// program through its Exit command, which asks about an unsaved card; only
// when the program really ends does Install put the new file in place of the
// program and start a helper that starts it. Any failure is reported and the
// program keeps running.
#include "tools/update.h"

#include "platform/network.h"
#include "tools/tooldialog.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QEventLoop;
class QLabel;
class QTimer;
namespace ui { class CoolButton; class PicBox; }

namespace tools {

class Frmmm : public tools::ToolDialog {
    Q_OBJECT
public:
    // The window's result once the new program is in place.
    static constexpr int UpdateReady = 2;

    // `program`: the program file to replace; empty: this program's file in the program folder.
    explicit Frmmm(const QString& program = QString(), QWidget* parent = nullptr);

    // The texts of the status line.
    static QString checkingText() { return QStringLiteral("检查复制缓存..."); }
    static QString startingText() { return QStringLiteral("开始下载文件..."); }
    static QString doneText() { return QStringLiteral(" 文件下载完毕!\r\n"); }
    static QString failedText() { return QStringLiteral("文件下载失败!请检查网络!\r\n"); }
    static QString unverifiedText() { return QStringLiteral("无法校验更新文件!已放弃更新!\r\n"); }
    static QString tooLargeText() { return QStringLiteral("文件过大!已放弃下载!\r\n"); }
    static QString cancelledText() { return QStringLiteral("下载已取消!\r\n"); }
    static QString refusedText() { return QStringLiteral("文件校验不符!已放弃更新!\r\n"); }
    static QString unsavedText() { return QStringLiteral("新程序无法保存到程序目录!\r\n"); }
    static QString swappingText() { return QStringLiteral("准备更新程序 "); }
    static QString swapFailedText() { return QStringLiteral("更新没有完成,原程序未改动!\r\n"); }
    static QString installedText() { return QStringLiteral("新程序已替换原程序,请重新启动!\r\n"); }

    void Form_Load();
    void cool_Click(int Index);
    // Runs the downloads in order until one succeeds: true then, false when
    // the last one failed, no value for an empty list.
    std::optional<bool> ShowDownLoad(const std::vector<tools::DownloadItem>& list);
    // The download's progress: the percentage ("00") on the progress box.
    void OnProgress(qint64 ulProgress, qint64 ulProgressMax);
    void Timer1_Timer();
    // The new program waits beside the old one: the window closes with UpdateReady.
    void wowo();

    // Once the program ends for good: puts the new program in place of the
    // old one and starts the helper that starts it after this process. False
    // with `error` saying why; the old program stays when the swap failed.
    bool Install(QString* error);
    // The update is not installed: the waiting new program file goes.
    void Abandon();

    // Starts the helper that starts `program` after process `pid` has ended.
    std::function<bool(qint64 pid, const QString& program, const QString& folder)> StartRestart =
        tools::RestartAfterExit;

    // The longest program file downloaded; a longer one (or one that says so) is refused.
    static constexpr qint64 DownloadLimit = qint64(256) << 20;
    qint64 Limit = DownloadLimit;

    QString Program;  // the program file
    QString Text1;    // download address
    QString Text2;    // local file
    QString PercentText; // the last percentage drawn
    ui::PicBox* Picture2_1 = nullptr;
    QLabel* Label5 = nullptr;
    // The buttons of `cool`, by index.
    enum Button : int {
        DownloadButton = 0, // "开始下载"
        CloseButton = 1, // "关闭该窗口"
    };
    std::array<ui::CoolButton*, 2> cool{};
    QTimer* Timer1 = nullptr;

public slots:
    void reject() override;

protected:

private:
    enum class Fetched { Ok, Failed, Unverified, Refused, Unsaved, TooLarge, Cancelled };
    Fetched DownloadFile(const tools::DownloadItem& item);
    // The answer for `address`, waiting for it while events go on; no value
    // when the download was cancelled meanwhile.
    std::optional<platform::WebResult> fetchNow(const QString& address, const platform::FetchRules& rules,
                                                platform::NetworkService::Progress progress);
    // Stops the download under way, if any.
    void cancelDownload();
    void setStatus(const QString& text);

    QEventLoop* waiting_ = nullptr; // the wait of the download under way
    bool cancelled_ = false;
};

} // namespace tools
