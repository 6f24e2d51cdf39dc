// The print window's behaviour: loading its stored options, the layout of
// the sheet, the printer and paper lists, the viewport, and the handlers of
// its buttons, boxes and keys. Its controls are built in form2controls.cpp
// and it prints in form2printing.cpp.
#include "print/form2.h"

#include "platform/numbers.h"
#include "platform/printers.h"
#include "platform/prompts.h"
#include "platform/units.h"
#include "print/papertable.h"
#include "print/printoptions.h"
#include "ui/coolbutton.h"
#include "ui/numberbox.h"
#include "ui/picbox.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <optional>

namespace print {
namespace {

constexpr int PaperIdRole = Qt::UserRole;
constexpr int PaperIndexRole = Qt::UserRole + 1;

float twipsOf(int px) { return platform::pxToTwips(px); }

// The text the layout reads for a gap box: the box's own when its number,
// rounded, is a gap (0 to MaxGap); otherwise that of `before`, the gap of
// the layout so far, which then stays.
QString gapText(const QLineEdit* box, int before)
{
    const double v = platform::roundHalfEven(platform::leadingNumber(box->text()));
    return v >= 0 && v <= MaxGap ? box->text() : QString::number(before);
}

// Puts `text` into the list in its sorted place (`sorted` holds the list's
// texts so far) and gives that place.
int insertSorted(QComboBox* combo, QStringList& sorted, const QString& text)
{
    const int pos = sortedInsertPosition(sorted, text);
    sorted.insert(pos, text);
    combo->insertItem(pos, text);
    return pos;
}

} // namespace

// ---------------------------------------------------------------- loading

void Form2::Form_Load()
{
    PrintSession& S = session_;
    // 1. The card's size, 0.1 mm.
    S.CardH = float(double(card_.CardHeight) / platform::TwipsPerTenthMm);
    S.CardW = float(double(card_.CardWidth) / platform::TwipsPerTenthMm);

    const PrintOptions stored = PrintOptions::load();
    // A box the settings give no value for stays as it is.
    auto restoreCheck = [this, &stored](int i) {
        QCheckBox* box = Check1[size_t(i)];
        const std::optional<int> v = stored.checks[size_t(i)];
        if (!v)
            return;
        if (*v == 0 || *v == 1)
            box->setChecked(*v == 1);
        else if (*v == 2) {
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
        }
    };
    // 2. The output options but single-card printing.
    for (int i = 0; i < 5; ++i)
        restoreCheck(i);
    // 3, 4. Gaps and copies.
    auto restoreBox = [](QLineEdit* box, const std::optional<QString>& text) {
        if (text)
            box->setText(*text);
    };
    restoreBox(Text1[3], stored.hGap);
    restoreBox(Text1[2], stored.vGap);
    restoreBox(Text2, stored.copies);
    // 5. Text or picture output; picture wins when both are stored.
    bool text = stored.textOutput.value_or(Option1[0]->isChecked());
    bool picture = stored.pictureOutput.value_or(Option1[1]->isChecked());
    if (stored.pictureOutput && picture)
        text = false;
    (picture && !text ? Option1[1] : Option1[0])->setChecked(true);
    // 6. Printers; choosing one lays the sheet out.
    ListPrinters();
    // 7. Single-card printing, now that the sheet exists.
    restoreCheck(5);
}

// ---------------------------------------------------------------- layout

QPageLayout::Orientation Form2::orientation() const
{
    return Option2[0]->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape;
}

void Form2::js()
{
    PrintSession& S = session_;
    SheetInput in;
    in.PaperId = S.PaperId;
    in.orientation = orientation() == QPageLayout::Portrait ? Orientation::Portrait : Orientation::Landscape;
    in.CardW = S.CardW;
    in.CardH = S.CardH;
    in.GapXText = gapText(Text1[3], S.layout.GapX);
    in.GapYText = gapText(Text1[2], S.layout.GapY);
    in.CalibLeft = S.CalibLeft;
    in.CalibTop = S.CalibTop;
    S.layout = print::js(in);

    ui::setTwWidth(Picture1_0, S.layout.SheetWidth);
    ui::setTwHeight(Picture1_0, S.layout.SheetHeight);
    // The summary's lines end in LF then CR; the label shows the LF.
    QString shown = S.layout.Summary;
    shown.remove(QLatin1Char('\r'));
    Label1[4]->setText(shown.trimmed());
    Label1[4]->adjustSize();
    BuildPreview(Picture1_0->Image1, S.layout, snapshots_.Width, snapshots_.Height);
    showMarks();
    Form_Resize();
}

std::vector<QWidget*> Form2::layoutControls() const
{
    std::vector<QWidget*> controls{Frame1[1], Frame1[2], Frame1[3], Label1[0], Label1[1], Label1[2],
                                   Label1[3], Option2[0], Option2[1], combo1_0,  combo2};
    for (int i = CalibrateButton; i <= VGapDownButton; ++i)
        controls.push_back(cool[size_t(i)]);
    return controls;
}

void Form2::ycframe(bool haha)
{
    for (QWidget* w : layoutControls())
        w->setEnabled(haha);
}

// ---------------------------------------------------------------- printers and papers

void Form2::ListPrinters()
{
    platform::PrinterService& printers = platform::printerService();
    const QStringList names = printers.printerNames();
    QStringList sorted;
    {
        const QSignalBlocker block(combo1_0);
        combo1_0->clear();
        for (const QString& name : names)
            insertSorted(combo1_0, sorted, name);
        combo1_0->setCurrentIndex(-1);
    }
    if (sorted.isEmpty()) {
        platform::MsgBox(QStringLiteral("没有可用的打印机！"), platform::vbInformation, PaperTitle, this);
        return;
    }
    QString current = session_.Printer.DeviceName;
    if (current.isEmpty())
        current = printers.defaultPrinterName();
    const int at = sorted.indexOf(current);
    combo1_0->setCurrentIndex(at >= 0 ? at : 0);
}

void Form2::combo1_Click(int)
{
    PrintSession& S = session_;
    const QString name = combo1_0->currentText();
    const PrinterObject before = S.Printer;
    const float beforeLeft = S.CalibLeft;
    const float beforeTop = S.CalibTop;
    if (platform::printerService().printerNames().contains(name)) {
        S.Printer.DeviceName = name;
        const Calibration c = ReadCalibration(name);
        S.CalibLeft = c.left;
        S.CalibTop = c.top;
    }
    if (combo1_0->currentIndex() < 0)
        return;
    if (!CheckPrinter(name)) {
        // The sheet still shows the printer before: it stays the current
        // printer, with its calibration, and the list shows it again.
        S.Printer = before;
        S.CalibLeft = beforeLeft;
        S.CalibTop = beforeTop;
        const QSignalBlocker block(combo1_0);
        combo1_0->setCurrentIndex(before.DeviceName.isEmpty() ? -1 : combo1_0->findText(before.DeviceName));
        return;
    }
    ListPapers(name);
    const int dpi = platform::printerService().resolution(name);
    Label1[0]->setText(ResolutionCaption(dpi, dpi));
    Label1[0]->adjustSize();
}

bool Form2::CheckPrinter(const QString& Name)
{
    platform::PrinterService& printers = platform::printerService();
    if (printers.isAvailable(Name))
        return true;
    const QString why = printers.isPaused(Name) ? QStringLiteral("已暂停！请在打印机设置中恢复该打印机后再试。")
                                                : QStringLiteral("不可用！请检查是否正确安装了该打印机。");
    platform::MsgBox(QStringLiteral("打印机") + Name + why, platform::vbInformation, PaperTitle, this);
    return false;
}

void Form2::ListPapers(const QString& Name)
{
    const std::vector<QPageSize> offered = platform::printerService().papers(Name);
    std::vector<QPageSize> listed;
    QStringList sorted;
    {
        const QSignalBlocker block(combo2);
        combo2->clear();
        for (const QPageSize& paper : offered) {
            // A paper no code names cannot be laid out: it is not offered.
            const int code = PaperCodeOf(paper);
            if (code == 0)
                continue;
            const int pos = insertSorted(combo2, sorted, paper.name());
            combo2->setItemData(pos, code, PaperIdRole);
            combo2->setItemData(pos, int(listed.size()), PaperIndexRole);
            listed.push_back(paper);
        }
        combo2->setCurrentIndex(-1);
    }
    papers_ = std::move(listed);
    if (papers_.empty()) {
        platform::MsgBox(QStringLiteral("打印机") + Name
                             + QStringLiteral("无有效的打印纸张规格！请检查是否正确安装了该打印机."),
                         platform::vbInformation, PaperTitle, this);
        return;
    }
    SelectPaper(combo2->count());
}

void Form2::SelectPaper(int Count)
{
    PrintSession& S = session_;
    auto select = [this, Count](int code) {
        for (int i = 0; i < Count && i < combo2->count(); ++i)
            if (combo2->itemData(i, PaperIdRole).toInt() == code) {
                combo2->setCurrentIndex(i);
                return true;
            }
        return false;
    };
    if (S.PaperId != -1 && select(S.PaperId))
        return;
    // The paper last chosen for this printer, else the printer's own default.
    const QString name = S.Printer.DeviceName;
    const int remembered = ReadRememberedChoice(name).paperCode;
    if (remembered > 0 && select(remembered))
        return;
    select(PaperCodeOf(platform::printerService().defaultPaper(name)));
}

void Form2::combo2_Click()
{
    PrintSession& S = session_;
    ycframe(false);
    Picture1_0->hide();
    const int index = combo2->currentIndex();
    if (index >= 0)
        S.PaperId = combo2->itemData(index, PaperIdRole).toInt();
    js();
    // The choice goes to this program's print jobs and its own settings;
    // the printer's defaults stay as they are.
    if (index >= 0) {
        const int at = combo2->itemData(index, PaperIndexRole).toInt();
        if (at >= 0 && at < int(papers_.size()))
            S.Printer.Paper = papers_[size_t(at)];
    }
    S.Printer.Orientation = orientation();
    if (!S.Printer.DeviceName.isEmpty() && S.PaperId > 0)
        RememberChoice(S.Printer.DeviceName, S.PaperId);
    Label1[1]->setText(QStringLiteral("纸张类别:(") + QString::number(S.PaperId) + QStringLiteral(")"));
    Label1[1]->adjustSize();
    Picture1_0->show();
    ShowPrintableArea();
    parkFocus();
    ycframe(true);
}

void Form2::ShowPrintableArea()
{
    const PrinterObject& P = session_.Printer;
    if (!P.Paper.isValid())
        return;
    const QMarginsF m = platform::printerService().minimumMargins(P.DeviceName, P.Paper, P.Orientation);
    QSizeF full = P.Paper.size(QPageSize::Point);
    if (P.Orientation == QPageLayout::Landscape)
        full.transpose();
    // Points to twips: 20 each.
    Picture1_0->Shape1 = QRectF(m.left() * 20.0, m.top() * 20.0,
                                std::trunc((full.width() - m.left() - m.right()) * 20.0),
                                std::trunc((full.height() - m.top() - m.bottom()) * 20.0));
    Picture1_0->Shape1Visible = true;
    Picture1_0->update();
}

// ---------------------------------------------------------------- viewport

void Form2::setBar(QScrollBar* bar, ScrollRange& range, const ScrollRange& value)
{
    range = value;
    const QSignalBlocker block(bar);
    bar->setRange(0, std::max(0, range.Min - range.Max));
    bar->setValue(range.Min - range.Value);
}

void Form2::Form_Resize()
{
    if (isMinimized())
        return;
    ui::setTwLeft(Picture1_0, 100);
    ui::setTwTop(Picture1_0, 100);
    const float PW = twipsOf(frameGeometry().width()) - (panelShown_ ? ui::twWidth(Picture2_0) : 0.0f);
    const float PH = twipsOf(frameGeometry().height()) - 600.0f;
    ui::setTwGeometry(Picture1_2, 0, 0, PW, PH);
    if (panelShown_)
        ui::setTwGeometry(Picture2_0, twipsOf(width()) - ui::twWidth(Picture2_0), 0, ui::twWidth(Picture2_0),
                          twipsOf(height()));
    const float sheetW = ui::twWidth(Picture1_0);
    const float sheetH = ui::twHeight(Picture1_0);

    // Vertical bar first: its range counts the horizontal bar as it stands.
    ScrollRange v = scrollRangeFor(sheetH, PH, ui::twHeight(HScroll1));
    const bool hVisible = sheetW > PW;
    ui::setTwGeometry(VScroll1, PW - ui::twWidth(VScroll1) - 150, 0, 255,
                      PH - 50 - (hVisible ? ui::twHeight(HScroll1) : 0.0f));
    VScroll1->setVisible(v.Visible);
    ScrollRange h = scrollRangeFor(sheetW, PW, ui::twWidth(VScroll1));
    ui::setTwGeometry(HScroll1, 0, PH - ui::twHeight(HScroll1) - 50, PW - 115 - (v.Visible ? ui::twWidth(VScroll1) : 0.0f),
                      255);
    HScroll1->setVisible(hVisible);
    setBar(VScroll1, vRange_, v);
    setBar(HScroll1, hRange_, h);
    VScroll1->raise();
    HScroll1->raise();

    ui::setTwLeft(Picture1_0, sheetPositionFor(PW, sheetW));
    ui::setTwTop(Picture1_0, sheetPositionFor(PH, sheetH));
}

void Form2::HScroll1_Change()
{
    hRange_.Value = hRange_.Min - HScroll1->value();
    ui::setTwLeft(Picture1_0, float(hRange_.Value));
}

void Form2::VScroll1_Change()
{
    vRange_.Value = vRange_.Min - VScroll1->value();
    ui::setTwTop(Picture1_0, float(vRange_.Value));
}

void Form2::Combo3_KeyDown(int KeyCode)
{
    if (isMinimized() || (KeyCode != Qt::Key_Up && KeyCode != Qt::Key_Down))
        return;
    QScrollBar* bar = !VScroll1->isHidden() ? VScroll1 : (!HScroll1->isHidden() ? HScroll1 : nullptr);
    if (!bar)
        return;
    const ScrollRange& r = bar == VScroll1 ? vRange_ : hRange_;
    const int next = ScrollKeyStep(r.Value, r.Min, r.Max, KeyCode == Qt::Key_Down);
    bar->setValue(r.Min - next);
}

void Form2::TogglePanel()
{
    panelShown_ = !panelShown_;
    Picture2_0->setVisible(panelShown_);
    Form_Resize();
}

void Form2::Picture1_MouseDown(int)
{
    TogglePanel();
    parkFocus();
}

void Form2::parkFocus() { Combo3->setFocus(); }

// ---------------------------------------------------------------- buttons and boxes

void Form2::cool_Click(int Index)
{
    auto step = [](QLineEdit* box, int delta, bool allowed) {
        const int n = platform::ValInt(box->text());
        box->setText(QString::number(allowed ? n + delta : n));
    };
    switch (Index) {
    case CalibrateButton: calibrate(); break;
    case PrintButton:
        // The sheet this window laid out: none until a printer that can
        // print has given it a paper.
        if (combo2->currentIndex() < 0) {
            platform::MsgBox(QStringLiteral("没有选定可用的打印机和纸张，不能打印！请检查打印机后再试。"),
                             platform::vbInformation, PaperTitle, this);
        } else if (session_.layout.CardCount <= 0 || shownSlots(Picture1_0->Image1) == 0) {
            platform::MsgBox(QStringLiteral("纸张上放不下一张名片，不能打印！请选择较大的纸张或减小卡间距离。"),
                             platform::vbInformation, PaperTitle, this);
        } else {
            PrintCopies();
        }
        parkFocus();
        break;
    case CloseButton: close(); break;
    case HGapUpButton: step(Text1[3], +1, platform::ValInt(Text1[3]->text()) < 100); break;
    case HGapDownButton: step(Text1[3], -1, platform::ValInt(Text1[3]->text()) >= 1); break;
    case VGapUpButton: step(Text1[2], +1, platform::ValInt(Text1[2]->text()) < 100); break;
    case VGapDownButton: step(Text1[2], -1, platform::ValInt(Text1[2]->text()) >= 1); break;
    case CopiesUpButton: step(Text2, +1, platform::ValInt(Text2->text()) < 99); break;
    case CopiesDownButton: step(Text2, -1, platform::ValInt(Text2->text()) >= 2); break;
    default: break;
    }
}

void Form2::Option1_Click(int)
{
    PrintOptions chosen;
    chosen.textOutput = Option1[0]->isChecked();
    chosen.pictureOutput = Option1[1]->isChecked();
    chosen.save();
}

void Form2::Option2_Click(int)
{
    Image2[0]->setPixmap(Option2[0]->isChecked() ? Image2[2]->pixmap() : Image2[1]->pixmap());
    combo2_Click();
    parkFocus();
}

bool Form2::ticked(int i) const { return Check1[size_t(i)]->checkState() == Qt::Checked; }

SheetOptions Form2::sheetOptions() const
{
    SheetOptions options;
    options.cornerMarks = ticked(0);
    options.bisectors = ticked(1);
    options.baseLines = ticked(2);
    options.colour = ticked(3);
    options.singleCard = ticked(5);
    options.textMode = Option1[0]->isChecked();
    return options;
}

void Form2::showMarks()
{
    SheetView* sheet = Picture1_0;
    if (!sheet)
        return;
    sheet->marks = sheetOptions();
    sheet->Rows = session_.layout.Rows;
    sheet->Cols = session_.layout.Cols;
    sheet->update();
}

void Form2::mirrorCase()
{
    // Always from the capture, so the card is never flipped twice.
    const bool mirrored = ticked(4);
    const QImage& capture = snapshots_.CardSnapshot;
    Picture1_0->setCard(mirrored ? capture.mirrored(true, false) : capture);
    Option1[mirrored ? 1 : 0]->setChecked(true);
    Option1[0]->setEnabled(!mirrored);
    Option1[1]->setEnabled(!mirrored);
}

void Form2::singleCardCase()
{
    std::vector<CardSlot>& cards = Picture1_0->Image1;
    if (ticked(5)) {
        for (int i : {1, 2}) {
            Check1[size_t(i)]->setChecked(false);
            Check1[size_t(i)]->setEnabled(false);
        }
        for (size_t k = 1; k < cards.size(); ++k)
            cards[k].Visible = false;
        ycframe(false);
        cool[PrintButton]->setEnabled(true);
        cool[CloseButton]->setEnabled(true);
    } else {
        Check1[2]->setEnabled(true);
        Check1[1]->setEnabled(true);
        const qint64 n = session_.layout.CardCount;
        for (size_t k = 1; k < cards.size() && qint64(k) < n; ++k)
            cards[k].Visible = true;
        ycframe(true);
    }
    VScroll1->setValue(VScroll1->minimum());
}

void Form2::Check1_Click(int Index)
{
    const SheetLayout& L = session_.layout;
    switch (Index) {
    case 1:
    case 2:
        // A sheet of one card has no lines to show, and the click is not kept.
        if (L.Rows - 1 == 0 && L.Cols - 1 == 0) {
            showMarks();
            return;
        }
        break;
    case 4: mirrorCase(); break;
    case 5: singleCardCase(); break;
    default: break;
    }
    showMarks();
    QCheckBox* box = Check1[size_t(Index)];
    PrintOptions changed;
    changed.checks[size_t(Index)] =
        box->checkState() == Qt::Checked ? 1 : (box->checkState() == Qt::PartiallyChecked ? 2 : 0);
    changed.save();
    parkFocus();
}

void Form2::Text1_Change(int Index)
{
    js();
    // The gap the layout took: the box's number, or the gap before when the
    // number lies outside the gaps' range.
    const int gap = Index == 3 ? session_.layout.GapX : session_.layout.GapY;
    PrintOptions changed;
    (Index == 3 ? changed.hGap : changed.vGap) = QString::number(gap);
    changed.save();
}

void Form2::Text2_Change()
{
    PrintOptions changed;
    changed.copies = QString::number(platform::ValInt(Text2->text()));
    changed.save();
}

// ---------------------------------------------------------------- events


bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Combo3 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Combo3_KeyDown(key);
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress && qobject_cast<QCheckBox*>(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (watched == Picture1_2 && event->type() == QEvent::MouseButtonPress) {
        Picture1_MouseDown(2);
        return true;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || (box != Text1[2] && box != Text1[3] && box != Text2))
        return QDialog::eventFilter(watched, event);
    const bool copies = box == Text2;
    switch (event->type()) {
    case QEvent::FocusIn: ui::HiliteTextBox(box); break;
    case QEvent::FocusOut: ui::UnhiliteTextBox(box); break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (copies)
                cool_Click(PrintButton);
            else
                focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            ui::StepTextValue(k->key(), box, copies ? 99 : 100, copies ? 1 : 0);
            break;
        }
        if (ui::DigitKeyRefused(*k))
            return true;
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void Form2::keyPressEvent(QKeyEvent* e)
{
    // Keys reach the window itself only when no control took them: Enter
    // prints while the window holds the focus, never from another control.
    QWidget* focus = focusWidget();
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (!focus || focus == this)) {
        cool_Click(PrintButton);
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // The window closes by its close button or close box only; during
        // a run Escape offers to stop it.
        if (printing_)
            askToStop(false);
        return;
    }
    QDialog::keyPressEvent(e);
}

void Form2::mousePressEvent(QMouseEvent*) { parkFocus(); }

void Form2::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    Form_Resize();
}

void Form2::Form_QueryUnload()
{
    Picture1_0->Image1.clear();
    Picture1_0->update();
}

void Form2::closeEvent(QCloseEvent* e)
{
    // A run keeps the window and its sheet until it ends: the close box
    // offers to stop it, and the window closes once it has, without
    // waiting for the printer to finish the copies already sent.
    if (printing_) {
        e->ignore();
        if (askToStop(true)) {
            closeAfterRun_ = true;
            stopWaiting_ = true;
        }
        return;
    }
    Form_QueryUnload();
    QDialog::closeEvent(e);
}

} // namespace print