// The logo panel's picture sources: the logo library, a picture file and the camera.
#include "format/panels.h"
#include "format/pictures.h"
#include "format/sp.h"
#include "platform/appdirs.h"
#include "platform/modal.h"

#include <QComboBox>

namespace format {

void LogoPanel::File1_Click()
{
    QListWidgetItem* item = File1->currentItem();
    if (!item || combo1_2->currentText().isEmpty())
        return;
    // A library file that does not load leaves the logos as they are; one
    // too large for a card says so.
    const QString path =
        platform::appFile(QStringLiteral("/bzt/") + combo1_2->currentText() + QStringLiteral("/") + item->text());
    QSize refused;
    const QImage picture = LoadPictureFile(path, &refused);
    if (refused.isValid())
        ReportUnreadablePicture(path, window(), refused);
    PictureIntoLogos(editor(), picture);
}

void LogoPanel::CmdLogoFromFile()
{
    if (!owner_.CDlg)
        return;
    const QString path = ChoosePictureFile(*owner_.CDlg, window(), QStringLiteral("打开标志图片文件..."),
                                           QStringLiteral("/bzt"));
    if (path.isEmpty())
        return;
    QSize refused;
    const QImage picture = LoadPictureFile(path, &refused);
    if (refused.isValid())
        ReportUnreadablePicture(path, window(), refused);
    PictureIntoLogos(editor(), picture);
}

void LogoPanel::CmdLogoFromCamera()
{
    sp photo(window());
    if (platform::execModal(photo) == QDialog::Accepted)
        PictureIntoLogos(editor(), photo.Photo());
}

} // namespace format
