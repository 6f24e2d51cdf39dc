#pragma once
// Faces for printer text. A PDF that Qt writes embeds each face under the
// installed font's own names, and reads each glyph's character from the
// lowest code point the face's character map gives that glyph. Both go
// wrong on the way through a print system:
// - CUPS's PostScript stage (pdftocairo) splits a face into its Latin
//   glyphs and the others, two fonts under the one PostScript name of the
//   font's names; a PostScript-to-PDF stage (Ghostscript, cups-pdf) then
//   takes the two for one font and prints the glyphs where they disagree as
//   bitmaps without text: the digits and letters of a caption in 黑体, the
//   pinyin of a caption in Arial;
// - where a face maps a Kangxi radical and its ideograph to one glyph (Noto
//   CJK: ⼿ and 手), the printed 手 reads as the radical ⼿ in the text.
// Printer text is set in a copy of the installed face, registered under a
// family of its own, that has only Windows names and no PostScript name (the
// print system then names each part on its own) and a character map without
// the radicals and control characters that share a glyph with another
// character. Its outlines, metrics and layout tables are the installed
// face's: the text prints in the same shapes at the same places.
#include <QByteArray>
#include <QFont>
#include <QList>
#include <QRawFont>
#include <QString>
#include <QStringList>

namespace platform {
// `font` for printer text: the same size and style, its face the printing
// copy of the face `font` resolves to, then `font`'s own families for
// characters the face lacks. `font` itself when no copy can be made.
QFont printerFont(const QFont& font);

// For each of `glyphs`, set in the installed face `face`, the family of
// the printing copy that carries it into the text: the face's copy, or for a
// substitute glyph no character of the face reaches (Noto CJK's Latin-height
// digits after a Latin letter) a copy whose characters reach it, so the text
// still reads the characters the line holds. Empty when `face` has no
// printing copy (no installed file holds it, or it is a copy itself).
QStringList printerFamilies(const QRawFont& face, const QList<quint32>& glyphs);

// Whether `family` names a printing copy (no font list shows one).
bool isPrinterFamily(const QString& family);
} // namespace platform
