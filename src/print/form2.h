#pragma once
// The print window "预览/打印名片": the sheet of paper at full size in a
// grey pane with scroll bars, and a side panel with the printer, paper, gap,
// output and information frames and the print and close buttons. Controls
// keep the program's names and indexes; places and sizes are in twips.
//
// The window lays the sheet out for the chosen printer, paper and
// orientation (js), shows a card slot where the printer will print each
// card, and keeps its options in the settings section "Options". What it
// remembers between openings within one run lives in the PrintSession its
// opener passes.
#include "document/carddocument.h"
#include "platform/printers.h"
#include "print/preview.h"
#include "print/printcommand.h"
#include "print/sheetprint.h"

#include <QDialog>
#include <QPageSize>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QKeyEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;


namespace ui {
class CoolButton;
class PicBox;
}

namespace print {

// The sheet Picture1(0): the paper at full size with the cut marks of the
// ticked options, its card slots over them and the outline of the
// printable area (Shape1), all painted from this state.
class SheetView : public QWidget {
    Q_OBJECT
public:
    SheetView(QWidget* parent, const QImage& card);
    std::vector<CardSlot> Image1;   // the card slots
    QRectF Shape1;                  // printable area, twips
    bool Shape1Visible = false;
    SheetOptions marks;             // which marks show (cornerMarks, bisectors, baseLines, singleCard)
    int Rows = 0;
    int Cols = 0;
    // The picture every slot shows (CardSnapshot as shown: straight or mirrored).
    void setCard(const QImage& card);
    const QImage& card() const { return card_; }

signals:
    void pressed(); // any mouse button on the sheet or a slot

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QImage card_;
};

class Form2 : public QDialog {
    Q_OBJECT
public:
    // Loads the window for the card and its pictures, with what the run's
    // earlier openings left in `session` (all three outlive it).
    Form2(const doc::CardDocument& card, const CardSnapshots& snapshots, PrintSession& session,
          QWidget* parent = nullptr);
    ~Form2() override;

    // ---- Controls ----
    ui::PicBox* Picture2_0 = nullptr;          // side panel, docked right
    ui::PicBox* Picture2_1 = nullptr;          // progress bar (hidden)
    ui::PicBox* Picture1_2 = nullptr;          // the grey pane
    SheetView* Picture1_0 = nullptr;           // the sheet
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QComboBox* Combo3 = nullptr;               // focus holder, out of sight
    std::array<QGroupBox*, 5> Frame1{};        // 0 output, 1 printer, 2 paper, 3 gaps, 4 information
    std::array<QLabel*, 6> Label1{};           // 0 DPI, 1 paper code, 2/3 gap captions, 4 summary, 5 copies caption
    QComboBox* combo1_0 = nullptr;             // printers
    QComboBox* combo2 = nullptr;               // papers (item data: paper code)
    std::array<QRadioButton*, 2> Option2{};    // 0 portrait "竖向", 1 landscape "横向"
    std::array<QLabel*, 3> Image2{};           // 0 the orientation icon, 1 landscape, 2 portrait pictures
    std::array<QLineEdit*, 4> Text1{};         // 2 vertical gap, 3 horizontal gap
    QLineEdit* Text2 = nullptr;                // copies
    std::array<QCheckBox*, 6> Check1{};        // "四角线" .. "单张打印"
    std::array<QRadioButton*, 2> Option1{};    // 0 "文字", 1 "图片"
    // The buttons of `cool`, by index.
    enum Button : int {
        CalibrateButton = 0, // "打印不居中或产生续页时点我按提示解决": the calibration window
        PrintButton = 1,
        CloseButton = 2,
        HGapUpButton = 3, // + and - of the horizontal gap Text1[3]
        HGapDownButton = 4,
        VGapUpButton = 5, // + and - of the vertical gap Text1[2]
        VGapDownButton = 6,
        CopiesUpButton = 7, // + and - of the copies Text2
        CopiesDownButton = 8,
    };
    std::array<ui::CoolButton*, 9> cool{};

    // The name of the print jobs in the printer's queue.
    QString JobTitle = QStringLiteral("Velmora");
    int PrintPercent = 0;
    // Times this window's printing rendered the card whole (text mode: once
    // a sheet, however many cards the sheet holds).
    int CardRenders = 0;
    // Following the jobs of a run: the clock (milliseconds, any origin),
    // how long after the last copy was handed over the window waits for
    // the printer (and, once in a run, for a print service that does not
    // answer), and how often it asks the print system meanwhile; how long
    // a question may go unanswered before the window says it waits for the
    // print service, and how long a service that answers is still heard
    // after a stop.
    std::function<qint64()> Clock;
    int JobWaitMs = 60000;
    int JobPollMs = 500;
    int SilenceNoticeMs = 2000;
    int StopGraceMs = 1000;

    // What a run prints, taken once at its start: every copy of the run is
    // printed from it, whatever the window shows meanwhile.
    struct RunSetup {
        platform::PageJob job;       // printer, paper, orientation, colour, title
        SheetOptions options;
        std::vector<CardSlot> Image1; // the card slots as the sheet showed them
        int Rows = 0;
        int Cols = 0;
        QImage card;                 // picture mode's card, mirrored when mirror printing is on
    };

    // ---- Procedures and handlers ----
    void js();                       // layout, summary, preview and viewport
    void PrintCopies();              // one job per copy, with the progress bar; follows the jobs and reports copies lost
    RunSetup TakeRunSetup();         // the set-up the window shows now
    // One sheet, one job of the run; false: no card to print.
    bool PrintSheet(platform::PrintRun& run, const RunSetup& setup, int copy, int copies);
    bool printing() const { return printing_; }
    bool waitingForPrinter() const { return waiting_; }
    // What the progress bar says in place of the progress, while it does
    // (empty while it shows the progress).
    const QString& notice() const { return notice_; }
    void ycframe(bool haha);         // locks the printer, paper and gap controls
    void TogglePanel();
    void ListPrinters();
    void combo1_Click(int Index);
    bool CheckPrinter(const QString& Name);
    void ListPapers(const QString& Name);
    void SelectPaper(int Count);
    void combo2_Click();
    void ShowPrintableArea();
    void Form_Resize();
    void cool_Click(int Index);
    void Combo3_KeyDown(int KeyCode);
    void HScroll1_Change();
    void VScroll1_Change();
    void Picture1_MouseDown(int Index);
    void Option1_Click(int Index);
    void Option2_Click(int Index);
    void Check1_Click(int Index);
    void Text1_Change(int Index);
    void Text2_Change();

    // The vertical scroll bar as the window works it (Value is the sheet's position).
    ScrollRange vScroll() const { return vRange_; }
    bool panelShown() const { return panelShown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildControls();
    void connectHandlers();
    void Form_Load();
    void Form_QueryUnload();
    QPageLayout::Orientation orientation() const;
    void setBar(QScrollBar* bar, ScrollRange& range, const ScrollRange& value);
    void parkFocus();
    bool ticked(int i) const;
    SheetOptions sheetOptions() const; // the ticked boxes and the output choice
    void showMarks();
    void mirrorCase();
    void singleCardCase();
    void calibrate();
    const QImage& printPicture(); // picture mode's card, mirrored when mirror printing is on
    bool askToStop(bool closing);  // during a run: the question to stop it; true when the user agrees
    // Locks every control that changes what a run prints (the printer,
    // paper and gap controls as ycframe locks them, and the output
    // options); gives each control's own enabled state before, for
    // unlockAfterRun.
    std::vector<std::pair<QWidget*, bool>> lockForRun();
    std::vector<QWidget*> layoutControls() const; // what ycframe locks
    static void unlockAfterRun(const std::vector<std::pair<QWidget*, bool>>& held);
    // What the window knows of each copy of a run the print system took.
    struct FollowedJobs {
        std::vector<platform::JobState> states; // each copy's job as last told
        std::vector<bool> cutOff;               // printing when its queue went away: it may have printed
        std::vector<bool> unconfirmed;          // its hand-over was not confirmed: it may print
        std::vector<qint64> created;            // when the print service made its job, once told (0: not yet)
        // Whether the queue took new jobs when it first refused a copy, and
        // the reason it gave then (the service may tell another later).
        std::optional<platform::PrinterService::Acceptance> refusal;
        bool refusalKnown() const { return refusal && !refusal->accepting; }
    };
    // Asks the print system about the copies of `jobs` (job numbers, 0 for
    // a copy refused when handed over) still pending in `states` and
    // records the answers: a copy seen at its end keeps it, even once the
    // print system has forgotten the job. True while some copy is pending
    // (also while the print service does not answer).
    bool askJobStates(const QString& printer, const std::vector<int>& jobs, FollowedJobs& followed,
                      const bool& stop);
    // Waits, answering, until every copy has come to its end, the wait is
    // stopped or JobWaitMs have passed.
    void followJobs(const QString& printer, const std::vector<int>& jobs, FollowedJobs& followed);
    // Whether the printer is there; while the print service does not
    // answer, asks again, answering, until it does, the run is stopped or
    // JobWaitMs have passed since `since` (now when negative). Once it
    // answers, the copies of `run` it did not take meanwhile go again.
    platform::Presence waitForService(const QString& printer, platform::PrintRun& run, qint64 since = -1);
    // Sets the run's page up for `job`: asks the print service what the
    // page needs to know of its printer, as any question is asked. While
    // the service does not tell it, waits for the service as
    // waitForService does and asks again once it answers. Present once the
    // page can be painted; NoAnswer when a stop or the run's wait for the
    // service ended it first, Absent when the printer went away.
    platform::Presence setUpSheet(const QString& printer, platform::PrintRun& run, const platform::PageJob& job);
    // Once every copy is handed in: waits, answering, until the run has
    // tried them all, and hands the copies the print service did not take
    // over again as it answers, within one wait of JobWaitMs. Present once
    // none is left; NoAnswer or Absent when the wait ended without it.
    platform::Presence handOverHeld(const QString& printer, platform::PrintRun& run);
    // Calls `ask` until it is false, `stop` is set or JobWaitMs have passed
    // since `since` (now when negative), with `waiting` (when not empty) on
    // the progress bar, pausing `pauseMs` between calls, the window
    // answering meanwhile.
    void waitAnswering(const std::function<bool()>& ask, const QString& waiting, const bool& stop,
                       qint64 since = -1, int pauseMs = -1);
    // Asks `question` of the print service on a thread of its own while the
    // window answers. A question unanswered for SilenceNoticeMs counts as
    // the service's silence (the window says it waits for it). False when
    // `stop` was set (and StopGraceMs passed) or the service's silence
    // outlasted the run's one wait before the answer came: the question is
    // left to end on its own, and the next one waits for it first.
    bool askService(std::function<void()> question, const bool& stop);
    // A question's answer, or nothing when askService gave up on it.
    template <typename T> std::optional<T> askService(std::function<T()> question, const bool& stop);
    // Whether the printer is there, asked as askService asks: NoAnswer when
    // the service did not answer in time.
    platform::Presence askPresence(const QString& printer, const bool& stop);
    // Whether the printer's queue takes new jobs and, if not, why; nothing
    // when askService gave up.
    std::optional<platform::PrinterService::Acceptance> askAcceptance(const QString& printer, const bool& stop);
    // True while a question left unanswered has not ended.
    bool serviceHangs();
    // The print service's silence in a run: one wait of JobWaitMs from the
    // first question it left unanswered (or answered that it could not)
    // until it answers again.
    void serviceSilent(qint64 since);
    void serviceHeard();
    bool silentTooLong();
    struct ServiceQuestion;
    bool waitForAnswer(const std::shared_ptr<ServiceQuestion>& question, const bool& stop);
    void showProgress(int percent);
    void showWaiting(const QString& text);
    qint64 now() const;

    // The title of the window's messages.
    static inline const QString PaperTitle = QStringLiteral("打印机纸张设置");

    const doc::CardDocument& card_;
    const CardSnapshots& snapshots_;
    PrintSession& session_;
    std::vector<QPageSize> papers_;  // the listed papers, by combo2's UserRole + 1
    ScrollRange hRange_, vRange_;
    bool panelShown_ = true;
    bool printing_ = false;
    bool waiting_ = false;      // the run's copies are handed over; waiting for the printer to end them
    bool stopAsked_ = false;    // the run stops after the sheet under way
    bool stopWaiting_ = false;  // the window waits no more for the printer
    bool closeAfterRun_ = false;
    bool asking_ = false;       // the question to stop is on screen
    std::shared_ptr<ServiceQuestion> unanswered_; // a question to the print service left unanswered
    QString notice_;
    qint64 silentSince_ = -1; // when the print service stopped answering in this run (-1: it answers)
    QImage straightPicture_, mirroredPicture_;
};

} // namespace print
