#pragma once
// The cards the benchmarks work on.
#include "document/creators.h"

#include <QImage>
#include <functional>

// A logo picture of 1000 x 1000 pixels with detail in every pixel, so
// nothing about it is trivially compressible or cheap to draw.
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

// An ordinary busy card of `objects` objects spread over the standard card:
// texts in every alignment (about a third), special symbols, lines, shapes,
// colour blocks, and every 25th object a logo of 900 x 900 twips showing
// `logo(n)` for the n-th logo. Without `logo` the card has no logos and
// those places hold the other kinds.
inline void buildBusyCard(doc::CardDocument& m, int objects, const std::function<QImage(int)>& logo)
{
    m.CardBackColor = 0x00F4F8FF;
    for (int i = 0; i < objects; ++i) {
        const float x = float((i * 263) % 4600);
        const float y = float((i * 151) % 2700);
        if (i % 25 == 0 && logo) {
            doc::CardObject* o = doc::CreateImage(m, 0, x, y);
            o->Picture = logo(i / 25);
            o->Width = 900;
            o->Height = 900;
            continue;
        }
        switch (i % 6) {
        case 0:
        case 1: {
            doc::CardObject* o = doc::CreateLabel(m, 0, x, y);
            o->Caption = QStringLiteral("张经理 电话 %1").arg(13800000000LL + i);
            o->FontSize = float(8 + i % 6);
            o->Alignment = i % 3;
            o->Width = 2000;
            o->Height = 300;
            break;
        }
        case 2: {
            doc::CardObject* o = doc::CreateShape(m, 0, x, y);
            o->Shape = qint16(i % 6);
            o->Width = 600;
            o->Height = 400;
            o->FillStyle = qint16(i % 8);
            break;
        }
        case 3:
            doc::CreateLine(m, 0, x, y, x + 900, y + float(i % 3) * 200)->BorderStyle = 1 + i % 5;
            break;
        case 4: {
            doc::CardObject* o = doc::CreateColorBlock(m, 0, x, y);
            o->Width = 500;
            o->Height = 120;
            o->BackColor = (quint32(i) * 0x030507u) & 0x00FFFFFF;
            break;
        }
        default:
            doc::CreateField(m, 0, x, y)->FontSize = 12;
            break;
        }
    }
}
