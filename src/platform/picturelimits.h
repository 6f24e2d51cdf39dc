#pragma once
// How large a picture that comes from outside (a card file's pictures,
// another program's picture on the clipboard) may be before it is decoded.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QImageReader;

namespace platform {

inline constexpr int MaxPictureSide = 20000;          // pixels a side
inline constexpr int PictureAllocationLimitMiB = 256; // QImageReader's allocation limit

// The longest side, in pixels, of a picture the card shows, whether the user
// brings it (a file, the clipboard) or a card file holds it: a little more
// than the largest card shows (999.9 mm, 3779 pixels). A larger picture adds
// nothing to any card but its decoding time and its size in memory and in
// the card file (an 8000 x 8000 logo is 192 MB of bitmap), so it is refused
// from its header, before it is decoded; a card file keeps its bytes.
inline constexpr int MaxCardPictureSide = 4000;

inline bool sidesFitCard(QSize size) { return size.width() <= MaxCardPictureSide && size.height() <= MaxCardPictureSide; }

// Why a picture of `size` is refused: "有 5000×300 像素，超过名片能用的 4000×4000 像素".
inline QString oversizedSidesText(QSize size)
{
    return QStringLiteral("有 %1×%2 像素，超过名片能用的 %3×%3 像素")
        .arg(size.width())
        .arg(size.height())
        .arg(MaxCardPictureSide);
}

// What the user reads of a picture refused for its size: `what` names it
// ("图片文件 logo.png ", "剪贴板中的图片").
inline QString oversizedPictureText(const QString& what, QSize size)
{
    return what + oversizedSidesText(size) + QStringLiteral("，没有使用。请先把图片缩小再用。");
}

inline bool sidesWithinLimit(QSize size) { return size.width() <= MaxPictureSide && size.height() <= MaxPictureSide; }

// What the headers of a BMP file promise, read as Qt's BMP reader reads them.
struct BmpLayout {
    enum Verdict {
        NotBmp,     // no "BM": another reader's business
        Refused,    // headers Qt misreads, or pixel data shorter than promised
        Complete,   // uncompressed, every row present
        RunLength,  // RLE4 / RLE8: runs may leave pixels unwritten
    } verdict = NotBmp;
    qint64 width = 0, height = 0;
};

// How Qt's BMP reader reads the headers of `bytes`: a BMP whose pixel data
// is shorter than its headers promise is Refused (the reader would make up
// the missing pixels), and a side past MaxPictureSide too.
BmpLayout bmpLayout(const QByteArray& bytes);

// The size of the picture a reader allocates to decode the file image
// `bytes`, from the headers alone, before anything is decoded: the header's
// own for most formats; for a GIF, its logical screen (a 1 x 1 frame on a
// 65535 x 1000 screen is decoded into the whole screen); for an icon or
// cursor file, that of the picture in it the reader takes (the first), whose
// own header decides and may say far more than the file's directory (a PNG
// of any size). Invalid when the headers say none.
QSize decodedPictureSize(const QByteArray& bytes);

// Decodes the picture `reader` reads into `*into` (a picture given there of
// the size and format the reader makes is decoded in place), under the
// reader's allocation limit. The one place a picture from outside is decoded:
// the size checks come before it.
bool readPicture(QImageReader& reader, QImage* into);
// The decodes readPicture has started, over the program's life: what a test
// counts to know that a picture was refused before anything was decoded.
qint64 picturesDecoded();

} // namespace platform
