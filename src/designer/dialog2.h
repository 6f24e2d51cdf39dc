#pragma once
// Dialog2, "名片规格": the card size dialog. The user picks the standard
// 90 x 54 mm card, the small rounded 85 x 54 mm card or a custom size in
// 0.1 mm, and turns it between landscape and portrait with the swap icon.
// OK writes the size to the card, removes the background picture and
// marks the card changed; the designer then resizes its canvas and shadow
// (cardSizeApplied, or exec() returning Accepted).
#include "canvas/cardeditor.h"

#include <QDialog>
#include <QLabel>
#include <array>

class QGroupBox;
class QLineEdit;
namespace ui { class CoolButton; }
class QRadioButton;

namespace cardsize {
// The size boxes hold whole tenths of a millimetre; the card is in twips at
// 5.67 twips per 0.1 mm. Opening the dialog rounds to the nearest tenth so
// that a size set here reads back as the same value.
int twipsToTenthMm(float twips);
float tenthMmToTwips(int tenths);
// Sizes the dialog accepts, in 0.1 mm: 1.0 mm to 999.9 mm.
inline constexpr int MinTenthMm = 10;
inline constexpr int MaxTenthMm = 9999;
} // namespace cardsize

namespace designer {

// The preview shape beside "预示：": a rectangle (doc::ShapeRectangle) or a
// rounded rectangle (doc::ShapeRoundedRectangle), drawn with a blue border.
// Its size is kept in twips.
class Dialog2Preview : public QWidget {
public:
    explicit Dialog2Preview(QWidget* parent = nullptr);
    int Shape = doc::ShapeRectangle;
    float WidthTw = 615, HeightTw = 345;
    void setShapeSize(int shape, float widthTw, float heightTw);

protected:
    void paintEvent(QPaintEvent*) override;
};

// The swap icon: a picture that reports clicks.
class Dialog2SwapIcon : public QLabel {
    Q_OBJECT
public:
    explicit Dialog2SwapIcon(QWidget* parent = nullptr);
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class Dialog2 : public QDialog {
    Q_OBJECT
public:
    // OK applies the new size as an edit of `editor`'s card (one undo step).
    explicit Dialog2(canvas::CardEditor& editor, QWidget* parent = nullptr);

    // Controls, by their names.
    std::array<QGroupBox*, 2> Frame1{};        // 0 "大小:", 1 "样式:"
    std::array<QRadioButton*, 3> Option1{};    // standard, rounded, custom
    QLabel* Label1 = nullptr;                  // "预示："
    Dialog2Preview* Shape1 = nullptr;
    std::array<QLabel*, 18> Label4{};          // 0 "规格：", 1 read-out, 16 width, 17 height captions
    std::array<QLineEdit*, 2> Text3{};         // width, height in 0.1 mm
    Dialog2SwapIcon* Image1 = nullptr;
    // The buttons of `cool`, by index.
    enum Button : int {
        OkButton = 0,
        CancelButton = 1,
    };
    std::array<ui::CoolButton*, 2> cool{};

    // True when the card was wider than tall when the dialog opened.
    bool IsLandscape = false;

    void EnableSizeBoxes(bool enabled);
    // The card outline beside the presets, by the preset shown.
    enum SizePreview : int {
        PreviewStandardLandscape = 1, // 90 x 54 mm
        PreviewStandardPortrait = 2,
        PreviewNarrowLandscape = 3,   // 85 x 54 mm
        PreviewNarrowPortrait = 4,
        PreviewCustom = 5,            // none: a size of the user's own
    };
    void ShowSizePreview(int style);

    // Handlers.
    void Option1_Click(int Index);
    void Image1_Click();
    void Text3_Change(int Index);
    void Text3_MouseMove(int Index);
    void Text3_LostFocus(int Index);
    void cool_Click(int Index);

signals:
    // Emitted by OK after the card took the new size, before the dialog closes.
    void cardSizeApplied();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void Form_Load();
    // Selects a style option from code; its handling runs as a click's does.
    void selectOption(int index);
    int boxValue(int index) const;

    canvas::CardEditor& editor_;
    const doc::CardDocument& card_;
    bool loading_ = false;
    bool selecting_ = false;
};

} // namespace designer
