#pragma once
// The card file (.kvx): a 16-bit object count followed by the card record
// CardRec and its CardItem records, little-endian, strings in GBK with a
// 16-bit byte length, growable arrays with a dimension descriptor.
//
// Writing: BuildCardRecord fills a CardRec from the card, WriteCardBytes
// serialises it, WriteCardFile does both and replaces the target file only
// once the whole file is written.
//
// Reading: ParseCardFile checks and decodes the bytes into a CardRec
// (nothing is allocated before its length has been checked against the
// bytes that remain), RebuildCard puts the record onto a card, and
// ReadCardFile does both from a path. A file that fails the checks leaves
// the card untouched.
#include "document/carddocument.h"
#include "platform/units.h"

#include <QByteArray>
#include <QString>

namespace doc {

// Limits of what a card file may hold.
inline constexpr float MaxCardSide = 9999 * float(platform::TwipsPerTenthMm);   // twips: 999.9 mm
inline constexpr float MinFontSize = 1.0f;           // points
inline constexpr float MaxFontSize = 1638.0f;        // points
inline constexpr int MaxCardItems = MaxElementIndex; // objects per file (16-bit count)
inline constexpr int MaxStringBytes = 32767;         // longest string the writer stores
inline constexpr qint64 MaxCardFileBytes = qint64(512) * 1024 * 1024;
// Geometry a rebuilt object accepts; a value outside is not applied and
// the object keeps its template's setting.
inline constexpr float MaxCoordinate = 1.0e6f;       // twips, about 17.6 m
// The widest border or line the line panel offers (1 to 20 pixels); the
// painter draws nothing wider either.
inline constexpr int MaxBorderWidth = 20;

// Fills a card record from the card: the card's size and colour, then one
// element per visible, loaded object of ZList, bottom first, holding the
// properties propUses() lists for writing the object's kind; the card's
// background picture goes into the last element. `CardItemCount` (if given)
// receives the number of object elements.
CardRec BuildCardRecord(const CardDocument& m, qint16* CardItemCount = nullptr);

// The file image of a record: the 16-bit count, then the record. False
// (with a message) when a string's GBK form is longer than MaxStringBytes.
bool WriteCardBytes(qint16 CardItemCount, const CardRec& rec, QByteArray* out, QString* error);

// Builds the record from the card and writes it to `path` through a
// temporary file beside it that replaces the target only when everything
// was written; on failure the old file stays as it was and `error` holds
// the reason.
bool WriteCardFile(const CardDocument& m, const QString& path, QString* error);

// Decodes a card file image. The leading count is ignored; the number of
// elements comes from the Items descriptor. False with a message (in
// Chinese) for a damaged or implausible file.
bool ParseCardFile(const QByteArray& bytes, CardRec* rec, QString* error);

// Rebuilds the card from a parsed record: empties the card's objects and
// background picture, sets the card size and colour, loads one object per
// element of a known kind in file order, sets the properties propUses()
// lists for reading its kind (a geometry value or border width the object
// does not accept is not applied) and appends it to ZList, and applies the
// background picture. Pictures decode within CardPixelBudget for the whole
// card; one that does not decode keeps its bytes (see doc::Picture), and
// CardDocument::undecodedPictures() counts them. Leaves the document state (DocSaved,
// CurFileName) alone. Returns the last object rebuilt (null when none), which
// becomes the current object of the card's editor.
ObjRef RebuildCard(const CardRec& rec, CardDocument& into);

// Reads the card file at `path` into `into`. On failure (the file cannot
// be read or is damaged) returns false with a message and leaves `into`
// untouched. `last` (if given) receives RebuildCard's last object.
bool ReadCardFile(const QString& path, CardDocument& into, QString* error, ObjRef* last = nullptr);

} // namespace doc
