// The screen colour picker: the designer hidden while frmScreen takes a
// colour from the screen for the panels' colour target.
#include "format/panels.h"

#include "format/frmscreen.h"
#include "platform/prompts.h"
#include "platform/screen.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace format {

// The window holding the text panel; it is minimised during a pick and owns the pick's messages.
QWidget* PropertyPanels::designer() const { return text->window(); }

void PropertyPanels::Image2_Click(int Index)
{
    const canvas::EventScope event(editor);
    // picking_ stays set from the click until EndScreenPick or a failed grab, so a second click
    // meanwhile is ignored.
    if (picking_)
        return;
    // The options of the button in turn; with none selected the target stays.
    switch (Index) {
    case 0:
        if (background->Option2_2->isChecked())
            PickTarget = PickCardBack;
        else if (background->Option2_3->isChecked())
            PickTarget = PickGradStart;
        else if (background->Option2_4->isChecked())
            PickTarget = PickGradEnd;
        break;
    case 1: PickTarget = PickBlockColor; break;
    case 2:
        if (text->Option2_0->isChecked())
            PickTarget = PickTextColor;
        else if (text->Option2_1->isChecked())
            PickTarget = PickTextBack;
        break;
    case 3:
        if (line->Option4_0->isChecked())
            PickTarget = PickBorderColor;
        else if (line->Option4_1->isChecked())
            PickTarget = PickFillColor;
        break;
    // An unknown index returns before picking_ is set, so the designer is left as it was.
    default: return;
    }
    // The designer goes down so that the screen under it can be taken; the
    // grab waits until what it uncovered has been drawn.
    picking_ = true;
    QWidget* w = designer();
    // The state is saved so restoreDesigner can bring back a maximised designer maximised, with
    // only the minimised flag cleared.
    designerState_ = w->windowState();
    w->showMinimized();
    // The timer is tied to the designer, so if the designer is destroyed during the 200 ms the
    // grab never starts.
    QTimer::singleShot(200, w, [this] { StartScreenPick(); });
}

void PropertyPanels::StartScreenPick()
{
    const QImage capture = platform::screenService().grab();
    // Without a capture there is no picker window, so the designer is restored and picking_
    // cleared here instead of in EndScreenPick.
    if (capture.isNull()) {
        restoreDesigner();
        picking_ = false;
        platform::MsgBox(QStringLiteral("这个桌面不允许程序读取屏幕，无法用屏幕取色器取色。"), platform::vbExclamation,
                         QStringLiteral("提示"), designer());
        return;
    }
    auto* s = new frmScreen(capture);
    // screen_ keeps the picker window until EndScreenPick hides it and schedules its deletion.
    screen_ = s;
    s->onPick = [this](quint32 c) { EndScreenPick(c); };
    s->onCancel = [this] { EndScreenPick(std::nullopt); };
    if (QScreen* scr = QGuiApplication::primaryScreen())
        s->setGeometry(scr->geometry());
    s->showFullScreen();
    s->activateWindow();
    s->setFocus();
}

void PropertyPanels::restoreDesigner()
{
    QWidget* w = designer();
    w->setWindowState(designerState_ & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}

void PropertyPanels::EndScreenPick(std::optional<quint32> colour)
{
    const canvas::EventScope event(editor);
    restoreDesigner();
    // The window is hidden now but deleted later, because this runs from inside the picker's own
    // onPick or onCancel callback.
    if (screen_)
        screen_->hide();
    picking_ = false;
    if (colour) {
        const quint32 c = *colour;
        PickedColor = c;
        // The panel's strip and marker show the colour taken.
        auto mark = [this, c](int stripIndex, int markerIndex) {
            // A strip index of -1 updates only the marker.
            if (stripIndex >= 0)
                if (ui::PicBox* s = ShapeColor(stripIndex))
                    s->setBackColor(c);
            if (ShapeSample* m = Shape4(markerIndex)) {
                m->BackColor = c;
                m->refresh();
            }
        };
        int code = PickTarget;
        switch (code) {
        case PickCardBack:
        case PickGradStart:
        case PickGradEnd: mark(2, 0); break;
        case PickBlockColor: mark(1, 1); break;
        case PickTextColor: mark(0, 2); break;
        // When Option2_1 is disabled, only the marker takes the text background colour; the strip
        // is left unchanged.
        case PickTextBack: mark(text->Option2_1->isEnabled() ? 0 : -1, 2); break;
        case PickBorderColor:
        case PickFillColor: mark(3, 3); break;
        default: break;
        }
        // The gradient end is read again from the background options as they are now. For example,
        // a pick begun as PickGradEnd applies to the start if Option2_3 became checked during the
        // pick.
        if (code == PickGradStart || code == PickGradEnd)
            code = background->Option2_3->isChecked() ? PickGradStart : PickGradEnd;
        // The marker has already taken the colour, but a disabled text-background option keeps it
        // from being applied.
        const bool blocked = code == PickTextBack && !text->Option2_1->isEnabled();
        // isPickTarget filters out a PickTarget that no click has set to a known target.
        if (isPickTarget(code) && !blocked)
            applyColour(code, c, ColorSource::ScreenPicker);
    }
    if (screen_)
        screen_->deleteLater();
    screen_ = nullptr;
}

} // namespace format
