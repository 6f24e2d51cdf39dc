#include "print/printcommand.h"

#include "document/render.h"
#include "platform/modal.h"
#include "platform/printers.h"
#include "platform/prompts.h"
#include "platform/units.h"
#include "print/form2.h"

#include <QGuiApplication>
#include <QPainter>
#include <cmath>
#include <vector>

namespace print {
namespace {

void collect(const doc::ControlArray& array, qint16 count, std::vector<int>& into)
{
    for (int i = 1; i <= count; ++i)
        if (const doc::CardObject* o = array.at(i); o && o->Visible)
            into.push_back(i);
}

void show(doc::ControlArray& array, const std::vector<int>& indexes, bool visible)
{
    for (int i : indexes)
        if (doc::CardObject* o = array.at(i))
            o->Visible = visible;
}

// The indexes of the text objects (Label) and symbols (Field) that are
// visible, collected to hide them for a picture and show them again.
struct VisibleTexts {
    std::vector<int> VisLabelList;
    std::vector<int> VisFieldList;
};

VisibleTexts CollectVisibleTexts(const doc::CardDocument& card)
{
    VisibleTexts t;
    collect(card.Label, card.LabelCount, t.VisLabelList);
    collect(card.Field, card.FieldCount, t.VisFieldList);
    return t;
}

void SetTextsVisible(doc::CardDocument& card, const VisibleTexts& texts, bool visible)
{
    show(card.Label, texts.VisLabelList, visible);
    show(card.Field, texts.VisFieldList, visible);
}

QImage render(const doc::CardDocument& card, float width, float height, double dpi)
{
    const double scale = dpi / 1440.0;
    const int w = std::max(1, int(std::lround(double(width) * scale)));
    const int h = std::max(1, int(std::lround(double(height) * scale)));
    QImage img(w, h, QImage::Format_RGB32);
    img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    img.fill(Qt::white);
    QPainter p(&img);
    doc::RenderOptions opts;
    opts.scale = scale;
    doc::paintCard(p, card, opts);
    return img;
}

} // namespace

CardSnapshots TakeCardSnapshots(const doc::CardDocument& card)
{
    CardSnapshots s;
    // The card as the screen shows it: whole pixels of 15 twips.
    s.Width = platform::pxToTwips(platform::twipsToPx(card.CardWidth));
    s.Height = platform::pxToTwips(platform::twipsToPx(card.CardHeight));
    s.CardSnapshot = render(card, s.Width, s.Height, 1440.0 / platform::TwipsPerPixel);
    s.CardArtSnapshot = card;
    SetTextsVisible(s.CardArtSnapshot, CollectVisibleTexts(s.CardArtSnapshot), false);
    return s;
}

QImage PrintPicture(const doc::CardDocument& card, float width, float height)
{
    double dpi = SnapshotDpi;
    const double pixels = double(width) * double(height) * (dpi / 1440.0) * (dpi / 1440.0);
    if (pixels > double(PrintPicturePixels))
        dpi *= std::sqrt(double(PrintPicturePixels) / pixels);
    return render(card, width, height, dpi);
}

bool PrinterInstalled(QWidget* owner)
{
    platform::PrinterService& printers = platform::printerService();
    if (!printers.printerNames().isEmpty())
        return true;
    if (platform::MsgBox(QStringLiteral("系统没有安装打印机,是否现在添加?"), platform::vbYesNo | platform::vbQuestion,
                         QStringLiteral("提示"), owner)
        == platform::vbYes)
        printers.openPrinterSetup();
    return false;
}

void ShowPrintWindow(doc::CardDocument& card, PrintSession& session, QWidget* owner)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const CardSnapshots snapshots = TakeCardSnapshots(card);
    Form2 window(card, snapshots, session, owner);
    // The window has loaded: the pointer is the arrow again.
    QGuiApplication::restoreOverrideCursor();
    platform::execModal(window);
}

} // namespace print
