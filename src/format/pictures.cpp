/*
 * Lets the user pick a picture file, loads it within a size cap, and turns it into a card
 * background or a logo picture. ChoosePictureFile sets up the dialog with PictureFileFilter and
 * returns the chosen path. LoadPictureFile rejects anything that is not a regular file, or is over
 * the byte cap, before decoding. When the result is null, ReportUnreadablePicture picks its
 * message by whether the decoder reported a refused size. StretchToCard and TileToCard build RGB32
 * images of a size such as CardPixelSize gives, and PictureIntoLogos writes one picture into the
 * selected image objects.
 */
#include "format/pictures.h"

#include "canvas/undocommands.h"
#include "document/picturebytes.h"
#include "format/formatedits.h"
#include "platform/appdirs.h"
#include "platform/prompts.h"
#include "platform/units.h"
#include "ui/dlgss.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace format {
namespace {
// No picture the decoder takes needs a larger file than this.
constexpr qint64 MaxPictureFileBytes = qint64(256) * 1024 * 1024;
} // namespace

QString PictureFileFilter()
{
    // Each entry is a label followed by its patterns, separated by '|'; the patterns within an
    // entry are joined with ';'.
    return QStringLiteral("所有图片文件|*.bmp;*.dib;*.gif;*.jpg;*.jpeg;*.png;*.wmf;*.emf;*.ico;*.cur|"
                          "位图(*.bmp;*.dib)|*.bmp;*.dib|GIF图像(*.gif)|*.gif|JPEG图像(*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                          "PNG图像(*.png)|*.png|元文件(*.wmf;*.emf)|*.wmf;*.emf|"
                          "图标文件(*.ico;*.cur)|*.ico;*.cur|所有文件(*.*)|*.*");
}

QString ChoosePictureFile(ui::dlgss& dlg, QWidget* owner, const QString& title, const QString& folder)
{
    dlg.hwnd = owner;
    dlg.setFilter(PictureFileFilter());
    dlg.Flags = ui::dlgss::FileDialogFlags;
    dlg.InitDir = platform::appFile(folder);
    dlg.DialogTitle = title;
    if (!dlg.ShowOpen())
        return {};
    return dlg.FileName;
}

QImage LoadPictureFile(const QString& path, QSize* refusedSize)
{
    // isFile() follows links and holds for regular files only; a device
    // opened anyway reads as a stream.
    QFile f(path);
    // The checks run in order: not a regular file, then too large, then failed open, then a
    // stream. So a file over the cap is never opened.
    if (!QFileInfo(path).isFile() || f.size() > MaxPictureFileBytes || !f.open(QIODevice::ReadOnly) || f.isSequential())
        return {};
    // The read is capped at the same limit, so a file that grew after the size check still gives
    // the decoder at most MaxPictureFileBytes bytes.
    return doc::pictureFromBytes(f.read(MaxPictureFileBytes), MaxCardPictureSide, refusedSize);
}

void ReportUnreadablePicture(const QString& path, QWidget* owner, QSize refusedSize)
{
    const QString name = QFileInfo(path).fileName();
    // refusedSize defaults to an invalid QSize, so a caller that passes none always gets the
    // cannot-read text.
    const QString text = refusedSize.isValid()
        ? platform::oversizedPictureText(QStringLiteral("图片文件 %1 ").arg(name), refusedSize)
        : QStringLiteral("无法读取图片文件 ") + name + QStringLiteral(" ，它不是能识别的图片或者太大。");
    platform::MsgBox(text, platform::vbExclamation, QStringLiteral("提示"), owner);
}

QSize CardPixelSize(const doc::CardDocument& card)
{
    return {platform::twipsToPx(card.CardWidth), platform::twipsToPx(card.CardHeight)};
}

QImage StretchToCard(const QImage& picture, QSize size)
{
    if (picture.isNull() || size.isEmpty())
        return {};
    // Each axis is scaled on its own: a 100x50 picture asked for 400x400 becomes 400x400. The
    // result is RGB32, the same format TileToCard returns.
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
}

QImage TileToCard(const QImage& picture, QSize size)
{
    if (picture.isNull() || size.isEmpty())
        return {};
    QImage out(size, QImage::Format_RGB32);
    // Tiles cover the whole area, so the white shows only through transparent pixels of the
    // picture.
    out.fill(Qt::white);
    QPainter p(&out);
    // Steps of at least one pixel: every tile is at least that wide.
    const int w = std::max(1, picture.width()), h = std::max(1, picture.height());
    // With a width of 250 and a 100-pixel picture, columns start at x 0, 100 and 200; the last
    // tile is clipped at 250.
    for (int x = 0; x < size.width(); x += w)
        for (int y = 0; y < size.height(); y += h)
            p.drawImage(QPoint(x, y), picture);
    return out;
}

std::vector<doc::ObjRef> LogoTargets(const canvas::CardEditor& e)
{
    std::vector<doc::ObjRef> out;
    // A reference is kept only when the card still has that object and its Kind is KindImg.
    // Selection order is preserved.
    for (const doc::ObjRef& ref : canvas::selectionRefs(e.edit))
        if (const doc::CardObject* o = e.card.object(ref); o && o->Kind == doc::KindImg)
            out.push_back(ref);
    return out;
}

bool PictureIntoLogos(canvas::CardEditor& e, const QImage& picture)
{
    if (picture.isNull())
        return false;
    const std::vector<doc::ObjRef> logos = LogoTargets(e);
    if (logos.empty())
        return false;
    // The targets are collected before edit and were just checked by LogoTargets, so object(ref)
    // is dereferenced without a null test. All of them change within this single edit call.
    edit(e, [&](doc::CardDocument& card) {
        for (const doc::ObjRef& ref : logos)
            card.object(ref)->Picture = picture;
    });
    return true;
}

} // namespace format
