#pragma once
// A logo picture of 1000 x 1000 pixels with detail in every pixel, so
// nothing about it is trivially compressible or cheap to draw.
#include <QImage>

inline QImage makeLogo(int seed)
{
    QImage img(1000, 1000, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            row[x] = qRgb((x * 7 + seed * 31) & 0xFF, (y * 5 + seed * 17) & 0xFF, ((x ^ y) + seed) & 0xFF);
    }
    return img;
}
