#pragma once
// Pictures the user brings to the card: picture files read within the
// decoder's limits, and the card-sized backgrounds made from them (stretched
// or tiled in memory, never through the screen or the clipboard); and the
// logo objects that take a picture.
#include "canvas/cardeditor.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

class dlgss;

namespace format {

// The filter of the picture open dialogs: "所有图片文件" first.
QString PictureFileFilter();
// Runs the picture open dialog of `dlg` titled `title` in the program
// folder's `folder`; the chosen path, or an empty text on cancel.
QString ChoosePictureFile(dlgss& dlg, QWidget* owner, const QString& title, const QString& folder);

// The picture in file `path`, decoded within the picture limits (a file
// larger than the decoder takes is not read); a null image when it does not load.
QImage LoadPictureFile(const QString& path);
// The message for a picture file that did not load.
void ReportUnreadablePicture(const QString& path, QWidget* owner);

// The card's size in screen pixels (15 twips a pixel, rounded).
QSize CardPixelSize(const doc::CardDocument& card);
// `picture` stretched to `size`.
QImage StretchToCard(const QImage& picture, QSize size);
// `picture` repeated at its natural size from the top-left corner over a
// white area of `size`, tiles side by side without overlap.
QImage TileToCard(const QImage& picture, QSize size);

// The logos a picture goes to: CurrentCtl when it is a logo in a single
// selection, else every logo of a multi-selection.
std::vector<doc::CardObject*> LogoTargets(canvas::CardEditor& e);
// Gives every target `picture` (a null picture changes nothing); true, and
// card marked changed, when a logo took it. One undo step.
bool PictureIntoLogos(canvas::CardEditor& e, const QImage& picture);

} // namespace format
