#pragma once
// "保存为图片(&P)...": saves the card as a Windows bitmap. The picture is
// the card rendered from the card document (as the canvas shows it, without the
// selection marks), one pixel per 15 twips, written beside the target and
// put in its place only when the whole file was written.
#include "document/carddocument.h"

#include <QString>

class QWidget;
namespace ui { class dlgss; }

namespace designer {

struct BitmapExportResult {
    enum Outcome {
        Cancelled, // the dialog was cancelled or gave no name: nothing to show
        Declined,  // the user would not overwrite the existing file
        Saved,
        Failed,    // the file could not be written; the user has been told
    };
    Outcome outcome = Cancelled;
    QString path;   // the target file, once named
    QString status; // text for the status line; empty leaves it as it is
};

// The target for a name chosen in the save dialog: the name up to its first
// NUL, trimmed of blanks, with ".bmp" appended unless it already ends in
// exactly ".bmp" (lower case).
QString bitmapTargetName(const QString& chosen);

// The export itself. The caller hides the selection marks first
// (ClearSelection) and shows `status` in the status line.
BitmapExportResult SaveCardBitmap(const doc::CardDocument& card, QWidget* owner, ui::dlgss& CDlg);

} // namespace designer
