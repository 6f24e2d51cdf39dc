#include "ui/filelist.h"

#include <QDir>

namespace ui {

FileList::FileList(QWidget* parent) : QListWidget(parent) {}

bool FileList::setPath(const QString& folder)
{
    if (!QDir(folder).exists())
        return false;
    path_ = folder;
    Refresh();
    return true;
}

void FileList::Refresh()
{
    clear();
    if (path_.isEmpty())
        return;
    // Regular files only: QDir lists a link to a device or a pipe among the
    // files, and isFile() holds for a link only when it leads to a regular file.
    const QFileInfoList found =
        QDir(path_).entryInfoList({Pattern}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : found)
        if (f.isFile())
            addItem(f.fileName());
}

} // namespace ui
