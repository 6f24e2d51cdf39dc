#pragma once
// What several dialogs share on screen: centring on the screen when shown,
// and the etched separator line above their buttons.
class QWidget;

namespace ui {

// Moves the window to the middle of its screen.
void centreOnScreen(QWidget* window);
// The etched line across the client width at `y` pixels, and its highlight
// below; drawn from the window's paint event.
void drawEtchedSeparator(QWidget* window, int y);

} // namespace ui
