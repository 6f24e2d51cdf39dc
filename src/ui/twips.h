#pragma once
// Places and sizes of the window's controls, kept in twips as the layout
// computes them and shown at 15 twips per pixel. A control placed through
// these helpers reads back the twips it was given, not a rounded pixel
// value.
#include <QWidget>

namespace ui {

float twLeft(const QWidget* w);
float twTop(const QWidget* w);
float twWidth(const QWidget* w);
float twHeight(const QWidget* w);

// Each setter stores the value and moves or sizes the widget. A negative
// width or height is not applied (the control keeps its size), as happens
// while the window is minimised.
void setTwLeft(QWidget* w, float v);
void setTwTop(QWidget* w, float v);
void setTwWidth(QWidget* w, float v);
void setTwHeight(QWidget* w, float v);
void setTwGeometry(QWidget* w, float left, float top, float width, float height);

// A control's back colour (&H00BBGGRR), filled behind its children.
void setBackColour(QWidget* w, quint32 colour);
// A control's fore colour (&H00BBGGRR): the colour of its text.
void setForeColour(QWidget* w, quint32 colour);

} // namespace ui
