// The pictures the program folder ships: background tiles that repeat
// without a seam, logos that are distinct emblems on a transparent ground,
// and sample cards that carry a card's lines of text.
#include "document/picturebytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <bit>
#include <cstdlib>
#include <vector>

namespace {

QString assets(const QString& sub) { return QStringLiteral(VELMORA_SOURCE_DIR "/assets/") + sub; }

QImage load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return doc::pictureFromBytes(f.readAll()).convertToFormat(QImage::Format_ARGB32);
}

QStringList files(const QString& folder, const QString& pattern)
{
    QDir d(folder);
    QStringList out;
    for (const QString& n : d.entryList({pattern}, QDir::Files, QDir::Name))
        out << d.filePath(n);
    return out;
}

int channelDiff(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Mean colour difference between column x0 and column x1 (rows with `rows`).
double columnDiff(const QImage& img, int x0, int x1)
{
    double sum = 0;
    for (int y = 0; y < img.height(); ++y)
        sum += channelDiff(img.pixel(x0, y), img.pixel(x1, y));
    return sum / img.height();
}

} // namespace

// Tiled, a tile's last column meets its first and its last row its first:
// the step across that seam is no larger than any step between neighbours
// inside the tile, as in a pattern whose period divides the tile.
TEST(ShippedPictures, BackgroundTilesRepeatWithoutASeam)
{
    const QStringList tiles = files(assets(QStringLiteral("bj")), QStringLiteral("*.bmp"));
    ASSERT_EQ(tiles.size(), 12);
    for (const QString& path : tiles) {
        const QImage img = load(path);
        ASSERT_FALSE(img.isNull()) << path.toStdString();
        for (const bool across : {true, false}) {
            const QImage t = across ? img : img.transformed(QTransform().rotate(90));
            double inside = 0;
            for (int x = 0; x + 1 < t.width(); ++x)
                inside = std::max(inside, columnDiff(t, x, x + 1));
            const double seam = columnDiff(t, t.width() - 1, 0);
            EXPECT_LE(seam, inside + 1.0) << path.toStdString() << (across ? " left/right" : " top/bottom");
        }
    }
}

// Every logo has a transparent ground (its border is clear, so it sits on
// any background), a drawing of substance, and a drawing of its own: no two
// logos of the library share their outlines, recoloured or not.
TEST(ShippedPictures, LogosAreDistinctEmblemsOnATransparentGround)
{
    const QDir library(assets(QStringLiteral("bzt")));
    const QStringList categories = library.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_EQ(categories.size(), 12);
    struct Logo {
        QString path;
        std::vector<quint64> edges; // one bit a pixel
        int edgeCount = 0;
    };
    std::vector<Logo> logos;
    for (const QString& category : categories) {
        const QStringList gifs = files(library.filePath(category), QStringLiteral("*.gif"));
        EXPECT_EQ(gifs.size(), 12) << category.toStdString();
        for (const QString& path : gifs) {
            const QImage img = load(path);
            ASSERT_FALSE(img.isNull()) << path.toStdString();
            ASSERT_TRUE(img.hasAlphaChannel()) << path.toStdString();
            const int w = img.width(), h = img.height();
            int clearBorder = 0, border = 0, opaque = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const bool clear = qAlpha(img.pixel(x, y)) == 0;
                    opaque += !clear;
                    if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                        ++border;
                        clearBorder += clear;
                    }
                }
            EXPECT_GE(clearBorder * 10, border * 8) << path.toStdString() << ": the ground is not transparent";
            EXPECT_GE(opaque * 100, w * h * 8) << path.toStdString();
            // Where the drawing changes colour or meets the ground: its outlines.
            Logo l{path, std::vector<quint64>(size_t(w * h + 63) / 64), 0};
            for (int y = 0; y + 1 < h; ++y)
                for (int x = 0; x + 1 < w; ++x) {
                    const QRgb p = img.pixel(x, y);
                    const bool edge = channelDiff(p, img.pixel(x + 1, y)) > 60 || channelDiff(p, img.pixel(x, y + 1)) > 60
                        || qAlpha(p) != qAlpha(img.pixel(x + 1, y)) || qAlpha(p) != qAlpha(img.pixel(x, y + 1));
                    if (edge)
                        l.edges[size_t(y * w + x) / 64] |= quint64(1) << ((y * w + x) % 64);
                    l.edgeCount += edge;
                }
            logos.push_back(std::move(l));
        }
    }
    for (size_t i = 0; i < logos.size(); ++i)
        for (size_t j = i + 1; j < logos.size(); ++j) {
            if (logos[i].edges.size() != logos[j].edges.size())
                continue;
            int both = 0;
            for (size_t k = 0; k < logos[i].edges.size(); ++k)
                both += std::popcount(logos[i].edges[k] & logos[j].edges[k]);
            const int either = logos[i].edgeCount + logos[j].edgeCount - both;
            EXPECT_LT(both * 10, either * 8) << logos[i].path.toStdString() << " and " << logos[j].path.toStdString()
                                             << " share their outlines";
        }
}

// The sample cards: landscape ones in hb, portrait ones in zb, at the
// gallery's card size, each with the text lines of a business card (name,
// company, phone, mobile, e-mail, address).
TEST(ShippedPictures, SampleCardsCarryTheLinesOfABusinessCard)
{
    for (const auto& [folder, width, height] : {std::tuple{"mpxs/hb", 340, 204}, std::tuple{"mpxs/zb", 204, 340}}) {
        const QStringList cards = files(assets(QString::fromLatin1(folder)), QStringLiteral("*.jpg"));
        EXPECT_EQ(cards.size(), 12) << folder;
        for (const QString& path : cards) {
            const QImage img = load(path);
            ASSERT_EQ(img.size(), QSize(width, height)) << path.toStdString();
            // Runs of rows crossing many dark strokes: the lines of text
            // (a plain panel or bar crosses none).
            int lines = 0;
            bool inLine = false;
            for (int y = 0; y < img.height(); ++y) {
                int strokes = 0;
                for (int x = 1; x < img.width(); ++x)
                    strokes += (qGray(img.pixel(x, y)) < 130) != (qGray(img.pixel(x - 1, y)) < 130);
                const bool ink = strokes >= 6;
                lines += ink && !inLine;
                inLine = ink;
            }
            EXPECT_GE(lines, 5) << path.toStdString();
        }
    }
}
