// velmora_samplecards: builds the gallery's sample cards from the description
// scripts/gen_pictures.py writes, as card files written and read back by the
// card file code, and paints each card read back with the card renderer into
// its gallery picture (one pixel per 15 twips, as the gallery shows them).
//
//   velmora_samplecards cards.json
//
// Each card: name, width, height (twips), back {color, picture (stretched) or
// tile (repeated)}, objects [{kind: label|block|logo|line, ...}], card (the
// card file to write), picture (the JPEG to write).
#include "document/cardfile.h"
#include "document/creators.h"
#include "document/picturebytes.h"
#include "document/render.h"
#include "document/textmetrics.h"
#include "platform/fonts.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <cmath>
#include <cstdio>

namespace {

// On an unreadable file the error goes to stderr and a null image comes back, so the card still
// gets built, just without that picture.
QImage loadPicture(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return {};
    }
    return doc::pictureFromBytes(f.readAll());
}

// Converts twips to whole pixels at 15 twips a pixel, rounding to nearest: a card of 5100 x 2700
// twips becomes 340 x 180 pixels.
QSize pixels(double w, double h) { return {int(std::lround(w / 15)), int(std::lround(h / 15))}; }

QImage background(const QJsonObject& back, QSize size)
{
    // "picture" is checked before "tile", so a back holding both is stretched, not tiled; the
    // stretch ignores the aspect ratio to fill the card exactly.
    if (back.contains(QStringLiteral("picture")))
        return loadPicture(back[QStringLiteral("picture")].toString())
            .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    if (back.contains(QStringLiteral("tile"))) {
        const QImage tile = loadPicture(back[QStringLiteral("tile")].toString());
        QImage out(size, QImage::Format_RGB32);
        QPainter p(&out);
        // A brush made from the image repeats the tile from the top-left corner across the whole
        // card.
        p.fillRect(out.rect(), QBrush(tile));
        return out;
    }
    // With neither key the card picture stays null and only the back colour shows.
    return {};
}

// Colours arrive as JSON numbers, read through double; a missing value gives 0.
quint32 colour(const QJsonValue& v) { return quint32(v.toDouble()); }

void addObject(doc::CardDocument& card, const QJsonObject& o)
{
    const QString kind = o[QStringLiteral("kind")].toString();
    // A missing left or top reads as 0. A kind not handled below adds nothing.
    const double left = o[QStringLiteral("left")].toDouble(), top = o[QStringLiteral("top")].toDouble();
    if (kind == QStringLiteral("label")) {
        doc::CardObject* l = doc::CreateLabel(card, 0, float(left), float(top));
        l->Caption = o[QStringLiteral("caption")].toString();
        l->FontName = o[QStringLiteral("font")].toString();
        l->FontSize = float(o[QStringLiteral("size")].toDouble());
        l->FontBold = o[QStringLiteral("bold")].toBool();
        l->ForeColor = colour(o[QStringLiteral("color")]);
        l->BackStyle = 0;
        l->AutoSize = true;
        // The size is worked out only after caption and font are set, so it measures the real
        // text.
        doc::applyAutoSize(*l);
        // Centring needs the measured width and the card width, so makeCard must set CardWidth
        // before adding objects: a card of 5100 with a label of 1500 puts it at left 1800.
        if (o[QStringLiteral("align")].toInt() == 2) // centred on the card
            l->Left = float((card.CardWidth - l->Width) / 2);
    } else if (kind == QStringLiteral("block")) {
        doc::CardObject* b = doc::CreateColorBlock(card, 0, float(left), float(top));
        b->AutoSize = false;
        b->BackStyle = 1;
        b->BackColor = colour(o[QStringLiteral("color")]);
        b->Width = float(o[QStringLiteral("width")].toDouble());
        b->Height = float(o[QStringLiteral("height")].toDouble());
    } else if (kind == QStringLiteral("logo")) {
        const float w = float(o[QStringLiteral("width")].toDouble()), h = float(o[QStringLiteral("height")].toDouble());
        // A white rounded square under the logo: card files keep pictures
        // without transparency, so the logo's ground is white on any background.
        doc::CardObject* disc = doc::CreateShape(card, 0, float(left - w * 0.12), float(top - h * 0.12));
        disc->Shape = 5;
        disc->BackStyle = 1;
        disc->BackColor = 0xFFFFFF;
        disc->FillStyle = 1;
        disc->BorderStyle = 0;
        disc->Width = w * 1.24f;
        disc->Height = h * 1.24f;
        doc::CardObject* img = doc::CreateImage(card, 0, float(left), float(top));
        img->Stretch = true;
        img->Picture = loadPicture(o[QStringLiteral("picture")].toString());
        img->Width = w;
        img->Height = h;
    } else if (kind == QStringLiteral("line")) {
        doc::CardObject* l = doc::CreateLine(card, 0, float(o[QStringLiteral("x1")].toDouble()),
                                             float(o[QStringLiteral("y1")].toDouble()),
                                             float(o[QStringLiteral("x2")].toDouble()),
                                             float(o[QStringLiteral("y2")].toDouble()));
        l->BorderColor = colour(o[QStringLiteral("color")]);
        l->BorderWidth = qint16(o[QStringLiteral("width")].toInt());
        l->BorderStyle = 1;
    }
}

bool makeCard(const QJsonObject& spec)
{
    doc::CardDocument card;
    // The size is set first: pixels() and label centring both read it.
    card.CardWidth = float(spec[QStringLiteral("width")].toDouble());
    card.CardHeight = float(spec[QStringLiteral("height")].toDouble());
    const QSize size = pixels(card.CardWidth, card.CardHeight);
    const QJsonObject back = spec[QStringLiteral("back")].toObject();
    card.CardBackColor = colour(back[QStringLiteral("color")]);
    card.CardPicture = background(back, size);
    for (const QJsonValue& o : spec[QStringLiteral("objects")].toArray())
        addObject(card, o.toObject());

    // The card as a file, and the file read back is what the picture shows.
    const QString file = spec[QStringLiteral("card")].toString();
    QString error;
    doc::CardDocument read;
    // Painting uses the document read back, so the picture shows only what survives writing and
    // reading the card file.
    if (!doc::WriteCardFile(card, file, &error) || !doc::ReadCardFile(file, read, &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(error));
        return false;
    }
    QImage out(size, QImage::Format_RGB32);
    // White is the ground for anything the card paint leaves uncovered.
    out.fill(Qt::white);
    {
        // The painter lives in its own block so painting has ended before the image is saved.
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        doc::paintCard(p, read);
    }
    const QString picture = spec[QStringLiteral("picture")].toString();
    // JPEG at quality 88.
    if (!out.save(picture, "JPG", 88)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(picture));
        return false;
    }
    std::printf("%s <- %s\n", qPrintable(picture), qPrintable(file));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Font substitutions go in before any card is built, since label sizes are measured from the
    // fonts.
    platform::installFontSubstitutions();
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora_samplecards cards.json\n");
        return 2;
    }
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    // A file that is not a JSON array yields no cards, and the program still exits with 0.
    for (const QJsonValue& card : QJsonDocument::fromJson(f.readAll()).array())
        ok = makeCard(card.toObject()) && ok;
    return ok ? 0 : 1;
}
