#pragma once
// Picture files made byte by byte for the tests of pictures in card files:
// formats Qt has no reader for, and BMPs whose headers promise more pixels
// than they hold.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace testenv {

// A placeable WMF that draws nothing (46 bytes).
QByteArray wmfFile();
// An EMF of a header and the end record (108 bytes).
QByteArray emfFile();

// A BMP file: file header, info header of `infoSize` bytes (12 core, 40
// info, 108 V4, 124 V5), colour masks for `compression` 3, a grey palette
// for 8 bits and fewer, then `pixelBytes` bytes of a pattern as pixel data
// (-1: every row), or `pixels` when given (a run-length stream). A negative
// `height` lays the rows top-down.
QByteArray bmpFile(int infoSize, int width, int height, int bpp, int compression = 0, int pixelBytes = -1,
                   const QByteArray& pixels = {});

// An icon file of one picture, `picture` (the bytes of a PNG or of a BMP
// without its file header), whose directory lists it as `listedSide` pixels
// square (256 at most).
QByteArray icoFile(const QByteArray& picture, int listedSide = 256);

// A 40 x 30 picture, its left half red and its right half blue, written
// to `path` as a BMP: tiled it repeats every 40 pixels, stretched it splits
// the card in two. False when it could not be written.
bool saveHalvesBmp(const QString& path);

// A one-bit PNG of `width` x `height` pixels, all of one colour: 8000 x
// 8000 pixels in a few kilobytes.
QByteArray blankPng(int width, int height);

// A GIF of one 1 x 1 frame at (`left`, `top`) on a logical screen of
// `screenWidth` x `screenHeight` pixels (a side of 0 leaves that side to the
// frame), with a global table of two colours: 35 bytes.
QByteArray gifFile(int screenWidth, int screenHeight, int left = 0, int top = 0);

// What a reader that knows uncompressed 24- and 32-bit BMP files but no
// alpha channel shows of `bmp`: its colours, the fourth byte of a 32-bit
// pixel ignored (the colour masks, when given, must be the usual red, green
// and blue ones). Null when `bmp` is no such file.
QImage plainBmpColours(const QByteArray& bmp);

} // namespace testenv
