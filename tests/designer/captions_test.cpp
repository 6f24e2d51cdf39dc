// No caption cut off or covered: every window and panel of the program opened
// the way a user opens it, and every label, button, option, check box and
// frame title measured with the font it shows in against the room its control
// gives it (word-wrapped labels at their width) and the room its parents leave
// it, and its glyphs looked at for controls painted over them and lines drawn
// through them.
#include "designer/frmdesign.h"

#include "common/testenv.h"
#include "designer/designerwindow.h"
#include "designer/helpwindow.h"
#include "format/form3.h"
#include "platform/printers.h"
#include "print/form2.h"
#include "print/frmabout2.h"
#include "tools/frmmm.h"
#include "ui/commandid.h"
#include "ui/coolbutton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <cmath>
#include <optional>

using designer::frmDesign;
using tools::Frmmm;

namespace {

// What a control shows of its caption: the caption, the font it is drawn in,
// the size it needs (its advance across, its lines down), the rectangle the
// control has for it and the rectangle and flags it is drawn with (control
// coordinates).
struct Caption {
    QString text;
    QFont font;
    QSize need;
    QRect room;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    QRect drawn;
    int flags = 0;
    bool rich = false;
};

// The lines that show: a closing line break or a carriage return shows nothing.
QString shownText(QString t)
{
    t.remove(QLatin1Char('\r'));
    while (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t;
}

// The pixels the caption's glyphs cover, drawn as its control draws it
// (control coordinates). A font's line is taller than its glyphs: the blank
// above and below them may run past the control, the glyphs themselves not.
QRect inkOf(const Caption& c)
{
    const int padX = c.need.width() + 40;
    const int padY = c.need.height() + 40;
    QImage image(c.drawn.width() + 2 * padX, std::max(c.drawn.height(), c.need.height()) + 2 * padY,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.translate(padX - c.drawn.x(), padY - c.drawn.y());
        p.setFont(c.font);
        p.setPen(Qt::black);
        if (c.rich) {
            QTextDocument d;
            d.setDocumentMargin(0);
            d.setDefaultFont(c.font);
            d.setHtml(c.text);
            d.setTextWidth(c.drawn.width());
            p.translate(c.drawn.topLeft());
            d.drawContents(&p);
        } else {
            p.drawText(c.drawn, c.flags, c.text);
        }
    }
    int top = image.height(), bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0) {
                top = std::min(top, y);
                bottom = y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    }
    if (bottom < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom)).translated(c.drawn.x() - padX, c.drawn.y() - padY);
}

std::optional<Caption> labelCaption(const QLabel* l)
{
    const QString text = shownText(l->text());
    if (!l->pixmap().isNull() || text.trimmed().isEmpty())
        return std::nullopt;
    const int m = l->margin();
    const QRect room = l->contentsRect().adjusted(m, m, -m, -m);
    Caption c{text, l->font(), {}, room, l->alignment(), room};
    c.rich = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (c.rich) {
        QTextDocument d;
        d.setDocumentMargin(0);
        d.setDefaultFont(l->font());
        d.setHtml(text);
        if (l->wordWrap())
            d.setTextWidth(room.width());
        c.need = QSize(int(std::ceil(l->wordWrap() ? d.size().width() : d.idealWidth())),
                       int(std::ceil(d.size().height())));
        c.drawn = QStyle::alignedRect(l->layoutDirection(), l->alignment(), c.need, room);
    } else {
        const QFontMetrics fm(l->font());
        const int wrap = l->wordWrap() ? Qt::TextWordWrap : 0;
        c.need = fm.boundingRect(QRect(0, 0, l->wordWrap() ? room.width() : 100000, 100000),
                                 Qt::AlignLeft | Qt::AlignTop | wrap, text)
                     .size();
        c.flags = int(QStyle::visualAlignment(l->layoutDirection(), l->alignment())) | wrap;
    }
    return c;
}

std::optional<Caption> buttonCaption(const QAbstractButton* b)
{
    const QString text = b->text();
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const QFontMetrics fm(b->font());
    const QSize textSize = fm.size(Qt::TextShowMnemonic, text);
    if (auto* cool = qobject_cast<const ui::CoolButton*>(b)) {
        // The caption and the icon are centred together, trailing blanks included.
        const int iconW = b->icon().isNull() ? 0 : b->iconSize().width() + 3;
        const int x = (cool->width() - (iconW + textSize.width())) / 2 + iconW;
        return Caption{text, b->font(), QSize(iconW + textSize.width(), fm.height()), cool->rect(), Qt::AlignCenter,
                       QRect(x, 0, textSize.width() + 1, cool->height()),
                       Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic};
    }
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.rect = b->rect();
    opt.text = text;
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton*>(b))
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QCheckBox*>(b))
        contents = QStyle::SE_CheckBoxContents;
    else if (!qobject_cast<const QPushButton*>(b))
        return std::nullopt;
    const QRect room = b->style()->subElementRect(contents, &opt, b);
    const bool push = contents == QStyle::SE_PushButtonContents;
    const int iconW = push && !b->icon().isNull() ? b->iconSize().width() + 4 : 0;
    const Qt::Alignment align = push ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
    const QSize need(textSize.width() + iconW, textSize.height());
    const QRect at = QStyle::alignedRect(b->layoutDirection(), align, need, room);
    return Caption{text, b->font(), need, room, align, QRect(at.x() + iconW, room.y(), textSize.width(), room.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic};
}

// Where the style puts a frame's title or its line.
QRect frameRect(const QGroupBox* g, QStyle::SubControl part)
{
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.rect = g->rect();
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.textAlignment = g->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return g->style()->subControlRect(QStyle::CC_GroupBox, &opt, part, g);
}

std::optional<Caption> frameCaption(const QGroupBox* g)
{
    if (g->title().trimmed().isEmpty())
        return std::nullopt;
    // The style makes the title's rectangle for the title; the box must hold it.
    const QRect label = frameRect(g, QStyle::SC_GroupBoxLabel);
    return Caption{g->title(), g->font(), label.size(), label, Qt::AlignLeft | Qt::AlignVCenter, label,
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic};
}

std::optional<Caption> captionOf(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return labelCaption(l);
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return buttonCaption(b);
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return frameCaption(g);
    return std::nullopt;
}

// What a parent leaves its children to show in: a frame keeps its line.
QRect roomIn(const QWidget* parent)
{
    auto* g = qobject_cast<const QGroupBox*>(parent);
    if (!g)
        return parent->rect();
    const QRect frame = frameRect(g, QStyle::SC_GroupBoxFrame);
    return QRect(frame.left() + 1, 0, frame.width() - 2, frame.bottom());
}

// The widgets of `window` shown now, in the order they are painted: a
// widget before its children, children from the bottom of the stack up.
void paintOrder(QWidget* parent, QWidget* window, QList<QWidget*>& out)
{
    for (QObject* o : parent->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (!c || c->isWindow() || !c->isVisibleTo(window))
            continue;
        out << c;
        paintOrder(c, window, out);
    }
}

// The rectangle `r` of `w` in window coordinates, cut to what its parents show.
QRect inWindow(const QWidget* window, const QWidget* w, QRect r)
{
    for (const QWidget* p = w; p != window && p->parentWidget(); p = p->parentWidget()) {
        r.translate(p->pos());
        r &= p->parentWidget()->rect();
    }
    return r;
}

// Where `w` paints over what lies under it (window coordinates): a label
// with no ground, frame or picture paints its glyphs alone, an option or a
// check box with no ground its glyphs and its indicator.
QRect paintedBy(const QWidget* window, const QWidget* w)
{
    if (w->autoFillBackground())
        return inWindow(window, w, w->rect());
    auto* l = qobject_cast<const QLabel*>(w);
    if (l && l->frameShape() == QFrame::NoFrame && l->pixmap().isNull()) {
        const std::optional<Caption> c = labelCaption(l);
        return c ? inWindow(window, w, inkOf(*c)) : QRect();
    }
    auto* b = qobject_cast<const QAbstractButton*>(w);
    const bool radio = qobject_cast<const QRadioButton*>(w) != nullptr;
    if (b && (radio || qobject_cast<const QCheckBox*>(w))) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.rect = b->rect();
        QRect own = b->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                                               &opt, b);
        if (const std::optional<Caption> c = buttonCaption(b))
            own |= inkOf(*c);
        return inWindow(window, w, own);
    }
    return inWindow(window, w, w->rect());
}

// What a widget paints itself, its children left out, where `ink` (window
// coordinates) lies; true when that is one plain colour (shades a style
// gives a frame's inside pass, a line does not).
bool plainUnder(const QWidget* window, QWidget* w, const QRect& ink)
{
    const QRect r = QRect(w->mapFrom(window, ink.topLeft()), ink.size()) & w->rect();
    if (r.isEmpty())
        return true;
    QImage own(w->size(), QImage::Format_ARGB32_Premultiplied);
    own.fill(Qt::transparent);
    w->render(&own, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QRgb first = own.pixel(r.topLeft());
    const auto near = [first](QRgb c) {
        return std::abs(qRed(c) - qRed(first)) <= 16 && std::abs(qGreen(c) - qGreen(first)) <= 16 &&
               std::abs(qBlue(c) - qBlue(first)) <= 16;
    };
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (!near(own.pixel(x, y)))
                return false;
    return true;
}

QString nameOf(const QWidget* w)
{
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
}

// Every control of `window` shown now whose caption does not show whole:
// narrower than its caption's advance, glyphs outside its room, cut by what
// its parents leave it, a control painted over its glyphs (a later sibling,
// a child, a sibling of a parent stacked above) or a line its parents draw
// through them.
QStringList clippedCaptions(QWidget* window, const QString& where)
{
    QStringList out;
    QList<QWidget*> painted;
    paintOrder(window, window, painted);
    for (qsizetype i = 0; i < painted.size(); ++i) {
        QWidget* w = painted[i];
        const std::optional<Caption> c = captionOf(w);
        if (!c)
            continue;
        const QString name = where + QStringLiteral(" / ") + nameOf(w) + QStringLiteral(" \"") + c->text +
                             QStringLiteral("\": ");
        const QRect ink = inkOf(*c);
        if (c->need.width() > c->room.width() || ink.top() < c->room.top() || ink.bottom() > c->room.bottom()) {
            out << name + QStringLiteral("needs %1 across, glyphs on rows %2..%3; has %4 x %5 at %6,%7")
                              .arg(c->need.width()).arg(ink.top()).arg(ink.bottom())
                              .arg(c->room.width()).arg(c->room.height()).arg(c->room.x()).arg(c->room.y());
            continue;
        }
        // Where the text stands: across, its advance and its glyphs; down,
        // its glyphs. Then what its parents leave of it.
        const QRect across = QStyle::alignedRect(w->layoutDirection(), c->align, c->need, c->room);
        QRect r(QPoint(std::min(across.left(), ink.left()), ink.top()),
                QPoint(std::max(across.right(), ink.right()), ink.bottom()));
        if (!w->rect().contains(r)) {
            out << name + QStringLiteral("stands out of its control");
            continue;
        }
        bool cut = false;
        for (QWidget* p = w; p != window && p->parentWidget(); p = p->parentWidget()) {
            r.translate(p->pos());
            const QRect inside = r.intersected(roomIn(p->parentWidget()));
            if (inside != r) {
                out << name + QStringLiteral("cut by %1 (%2 x %3 of %4 x %5 show)")
                                  .arg(nameOf(p->parentWidget()))
                                  .arg(inside.width()).arg(inside.height()).arg(r.width()).arg(r.height());
                cut = true;
                break;
            }
        }
        if (cut)
            continue;
        const QRect glyphs = inWindow(window, w, ink);
        for (qsizetype j = i + 1; j < painted.size(); ++j) {
            const QRect over = paintedBy(window, painted[j]) & glyphs;
            if (!over.isEmpty()) {
                out << name + QStringLiteral("covered by %1 (%2 x %3 of its glyphs)")
                                  .arg(nameOf(painted[j])).arg(over.width()).arg(over.height());
                cut = true;
                break;
            }
        }
        if (cut)
            continue;
        // What shows through a control without a ground of its own.
        for (QWidget* p = w->parentWidget(); p && !w->autoFillBackground(); p = p->parentWidget()) {
            if (!plainUnder(window, p, glyphs)) {
                out << name + QStringLiteral("crossed by what %1 draws").arg(nameOf(p));
                break;
            }
            if (p == window || p->autoFillBackground())
                break;
        }
    }
    return out;
}

struct Windows : testing::Test {
    testenv::ScriptedPrinters printers;
    QStringList clipped;
    void SetUp() override
    {
        testenv::reset();
        testenv::ScriptedPrinters::Printer p;
        p.name = QStringLiteral("HP LaserJet 1020");
        p.papers = {QPageSize(QPageSize::A4), QPageSize(QPageSize::A5), QPageSize(QPageSize::B5)};
        p.defaultPaper = QPageSize(QPageSize::A4);
        p.margins = QMarginsF(12, 12, 12, 12);
        p.port = QStringLiteral("usb://HP/LaserJet%201020");
        printers.printers = {p};
        printers.defaultName = p.name;
        printers.renderDpi = 36;
        platform::setPrinterService(&printers);
    }
    void TearDown() override { platform::setPrinterService(nullptr); }
    void check(QWidget* window, const QString& where)
    {
        QApplication::processEvents();
        clipped << clippedCaptions(window, where);
    }
    // Runs `open`; the modal window it shows is checked, then `more` works it.
    void modal(const QString& where, const std::function<void()>& open,
               const std::function<void(QDialog&)>& more = {})
    {
        bool seen = false;
        testenv::modals().onNext([&](QDialog& d) {
            seen = true;
            check(&d, where);
            if (more)
                more(d);
        });
        open();
        EXPECT_TRUE(seen) << where.toStdString();
    }
};

TEST_F(Windows, EveryCaptionShowsWhole)
{
    auto w = std::make_unique<frmDesign>();
    // The designer as it opens on a 1280 x 1024 screen.
    w->setGeometry(0, 0, 1280, 990);
    w->show();
    QApplication::processEvents();
    const char* panels[] = {"文字面板", "线条形状面板", "标志面板", "背景面板", "色块面板"};
    for (int i = 0; i < 5; ++i) {
        w->ShowPanel(i);
        check(w.get(), QStringLiteral("设计窗口 ") + QString::fromUtf8(panels[i]));
    }

    modal(QStringLiteral("名片规格"), [&] { w->MPDX_Click(); });

    // The print window, then the calibration window over it, then the print
    // window with the measured values in its summary.
    modal(QStringLiteral("打印窗口"), [&] { w->cool_Click(ui::CmdPrint); }, [&](QDialog& d) {
        auto& f = dynamic_cast<print::Form2&>(d);
        testenv::prompts().answer(platform::vbOK);
        modal(QStringLiteral("打印校准"), [&] { f.cool[print::Form2::CalibrateButton]->click(); }, [](QDialog& c) {
            auto& values = dynamic_cast<print::frmAbout2&>(c);
            values.Text1[0]->setText(QStringLiteral("123"));
            values.Text1[1]->setText(QStringLiteral("145"));
            values.cool_Click(print::frmAbout2::OkButton);
        });
        check(&f, QStringLiteral("打印窗口 校准后"));
    });

    // The gallery in both modes and both orientations.
    for (bool background : {false, true})
        modal(background ? QStringLiteral("背景图片") : QStringLiteral("创意名片"),
              [&] { background ? w->cool_Click(ui::CmdBackgroundGallery) : w->CYMM_Click(); },
              [&](QDialog& d) {
                  auto& g = dynamic_cast<format::Form3&>(d);
                  g.combo1->setCurrentIndex(1);
                  check(&g, g.windowTitle() + QStringLiteral(" 竖版"));
              });

    modal(QStringLiteral("插入符号"), [&] { w->ShowSymbolPicker(); });
    modal(QStringLiteral("职务对照"), [&] { w->cool_Click(ui::CmdTitleDictionary); });
    // Every status text the update window shows, in its place.
    modal(QStringLiteral("下载更新"), [&] { w->zxsj_Click(); }, [&](QDialog& d) {
        auto& u = dynamic_cast<Frmmm&>(d);
        for (const QString& s : {Frmmm::checkingText(), Frmmm::startingText(), Frmmm::doneText(),
                                 Frmmm::failedText(), Frmmm::refusedText(), Frmmm::unsavedText(),
                                 Frmmm::swappingText(), Frmmm::swapFailedText(), Frmmm::installedText()}) {
            u.Label5->setText(s);
            check(&u, QStringLiteral("下载更新 状态"));
        }
    });
    modal(QStringLiteral("关于"), [&] { w->mnuAbout_Click(); });
    modal(QStringLiteral("日积月累"), [&] { w->rjyl_Click(); });
    modal(QStringLiteral("拍照 无摄像头"), [&] { w->cool_Click(ui::CmdLogoFromCamera); });
    testenv::cameras().names = {QStringLiteral("测试摄像头")};
    QImage scene(320, 240, QImage::Format_RGB32);
    scene.fill(Qt::darkCyan);
    testenv::cameras().picture = scene;
    modal(QStringLiteral("拍照"), [&] { w->cool_Click(ui::CmdLogoFromCamera); });

    testenv::shell().handled = false; // the help shows in the program's own window
    w->bzzt_Click();
    for (designer::HelpWindow* h : w->findChildren<designer::HelpWindow*>()) {
        check(h, QStringLiteral("帮助"));
        h->close();
    }

    EXPECT_TRUE(clipped.isEmpty()) << "font " << QApplication::font().family().toStdString() << " "
                                   << QApplication::font().pointSizeF() << "\n"
                                   << clipped.join(QLatin1Char('\n')).toStdString();
}

} // namespace
