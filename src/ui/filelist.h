#pragma once
// A file list box: the files of one folder whose names match a pattern.
#include <QListWidget>

namespace ui {

class FileList : public QListWidget {
public:
    explicit FileList(QWidget* parent = nullptr);
    QString Pattern = QStringLiteral("*gif");
    const QString& Path() const { return path_; }
    // Shows the folder's matching regular files, sorted by name. False, and the list
    // unchanged, when the folder does not exist.
    bool setPath(const QString& folder);
    void Refresh();

private:
    QString path_;
};

} // namespace ui
