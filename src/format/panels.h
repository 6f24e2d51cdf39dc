#pragma once
// The property panels Picture10(0..4) on the right of the designer window:
// text, line and shape, logo, card background and colour block. Each panel
// owns its controls and their handlers, which work on the card editor's
// selection through the format edits and the colour targets. Each handler
// is one user event of the card (canvas::EventScope): the window decides
// the commands' states and repaints once for it. Its command
// buttons are buttons of the window's array `cool`: the window registers
// them and runs them through its dispatcher. PropertyPanels holds the five
// panels, the control arrays that run across them (swatches Picture3,
// palette boxes ColorPicker, strips ShapeColor, markers Shape4, the picture
// buttons Image1 and Image2, the options Option2, the combo boxes combo1),
// the colour state they share and the choice of the panel shown.
#include "canvas/cardeditor.h"
#include "format/colortargets.h"
#include "format/frmscreen.h"
#include "format/gradient.h"
#include "format/panelcontrols.h"
#include "ui/coolbutton.h"
#include "ui/ctlarray.h"
#include "ui/filelist.h"
#include "ui/picbox.h"

#include <QImage>
#include <QPointer>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;
namespace ui { class dlgss; }

namespace format {

class PropertyPanels;


class PropertyPanel : public ui::PicBox {
public:
    // Panel `index` of Picture10, hidden, `width` twips wide.
    PropertyPanel(int index, float width, QWidget* parent, PropertyPanels& owner);
    // The panel's command buttons, in the order they were made.
    const std::vector<ui::CoolButton*>& buttons() const { return buttons_; }

protected:
    PropertyPanels& owner_;
    canvas::CardEditor& editor();
    // The keyboard focus goes back to the card.
    void focusCard();

    ui::CoolButton* button(int index, float left, float top, float width, float height, const char* caption,
                           const char* tip);
    // A section heading Label1(index): yellow on dark blue, centred.
    QLabel* heading(int index, float top, const char* text);
    QLabel* label(const char* name, float left, float top, const char* text);
    QRadioButton* option(const char* name, float left, float top, float width, float height, const char* caption,
                         const char* tip, bool checked, bool enabled);
    // The colour controls that PropertyPanels keeps in its arrays.
    ClickBox* swatch(int index, float left, float top, quint32 colour, const char* tip, bool enabled);
    PaletteBox* palette(int index, float left, float top, const char* tip);
    ui::PicBox* strip(int index, float left, float top, float width, const char* tip);
    ShapeSample* marker(int index, float left, float top, quint32 colour);
    ClickBox* moreButton(int index, float left, float top);   // Image1(index) "更多色板"
    ClickBox* pickerButton(int index, float left, float top); // Image2(index) "屏幕取色器"

private:
    std::vector<ui::CoolButton*> buttons_;
};

// Picture10(0): the text and symbol panel.
class TextPanel : public PropertyPanel {
public:
    TextPanel(QWidget* parent, PropertyPanels& owner);
    QLineEdit* Text1 = nullptr;         // the text of the label
    QComboBox* combo1_1 = nullptr;      // fonts
    QComboBox* cboFontSize = nullptr;
    QCheckBox* Check2 = nullptr;        // "自动大小": auto size
    // Check2's state in a new window: the card editor starts with it too,
    // before the panel is first built.
    static constexpr bool AutoSizeAtStart = true;
    QCheckBox* Check3 = nullptr;        // "背景透明": transparent back
    QRadioButton* Option2_0 = nullptr;  // "文本": the text colour takes the palette
    QRadioButton* Option2_1 = nullptr;  // "底色": the back colour takes it
    ClickBox* ForeSwatch = nullptr;     // Picture3(0)
    ClickBox* BackSwatch = nullptr;     // Picture3(5)

    // Fills the font list (platform::fontListEntries: the name shown, the
    // family as item data), nothing chosen. Looking up every installed face
    // takes a while, so the list is filled when the panel first shows or a
    // label's format is first shown; the list is filled once.
    void LoadFonts();
    void setVisible(bool visible) override;
    // Shows the single selected label's size and font, and for a text or a
    // symbol its caption and colour. Showing them writes nothing to the object.
    void GetTextFormat();

    // ---- handlers ----
    void Text1_Change();
    void combo1_Click(int index); // the entry chosen from the font list
    // A size picked from the list applies at once; a typed one (the number
    // typed: the size box completes nothing) on Enter, when the box loses
    // the focus or, whichever comes first, as the next event of the card
    // begins (CardEditor::holdTyped), to the objects selected as it was
    // typed. A typed font name likewise, when it names a font of the list.
    void cboFontSize_Click();
    void cboFontSize_Typed();
    void combo1_Typed();
    void Check2_Click();
    void Check3_Click();

    // ---- the panel's command buttons, run by the window's dispatcher ----
    // Runs command 34..36, 41, 42, 53 or 55..60. False when the command ends
    // without giving the keyboard back to the card (vertical text of an empty
    // text or of one that holds a line break already).
    bool RunCommand(int command);
    void ConvertScript(bool traditional); // 34, 35
    void ToPinyin();                      // 36
    void StepFontSize(int direction);     // 41 (+1), 42 (-1)
    bool VerticalText();                  // 53
    void HorizontalText();                // 55
    // A command's text for the chosen text or symbol (the commands above,
    // the job-title dictionary): only a text that differs from the box's is
    // a change, an edit of its own; the box shows the text.
    void PutCaption(const QString& text);

protected:
    // Text1's Undo and Redo keys go to the window (the card's history), and
    // its focus ends a run of keystrokes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The box shows `text`, which writes nothing to the card.
    void showText1(const QString& text);
    // The size list, "6" to "72".
    static constexpr int FirstListedSize = 6, LastListedSize = 72;
    // The font or size box `box` holds what is typed into it for the card
    // (CardEditor::holdTyped) and steps its list from the value it shows.
    void watchTyping(QComboBox* box);
    // `box` holds the text it shows now: what was typed and the completion
    // the box offers, as Enter would take it.
    void holdTyped(QComboBox* box);
    // Before the wheel or an arrow key steps `box`'s list, `direction` -1
    // towards its start or +1 towards its end (0: no step): the value typed
    // applies, and the list stands on the entry of the value shown. A size
    // that is no entry is stepped here, to the next entry that way; true
    // when the step was taken here.
    bool listFromShown(QComboBox* box, int direction);
    // A typed font name, applied when it names a font of the list.
    void applyTypedFace(const QString& name);
    // Keystrokes into one caption are one undo step: the object typed into
    // and the history's step serial after its first keystroke. A run ends
    // when the box gains or loses the focus, another object is shown, the
    // program writes the box or any other edit opens a step.
    struct Typing {
        doc::ObjRef obj;
        quint64 step = 0;
    };
    std::optional<Typing> typing_;
    bool loading_ = false;
    bool sizeByEnter_ = false;
    const QComboBox* leaving_ = nullptr; // the font or size box losing the focus
    bool fontsWanted_ = false; // LoadFonts was asked for
    bool fontsFilled_ = false;
    void fillFonts();
};

// Picture10(1): the line and shape panel.
class LinePanel : public PropertyPanel {
public:
    LinePanel(QWidget* parent, PropertyPanels& owner);
    QCheckBox* Check4 = nullptr;        // "内部透明": transparent interior
    QRadioButton* Option4_0 = nullptr;  // "边线色": border colour
    QRadioButton* Option4_1 = nullptr;  // "填充色": fill colour
    ShapeSample* Shape1 = nullptr;      // border sample
    ShapeSample* Shape2 = nullptr;      // fill sample
    // The lists of Combo3, by index; each list's index is the code it sets
    // (the line styles start at the solid line).
    enum Combo3List : int {
        ShapeKindList = 0,
        LineStyleList = 1,
        LineWidthList = 2,
        FillStyleList = 3,
    };
    std::array<QComboBox*, 4> Combo3{};

    void Check4_Click();
    void Combo3_Click(int Index);
};

// Picture10(2): the logo panel: the logo library by category.
class LogoPanel : public PropertyPanel {
public:
    LogoPanel(QWidget* parent, PropertyPanels& owner);
    QComboBox* combo1_2 = nullptr;     // logo categories
    ui::FileList* File1 = nullptr;     // the category's logo files
    QComboBox* combo2 = nullptr;       // keywords of the web logo search (the designer fills it)

    // Starts on the category "各行业标志" and its folder.
    void Load();
    // A category was chosen: the list shows its folder "\bzt\<category>".
    void combo1_Click();
    // A file of the list clicked: its picture goes into the selected logos.
    void File1_Click();
    // "自定义>>": a picture file of the user's into the selected logos.
    void CmdLogoFromFile();
    // "视频获取>>": the photo window; its photo goes into the selected logos.
    void CmdLogoFromCamera();
};

// The four spokes of the angle dial Line2(0..3): level, upright and the two
// diagonals, in one colour.
class AngleDial : public QWidget {
public:
    using QWidget::QWidget;
    quint32 BorderColor = 0x00808080;

protected:
    void paintEvent(QPaintEvent*) override;
};

// Picture10(3): the card background panel: one colour, a gradient at an
// angle, a picture file tiled or stretched, a gallery picture, or cleared.
class BackgroundPanel : public PropertyPanel {
public:
    BackgroundPanel(QWidget* parent, PropertyPanels& owner);
    ~BackgroundPanel() override;
    ClickBox* CardSwatch = nullptr;     // Picture3(3): the card's colour
    QRadioButton* Option3_0 = nullptr;  // "单色": one colour
    QRadioButton* Option3_1 = nullptr;  // "渐变": gradient
    QRadioButton* Option2_2 = nullptr;  // "背景": the card colour takes the palette
    QRadioButton* Option2_3 = nullptr;  // "开始": the gradient start
    QRadioButton* Option2_4 = nullptr;  // "结束": the gradient end
    ui::PicBox* Picture8 = nullptr;     // the angle group
    QLabel* Label1_12 = nullptr;        // "渐变角度"
    QScrollBar* HScroll1 = nullptr;     // gradient angle
    QLabel* Label4_44 = nullptr;        // the current angle
    std::array<QLabel*, 8> Label4{};    // the presets Label4(55..62)
    AngleDial* Line2 = nullptr;         // the dial's spokes
    bool GalleryBackgroundMode = false; // the gallery chooses a background, not a sample card
    std::unique_ptr<Class11> GradPainter; // made at the first gradient

    // The angle of preset Label4(index), index 55..62; -1 for any other.
    static int PresetAngle(int index);

    // ---- handlers ----
    // Switches between "单色" and "渐变" by the options' state.
    void Option3_Click();
    // The angle changed (a click, a released thumb, a preset, code): the gradient is drawn anew.
    void HScroll1_Change();
    // A press on a label of the Label4 array: a preset sets its angle; the card takes the keyboard.
    void Label4_MouseDown(int Index);

    // ---- operations ----
    // Hands the gradient colours to the painter (made when missing).
    void DrawGradient();
    // Draws the gradient at HScroll1's angle as `card`'s picture: the card
    // of the edit that runs it. False when no picture could be made.
    bool gdtgb(doc::CardDocument& card);
    void SetGradientControls(bool Enabled);

    // Shows the card's background: "单色" with the card's colour, or "渐变"
    // with the colours and angle of the gradient when the card's picture is
    // one this panel drew (after Undo and Redo). `anotherCard` (新建, 打开):
    // the gradients drawn for the card before are forgotten.
    void ShowCardBackground(bool anotherCard);

    // ---- commands ----
    // 31: the gallery chooses the card's background picture.
    void CmdBackgroundGallery();
    // 32: a picture file tiled or stretched over the card. False when the
    // dialog was cancelled (the card keeps what has the keyboard).
    bool CmdBackgroundPicture();
    // 33: no picture, a white card.
    void CmdClearBackground();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The options and controls of "单色" or of "渐变", the card left alone.
    void showMode(bool gradient);
    // A gradient the panel drew as the card's picture, by the picture's
    // QImage::cacheKey(), which Undo and Redo give back with the picture.
    struct DrawnGradient {
        qint64 picture = 0;
        GradientColors colours;
        int angle = 0;
    };
    std::vector<DrawnGradient> drawn_;
};

// Picture10(4): the colour-block panel.
class ColorBlockPanel : public PropertyPanel {
public:
    ColorBlockPanel(QWidget* parent, PropertyPanels& owner);
};

// The palette bitmaps by number, each read from its file when first asked for.
class PaletteBitmaps {
public:
    // Bitmap `number` (1..PaletteCount); a null image for any other number.
    const QImage& operator[](int number);

private:
    std::map<int, QImage> read_;
};

// Copies a control's tip into `editor`'s status line at every pointer move
// over it (an empty line for a control without one).
void ShowTipsOf(QWidget* control, canvas::CardEditor& editor);

class PropertyPanels {
public:
    // The five panels as children of `parent`, working on `editor`'s card and selection.
    PropertyPanels(QWidget* parent, canvas::CardEditor& editor);
    ~PropertyPanels();
    PropertyPanels(const PropertyPanels&) = delete;
    PropertyPanels& operator=(const PropertyPanels&) = delete;

    canvas::CardEditor& editor;
    ui::dlgss* CDlg = nullptr; // the window's common dialog: the colour dialog

    TextPanel* text = nullptr;
    LinePanel* line = nullptr;
    LogoPanel* logo = nullptr;
    BackgroundPanel* background = nullptr;
    ColorBlockPanel* colorBlock = nullptr;

    ui::CtlArray<PropertyPanel> Picture10; // the panels 0..4
    ui::CtlArray<ClickBox> Picture3;       // colour swatches 0..7
    ui::CtlArray<PaletteBox> ColorPicker;  // palette boxes 0..3
    ui::CtlArray<ui::PicBox> ShapeColor;   // indicator strips 0..3
    ui::CtlArray<ShapeSample> Shape4;      // markers 0..3
    ui::CtlArray<ClickBox> Image1;         // "更多色板" 0..3
    ui::CtlArray<ClickBox> Image2;         // "屏幕取色器" 0..3
    ui::CtlArray<QRadioButton> Option2;    // colour targets of the text (0, 1) and background (2..4) panels
    ui::CtlArray<QComboBox> combo1;        // 1 fonts, 2 logo categories

    PaletteBitmaps Image11;                // the five palette bitmaps 1..5
    int PaletteNo = 1;                     // palette bitmap in use
    GradientColors gradient;
    int PickTarget = PickNone;             // target of the screen colour picker
    quint32 PickedColor = 0;

    // What the window's load does for the panels: the logo category and its
    // folder, the font list, the gallery's mode, and palette `paletteNo`
    // (storedPaletteNo() as the window's load read it) in every palette box.
    // The panels are loaded when first used: loading moves no keyboard focus.
    void Load(int paletteNo);
    void ShowAll(bool visible);
    // Every panel hidden, then panel `index` shown.
    void ShowPanel(int index);
    // Every panel hidden, then the one of the selection: the background
    // panel without a single selection, else the panel of CurrentCtl's kind.
    void ShowPropPanel();
    // After Undo and Redo: the panel of the selection shown and loaded from
    // it (a text's or symbol's format, a colour block's colour).
    void ShowSelection();
    // Every panel's command buttons.
    std::vector<ui::CoolButton*> buttons() const;
    // Copies a control's tip into the status line at every pointer move over
    // it (an empty line for a control without one).
    void showTipsOf(QWidget* control) { ShowTipsOf(control, editor); }

    // ---- colour handlers ----
    void ColorPicker_MouseDown(int Index, int X, int Y);
    void Picture3_Click(int Index);
    void Image1_Click(int Index);
    // The screen colour picker of panel button `Index`: the designer goes
    // down, the screen is frozen in frmScreen and the pick applies there.
    void Image2_Click(int Index);
    void StartScreenPick();
    // The pick window, while a pick runs.
    frmScreen* screenWindow() const { return screen_; }
    // Ends a pick: applies `colour` to PickTarget, or nothing when cancelled.
    void EndScreenPick(std::optional<quint32> colour);

    // Shows what the panels show after a colour target was applied; a new
    // gradient colour draws the gradient anew.
    void showEffects(const ColorEffects& fx);
    // Applies colour target `code` and shows its effects, as one edit of the
    // card ("内部透明" holds a palette or screen pick's fill back).
    ColorEffects applyColour(int code, quint32 c, ColorSource via);
    // The keyboard focus goes back to the card (not while loading).
    void focusCard();

private:
    bool loading_ = false;
    QWidget* designer() const;
    // Palette PaletteNo into every palette box; a number without a bitmap leaves them as they are.
    void showPalette();
    void restoreDesigner();
    QPointer<frmScreen> screen_;
    Qt::WindowStates designerState_ = Qt::WindowNoState;
    bool picking_ = false;
};

} // namespace format
