#pragma once
// Pictures the user brings to the card: picture files read within the
// decoder's limits, and the card-sized backgrounds made from them (stretched
// or tiled in memory, never through the screen or the clipboard); and the
// logo objects that take a picture.
#include "canvas/cardeditor.h"
#include "platform/picturelimits.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

namespace ui { class dlgss; }

namespace format {

// The filter of the picture open dialogs: "所有图片文件" first.
QString PictureFileFilter();
// Runs the picture open dialog of `dlg` titled `title` in the program
// folder's `folder`; the chosen path, or an empty text on cancel.
QString ChoosePictureFile(ui::dlgss& dlg, QWidget* owner, const QString& title, const QString& folder);

// The longest side of a picture brought to the card.
using platform::MaxCardPictureSide;

// The picture in regular file `path` (a device, a pipe or a folder, named
// directly or through a link, is not read), decoded within the picture
// limits; a null image when it does not load. A picture with a side past
// MaxCardPictureSide is not decoded: null, and its size in `*refusedSize`.
QImage LoadPictureFile(const QString& path, QSize* refusedSize = nullptr);
// The message for a picture file that did not load: that it is too large
// when `refusedSize` is valid, else that it cannot be read.
void ReportUnreadablePicture(const QString& path, QWidget* owner, QSize refusedSize = {});

// The card's size in screen pixels (15 twips a pixel, rounded).
QSize CardPixelSize(const doc::CardDocument& card);
// `picture` stretched to `size`.
QImage StretchToCard(const QImage& picture, QSize size);
// `picture` repeated at its natural size from the top-left corner over a
// white area of `size`, tiles side by side without overlap.
QImage TileToCard(const QImage& picture, QSize size);

// The logos a picture goes to: CurrentCtl when it is a logo in a single
// selection, else every logo of a multi-selection.
std::vector<doc::ObjRef> LogoTargets(const canvas::CardEditor& e);
// Gives every target `picture` (a null picture changes nothing); true, and
// card marked changed, when a logo took it. One undo step.
bool PictureIntoLogos(canvas::CardEditor& e, const QImage& picture);

} // namespace format
