// The logo panel's picture sources: the logo library, a picture file and the camera.
#include "format/panels.h"
#include "format/pictures.h"
#include "format/sp.h"
#include "platform/appdirs.h"
#include "platform/modal.h"

#include <QComboBox>

namespace format {
namespace {
// The picture of file `path` into the selected logos; a file that does not
// load leaves them as they are, one too large for a card says so.
void pictureFileIntoLogos(canvas::CardEditor& e, const QString& path, QWidget* owner)
{
    QSize refused;
    const QImage picture = LoadPictureFile(path, &refused);
    if (refused.isValid())
        ReportUnreadablePicture(path, owner, refused);
    PictureIntoLogos(e, picture);
}
} // namespace

void LogoPanel::File1_Click()
{
    QListWidgetItem* item = File1->currentItem();
    if (!item || combo1_2->currentText().isEmpty())
        return;
    pictureFileIntoLogos(editor(),
                         platform::appFile(QStringLiteral("/bzt/") + combo1_2->currentText() + QStringLiteral("/") +
                                           item->text()),
                         window());
}

void LogoPanel::CmdLogoFromFile()
{
    if (!owner_.CDlg)
        return;
    const QString path = ChoosePictureFile(*owner_.CDlg, window(), QStringLiteral("打开标志图片文件..."),
                                           QStringLiteral("/bzt"));
    if (path.isEmpty())
        return;
    pictureFileIntoLogos(editor(), path, window());
}

void LogoPanel::CmdLogoFromCamera()
{
    sp photo(window());
    if (platform::execModal(photo) == QDialog::Accepted)
        PictureIntoLogos(editor(), photo.Photo());
}

} // namespace format
