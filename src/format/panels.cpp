/*
 * Builds the shared machinery of the property panels. PropertyPanel's helpers create each control,
 * place it in twips, and register the colour controls in the owner's arrays. Their callbacks carry
 * only an index back to the PropertyPanels handlers, which map it to a colour target.
 * PropertyPanels builds the five panels in Picture10 order, hooks status-line tips, fills the
 * palette boxes and picks the visible panel. A colour pick runs as one card edit through
 * applyColour, whose showEffects updates swatches, samples and the gradient.
 */
#include "format/panels.h"

#include "format/formatedits.h"
#include "format/palettes.h"
#include "format/panelparts.h"
#include "platform/units.h"
#include "ui/dlgss.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QGuiApplication>

using ui::setTwGeometry;

namespace format {
namespace {
// Pixel size of every palette bitmap. The palette box is resized to it, so a press position
// addresses a bitmap pixel.
constexpr int PaletteWidth = 123, PaletteHeight = 93;

// Copies a control's tip into the status line at every pointer move.
class TipFilter : public QObject {
public:
    TipFilter(QObject* parent, canvas::CardEditor& e) : QObject(parent), editor_(e) {}

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override
    {
        // Runs only when the editor has window hooks. A control without a tip writes an empty
        // status line.
        if (ev->type() == QEvent::MouseMove && editor_.hooks)
            if (auto* w = qobject_cast<QWidget*>(watched))
                editor_.hooks->SetStatus(w->toolTip());
        // Returning false lets the control still handle the move itself.
        return false;
    }

private:
    canvas::CardEditor& editor_;
};
} // namespace

// ---------------------------------------------------------------- panel

PropertyPanel::PropertyPanel(int index, float width, QWidget* parent, PropertyPanels& owner)
    : ui::PicBox(parent, PanelBack), owner_(owner)
{
    setObjectName(QStringLiteral("Picture10_%1").arg(index));
    // Every panel is 9915 twips high; only the width differs.
    setTwGeometry(this, 0, 0, width, 9915);
    // Panels start hidden; ShowPanel and ShowPropPanel decide which one shows.
    hide();
}

canvas::CardEditor& PropertyPanel::editor() { return owner_.editor; }

void PropertyPanel::focusCard() { owner_.focusCard(); }

ui::CoolButton* PropertyPanel::button(int index, float left, float top, float width, float height,
                                      const char* caption, const char* tip)
{
    ui::CoolButton* b =
        ui::makeCoolButton(index, this, left, top, width, height, QString::fromUtf8(tip), QString::fromUtf8(caption));
    // Kept in creation order. PropertyPanels::buttons() gathers these for the window to register
    // and dispatch.
    buttons_.push_back(b);
    return b;
}

QLabel* PropertyPanel::heading(int index, float top, const char* text)
{
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setObjectName(QStringLiteral("Label1_%1").arg(index));
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, platform::toQColor(0x008A4922));
    pal.setColor(QPalette::WindowText, platform::toQColor(0x0000FFFF));
    l->setPalette(pal);
    setTwGeometry(l, 30, top, 3240, 195);
    // Set 195 twips high first, then grown about its middle by fitHeadingHeight when the font
    // needs more room.
    fitHeadingHeight(l);
    return l;
}

QLabel* PropertyPanel::label(const char* name, float left, float top, const char* text)
{
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setObjectName(QString::fromLatin1(name));
    // Labels size to their text; only the position comes from the twips arguments.
    l->adjustSize();
    ui::setTwLeft(l, left);
    ui::setTwTop(l, top);
    return l;
}

QRadioButton* PropertyPanel::option(const char* name, float left, float top, float width, float height,
                                    const char* caption, const char* tip, bool checked, bool enabled)
{
    auto* o = new QRadioButton(QString::fromUtf8(caption), this);
    o->setObjectName(QString::fromLatin1(name));
    o->setToolTip(QString::fromUtf8(tip));
    o->setChecked(checked);
    o->setEnabled(enabled);
    setTwGeometry(o, left, top, width, height);
    // Any click on an option returns focus to the card. The handlers read which option is checked
    // later, when a colour is applied.
    QObject::connect(o, &QRadioButton::clicked, this, [this] { focusCard(); });
    return o;
}

ClickBox* PropertyPanel::swatch(int index, float left, float top, quint32 colour, const char* tip, bool enabled)
{
    auto* s = new ClickBox(this, colour);
    s->setObjectName(QStringLiteral("Picture3_%1").arg(index));
    setTwGeometry(s, left, top, 1515, 255);
    if (tip)
        s->setToolTip(QString::fromUtf8(tip));
    s->setEnabled(enabled);
    s->setCursor(Qt::PointingHandCursor);
    // The swatch carries only its index; Picture3_Click maps that index to a colour target.
    s->onClick = [this, index] { owner_.Picture3_Click(index); };
    // Registered under `index`, so owner_.Picture3(index) finds it. PropertyPanels' constructor
    // hooks the tip of every registered swatch.
    owner_.Picture3.set(index, s);
    return s;
}

PaletteBox* PropertyPanel::palette(int index, float left, float top, const char* tip)
{
    auto* p = new PaletteBox(this, White);
    p->setObjectName(QStringLiteral("ColorPicker%1").arg(index));
    setTwGeometry(p, left, top, 1875, 1425);
    // The twips size from setTwGeometry is replaced at once by the bitmap's pixel size, 123 x 93.
    p->resize(PaletteWidth, PaletteHeight); // the box takes its picture's size
    if (tip)
        p->setToolTip(QString::fromUtf8(tip));
    p->onPress = [this, index](int x, int y) { owner_.ColorPicker_MouseDown(index, x, y); };
    owner_.ColorPicker.set(index, p);
    return p;
}

ui::PicBox* PropertyPanel::strip(int index, float left, float top, float width, const char* tip)
{
    // Starts in the panel's Base palette colour. ColorPicker_MouseDown later paints it with the
    // colour picked from the palette box of the same index.
    auto* s = new ui::PicBox(this, platform::fromQColor(QWidget::palette().color(QPalette::Base)));
    s->setObjectName(QStringLiteral("ShapeColor_%1").arg(index));
    setTwGeometry(s, left, top, width, 135);
    if (tip)
        s->setToolTip(QString::fromUtf8(tip));
    owner_.ShapeColor.set(index, s);
    return s;
}

ShapeSample* PropertyPanel::marker(int index, float left, float top, quint32 colour)
{
    auto* m = new ShapeSample(this, ShapeSample::Oval, colour);
    m->setObjectName(QStringLiteral("Shape4_%1").arg(index));
    setTwGeometry(m, left, top, 105, 165);
    owner_.Shape4.set(index, m);
    return m;
}

// A 240 x 240 twip picture button, put into `array` at `index`.
static ClickBox* pictureButton(PropertyPanel* panel, const QString& name, int index, const QImage& picture,
                               const QString& tip, float left, float top, ui::CtlArray<ClickBox>& array)
{
    auto* b = new ClickBox(panel, PanelBack);
    b->setObjectName(name.arg(index));
    b->setPicture(picture);
    b->setToolTip(tip);
    setTwGeometry(b, left, top, 240, 240);
    array.set(index, b);
    return b;
}

ClickBox* PropertyPanel::moreButton(int index, float left, float top)
{
    ClickBox* b = pictureButton(this, QStringLiteral("Image1_%1"), index, doubleArrowPicture(),
                                QStringLiteral("更多色板"), left, top, owner_.Image1);
    b->onClick = [this, index] { owner_.Image1_Click(index); };
    return b;
}

ClickBox* PropertyPanel::pickerButton(int index, float left, float top)
{
    ClickBox* b = pictureButton(this, QStringLiteral("Image2_%1"), index, pipettePicture(),
                                QStringLiteral("屏幕取色器"), left, top, owner_.Image2);
    b->onClick = [this, index] { owner_.Image2_Click(index); };
    return b;
}

// ---------------------------------------------------------------- all five

PropertyPanels::PropertyPanels(QWidget* parent, canvas::CardEditor& editor) : editor(editor)
{
    // The order of creation fixes each panel's slot, because each is put into Picture10 at the
    // array's count at that moment.
    text = new TextPanel(parent, *this);
    line = new LinePanel(parent, *this);
    logo = new LogoPanel(parent, *this);
    background = new BackgroundPanel(parent, *this);
    colorBlock = new ColorBlockPanel(parent, *this);
    for (PropertyPanel* p : std::initializer_list<PropertyPanel*>{text, line, logo, background, colorBlock})
        Picture10.set(int(Picture10.count()), p);
    combo1.set(1, text->combo1_1);
    combo1.set(2, logo->combo1_2);
    // Tips are hooked only after all five panels exist, since the panels' helpers fill these
    // arrays while the panels are being built.
    for (auto* arr : {&Picture3, &Image1, &Image2})
        for (ClickBox* b : arr->controls())
            showTipsOf(b);
    for (PaletteBox* p : ColorPicker.controls())
        showTipsOf(p);
    for (ui::PicBox* s : ShapeColor.controls())
        showTipsOf(s);

    // Every palette box starts with palette 1.
    for (PaletteBox* p : ColorPicker.controls())
        p->setPicture(Image11[1]);
}

// Reads each bitmap at most once and keeps it in read_. A missing file's null image is kept too,
// so it is never read again. Numbers outside 1..5 get a shared empty image. References stay valid,
// since map entries do not move.
const QImage& PaletteBitmaps::operator[](int number)
{
    static const QImage none;
    if (number < 1 || number > PaletteCount)
        return none;
    auto it = read_.find(number);
    if (it == read_.end())
        it = read_.emplace(number, PaletteBitmap(number)).first;
    return it->second;
}

// screen_ is a QPointer: once the pick window is gone it reads null, and deleting null does
// nothing.
PropertyPanels::~PropertyPanels() { delete screen_.data(); }

void ShowTipsOf(QWidget* control, canvas::CardEditor& editor)
{
    control->setMouseTracking(true);
    // The filter is parented to the control, so it is destroyed with it.
    control->installEventFilter(new TipFilter(control, editor));
}

void PropertyPanels::Load(int paletteNo)
{
    // Set while loading because logo->Load changes the category index, which runs combo1_Click and
    // then focusCard. With the flag set, that focusCard moves no keyboard focus.
    loading_ = true;
    logo->Load();
    text->LoadFonts();
    background->GalleryBackgroundMode = false;

    // Any number outside 1..5 leaves palette 1 in the boxes.
    PaletteNo = paletteNo;
    showPalette();
    loading_ = false;
}

void PropertyPanels::showPalette()
{
    if (const QImage& pal = Image11[PaletteNo]; !pal.isNull())
        for (PaletteBox* p : ColorPicker.controls())
            p->setPicture(pal);
}

void PropertyPanels::ShowAll(bool visible)
{
    for (PropertyPanel* panel : Picture10.controls())
        panel->setVisible(visible);
}

void PropertyPanels::ShowPanel(int index)
{
    // Hiding everything first leaves at most one panel visible. An index with no panel leaves none
    // shown.
    ShowAll(false);
    if (PropertyPanel* p = Picture10(index))
        p->show();
}

void PropertyPanels::ShowPropPanel()
{
    int index = canvas::PanelBackground;
    // A single selection whose current object is missing or not an object kind hides every panel
    // and returns. Without a single selection, the background panel is shown.
    if (editor.edit.SingleSel()) {
        const doc::CardObject* o = editor.current();
        if (!o || !doc::isObjectKind(o->Kind)) {
            ShowAll(false);
            return;
        }
        index = canvas::panelOf(o->Kind);
    }
    ShowPanel(index);
}

void PropertyPanels::ShowSelection()
{
    ShowPropPanel();
    // The text format is reloaded whichever panel ends up shown.
    text->GetTextFormat();
    // Only a single selected KindBoundImg object copies its BackColor into the colour-block
    // swatch.
    if (const doc::CardObject* o = editor.edit.SingleSel() ? editor.current() : nullptr; o && o->Kind == doc::KindBoundImg)
        Picture3(SwatchBlockColor)->setBackColor(o->BackColor);
}

std::vector<ui::CoolButton*> PropertyPanels::buttons() const
{
    std::vector<ui::CoolButton*> out;
    // Panels in Picture10 order, each panel's buttons in their creation order.
    for (PropertyPanel* panel : Picture10.controls())
        out.insert(out.end(), panel->buttons().begin(), panel->buttons().end());
    return out;
}

void PropertyPanels::focusCard()
{
    // No focus change while loading, or when the editor has no window hooks.
    if (!loading_ && editor.hooks)
        editor.hooks->FocusCard();
}

void PropertyPanels::showEffects(const ColorEffects& fx)
{
    // A reported colour is shown only on a swatch that exists in Picture3.
    for (const auto& [i, c] : fx.swatches)
        if (ClickBox* s = Picture3(i))
            s->setBackColor(c);
    ShapeSample* Shape1 = line->Shape1;
    // Shape1 is repainted after every pick; Shape2 only when a fill colour came back.
    if (fx.borderSampleSolid) {
        Shape1->BorderStyle = doc::BorderSolid;
        Shape1->BorderWidth = 2;
    }
    if (fx.borderSample)
        Shape1->BorderColor = *fx.borderSample;
    Shape1->refresh();
    if (fx.fillSample) {
        line->Shape2->FillStyle = doc::FillTransparent;
        line->Shape2->BackColor = *fx.fillSample;
        line->Shape2->refresh();
    }
    if (fx.gradientChanged) {
        background->DrawGradient();
        // Inside the colour pick's edit (applyColour): its step.
        edit(editor, [&](doc::CardDocument& card) { return background->gdtgb(card); });
    }
}

ColorEffects PropertyPanels::applyColour(int code, quint32 c, ColorSource via)
{
    ColorEffects fx;
    // One pick, one edit: the gradient painted anew for a gradient colour is
    // part of it, and the window sees the card once, with its background.
    editor.applyEdit(canvas::EditStep::Own, doc::UndoProperties, canvas::Shows::Card, [&] {
        // fx is filled inside the edit and returned after it closes, so the caller sees what was
        // applied.
        fx = ApplyColorTarget(editor, gradient, code, c, via, line->Check4->isChecked());
        showEffects(fx);
        return false; // the edits inside marked what they changed
    });
    return fx;
}

// ---------------------------------------------------------------- colour handlers

void PropertyPanels::ColorPicker_MouseDown(int Index, int X, int Y)
{
    const canvas::EventScope event(editor);
    PaletteBox* box = ColorPicker(Index);
    if (!box || box->Picture().isNull())
        return;
    const QImage& pic = box->Picture();
    // Coordinates are clamped into the picture, so a press outside the bitmap's area reads the
    // nearest edge pixel.
    const quint32 c = paletteColour(pic.pixel(std::clamp(X, 0, pic.width() - 1), std::clamp(Y, 0, pic.height() - 1)));
    // The strip of the same index shows the picked colour before any target applies.
    if (ui::PicBox* s = ShapeColor(Index))
        s->setBackColor(c);
    auto apply = [&](int code) { applyColour(code, c, ColorSource::Palette); };
    switch (Index) {
    case 0:
        // Text panel: the two tests are separate. A checked text option applies the text colour,
        // and a checked, enabled back option also applies the back colour.
        if (text->Option2_0->isChecked())
            apply(PickTextColor);
        if (text->Option2_1->isChecked() && text->Option2_1->isEnabled())
            apply(PickTextBack);
        break;
    case 1: apply(PickBlockColor); break;
    case 2:
        // Background panel: the card colour when Option2_2 is checked, else the gradient start for
        // Option2_3, otherwise the gradient end.
        if (background->Option2_2->isChecked())
            apply(PickCardBack);
        else
            apply(background->Option2_3->isChecked() ? PickGradStart : PickGradEnd);
        break;
    // Line panel: the border colour when Option4_0 is checked, the fill colour otherwise.
    case 3: apply(line->Option4_0->isChecked() ? PickBorderColor : PickFillColor); break;
    default: return;
    }
    focusCard();
}

void PropertyPanels::Picture3_Click(int Index)
{
    const canvas::EventScope event(editor);
    // Maps swatch index 0..7 to its colour target. For example, index 1 is the border colour and 6
    // the gradient start.
    static const int rows[] = {PickTextColor, PickBorderColor, PickFillColor, PickCardBack,
                               PickBlockColor, PickTextBack, PickGradStart, PickGradEnd};
    ClickBox* swatch = Index >= 0 && Index <= 7 ? Picture3(Index) : nullptr;
    if (!swatch || !CDlg)
        return;
    // The colour dialog is tied to the designer window before it opens.
    CDlg->hwnd = designer();
    // The dialog opens on the colour the swatch shows. A cancelled dialog
    // changes nothing, at every swatch.
    if (!CDlg->ShowColor(swatch->BackColor()))
        return;
    const int code = rows[Index];
    applyColour(code, CDlg->Color, ColorSource::Swatch);
    // After the colour applies, the matching target option is checked, so the next palette press
    // goes to the same target. For example, the border swatch checks Option4_0.
    if (code == PickBorderColor)
        line->Option4_0->setChecked(true);
    else if (code == PickFillColor)
        line->Option4_1->setChecked(true);
    else if (code == PickGradStart)
        background->Option2_3->setChecked(true);
    else if (code == PickGradEnd)
        background->Option2_4->setChecked(true);
    // Only swatches 0..5 give the keyboard back to the card; the gradient swatches 6 and 7 leave
    // the focus where it is.
    if (Index <= 5)
        focusCard();
}

void PropertyPanels::Image1_Click(int)
{
    const canvas::EventScope event(editor);
    // Cycles through 1..5 and wraps from 5 to 1. A PaletteNo of 0, as storedPaletteNo can give,
    // steps to 1.
    PaletteNo = PaletteNo + 1 > PaletteCount ? 1 : PaletteNo + 1;
    showPalette();
    // The new number is stored in "Options"/"colorNO", so a later load shows the same palette.
    paletteSetting().set(PaletteNo);
    focusCard();
}

} // namespace format
