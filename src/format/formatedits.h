#pragma once
// The format edits of the text panel and the line-and-shape panel, over the
// card editor's selection: each writes a property to its targets, records
// its undo step before the first write, updates the formats for new objects
// and marks the card changed. The panels call them from their controls' handlers
// and do the rest on screen (enabling, focus, the panel's own samples).
//
// Targets: CurrentCtl while SingleSel is set and it passes the edit's kind
// test; otherwise, while MultiSel is set, every SelList entry that passes it.
#include "canvas/cardeditor.h"

#include <optional>
#include <utility>
#include <vector>

namespace format {

// Which objects an edit takes.
enum class Takes {
    Labels,       // texts, symbols and colour blocks (label controls)
    Lines,
    Shapes,
    LinesShapes,
    Blocks,       // colour blocks only
    ShapesLabels, // shapes and label controls
};
bool takes(Takes t, const doc::CardObject& o);

// The objects of the selection that the edit takes: the single target, or
// the fitting SelList members in order, each object once (an entry that
// names no loaded object is passed over). An edit changes them through the
// card it is handed.
std::vector<doc::ObjRef> singleTarget(const canvas::CardEditor& e, Takes t);
std::vector<doc::ObjRef> multiTargets(const canvas::CardEditor& e, Takes t);
// The single target while SingleSel is set, else the multi targets.
std::vector<doc::ObjRef> targetsOf(const canvas::CardEditor& e, Takes t);
// The single target, then the multi targets, each object once: the edits
// whose two parts both run when both flags are set.
std::vector<doc::ObjRef> bothTargets(const canvas::CardEditor& e, Takes t);

// An edit from the panels as one edit of the card (CardEditor::applyEdit):
// an undo step of its own when it changes the card; the whole card shows
// again. `apply` says whether it changed the card (or returns nothing when
// it always does).
// `apply` may take the card to change (doc::CardDocument&).
template <class Apply>
bool edit(canvas::CardEditor& e, Apply&& apply)
{
    return e.applyEdit(canvas::EditStep::Own, doc::UndoProperties, canvas::Shows::Card, std::forward<Apply>(apply));
}

// A typed or picked font size: the number, when the text is one that a font
// can take (above 0, whole part within 16 bits). "10.5" gives 10.5.
std::optional<double> parseFontSize(const QString& text);
// The whole number a size is stored as in the formats for new objects
// (halves to the even neighbour: 10.5 gives 10, 11.5 gives 12).
qint16 wholeFontSize(double size);

// Text1: the single label's caption; AutoSize set when `autoSize` (the
// ticked "自动大小"). Nothing without a single label. With `newStep` false
// the change goes into the undo step that is open (the caption's earlier
// keystrokes).
bool SetCaption(canvas::CardEditor& e, const QString& text, bool autoSize, bool newStep = true);
// combo1(1): the font name of the single label (which also becomes the font
// of new texts) or of every label of a multi-selection.
void SetFontName(canvas::CardEditor& e, const QString& name);
// cboFontSize: the formats for new texts take the whole number; the single
// label, or every label of a multi-selection, takes `size` itself. One undo
// step. A text that is no size changes nothing.
void SetFontSize(canvas::CardEditor& e, const QString& text);
// Check2: AutoSize of the labels (and of new texts when one was set); one undo step.
void SetAutoSize(canvas::CardEditor& e, bool on);
// Check3: transparent (BackStyle 0) or opaque labels with `backColour`.
// True when a label took it (only then do the new texts' back style and the
// back-colour option and swatch follow).
bool SetTextBackTransparent(canvas::CardEditor& e, bool transparent, quint32 backColour);
// SetShapeFill: the shapes' interiors transparent (0) or filled (1) with
// `fillColour`, written to `card`, the card of the edit that runs it. True
// when a shape took it.
bool SetShapeFill(canvas::CardEditor& e, doc::CardDocument& card, int backStyle, quint32 fillColour);
// Check4: undo step, SetShapeFill, and a cleared box makes new shapes opaque.
bool SetShapesTransparent(canvas::CardEditor& e, bool transparent, quint32 fillColour);
// Combo3(0): the shapes' kind 0..5; the undo step comes first, also for a
// single target of another kind.
void SetShapeKind(canvas::CardEditor& e, int shapeValue);
// Combo3(1..3): line style (BorderStyle = i + 1), line width (BorderWidth =
// i + 1) and fill style (FillStyle = i) of the lines and shapes; each records
// its undo step and writes the format for new objects even without targets.
void SetLineStyle(canvas::CardEditor& e, int listIndex);
void SetLineWidth(canvas::CardEditor& e, int listIndex);
void SetFillStyle(canvas::CardEditor& e, int listIndex);

} // namespace format
