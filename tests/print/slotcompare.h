#pragma once
// A printed page held against the screen: the card slots of the page are
// compared with the card as the card's painter (doc::paintCard) draws it at
// the page's resolution, the way a person holds the paper beside the
// screen. The texts and symbols are left out of the comparison (printer
// text has tests of its own); everything else must lie where the screen has
// it, in the screen's colours (their grey on a grey job), and nothing may
// be printed outside the cards.
#include "document/carddocument.h"
#include "document/creators.h"
#include "platform/units.h"
#include "document/render.h"
#include "print/preview.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace slotcheck {

// The page as it came out, and where the sheet lies on it.
struct Page {
    QImage image;    // the page at `dpi`
    double dpi = 0;
    QPointF origin;  // the printable area's corner on the page, twips
};

// What the comparison found over the slots.
struct Findings {
    double worstMm = 0;     // the largest distance between a colour of the page and the same colour on the screen
    size_t worstSlot = 0;
    std::vector<size_t> compared; // the slots compared pixel by pixel
    std::vector<double> slotMm;   // the distance for each of them
    double worstInk = 0;    // the largest share by which a visible slot's ink differs from the screen's
    long strayPixels = 0;   // inked pixels outside every card (and outside `allowed`)
    long colouredPixels = 0; // on a grey job: pixels that are not grey
};

// How the cards were printed.
struct Job {
    double cardWidth = 0;  // twips
    double cardHeight = 0;
    bool colour = true;
    bool mirrored = false;
    std::vector<QRectF> allowed; // sheet twips where ink outside the cards is expected (cut marks)
};

namespace detail {

// Colour levels a channel may differ by: smoothing, the printer's grey.
constexpr int Tolerance = 40;

inline bool alike(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= Tolerance && std::abs(qGreen(a) - qGreen(b)) <= Tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= Tolerance;
}

// The smallest square radius (pixels, up to `cap`) around (x, y) in `from`
// (RGB32) within which `want` lies between the smallest and largest value
// of each channel, give or take the tolerance: how far the colour is from
// where `from` has it. `cap` + 1 when it is farther.
inline int distance(const QImage& from, int x, int y, QRgb want, int cap)
{
    const int w = from.width(), h = from.height();
    const int wr = qRed(want), wg = qGreen(want), wb = qBlue(want);
    int lr = 255, lg = 255, lb = 255, hr = 0, hg = 0, hb = 0;
    auto take = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= w || py >= h)
            return;
        const QRgb c = reinterpret_cast<const QRgb*>(from.constScanLine(py))[px];
        const int r = qRed(c), g = qGreen(c), b = qBlue(c);
        lr = r < lr ? r : lr;
        lg = g < lg ? g : lg;
        lb = b < lb ? b : lb;
        hr = r > hr ? r : hr;
        hg = g > hg ? g : hg;
        hb = b > hb ? b : hb;
    };
    auto within = [&] {
        return wr >= lr - Tolerance && wr <= hr + Tolerance && wg >= lg - Tolerance && wg <= hg + Tolerance
               && wb >= lb - Tolerance && wb <= hb + Tolerance;
    };
    take(x, y);
    for (int r = 0; r <= cap; ++r) {
        if (r > 0) {
            for (int i = -r; i <= r; ++i) {
                take(x + i, y - r);
                take(x + i, y + r);
            }
            for (int i = -r + 1; i <= r - 1; ++i) {
                take(x - r, y + i);
                take(x + r, y + i);
            }
        }
        if (within())
            return r;
    }
    return cap + 1;
}

inline QRgb grey(QRgb c)
{
    const int g = qGray(c);
    return qRgb(g, g, g);
}

inline int inkOf(QRgb c) { return 255 - qGray(c); }

} // namespace detail

// A card holding every kind of object, each with colour and edges to show
// where it lies: a text and a symbol (printer text in text mode), a thick
// line, a hatched shape with a thick border, a colour block, a logo with a
// transparent ground and a tiny logo stretched over its box, on a gradient
// background picture.
inline void buildEveryKindCard(doc::CardDocument& card)
{
    card.CardBackColor = 0xFFFFFF;
    QImage ground(platform::twipsToPx(card.CardWidth), platform::twipsToPx(card.CardHeight), QImage::Format_RGB32);
    for (int y = 0; y < ground.height(); ++y)
        for (int x = 0; x < ground.width(); ++x)
            ground.setPixel(x, y, qRgb(255 - x * 70 / ground.width(), 255 - x * 35 / ground.width(), 255));
    card.CardPicture = ground;
    for (doc::CardObject* o : {doc::CreateLabel(card, 0, 300, 150), doc::CreateField(card, 0, 3200, 150)}) {
        o->Caption = o->Kind == doc::KindLabel ? QStringLiteral("Velmora") : QStringLiteral("Tel");
        o->FontName = QStringLiteral("Arial");
        o->FontSize = 20;
        o->ForeColor = o->Kind == doc::KindLabel ? 0x000000 : 0x800000;
        o->Width = o->Kind == doc::KindLabel ? 2600 : 1500;
        o->Height = 600;
    }
    doc::CardObject* line = doc::CreateLine(card, 0, 300, 2750, 4700, 2450);
    line->BorderStyle = doc::BorderSolid;
    line->BorderWidth = 4;
    line->BorderColor = 0x000080; // dark red
    doc::CardObject* shape = doc::CreateShape(card, 0, 300, 900);
    shape->Width = 2000;
    shape->Height = 1300;
    shape->BackStyle = doc::BackOpaque;
    shape->BackColor = 0xD0F0FF;
    shape->FillStyle = doc::FillDiagonalCross;
    shape->FillColor = 0x008000;
    shape->BorderStyle = doc::BorderSolid;
    shape->BorderWidth = 3;
    shape->BorderColor = 0x800000; // navy
    doc::CardObject* block = doc::CreateColorBlock(card, 0, 2600, 900);
    block->Width = 1000;
    block->Height = 1300;
    block->BackStyle = doc::BackOpaque;
    block->BackColor = 0x0080FF; // orange
    doc::CardObject* logo = doc::CreateImage(card, 0, 3800, 900);
    QImage picture(80, 80, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 0, 0));
        p.drawEllipse(QRectF(4, 4, 50, 50));
        p.setBrush(QColor(0, 60, 200));
        p.drawRect(QRectF(44, 58, 32, 18));
    }
    logo->Picture = picture;
    // A logo of four pixels stretched over its box: the screen smooths it.
    doc::CardObject* small = doc::CreateImage(card, 0, 4780, 2280);
    QImage four(2, 2, QImage::Format_RGB32);
    four.setPixel(0, 0, qRgb(0, 255, 0));
    four.setPixel(1, 0, qRgb(255, 255, 255));
    four.setPixel(0, 1, qRgb(255, 0, 0));
    four.setPixel(1, 1, qRgb(0, 0, 255));
    small->Picture = four;
    small->Stretch = true;
    small->Width = 270;
    small->Height = 270;
    logo->Width = 1200;
    logo->Height = 1200;
}

// The text and symbol objects' boxes of `card`, in card twips, with room
// for what their glyphs reach past them: left out of the comparison.
inline std::vector<QRectF> textBoxes(const doc::CardDocument& card)
{
    std::vector<QRectF> boxes;
    for (const doc::CardObject* o : card.objectsInZOrder())
        if (o->Visible && (o->Kind == doc::KindLabel || o->Kind == doc::KindField))
            boxes.push_back(QRectF(o->Left, o->Top, o->Width, o->Height).adjusted(-60, -60, 60, 60));
    return boxes;
}

// Compares the slots of `cards` on `page` with the card. Every slot of a
// sheet is painted by the same code, moved to its place, so two slots stand
// for all: the first visible slot (the sheet's first corner) and the last
// (its far corner, where an error in the spacing or the scale adds up) are
// compared pixel by pixel; every other visible slot must hold the screen's
// ink. Nothing may be printed outside any slot.
inline Findings compare(const Page& page, const doc::CardDocument& card, const std::vector<print::CardSlot>& cards,
                        const Job& job)
{
    Findings f;
    const double k = page.dpi / 1440.0; // page pixels a twip
    const int cap = int(std::ceil(page.dpi / 25.4));         // search up to 1 mm
    const int margin = cap;
    const QImage shown = page.image.convertToFormat(QImage::Format_RGB32);
    const int pageW = shown.width(), pageH = shown.height();
    std::vector<quint8> inside(size_t(pageW) * size_t(pageH), 0);
    const std::vector<QRectF> texts = textBoxes(card);

    std::vector<size_t> visible;
    for (size_t n = 0; n < cards.size(); ++n)
        if (cards[n].Visible)
            visible.push_back(n);
    if (!visible.empty())
        f.compared.push_back(visible.front());
    if (visible.size() > 1)
        f.compared.push_back(visible.back());

    double firstShown = 0; // the screen's ink of the first slot
    for (size_t n : visible) {
        const print::CardSlot& s = cards[n];
        const double x0 = (s.Left + page.origin.x()) * k, y0 = (s.Top + page.origin.y()) * k;
        const double w = job.cardWidth * k, h = job.cardHeight * k;
        const QRect card0(int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x0 + w)) - int(std::floor(x0)),
                          int(std::ceil(y0 + h)) - int(std::floor(y0)));
        const QRect area = card0.adjusted(-margin, -margin, margin, margin);
        const int aw = area.width(), ah = area.height();
        const QRect scan = card0.translated(-area.topLeft()).adjusted(0, 0, -1, -1);
        const QRect onPage = card0 & QRect(0, 0, pageW, pageH);
        for (int y = onPage.top(); y <= onPage.bottom(); ++y)
            std::fill_n(inside.begin() + std::ptrdiff_t(y) * pageW + onPage.left(), onPage.width(), quint8(1));
        // The pixels whose middle lies in a text's box.
        std::vector<quint8> masked(size_t(aw) * size_t(ah), 0);
        for (const QRectF& b : texts) {
            std::vector<quint8> column(size_t(aw), 0);
            for (int x = 0; x < aw; ++x) {
                double cx = (x + area.left() + 0.5 - x0) / k;
                if (job.mirrored)
                    cx = job.cardWidth - cx;
                column[size_t(x)] = cx >= b.left() && cx <= b.right();
            }
            for (int y = 0; y < ah; ++y) {
                const double cy = (y + area.top() + 0.5 - y0) / k;
                if (cy < b.top() || cy > b.bottom())
                    continue;
                quint8* row = masked.data() + size_t(y) * size_t(aw);
                for (int x = 0; x < aw; ++x)
                    row[x] |= column[size_t(x)];
            }
        }
        // The page's part of the same place, white beyond the page.
        QImage printed(area.size(), QImage::Format_RGB32);
        printed.fill(Qt::white);
        {
            QPainter p(&printed);
            p.drawImage(QPoint(0, 0), shown, area);
        }
        double inkPrinted = 0, inkShown = 0;
        if (std::find(f.compared.begin(), f.compared.end(), n) == f.compared.end()) {
            for (int y = scan.top(); y <= scan.bottom(); ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(printed.constScanLine(y));
                const quint8* out = masked.data() + size_t(y) * size_t(aw);
                for (int x = scan.left(); x <= scan.right(); ++x)
                    if (!out[x])
                        inkPrinted += detail::inkOf(row[x]);
            }
            if (firstShown > 0)
                f.worstInk = std::max(f.worstInk, std::abs(inkPrinted - firstShown) / firstShown);
            continue;
        }
        // The screen's card at the page's resolution, where the slot is.
        QImage screen(area.size(), QImage::Format_RGB32);
        screen.fill(Qt::white);
        {
            QPainter p(&screen);
            p.translate(x0 - area.left(), y0 - area.top());
            if (job.mirrored) {
                p.translate(w, 0);
                p.scale(-1, 1);
            }
            doc::RenderOptions opts;
            opts.scale = k;
            opts.withoutTexts = true;
            doc::paintCard(p, card, opts);
        }
        if (!job.colour)
            for (int y = 0; y < screen.height(); ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(screen.scanLine(y));
                for (int x = 0; x < screen.width(); ++x)
                    row[x] = detail::grey(row[x]);
            }
        // How far each pixel's colour is from where the other side has it.
        // A sliver of one pixel (how two rasterisers share an edge) is not a
        // misplacement: what counts is the distance every pixel of a 2 x 2
        // square shares.
        std::vector<quint8> far(size_t(aw) * size_t(ah), 0);
        long lost = 0; // pixels farther than the search goes
        const long tooMany = long(scan.width()) * scan.height(); // a hundredth of the card, times 100
        for (int y = scan.top(); y <= scan.bottom(); ++y) {
            const QRgb* printedRow = reinterpret_cast<const QRgb*>(printed.constScanLine(y));
            const QRgb* screenRow = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
            const quint8* out = masked.data() + size_t(y) * size_t(aw);
            quint8* farRow = far.data() + size_t(y) * size_t(aw);
            for (int x = scan.left(); x <= scan.right(); ++x) {
                if (out[x])
                    continue;
                const QRgb a = printedRow[x], b = screenRow[x];
                inkPrinted += detail::inkOf(a);
                inkShown += detail::inkOf(b);
                // Beyond a hundredth of the card off by more than the search
                // goes, the card is plainly elsewhere: no need to look further.
                if (detail::alike(a, b) || lost * 100 > tooMany)
                    continue;
                // Both ways: the page's colour near here on the screen, and the screen's on the page.
                const int d = std::max(detail::distance(screen, x, y, a, cap), detail::distance(printed, x, y, b, cap));
                farRow[x] = quint8(d);
                lost += d > cap;
            }
        }
        int worst = 0;
        for (int y = scan.top(); y < scan.bottom(); ++y) {
            const quint8* row = far.data() + size_t(y) * size_t(aw);
            const quint8* below = row + aw;
            for (int x = scan.left(); x < scan.right(); ++x) {
                const int top = row[x] < row[x + 1] ? row[x] : row[x + 1];
                const int bottom = below[x] < below[x + 1] ? below[x] : below[x + 1];
                const int shared = top < bottom ? top : bottom;
                worst = shared > worst ? shared : worst;
            }
        }
        if (lost * 100 > tooMany)
            worst = cap + 1;
        const double mm = worst * 25.4 / page.dpi;
        f.slotMm.push_back(mm);
        if (mm > f.worstMm) {
            f.worstMm = mm;
            f.worstSlot = n;
        }
        if (n == visible.front())
            firstShown = inkShown;
        if (inkShown > 0)
            f.worstInk = std::max(f.worstInk, std::abs(inkPrinted - inkShown) / inkShown);
    }

    // Outside the cards (a little room at their edges, the allowed places):
    // the paper stays white, and a grey job has no colour anywhere.
    const int edge = int(std::ceil(0.15 / 25.4 * page.dpi));
    std::vector<QRect> allowed;
    for (const QRectF& r : job.allowed)
        allowed.push_back(QRectF((r.left() + page.origin.x()) * k, (r.top() + page.origin.y()) * k, r.width() * k,
                                 r.height() * k)
                              .toAlignedRect()
                              .adjusted(-edge, -edge, edge, edge));
    auto nearCard = [&](int x, int y) {
        for (int dy = -edge; dy <= edge; dy += edge)
            for (int dx = -edge; dx <= edge; dx += edge) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < pageW && py < pageH && inside[size_t(py) * size_t(pageW) + size_t(px)])
                    return true;
            }
        return false;
    };
    for (int y = 0; y < pageH; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const quint8* in = inside.data() + size_t(y) * size_t(pageW);
        for (int x = 0; x < pageW; ++x) {
            const QRgb c = row[x];
            if (!job.colour) {
                const int r = qRed(c), g = qGreen(c), b = qBlue(c);
                const int hi = r > g ? (r > b ? r : b) : (g > b ? g : b);
                const int lo = r < g ? (r < b ? r : b) : (g < b ? g : b);
                if (hi - lo > 8)
                    ++f.colouredPixels;
            }
            if (in[x] || qGray(c) >= 200)
                continue;
            if (nearCard(x, y))
                continue;
            if (std::any_of(allowed.begin(), allowed.end(), [&](const QRect& r) { return r.contains(x, y); }))
                continue;
            ++f.strayPixels;
        }
    }
    return f;
}

} // namespace slotcheck
