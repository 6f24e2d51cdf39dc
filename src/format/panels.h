#pragma once
// The property panels Picture10(0..4) on the right of the designer window:
// text, line and shape, logo, card background and colour block. Each panel
// owns its controls and their handlers. Its command buttons are buttons of
// the window's array `cool`: the window registers them and runs them through
// its dispatcher. PropertyPanels holds the five panels and the control
// arrays that run across them (the swatches Picture3, the palette boxes
// ColorPicker, the combo boxes combo1).
#include "canvas/cardeditor.h"
#include "ui/coolbutton.h"
#include "ui/ctlarray.h"
#include "ui/filelist.h"
#include "ui/picbox.h"

#include <QImage>
#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace format {

class PropertyPanel : public ui::PicBox {
public:
    // Panel `index` of Picture10, hidden, `width` twips wide.
    PropertyPanel(int index, float width, QWidget* parent);
    // The panel's command buttons, in the order they were made.
    const std::vector<ui::CoolButton*>& buttons() const { return buttons_; }
    // Its colour swatches Picture3(i) and palette boxes ColorPicker(i), by index.
    const std::map<int, ui::PicBox*>& swatches() const { return swatches_; }
    const std::map<int, ui::PicBox*>& palettes() const { return palettes_; }

protected:
    ui::CoolButton* button(int index, float left, float top, float width, float height, const char* caption,
                           const char* tip);
    // A colour swatch Picture3(index) and a palette box ColorPicker(index).
    ui::PicBox* swatch(int index, float left, float top, quint32 colour, const char* tip, bool enabled);
    ui::PicBox* palette(int index, float left, float top, const char* tip);

private:
    std::vector<ui::CoolButton*> buttons_;
    std::map<int, ui::PicBox*> swatches_, palettes_;
};

// Picture10(0): the text and symbol panel.
class TextPanel : public PropertyPanel {
public:
    explicit TextPanel(QWidget* parent);
    QLineEdit* Text1 = nullptr;        // the text of the label
    QComboBox* combo1_1 = nullptr;     // fonts
    QComboBox* cboFontSize = nullptr;
    QCheckBox* Check2 = nullptr;       // "自动大小": auto size
    ui::PicBox* ForeSwatch = nullptr;  // Picture3(0)
    ui::PicBox* BackSwatch = nullptr;  // Picture3(5)

    // Fills the font list with the installed fonts, nothing chosen.
    void LoadFonts();
    // Shows the single selected text or symbol object's size, font, caption
    // and colour; nothing changes without one.
    void GetTextFormat(const canvas::CardEditor& e);
};

// Picture10(1): the line and shape panel.
class LinePanel : public PropertyPanel {
public:
    explicit LinePanel(QWidget* parent);
};

// Picture10(2): the logo panel: the logo library by category.
class LogoPanel : public PropertyPanel {
public:
    explicit LogoPanel(QWidget* parent);
    QComboBox* combo1_2 = nullptr;     // logo categories
    ui::FileList* File1 = nullptr;     // the category's logo files

    // Starts on the category "各行业标志" and its folder.
    void Load();
    // A category was chosen: the list shows its folder "\bzt\<category>".
    void combo1_Click();
};

// Picture10(3): the card background panel.
class BackgroundPanel : public PropertyPanel {
public:
    explicit BackgroundPanel(QWidget* parent);
    ui::PicBox* CardSwatch = nullptr;  // Picture3(3): the card's colour
    bool GalleryBackgroundMode = false; // the gallery chooses a background, not a sample card
};

// Picture10(4): the colour-block panel.
class ColorBlockPanel : public PropertyPanel {
public:
    explicit ColorBlockPanel(QWidget* parent);
};

class PropertyPanels {
public:
    // The five panels as children of `parent`.
    explicit PropertyPanels(QWidget* parent);

    TextPanel* text = nullptr;
    LinePanel* line = nullptr;
    LogoPanel* logo = nullptr;
    BackgroundPanel* background = nullptr;
    ColorBlockPanel* colorBlock = nullptr;

    ui::CtlArray<PropertyPanel> Picture10; // the panels 0..4
    ui::CtlArray<ui::PicBox> Picture3;     // colour swatches 0..7
    ui::CtlArray<ui::PicBox> ColorPicker;  // palette boxes 0..3
    ui::CtlArray<QComboBox> combo1;        // 1 fonts, 2 logo categories

    std::map<int, QImage> Image11;         // the five palette bitmaps 1..5
    int PaletteNo = 1;                     // palette bitmap in use

    // What the window's load does for the panels: the logo category and its
    // folder, the font list, the gallery's mode, and the palette chosen by
    // "Options"/"colorNO" in every palette box.
    void Load();
    void ShowAll(bool visible);
    // Every panel's command buttons.
    std::vector<ui::CoolButton*> buttons() const;
};

} // namespace format
