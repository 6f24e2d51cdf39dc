// The designer window's load, the hooks the card editor and the file
// commands call, the status line, the pointer and the shut-down. Its
// controls are built in construction.cpp, its commands run in commands.cpp.
#include "designer/frmdesign.h"

#include "canvas/rulers.h"
#include "canvas/selection.h"
#include "canvas/stacking.h"
#include "designer/icons.h"
#include "designer/startup.h"
#include "format/palettes.h"
#include "ui/twips.h"
#include "document/recentfiles.h"
#include "document/undo.h"
#include "platform/fonts.h"
#include "platform/memtrim.h"
#include "platform/numbers.h"
#include "platform/prompts.h"
#include "platform/colors.h"
#include "platform/units.h"
#include "tools/presence.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QSessionManager>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>

using ui::PicBox;
using ui::twHeight;
using ui::twWidth;


QString AppTitle = MakeAppTitle(QStringLiteral(VELMORA_VERSION));

namespace designer {
namespace {
// About this many average characters of a recent file's path show in the File menu.
constexpr int RecentPathChars = 60;
} // namespace

frmDesign::frmDesign(QWidget* parent) : QMainWindow(parent), cool(designer::CommandCount, nullptr)
{
    editor_.hooks = this;
    setWindowIcon(designer::windowIcon());
    setFont(platform::cardFont(QStringLiteral("宋体"), 9));
    buildSurface();
    buildToolbar();
    buildToolbox();
    buildMenus();
    // The text panel's auto-size box holds the editor's preference once the
    // panels are built; until then the editor starts as the box does.
    editor_.AutoSizeTicked = format::TextPanel::AutoSizeAtStart;
    // Disabled until the selection, clipboard or undo history enables them.
    applyCommandStates(designer::CommandStates{});
    presence_ = new tools::PresenceIndicator(Pice, Picture13, QQLY, this);
    presence_->Image3_Click = [this](int i) { Image3_Click(i); };
    resize(1024, 720);
    Form_Load();
    Form_Resize();
#if QT_CONFIG(sessionmanager)
    // Ending the desktop session closes no window; the card is asked about here.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &frmDesign::commitData);
#endif
}

frmDesign::~frmDesign()
{
    editor_.hooks = nullptr;
    // The card canvas and the other controls go before the card they show.
    delete Surface;
    Surface = nullptr;
}

// ---------------------------------------------------------------- load

void frmDesign::Form_Load()
{
    RecentKey = doc::RecentKey;
    card_.resetToNewCard();
    if (auto* pointer = optAction(0))
        pointer->setChecked(true);
    editor_.edit.SelectBox.Visible = false;
    editor_.edit.SelList.clear();
    editor_.edit.EditState = canvas::StateIdle;
    editor_.edit.PrevEditState = editor_.edit.EditState;

    if (auto* card = picSection(0))
        card->syncToModel();
    CDlg.hwnd = this;

    doc::InitUndo(card_, undo_);
    // The caption and the command states follow the card's saved state.
    undo_.setSavedListener([this](bool) {
        UpdateCaption();
        editor_.commandStates();
    });

    // The panels are built later, on first use, with this number.
    paletteAtLoad_ = format::storedPaletteNo();

    UpdateCaption();
    LoadRecentFiles();

    // Freed memory goes back to the system on Timer1, not at each free.
    platform::KeepFreedMemoryUntilTrimmed();
    Timer1->start();
    Timer2->start();
    // The first check waits until the window is up.
    QTimer::singleShot(0, this, &frmDesign::RefreshPresence);
}


void frmDesign::UpdateCaption()
{
    QString caption = AppTitle + QStringLiteral(" - ") + card_.CurFileName;
    // "[*]" in a file name is text, not the window's modified marker.
    caption.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(caption);
}

void frmDesign::ResetPanels()
{
    ShowAllPanels(false);
    // The pointer tool chosen, not only shown: a creation tool chosen before
    // would otherwise place objects with the next drag.
    QToolButton* pointer = optAction(0);
    if (editor_.edit.ToolState != 0 || (pointer && !pointer->isChecked()))
        optAction_Click(0);
}

void frmDesign::LoadRecentFiles()
{
    const QStringList list = doc::recentFiles();
    for (size_t k = 0; k < mLastFile.size(); ++k) {
        QAction* item = mLastFile[k];
        if (!item)
            continue;
        if (int(k) < list.size()) {
            // A long path keeps its start and its file name: the menu stays
            // narrow, and the item still opens the whole path.
            const QString& path = list[int(k)];
            const QFontMetrics fm(QApplication::font("QMenu"));
            const QString shown = fm.elidedText(path, Qt::ElideMiddle, fm.averageCharWidth() * RecentPathChars);
            item->setText(QStringLiteral("&") + QString::number(k + 1) + QStringLiteral(" ") + shown);
            item->setData(path);
            item->setToolTip(shown == path ? QString() : path);
            item->setVisible(true);
        } else {
            item->setVisible(false);
        }
    }
    if (list.isEmpty() && mLastFile[0])
        mLastFile[0]->setText(QStringLiteral("无历史文件"));
    if (mnuFileBar1)
        mnuFileBar1->setVisible(!list.isEmpty());
}

void frmDesign::DrawRulers()
{
    PicBox* h = Picture1(13);
    PicBox* v = Picture1(14);
    const double thicknessMm = twHeight(h) / platform::TwipsPerMm;
    // Drawn when painted: the window resizes more than once before it shows.
    const auto draw = [thicknessMm](PicBox* ruler, bool horizontal) {
        ruler->setPictureLater([=, w = ruler->width(), ht = ruler->height(), font = ruler->font()] {
            return canvas::DrawRuler(horizontal, w, ht, thicknessMm, font);
        });
    };
    draw(h, true);
    draw(v, false);
}

void frmDesign::ShowAllPanels(bool visible)
{
    // Panels not built yet are hidden already.
    if (visible || builtPanels_)
        panels().ShowAll(visible);
}

void frmDesign::gjl_Click()
{
    gjl->setChecked(!gjl->isChecked());
    Picture13->setVisible(gjl->isChecked());
    Form_Resize();
}

void frmDesign::gjx_Click()
{
    gjx->setChecked(!gjx->isChecked());
    Picture2->setVisible(gjx->isChecked());
    Form_Resize();
}

// ---------------------------------------------------------------- timers

void frmDesign::Timer1_Timer() { platform::TrimWorkingSet(); }

void frmDesign::Timer2_Timer() { presence_->Timer2_Timer(); }

// ---------------------------------------------------------------- hooks

void frmDesign::CardChanged()
{
    if (auto* card = picSection(0))
        card->cardChanged();
}

void frmDesign::CardAreaChanged()
{
    if (auto* card = picSection(0))
        card->areaChanged();
}

void frmDesign::cardGeometryChanged()
{
    if (auto* card = picSection(0)) {
        card->syncToModel();
        ui::setTwWidth(card, card_.CardWidth);
        ui::setTwHeight(card, card_.CardHeight);
    }
    fitCardDecor();
}

void frmDesign::GetTextFormat() { panels().text->GetTextFormat(); }

void frmDesign::ShowPropPanel() { panels().ShowPropPanel(); }

void frmDesign::ShowPanel(int index) { panels().ShowPanel(index); }

void frmDesign::SetBlockSwatch(quint32 colour)
{
    if (auto* swatch = panels().Picture3(format::SwatchBlockColor))
        swatch->setBackColor(colour);
}


void frmDesign::showStatusText(const QString& text)
{
    Label2->setText(text);
    Label2->adjustSize();
    ui::setTwWidth(Label2, platform::pxToTwips(Label2->width()));
}

void frmDesign::SetStatus(const QString& text)
{
    if (Label2->text() == text)
        return; // shown and centred already
    showStatusText(text);
    ui::setTwLeft(Label2, (twWidth(Pice) - twWidth(Label2)) / 2);
}

void frmDesign::ResetStatus() { SetStatus(StartStatus); }

void frmDesign::ShowCardBackground(quint32 previousColour) { followCard(previousColour, true); }

void frmDesign::followCard(quint32 previousColour, bool anotherCard)
{
    if (card_.CardBackColor != previousColour)
        editor_.edit.GuideColorH = editor_.edit.GuideColorV = platform::ysqf(card_.CardBackColor);
    // Panels not built yet show the card once they are.
    if (!builtPanels_)
        return;
    builtPanels_->background->ShowCardBackground(anotherCard);
    // Another card shows no panel until something is chosen on it.
    const auto shown = builtPanels_->Picture10.controls();
    if (!anotherCard && std::any_of(shown.begin(), shown.end(), [](QWidget* p) { return !p->isHidden(); }))
        builtPanels_->ShowSelection();
}

void frmDesign::CoverCard(const QImage& picture)
{
    auto* card = picSection(0);
    if (!card)
        return;
    if (picture.isNull()) {
        if (Picture1_34)
            Picture1_34->hide();
        return;
    }
    if (!Picture1_34) {
        Picture1_34 = new QLabel(card);
        Picture1_34->setObjectName(QStringLiteral("Picture1_34"));
        Picture1_34->setScaledContents(true);
    }
    Picture1_34->setGeometry(card->rect());
    Picture1_34->setPixmap(QPixmap::fromImage(picture));
    Picture1_34->show();
    Picture1_34->raise();
}

void frmDesign::RulerArrowsChanged()
{
    // The arrows stand in the rulers' millimetres.
    const canvas::EditingState& s = editor_.edit;
    const auto px = [](double mm) { return platform::roundHalfAwayToInt(mm * platform::TwipsPerMm / platform::TwipsPerPixel); };
    const auto place = [&](ui::CtlArray<QLabel>& arrows, bool visible, double x, double y) {
        const auto show = [visible](QLabel* arrow) {
            if (visible && !arrow->testAttribute(Qt::WA_Resized))
                arrow->adjustSize();
            arrow->setVisible(visible);
        };
        if (QLabel* h = arrows(0)) {
            h->move(px(x), h->y());
            show(h);
        }
        if (QLabel* v = arrows(1)) {
            v->move(v->x(), px(y));
            show(v);
        }
    };
    place(Label6, s.PointerArrowsVisible, s.PointerArrowX, s.PointerArrowY);
    place(Label5, s.OutlineArrowsVisible, s.OutlineArrowX, s.OutlineArrowY);
}

void frmDesign::PointerChanged()
{
    const canvas::EditingState& s = editor_.edit;
    auto* card = picSection(0);
    const int kind = s.MousePointer == canvas::PointerTool ? int(s.ObjKind) : 0;
    if (!card || (s.MousePointer == shownPointer_ && kind == shownPointerKind_))
        return;
    QCursor cursor(Qt::ArrowCursor);
    switch (s.MousePointer) {
    case canvas::PointerSizeAll: cursor = QCursor(Qt::SizeAllCursor); break;
    case canvas::PointerSizeNESW: cursor = QCursor(Qt::SizeBDiagCursor); break;
    case canvas::PointerSizeNS: cursor = QCursor(Qt::SizeVerCursor); break;
    case canvas::PointerSizeNWSE: cursor = QCursor(Qt::SizeFDiagCursor); break;
    case canvas::PointerSizeWE: cursor = QCursor(Qt::SizeHorCursor); break;
    case canvas::PointerTool: cursor = QCursor(designer::toolIcon(s.ObjKind).pixmap(24, 24), 0, 0); break;
    default: break;
    }
    card->setCursor(cursor);
    shownPointer_ = s.MousePointer;
    shownPointerKind_ = kind;
}

void frmDesign::ToolChanged(int index)
{
    if (auto* tool = optAction(index); tool && !tool->isChecked())
        tool->setChecked(true);
}

void frmDesign::PopupObjectMenu(bool restack)
{
    BringFront->setVisible(true);
    SendBack->setVisible(true);
    // Restacking acts on the selection only.
    BringFront->setEnabled(restack && canvas::CanRestack(editor_));
    SendBack->setEnabled(restack && canvas::CanRestack(editor_));
    // A drag of the left button in progress ends before the menu takes the pointer.
    if (auto* card = picSection(0))
        card->endGesture();
    ReportObjectPopUp->exec(QCursor::pos());
    // The menu took the release of the press that opened it.
    if (auto* card = picSection(0))
        card->endCapture();
}

void frmDesign::FocusCard()
{
    // A drag the card ended because the focus or a window went elsewhere
    // leaves the focus there.
    if (auto* card = picSection(0); card && card->isVisible() && !card->endingGesture())
        card->setFocus();
}

void frmDesign::Form_MouseDown(Qt::MouseButton Button)
{
    Q_UNUSED(Button);
    const CardEvent event(this);
    canvas::DeselectAll(editor_);
}

void frmDesign::Form_Click()
{
    const CardEvent event(this);
    canvas::DeselectAll(editor_);
}

// ---------------------------------------------------------------- shut-down

void frmDesign::ExitProg_Click()
{
    Timer1->stop();
    Timer2->stop();
    const bool closed = close();
    // A cancelled exit leaves the program running as before, timers included.
    if (!closed) {
        Timer1->start();
        Timer2->start();
    }
}

void frmDesign::tc_Click() { ExitProg_Click(); }

bool frmDesign::unsavedCardMayGo()
{
    if (undo_.DocSaved())
        return true;
    const int answer =
        platform::MsgBox(QStringLiteral("退出时是否保存当前文件 ") + card_.CurFileName + QStringLiteral(" ?"),
                         platform::vbYesNoCancel | platform::vbQuestion, QStringLiteral("保存名片"), this);
    if (answer == platform::vbCancel)
        return false;
    // A save that was cancelled or failed keeps the card and the program.
    return answer != platform::vbYes || files_.SaveCard(false);
}

void frmDesign::Form_QueryUnload(bool& Cancel)
{
    // A value typed into a panel box is part of the card the question is about.
    const CardEvent event(this);
    if (!unsavedCardMayGo()) {
        Cancel = true;
        return;
    }
    // Every other window of the program closes with the designer.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
}

void frmDesign::QueryEndSession(bool allowsInteraction, bool& Cancel)
{
    // As on closing the window: a value typed into a panel box is part of
    // the card the question is about.
    const CardEvent event(this);
    // Without leave to ask there is nobody to answer; the windows stay as they are.
    if (allowsInteraction && !unsavedCardMayGo())
        Cancel = true;
}

void frmDesign::commitData(QSessionManager& manager)
{
#if QT_CONFIG(sessionmanager)
    const bool mayAsk = manager.allowsInteraction();
    bool cancel = false;
    QueryEndSession(mayAsk, cancel);
    if (mayAsk)
        manager.release();
    if (cancel)
        manager.cancel();
#else
    Q_UNUSED(manager);
#endif
}

void frmDesign::closeEvent(QCloseEvent* e)
{
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (cancel)
        e->ignore();
    else
        e->accept();
}

} // namespace designer
