#pragma once
// The card file (.kvx): a 16-bit object count followed by the card record
// CardRec and its CardItem records, little-endian, strings in GBK with a
// 16-bit byte length, growable arrays with a dimension descriptor.
//
// Writing: one serialiser lays out the file image of a card straight from
// its objects, streaming the pictures from their images; WriteCardFile
// writes it to a file, replacing the target only once the whole file is
// written, and WriteCardBytes gives it in memory. The size is known before
// anything is written: a card the reader would refuse is never written.
// WriteRecordBytes lays out a record as it stands through the same
// serialiser, for files the program does not make from a card (what the
// reader must take from elsewhere, damaged files).
//
// Reading: ParseCardFile checks and decodes the bytes into a CardRec
// (nothing is allocated before its length has been checked against the
// bytes that remain), RebuildCard puts the record onto a card, and
// ReadCardFile does both from a path, reading the file into memory.
// A file that fails the checks leaves the card untouched. What the reader
// had to change to open a file it lists as notices for the user.
#include "document/carddocument.h"
#include "platform/units.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace doc {

// Limits of what a card file may hold.
inline constexpr float MaxCardSide = 9999 * float(platform::TwipsPerTenthMm);   // twips: 999.9 mm
inline constexpr float MinCardSide = 10 * float(platform::TwipsPerTenthMm);     // twips: 1 mm
inline constexpr float MinFontSize = 1.0f;           // points
inline constexpr float MaxFontSize = 1638.0f;        // points
inline constexpr int MaxCardItems = MaxElementIndex; // objects per file (16-bit count)
inline constexpr int MaxStringBytes = 32767;         // longest string (a signed 16-bit length) read or written
inline constexpr qint64 MaxCardFileBytes = qint64(512) * 1024 * 1024;
// Geometry a rebuilt object accepts; a value outside is not applied and
// the object keeps its template's setting.
inline constexpr float MaxCoordinate = 1.0e6f;       // twips, about 17.6 m
// The widest border or line the line panel offers (1 to 20 pixels); the
// painter draws nothing wider either.
inline constexpr int MaxBorderWidth = 20;

// The file image of the card, byte for byte what WriteCardFile writes: the
// 16-bit count of object elements, the card's size and colour, then one
// element per visible, loaded object of ZList, bottom first, holding the
// properties propUses() lists for writing the object's kind, after an
// empty first element; the card's background picture goes into the last
// element. False (with a message) when the card has more than MaxCardItems
// objects, a string's GBK form is longer than MaxStringBytes or the image
// would be larger than MaxCardFileBytes.
bool WriteCardBytes(const CardDocument& m, QByteArray* out, QString* error);

// The file image of a record as it stands, with `CardItemCount` as the
// leading count: the same serialiser and the same refusals as
// WriteCardBytes.
bool WriteRecordBytes(qint16 CardItemCount, const CardRec& rec, QByteArray* out, QString* error);

// Writes the card's file image (see WriteCardBytes) to `path` through a
// temporary file beside it that replaces the target only when everything
// was written, then syncs the folder so that the new file survives a power
// loss; on failure (the checks of WriteCardBytes, a target that is not a
// regular file, a folder that cannot be written, a full disk) the old file
// stays as it was and `error` holds the reason. When the folder takes no
// new file but the card file there can be written, the file is written in
// place, with a copy of the old one put aside first and put back if the
// writing fails.
bool WriteCardFile(const CardDocument& m, const QString& path, QString* error);

// Decodes a card file image. The leading count is ignored; the number of
// elements comes from the Items descriptor. False with a message (in
// Chinese) for a damaged or implausible file, and for one that cannot be a
// card file: no elements, or bytes after the record. A number the reader applies
// is checked where it is applied: NaN or infinity elsewhere is no damage.
// A card side under MinCardSide becomes the standard card's side and adds a
// notice.
bool ParseCardFile(const QByteArray& bytes, CardRec* rec, QString* error, QStringList* notices = nullptr);

// Rebuilds the card from a parsed record: empties the card's objects and
// background picture, sets the card size and colour, loads one object per
// element of a known kind in file order, sets the properties propUses()
// lists for reading its kind (a geometry value or border width the object
// does not accept is not applied; border widths left out add a notice) and
// appends it to ZList, and applies the background picture. Pictures decode
// within CardPixelBudget for the whole card and keep their file bytes; one
// that does not decode shows a stand-in (see doc::Picture), and
// CardDocument::undecodedPictures() counts them. Leaves CurFileName alone.
// Returns the last object rebuilt (null when none), which becomes the
// current object of the card's editor.
ObjRef RebuildCard(const CardRec& rec, CardDocument& into, QStringList* notices = nullptr);

// Reads the card file at `path` into `into`. On failure (the file is
// missing, not a regular file, cannot be read, is larger than
// MaxCardFileBytes or is damaged; the header is checked before the rest is
// read) returns false with a message and leaves `into` untouched. `last`
// (if given) receives RebuildCard's last object; `notices` (if given)
// receives what the user is told once the card is open.
// A file cut short while it is read (another program writes it, its drive
// went away) is refused the same way.
bool ReadCardFile(const QString& path, CardDocument& into, QString* error, ObjRef* last = nullptr,
                  QStringList* notices = nullptr);

} // namespace doc
