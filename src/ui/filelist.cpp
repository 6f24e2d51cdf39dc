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
    const QStringList names =
        QDir(path_).entryList({Pattern}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    addItems(names);
}

} // namespace ui
