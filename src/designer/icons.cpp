/*
 * Builds the designer's icons: commandIcon maps command numbers, toolIcon maps object kinds, and
 * windowIcon returns one picture, each as a QIcon backed by LazyIconEngine. themed() gives the
 * engine a theme name and a drawing, while drawn() gives it only a drawing. On first use the
 * engine resolves its picture by trying the theme name, then the name with "-symbolic", then
 * painting the drawing into a transparent square pixmap. Unknown numbers or kinds return a null
 * QIcon.
 */
#include "designer/icons.h"

#include "document/cardobject.h"
#include "ui/commandid.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace designer {
namespace {
// Ink is the starting pen colour of every drawing and the fill of the handle dots and text lines;
// Accent marks highlights, the delete cross and centre lines.
const QColor Ink(0x1F, 0x3F, 0x7A);
const QColor Accent(0xD0, 0x50, 0x20);

// Sets antialiasing and a 1.4-pixel round Ink pen before calling `paint`, so drawings that change
// the pen or brush start from that state. Anything drawn beyond `size` is clipped by the pixmap.
QPixmap drawnPixmap(const std::function<void(QPainter&)>& paint, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    paint(p);
    return pm;
}

// Fills a triangle in the pen colour, with its point at `tip` and its base 4 pixels back along
// dir, spreading 3 pixels each way along the normal n. For dir (1,0) and tip (15,8) the corners
// are (15,8), (11,11) and (11,5).
void arrowHead(QPainter& p, QPointF tip, QPointF dir)
{
    // dir: unit vector the arrow points along.
    const QPointF n(-dir.y(), dir.x());
    QPainterPath path;
    path.moveTo(tip);
    path.lineTo(tip - dir * 4 + n * 3);
    path.lineTo(tip - dir * 4 - n * 3);
    path.closeSubpath();
    p.fillPath(path, p.pen().color());
}

void arrow(QPainter& p, QPointF from, QPointF to)
{
    // The shaft stops 2 pixels short of `to`, inside the head, which reaches 4 pixels back. From
    // (7,8) to (15,8), d becomes (1,0), the line runs to (13,8) and the head's point is at (15,8).
    QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    // Equal end points give no direction, so nothing is drawn instead of dividing by zero.
    if (len <= 0)
        return;
    d /= len;
    p.drawLine(from, to - d * 2);
    arrowHead(p, to, d);
}

// Fills with the light blue of the bar drawings, then outlines with the current pen; the comma
// joins both calls in one statement.
void bar(QPainter& p, QRectF r) { p.fillRect(r, QColor(0x7F, 0xA7, 0xE0)), p.drawRect(r); }

// An icon of the installed theme, with a drawn one where the theme has
// none (without a name, the drawn one). The theme is looked up and the
// picture drawn when the icon is first drawn or measured, not when the
// window is built: the look-up reads the theme's index files, and the
// drawing loads the faces of the icons' letters and symbols.
class LazyIconEngine : public QIconEngine {
public:
    // size_ is the pixmap side used only for the drawn picture; a theme icon supplies its own
    // sizes.
    LazyIconEngine(const char* name, std::function<void(QPainter&)> fallback, int size)
        : name_(QString::fromLatin1(name)), fallback_(std::move(fallback)), size_(size)
    {
    }
    // A copy carries whatever icon_ is resolved at that moment; a copy made before first use does
    // its own lookup.
    QIconEngine* clone() const override { return new LazyIconEngine(*this); }
    QString key() const override { return QStringLiteral("VelmoraThemed"); }
    // Answering without calling icon() lets the icon count as set without starting the theme
    // lookup.
    bool isNull() override { return false; } // the drawn icon at least
    // This and the overrides below forward to icon(), so whichever paint, pixmap or size query
    // comes first performs the lookup.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }

private:
    const QIcon& icon()
    {
        // The theme is consulted only while nothing is resolved and a name exists; once icon_
        // holds a picture, later calls return it unchanged.
        if (icon_.isNull() && !name_.isEmpty()) {
            icon_ = QIcon::fromTheme(name_);
            if (icon_.isNull())
                icon_ = QIcon::fromTheme(name_ + QStringLiteral("-symbolic"));
        }
        // Reached with an empty name or after both theme lookups failed; the pixmap stored in
        // icon_ is painted only once.
        if (icon_.isNull())
            icon_ = QIcon(drawnPixmap(fallback_, size_));
        return icon_;
    }
    QString name_;
    std::function<void(QPainter&)> fallback_;
    int size_;
    // Empty until the first icon() call, then filled once and never reset.
    QIcon icon_;
};

// When the theme lacks the icon, the drawing is painted on a 16-pixel square.
QIcon themed(const char* name, std::function<void(QPainter&)> fallback)
{
    return QIcon(new LazyIconEngine(name, std::move(fallback), 16));
}

// A drawn icon, `size` pixels square.
QIcon drawn(std::function<void(QPainter&)> paint, int size = 16)
{
    // The empty name makes icon() skip the theme, so the drawing is always used.
    return QIcon(new LazyIconEngine("", std::move(paint), size));
}

// A white page outline shared by New and Print; the brush is left white, so the print-preview
// circle is filled white too.
void sheet(QPainter& p)
{
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 9, 13));
}
} // namespace

// Commands with standard theme names go through themed(); stacking, arranging, sizing, nudging and
// font commands are always drawn; unknown ids give a null QIcon.
QIcon commandIcon(int id)
{
    switch (id) {
    case ui::CmdNew: return themed("document-new", [](QPainter& p) { sheet(p); });
    case ui::CmdOpen:
        return themed("document-open", [](QPainter& p) {
            p.setBrush(QColor(0xF0, 0xC8, 0x60));
            p.drawRect(QRectF(1.5, 4.5, 13, 9));
        });
    case ui::CmdSave:
        return themed("document-save", [](QPainter& p) {
            p.setBrush(QColor(0x7F, 0xA7, 0xE0));
            p.drawRect(QRectF(2.5, 2.5, 11, 11));
            p.fillRect(QRectF(5, 3, 6, 4), Qt::white);
        });
    case ui::CmdPrint:
        return themed("document-print-preview", [](QPainter& p) {
            sheet(p);
            p.drawEllipse(QPointF(9, 9), 3, 3);
        });
    case ui::CmdHelp:
        return themed("help-browser", [](QPainter& p) {
            p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
        });
    case ui::CmdAbout:
        return themed("help-about", [](QPainter& p) {
            p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("i"));
        });
    case ui::CmdExit:
        return themed("application-exit", [](QPainter& p) {
            p.drawRect(QRectF(2.5, 2.5, 7, 11));
            arrow(p, QPointF(7, 8), QPointF(15, 8));
        });
    // Undo's arrow runs left and up, from (13,10) to (2,6); Redo mirrors it.
    case ui::CmdUndo: return themed("edit-undo", [](QPainter& p) { arrow(p, QPointF(13, 10), QPointF(2, 6)); });
    case ui::CmdRedo: return themed("edit-redo", [](QPainter& p) { arrow(p, QPointF(3, 10), QPointF(14, 6)); });
    case ui::CmdCut:
        return themed("edit-cut", [](QPainter& p) {
            p.drawEllipse(QPointF(4, 12), 2.5, 2.5);
            p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
            p.drawLine(QPointF(5, 10), QPointF(11, 1));
            p.drawLine(QPointF(11, 10), QPointF(5, 1));
        });
    case ui::CmdCopy:
        return themed("edit-copy", [](QPainter& p) {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(1.5, 1.5, 8, 10));
            p.drawRect(QRectF(6.5, 4.5, 8, 10));
        });
    case ui::CmdPaste:
        return themed("edit-paste", [](QPainter& p) {
            p.setBrush(QColor(0xE8, 0xC0, 0x80));
            p.drawRect(QRectF(2.5, 2.5, 11, 12));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(6.5, 6.5, 7, 8));
        });
    // Bring to Front and Send to Back differ only in which square is blue. The square drawn second
    // covers the first, so Bring to Front shows blue on top and Send to Back shows white on top.
    case ui::CmdBringToFront:
        return drawn([](QPainter& p) {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5.5, 5.5, 9, 9));
            p.setBrush(QColor(0x7F, 0xA7, 0xE0));
            p.drawRect(QRectF(1.5, 1.5, 9, 9));
        });
    case ui::CmdSendToBack:
        return drawn([](QPainter& p) {
            p.setBrush(QColor(0x7F, 0xA7, 0xE0));
            p.drawRect(QRectF(5.5, 5.5, 9, 9));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(1.5, 1.5, 9, 9));
        });
    case ui::CmdDelete:
        return themed("edit-delete", [](QPainter& p) {
            p.setPen(QPen(Accent, 2));
            p.drawLine(QPointF(3, 3), QPointF(13, 13));
            p.drawLine(QPointF(13, 3), QPointF(3, 13));
        });
    // Both handle ids share one drawing: two columns of 2x2 dots at x 6 and 9, in rows at y 3, 6,
    // 9 and 12.
    case ui::BtnToolbarHandle1:
    case ui::BtnToolbarHandle2:
        return drawn([](QPainter& p) {
            for (int y = 3; y <= 13; y += 3)
                p.fillRect(QRectF(6, y, 2, 2), Ink), p.fillRect(QRectF(9, y, 2, 2), Ink);
        });
    // Drawn on a 24-pixel square, unlike the 16-pixel command icons.
    case ui::BtnToolbarPicture:
        return drawn(
            [](QPainter& p) {
                p.setBrush(Qt::white);
                p.drawRoundedRect(QRectF(2.5, 5.5, 19, 13), 2, 2);
                p.fillRect(QRectF(5, 8, 8, 2), Accent);
                p.fillRect(QRectF(5, 12, 12, 1.5), Ink);
                p.fillRect(QRectF(5, 15, 10, 1.5), Ink);
            },
            24);
    // Width Up arrows point outward from the centre, and Width Down arrows point inward to x 7 and
    // 9; the height pair does the same vertically.
    case ui::CmdWidthUp:
        return drawn([](QPainter& p) {
            arrow(p, QPointF(8, 8), QPointF(1, 8));
            arrow(p, QPointF(8, 8), QPointF(15, 8));
        });
    case ui::CmdWidthDown:
        return drawn([](QPainter& p) {
            arrow(p, QPointF(1, 8), QPointF(7, 8));
            arrow(p, QPointF(15, 8), QPointF(9, 8));
        });
    case ui::CmdHeightUp:
        return drawn([](QPainter& p) {
            arrow(p, QPointF(8, 8), QPointF(8, 1));
            arrow(p, QPointF(8, 8), QPointF(8, 15));
        });
    case ui::CmdHeightDown:
        return drawn([](QPainter& p) {
            arrow(p, QPointF(8, 1), QPointF(8, 7));
            arrow(p, QPointF(8, 15), QPointF(8, 9));
        });
    case ui::CmdNudgeUp: return drawn([](QPainter& p) { arrow(p, QPointF(8, 14), QPointF(8, 2)); });
    case ui::CmdNudgeDown: return drawn([](QPainter& p) { arrow(p, QPointF(8, 2), QPointF(8, 14)); });
    case ui::CmdNudgeLeft: return drawn([](QPainter& p) { arrow(p, QPointF(14, 8), QPointF(2, 8)); });
    case ui::CmdNudgeRight: return drawn([](QPainter& p) { arrow(p, QPointF(2, 8), QPointF(14, 8)); });
    case ui::CmdAlignLeft:
        return drawn([](QPainter& p) {
            p.drawLine(QPointF(1.5, 1), QPointF(1.5, 15));
            bar(p, QRectF(3.5, 3.5, 10, 3));
            bar(p, QRectF(3.5, 9.5, 6, 3));
        });
    case ui::CmdAlignRight:
        return drawn([](QPainter& p) {
            p.drawLine(QPointF(14.5, 1), QPointF(14.5, 15));
            bar(p, QRectF(2.5, 3.5, 10, 3));
            bar(p, QRectF(6.5, 9.5, 6, 3));
        });
    case ui::CmdAlignTop:
        return drawn([](QPainter& p) {
            p.drawLine(QPointF(1, 1.5), QPointF(15, 1.5));
            bar(p, QRectF(3.5, 3.5, 3, 10));
            bar(p, QRectF(9.5, 3.5, 3, 6));
        });
    case ui::CmdAlignBottom:
        return drawn([](QPainter& p) {
            p.drawLine(QPointF(1, 14.5), QPointF(15, 14.5));
            bar(p, QRectF(3.5, 2.5, 3, 10));
            bar(p, QRectF(9.5, 6.5, 3, 6));
        });
    // The dashed Accent line marks the centre, 8 in the 16-pixel square: vertical for
    // CmdCenterHorizontal and horizontal for CmdCenterVertical.
    case ui::CmdCenterHorizontal:
        return drawn([](QPainter& p) {
            bar(p, QRectF(3.5, 5.5, 9, 5));
            p.setPen(QPen(Accent, 1, Qt::DashLine));
            p.drawLine(QPointF(8, 0), QPointF(8, 16));
        });
    case ui::CmdCenterVertical:
        return drawn([](QPainter& p) {
            bar(p, QRectF(5.5, 3.5, 5, 9));
            p.setPen(QPen(Accent, 1, Qt::DashLine));
            p.drawLine(QPointF(0, 8), QPointF(16, 8));
        });
    case ui::CmdSameWidth:
        return drawn([](QPainter& p) {
            bar(p, QRectF(2.5, 2.5, 11, 3));
            bar(p, QRectF(2.5, 10.5, 11, 3));
        });
    case ui::CmdSameHeight:
        return drawn([](QPainter& p) {
            bar(p, QRectF(2.5, 2.5, 3, 11));
            bar(p, QRectF(10.5, 2.5, 3, 11));
        });
    case ui::CmdMoveToLeftEdge:
        return drawn([](QPainter& p) {
            p.drawLine(QPointF(1.5, 1), QPointF(1.5, 15));
            arrow(p, QPointF(14, 8), QPointF(3, 8));
        });
    case ui::CmdMoveToRightEdge:
        return drawn([](QPainter& p) {
            p.drawLine(QPointF(14.5, 1), QPointF(14.5, 15));
            arrow(p, QPointF(2, 8), QPointF(13, 8));
        });
    case ui::CmdMoveToTopEdge:
        return drawn([](QPainter& p) {
            p.drawLine(QPointF(1, 1.5), QPointF(15, 1.5));
            arrow(p, QPointF(8, 14), QPointF(8, 3));
        });
    case ui::CmdMoveToBottomEdge:
        return drawn([](QPainter& p) {
            p.drawLine(QPointF(1, 14.5), QPointF(15, 14.5));
            arrow(p, QPointF(8, 2), QPointF(8, 13));
        });
    // The letter keeps to the left 12 pixels; the arrow at x 13 points up for the larger size and
    // down for the smaller.
    case ui::CmdFontSizeUp:
        return drawn([](QPainter& p) {
            p.drawText(QRectF(0, 0, 12, 16), Qt::AlignCenter, QStringLiteral("A"));
            arrow(p, QPointF(13, 12), QPointF(13, 3));
        });
    case ui::CmdFontSizeDown:
        return drawn([](QPainter& p) {
            p.drawText(QRectF(0, 0, 12, 16), Qt::AlignCenter, QStringLiteral("A"));
            arrow(p, QPointF(13, 3), QPointF(13, 12));
        });
    default: return QIcon();
    }
}

// Tool icons are drawn at 22 pixels and never looked up in the theme; any kind other than the
// seven handled gives a null QIcon.
QIcon toolIcon(int kind)
{
    const auto big = [](std::function<void(QPainter&)> f) { return drawn(std::move(f), 22); };
    switch (kind) {
    case doc::KindNone: // pointer
        return big([](QPainter& p) {
            QPainterPath a;
            a.moveTo(6, 3);
            a.lineTo(6, 18);
            a.lineTo(10, 14);
            a.lineTo(13, 20);
            a.lineTo(15, 19);
            a.lineTo(12, 13);
            a.lineTo(17, 13);
            a.closeSubpath();
            p.setBrush(Qt::white);
            p.drawPath(a);
        });
    case doc::KindLabel: // text
        return big([](QPainter& p) {
            QFont f = p.font();
            f.setPixelSize(17);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRectF(0, 0, 22, 22), Qt::AlignCenter, QStringLiteral("A"));
        });
    case doc::KindImg: // logo
        return big([](QPainter& p) {
            p.setBrush(QColor(0xD6, 0xE4, 0xF7));
            p.drawEllipse(QRectF(3.5, 3.5, 15, 15));
            p.drawLine(QPointF(8, 15), QPointF(11, 7));
            p.drawLine(QPointF(11, 7), QPointF(14, 15));
        });
    case doc::KindBoundImg: // colour block
        return big([](QPainter& p) {
            p.setBrush(Accent);
            p.drawRect(QRectF(3.5, 6.5, 15, 9));
        });
    case doc::KindLine: // line
        return big([](QPainter& p) {
            p.setPen(QPen(Ink, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(4, 18), QPointF(18, 4));
        });
    case doc::KindShape: // shape
        return big([](QPainter& p) {
            p.drawRect(QRectF(2.5, 2.5, 11, 9));
            p.setBrush(QColor(0x7F, 0xA7, 0xE0));
            p.drawEllipse(QRectF(8.5, 8.5, 11, 11));
        });
    case doc::KindField: // special symbol
        return big([](QPainter& p) {
            QFont f = p.font();
            f.setPixelSize(16);
            p.setFont(f);
            p.drawText(QRectF(0, 0, 22, 22), Qt::AlignCenter, QString(QChar(0x260E)));
        });
    default: return QIcon();
    }
}

// A 32-pixel drawing with no theme lookup; each call builds a new engine.
QIcon windowIcon()
{
    return drawn(
        [](QPainter& p) {
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(2.5, 8.5, 27, 17), 2, 2);
            p.fillRect(QRectF(6, 12, 10, 3), Accent);
            p.fillRect(QRectF(6, 17, 18, 2), Ink);
            p.fillRect(QRectF(6, 21, 14, 2), Ink);
        },
        32);
}

} // namespace designer
