#include "print/sheetprint.h"

#include "document/render.h"
#include "document/textmetrics.h"
#include "platform/fonts.h"
#include "platform/numbers.h"
#include "platform/printfaces.h"
#include "platform/units.h"
#include "print/marks.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>

namespace print {
namespace {

// A solid black pen `pixels` printer pixels wide, in twips.
QPen printerPen(int pixels, int dpi)
{
    QPen pen(Qt::black, double(pixels) * platform::TwipsPerInch / double(std::max(1, dpi)));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void drawLines(QPainter& p, const std::vector<QLineF>& lines)
{
    for (const QLineF& l : lines)
        p.drawLine(l);
}

void printTexts(PrinterText& t, const doc::ControlArray& array, qint16 count, double x, double y)
{
    for (int i = 1; i <= count; ++i)
        if (const doc::CardObject* o = array.at(i); o && o->Visible)
            PrintObjectText(t, *o, x, y);
}

} // namespace

std::vector<size_t> PrintedSlots(const SheetContent& sheet, const SheetOptions& options)
{
    std::vector<size_t> printed;
    if (!sheet.Image1)
        return printed;
    const std::vector<CardSlot>& s = *sheet.Image1;
    const qint64 n = qint64(std::max(0, sheet.Rows)) * qint64(std::max(0, sheet.Cols));
    const size_t last = options.singleCard ? 1 : size_t(std::min<qint64>(n, qint64(s.size())));
    for (size_t k = 0; k < last && k < s.size(); ++k)
        if (s[k].Visible)
            printed.push_back(k);
    return printed;
}

namespace {

// A picture as the page takes it. Where the picture is transparent, its
// pixels carry the colour of their visible neighbours instead of black:
// a printer or viewer that smooths a picture as it enlarges it mixes
// neighbouring pixels' colours, and the black of the clear ones would edge
// every shape on a transparent ground with a dark seam the screen does not
// show. What shows is unchanged.
QImage printablePicture(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return picture;
    const QImage from = picture.convertToFormat(QImage::Format_ARGB32);
    QImage to = from;
    const int w = from.width(), h = from.height();
    for (int y = 0; y < h; ++y) {
        QRgb* out = reinterpret_cast<QRgb*>(to.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(out[x]) != 0)
                continue;
            int r = 0, g = 0, b = 0, n = 0;
            for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny) {
                const QRgb* row = reinterpret_cast<const QRgb*>(from.constScanLine(ny));
                for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx)
                    if (qAlpha(row[nx]) != 0) {
                        r += qRed(row[nx]);
                        g += qGreen(row[nx]);
                        b += qBlue(row[nx]);
                        ++n;
                    }
            }
            if (n > 0)
                out[x] = qRgba(r / n, g / n, b / n, 0);
        }
    }
    return to;
}

// The screen smooths a stretched picture as it enlarges it; a printer
// enlarges the picture it is given pixel by pixel. A stretched picture with
// fewer pixels than its box has at PrintedPictureDpi is handed over
// enlarged to that, smoothed as the screen smooths it (a box too large for
// PrintedPicturePixels keeps its picture).
constexpr double PrintedPictureDpi = 300;
constexpr qint64 PrintedPicturePixels = 4'000'000;

QImage enlarged(const QImage& picture, const doc::CardObject& o)
{
    const double scale = PrintedPictureDpi / platform::TwipsPerInch;
    const int w = platform::roundHalfAwayToInt(double(o.Width) * scale);
    const int h = platform::roundHalfAwayToInt(double(o.Height) * scale);
    if (picture.isNull() || w <= 0 || h <= 0 || qint64(w) * h > PrintedPicturePixels
        || (picture.width() >= w && picture.height() >= h))
        return picture;
    return picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Text mode's art: the card without its texts and symbols, painted by the
// card's painter in every slot at the printer's resolution. What a sheet
// needs of the card (the objects in order, their pictures as the page takes
// them, whether anything reaches past the card's edges) is worked out once;
// each slot then paints the same pictures, so that the page holds every
// picture once.
class CardArt {
public:
    explicit CardArt(const doc::CardDocument& card)
    {
        ground_.CardWidth = card.CardWidth;
        ground_.CardHeight = card.CardHeight;
        ground_.CardBackColor = card.CardBackColor;
        ground_.CardPicture = printablePicture(card.CardPicture);
        opts_.scale = 1.0;
        opts_.withoutTexts = true;
        // The cut at the card's edges costs as much as a small object on
        // the page; it is left off where nothing would reach past them.
        const QRectF edges(0, 0, double(card.CardWidth), double(card.CardHeight));
        bool inside = card.CardPicture.isNull()
                      || (card.CardPicture.width() * platform::TwipsPerPixel <= edges.width()
                          && card.CardPicture.height() * platform::TwipsPerPixel <= edges.height());
        for (const doc::CardObject* o : card.objectsInZOrder()) {
            if (!o->Visible || o->Kind == doc::KindLabel || o->Kind == doc::KindField)
                continue;
            inside = inside && edges.contains(doc::paintBounds(*o));
            const QImage& own = o->Picture.image();
            const QImage printed = o->Type != doc::ControlType::Image ? own
                                   : printablePicture(o->Stretch ? enlarged(own, *o) : own);
            if (printed.cacheKey() != own.cacheKey()) {
                doc::CardObject& copy = copies_.emplace_back(*o);
                copy.Picture = printed;
                objects_.push_back(&copy);
            } else {
                objects_.push_back(o);
            }
        }
        opts_.clipToCard = !inside;
    }

    void paint(QPainter& p, const QPointF& at) const
    {
        p.save();
        p.translate(at);
        doc::paintCardBackground(p, ground_, opts_);
        doc::paintCardObjectList(p, ground_, opts_, objects_);
        p.restore();
    }

private:
    doc::CardDocument ground_; // the card's size and background
    std::deque<doc::CardObject> copies_; // objects whose picture the page takes changed
    std::vector<const doc::CardObject*> objects_;
    doc::RenderOptions opts_;
};

} // namespace

int PaintSheet(QPainter& p, int dpi, const SheetContent& sheet, const SheetOptions& options,
               const SheetProgress& progress)
{
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Pictures go to the page as they are: a lossy encoding keeps one colour
    // for each square of four pixels, which turns a small logo grey.
    p.setRenderHint(QPainter::LosslessImageRendering);
    PrinterText text(p);
    const std::vector<size_t> printed = PrintedSlots(sheet, options);
    std::optional<CardArt> art;
    if (options.textMode && sheet.document && !printed.empty())
        art.emplace(*sheet.document);
    size_t painted = 0;
    for (size_t k : printed) {
        const CardSlot& slot = (*sheet.Image1)[k];
        const QRectF at(slot.Left, slot.Top, sheet.cardWidth, sheet.cardHeight);
        if (options.textMode) {
            if (art) {
                art->paint(p, at.topLeft());
                printTexts(text, sheet.document->Label, sheet.document->LabelCount, slot.Left, slot.Top);
                printTexts(text, sheet.document->Field, sheet.document->FieldCount, slot.Left, slot.Top);
            }
        } else {
            p.drawImage(at, sheet.card);
        }
        if (options.cornerMarks) {
            p.setPen(printerPen(4, dpi));
            drawLines(p, CornerMarks(slot));
        }
        if (++painted % SheetProgressStep == 0 && progress)
            progress(painted, printed.size());
    }
    if (options.bisectors && sheet.Image1) {
        p.setPen(printerPen(2, dpi));
        drawLines(p, BisectorLines(*sheet.Image1, sheet.Rows, sheet.Cols));
    }
    if (options.baseLines && sheet.Image1) {
        p.setPen(printerPen(4, dpi));
        drawLines(p, BaseLineTicks(*sheet.Image1, sheet.Rows, sheet.Cols));
    }
    p.restore();
    return art ? 1 : 0;
}

// ---------------------------------------------------------------- printer text

QStringList CaptionLines(const QString& text) { return text.split(QStringLiteral("\r\n")); }

namespace {

// `family`, a copy, as a raw font the size and weight of `like`.
QRawFont copyRawFont(const QString& family, const QRawFont& like)
{
    // A raw font belongs to the thread that made it: a page painted on a
    // thread of its own keeps its own.
    thread_local QHash<QString, QRawFont> made;
    const QString key = QStringLiteral("%1\n%2 %3 %4")
                            .arg(family)
                            .arg(like.pixelSize(), 0, 'g', 17)
                            .arg(like.weight())
                            .arg(int(like.style()));
    if (const auto known = made.constFind(key); known != made.cend())
        return *known;
    QFont font(family);
    font.setPixelSize(std::max(1, platform::roundHalfAwayToInt(like.pixelSize())));
    font.setWeight(QFont::Weight(like.weight()));
    font.setStyle(like.style());
    QRawFont raw = QRawFont::fromFont(font);
    raw.setPixelSize(like.pixelSize());
    if (raw.familyName() != family)
        raw = QRawFont();
    made.insert(key, raw);
    return raw;
}

// What the screen draws a face with at a size, as a font asks for it (its
// weight and slant): the face's own outlines, or outlines the engine makes
// of them (a bold the face lacks, made by thickening its outlines, which Qt
// does below 64 pixels), then kept for each glyph met.
struct MadeOutlines {
    QRawFont screen; // invalid: the face's own outlines
    std::map<quint32, QPainterPath> glyphs;
    const QPainterPath& of(quint32 glyph)
    {
        auto known = glyphs.find(glyph);
        if (known == glyphs.end())
            known = glyphs.emplace(glyph, screen.pathForGlyph(glyph)).first;
        return known->second;
    }
};

// What the screen draws `face` with at `pixels` as `font` asks for it;
// null until one of `glyphs` has an outline to tell by.
MadeOutlines* madeOutlines(const QRawFont& face, const QFont& font, int pixels, const QList<quint32>& glyphs)
{
    thread_local std::map<QString, MadeOutlines> made; // as copyRawFont's
    const QString key = QStringLiteral("%1\n%2\n%3 %4 %5")
                            .arg(face.familyName(), face.styleName())
                            .arg(font.weight())
                            .arg(int(font.style()))
                            .arg(pixels);
    if (const auto known = made.find(key); known != made.end())
        return &known->second;
    const auto probe = std::find_if(glyphs.cbegin(), glyphs.cend(),
                                    [&](quint32 g) { return !face.pathForGlyph(g).isEmpty(); });
    if (probe == glyphs.cend())
        return nullptr;
    QFont request(face.familyName());
    request.setWeight(font.weight());
    request.setStyle(font.style());
    request.setPixelSize(pixels);
    QRawFont drawn = QRawFont::fromFont(request);
    // The face's own outline, from the same face at a size drawn as it is.
    request.setPixelSize(std::max(pixels, 1000));
    const QRawFont own = QRawFont::fromFont(request);
    const auto width = [g = *probe](const QRawFont& f) {
        return f.pathForGlyph(g).boundingRect().width() / f.pixelSize();
    };
    const bool sameFace = drawn.familyName() == face.familyName() && drawn.styleName() == face.styleName()
                          && own.styleName() == face.styleName();
    // Thickening widens a glyph by about a twenty-fourth of an em.
    if (!sameFace || !(width(drawn) - width(own) > 0.01))
        drawn = QRawFont();
    return &made.emplace(key, MadeOutlines{drawn, {}}).first->second;
}

// The outlines the screen makes for `run` (set in `font`) at `pixels`,
// glyph by glyph, and their scale to the run's size; none where it draws
// the face's own.
std::vector<QPainterPath> screenOutlines(const QGlyphRun& run, const QFont& font, int pixels, double* scale)
{
    const QRawFont face = run.rawFont();
    // The engine makes nothing but a bold.
    if (pixels <= 0 || font.weight() < QFont::Bold || !face.isValid() || face.pixelSize() <= 0)
        return {};
    const QList<quint32> glyphs = run.glyphIndexes();
    MadeOutlines* made = madeOutlines(face, font, pixels, glyphs);
    if (!made || !made->screen.isValid())
        return {};
    *scale = face.pixelSize() / made->screen.pixelSize();
    std::vector<QPainterPath> outlines;
    for (quint32 glyph : glyphs)
        outlines.push_back(made->of(glyph));
    return outlines;
}

// `outlines` at `scale`, each at its glyph's place of `positions` from `origin`.
QPainterPath madeInk(const QPointF& origin, const std::vector<QPainterPath>& outlines, double scale,
                     const QList<QPointF>& positions)
{
    QPainterPath ink;
    ink.setFillRule(Qt::WindingFill); // a glyph's strokes overlap
    for (qsizetype i = 0; i < qsizetype(outlines.size()) && i < positions.size(); ++i) {
        const QPointF at = origin + positions[i];
        ink.addPath(QTransform(scale, 0, 0, scale, at.x(), at.y()).map(outlines[size_t(i)]));
    }
    return ink;
}

// The underline of `run` where QPainter draws it for the run: a line of
// the face's thickness under the glyphs' advances.
void drawUnderline(QPainter& p, const QPointF& origin, const QGlyphRun& run)
{
    const QRawFont face = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const QList<QPointF> advances = face.advancesForGlyphIndexes(glyphs);
    if (positions.isEmpty() || advances.size() < positions.size())
        return;
    double left = positions[0].x(), right = left, baseline = positions[0].y();
    for (qsizetype i = 0; i < positions.size(); ++i) {
        left = std::min(left, positions[i].x());
        right = std::max(right, positions[i].x() + advances[i].x());
        baseline = std::max(baseline, positions[i].y());
    }
    const double below = std::min(std::ceil(face.underlinePosition()) + 0.5, face.descent() - 0.5);
    QPen pen(p.pen().brush(), face.lineThickness());
    pen.setCapStyle(Qt::FlatCap);
    p.save();
    p.setPen(pen);
    const double y = origin.y() + baseline + below;
    p.drawLine(QLineF(std::floor(origin.x() + left), y, std::floor(origin.x() + right), y));
    p.restore();
}

// `run`'s glyphs, each from the printing copy that carries it into the
// text (the installed face's where it has none): the runs to draw.
std::vector<QGlyphRun> inCopies(const QGlyphRun& run)
{
    const QList<quint32> glyphs = run.glyphIndexes();
    const QStringList families = platform::printerFamilies(run.rawFont(), glyphs);
    if (families.isEmpty())
        return {run};
    const QList<QPointF> positions = run.positions();
    std::vector<std::pair<QString, std::pair<QList<quint32>, QList<QPointF>>>> parts;
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
        const QString& family = families[i];
        auto part = std::find_if(parts.begin(), parts.end(), [&](const auto& e) { return e.first == family; });
        if (part == parts.end())
            part = parts.insert(parts.end(), {family, {}});
        part->second.first.append(glyphs[i]);
        part->second.second.append(positions[i]);
    }
    std::vector<QGlyphRun> out;
    for (const auto& [family, part] : parts) {
        QGlyphRun drawn(run);
        const QRawFont copy = copyRawFont(family, run.rawFont());
        if (copy.isValid())
            drawn.setRawFont(copy);
        drawn.setGlyphIndexes(part.first);
        drawn.setPositions(part.second);
        out.push_back(drawn);
    }
    return out;
}

// A line of printer text laid out for a page: the glyph runs the line is
// set in, each split into the parts the printing copies carry, and where
// the screen thickens a face's outlines (a bold it lacks) those outlines.
// Drawn anywhere on the page, it draws what drawPrinterText draws there.
class PrinterLine {
public:
    PrinterLine(QPaintDevice* device, const QString& text, const QFont& font, int screenPixels)
    {
        QTextLayout layout(text, font, device);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        if (!line.isValid())
            return;
        ascent_ = line.ascent();
        for (const QGlyphRun& glyphs : layout.glyphRuns()) {
            Run run{glyphs, {}, 1, {}};
            run.made = screenOutlines(glyphs, font, screenPixels, &run.scale);
            if (madeInk(QPointF(), run.made, run.scale, glyphs.positions()).isEmpty())
                run.made.clear();
            if (run.made.empty()) {
                run.parts = inCopies(glyphs);
            } else {
                // The glyphs print within the screen's outlines, the underline over both.
                QGlyphRun plain(glyphs);
                plain.setUnderline(false);
                run.parts = inCopies(plain);
            }
            runs_.push_back(std::move(run));
        }
    }

    void draw(QPainter& p, const QPointF& baseline) const
    {
        const QPointF origin = baseline - QPointF(0, ascent_);
        for (const Run& run : runs_) {
            if (run.made.empty()) {
                for (const QGlyphRun& part : run.parts)
                    p.drawGlyphRun(origin, part);
                continue;
            }
            // Where the screen thickens the face's outlines, the glyphs
            // print as text within the screen's outlines, which then print
            // over them, and the underline over both.
            const QPainterPath made = madeInk(origin, run.made, run.scale, run.glyphs.positions());
            p.save();
            p.setClipPath(made, Qt::IntersectClip);
            for (const QGlyphRun& part : run.parts)
                p.drawGlyphRun(origin, part);
            p.restore();
            p.fillPath(made, p.pen().brush());
            if (run.glyphs.underline())
                drawUnderline(p, origin, run.glyphs);
        }
    }

private:
    struct Run {
        QGlyphRun glyphs;                 // as laid out
        std::vector<QPainterPath> made;   // the screen's own outlines, glyph by glyph; empty: the face's
        double scale;                     // of `made` to the run's size
        std::vector<QGlyphRun> parts;     // what prints
    };
    double ascent_ = 0;
    std::vector<Run> runs_;
};

} // namespace

void drawPrinterText(QPainter& p, const QPointF& baseline, const QString& text, const QFont& font, int screenPixels)
{
    PrinterLine(p.device(), text, font, screenPixels).draw(p, baseline);
}

struct PrinterText::Face {
    bool set = false; // false: the font before any setFont
    QString name;
    double points = 0;
    bool bold = false, italic = false, underline = false;
    QFont font;
    double ascent = 0, lineHeight = 0; // twips
    int screenPixels = 0;              // the size the screen sets the font at
    std::map<QString, PrinterLine> lines;

    bool is(const QString& n, double pt, bool b, bool i, bool u) const
    {
        return set && points == pt && bold == b && italic == i && underline == u && name == n;
    }
};

PrinterText::PrinterText(QPainter& p) : p_(p)
{
    faces_.push_back(std::make_unique<Face>());
    face_ = faces_.front().get();
}

PrinterText::~PrinterText() = default;

void PrinterText::setFont(const QString& name, double points, bool bold, bool italic, bool underline)
{
    const auto known = std::find_if(faces_.begin(), faces_.end(), [&](const std::unique_ptr<Face>& f) {
        return f->is(name, points, bold, italic, underline);
    });
    if (known != faces_.end()) {
        face_ = known->get();
        return;
    }
    Face& f = *faces_.emplace_back(std::make_unique<Face>());
    f.set = true;
    f.name = name;
    f.points = points;
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    f.font = platform::cardFont(name, points, bold, italic, underline);
    // Sized in twips, the painter's unit: a point is 20 twips.
    f.font.setPixelSize(std::max(1, platform::roundHalfAwayToInt(points * 20.0)));
    // Lines go where the card's painting puts them (the same face, the same
    // metrics, in card pixels of 15 twips), so that print and screen agree.
    const QFont screen = doc::cardTextFont(name, points, bold, italic, underline);
    const doc::LineMetrics m = doc::lineMetrics(screen);
    f.screenPixels = screen.pixelSize();
    f.ascent = m.ascent * platform::TwipsPerPixel;
    f.lineHeight = m.lineHeight * platform::TwipsPerPixel;
    face_ = &f;
}

void PrinterText::fill(const QRectF& r, quint32 bgr) { p_.fillRect(r, platform::toQColor(bgr)); }

double PrinterText::lineHeight() const { return face_->lineHeight; }

void PrinterText::printLine(const QString& line)
{
    if (!line.isEmpty()) {
        // The same glyphs, from the copies of the faces that keep text text through the print system.
        p_.setPen(platform::toQColor(color_));
        auto laid = face_->lines.find(line);
        if (laid == face_->lines.end())
            laid = face_->lines.try_emplace(line, p_.device(), line, face_->font, face_->screenPixels).first;
        laid->second.draw(p_, QPointF(CurrentX, CurrentY + face_->ascent));
    }
    CurrentY += lineHeight();
    CurrentX = 0;
}

void PrinterText::printLines(const QString& text, double X)
{
    for (const QString& line : CaptionLines(text)) {
        CurrentX = X;
        printLine(line);
    }
}

void PrintObjectText(PrinterText& t, const doc::CardObject& o, double x, double y)
{
    const double left = double(o.Left) + x, top = double(o.Top) + y;
    if (o.BackStyle == doc::BackOpaque)
        t.fill(QRectF(left, top, double(o.Width), double(o.Height)), o.BackColor);
    t.CurrentX = left;
    t.CurrentY = top;
    const double xs = platform::roundHalfEven(t.CurrentX);
    // The size as the printer takes it: four decimals.
    t.setFont(o.FontName, std::round(double(o.FontSize) * 10000.0) / 10000.0, o.FontBold, o.FontItalic, o.FontUnderline);
    t.setColor(o.ForeColor);
    t.printLines(o.Caption, xs);
}

// ---------------------------------------------------------------- progress of a run

int PrintPercentOf(int done, int copies)
{
    if (copies <= 0)
        return 0;
    return platform::roundHalfUpToInt(float(done) / float(copies) * 100.0f);
}

// ---------------------------------------------------------------- calibration

QString GetDateTimeText(const QDateTime& now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    return QStringLiteral("%1年%2月%3日%4时%5分%6秒")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

QString CalibrationQuestion(const QString& paperName)
{
    const QStringList lines = {
        QStringLiteral("校准打印机是为了实现以后自动整版精确居中定位打印做准备."),
        QStringLiteral("如果这台打印机已经做过校准并且能精确居中打印,则没有必要"),
        QStringLiteral("再次进行校准.如要校准,请在打印机中放好一张") + paperName,
        QStringLiteral("纸,为了减小人为误差，达到精确校验的目的，进纸槽要适当卡"),
        QStringLiteral("紧。"),
        QStringLiteral("点[确定]继续,否则点[取消]放弃."),
    };
    return lines.join(QStringLiteral("\n\r"));
}

QStringList CalibrationPageLines(const CalibrationPage& page)
{
    const QString ideo3 = QString(3, QChar(0x3000));
    const QString pad40(40, QLatin1Char(' '));
    return {
        QString(14, QLatin1Char(' ')) + QStringLiteral("----打印机校准页----"),
        QString(),
        QString(),
        QStringLiteral("   ") + ideo3 + QStringLiteral(" ")
            + QStringLiteral("如果此页能正常打印的话,您可在该纸张的左上角1--2公分处看到一个形如: ┌    的两条打印机校准线."),
        ideo3 + QStringLiteral("请用带有毫米刻度的尺依次量好校准线的实际输出的左边界与上边界的数值后填入软件中相应位置.注意填写单"),
        ideo3 + QStringLiteral("位为0.1毫米,也就是说如果你量得的数是12.3毫米,请填写123,最后点击'确定'后软件会自动保存校准值.以后"),
        ideo3 + QStringLiteral("使用该打印机打印名片时均会按照您填写的校准值进行自动精确居中打印(重装系统后需要重新校准一次)."),
        QString(),
        QString(),
        pad40 + QStringLiteral("打印机:  ") + page.printer,
        pad40 + QStringLiteral("端  口:  ") + page.port,
        pad40 + QStringLiteral("纸  型:  ") + page.paper,
        pad40 + QStringLiteral("方  向:  ") + (page.portrait ? QStringLiteral("纵 向") : QStringLiteral("横 向")),
        QString(),
        QString(),
        QString(39, QLatin1Char(' ')) + QStringLiteral("该页由 <Velmora> 打印 "),
        pad40 + page.dateTime,
    };
}

void PaintCalibrationPage(QPainter& p, int dpi, const CalibrationPage& page)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(printerPen(1, dpi));
    p.drawLine(QLineF(567, 567, 1134, 567));
    p.drawLine(QLineF(567, 567, 567, 1134));
    const QStringList lines = CalibrationPageLines(page);
    PrinterText t(p);
    t.setColor(0);
    t.setFont(QStringLiteral("黑体"), 14);
    t.CurrentX = 2268;
    t.CurrentY = 2268;
    for (int i = 0; i < lines.size(); ++i) {
        if (i == 3)
            t.setFont(QStringLiteral("宋体"), 10);
        t.printLine(lines[i]);
    }
    p.restore();
}

} // namespace print
