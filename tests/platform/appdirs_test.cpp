// Where the user's cards and bitmaps are saved: never inside a build tree,
// which a clean or a rebuild deletes.
#include "platform/appdirs.h"
#include "common/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Points the program folder and the user's home at `root`'s sub-folders
// for the life of the object.
struct Folders {
    QTemporaryDir root;
    QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    Folders()
    {
        qputenv("HOME", QFile::encodeName(root.filePath(QStringLiteral("home"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("home/.config"))));
        QDir().mkpath(root.filePath(QStringLiteral("home/.config")));
    }
    ~Folders()
    {
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        platform::setAppPath(testenv::programDir());
    }
    QString path(const char* relative) const { return root.filePath(QString::fromUtf8(relative)); }
    void file(const char* relative) const
    {
        QFileInfo info(path(relative));
        QDir().mkpath(info.absolutePath());
        QFile f(info.absoluteFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};
} // namespace

TEST(CardFolder, TheInstalledProgramKeepsItsOwnFolderABuildTreeUsesTheDocumentsFolder)
{
    struct Case {
        const char* what;
        const char* program;    // the program folder
        const char* cmakeCache; // a build tree's cache file, if any
        const char* userDirs;   // the user's XDG documents setting, if any
        const char* expected;
    };
    const Case cases[] = {
        {"an installed program", "opt/velmora", nullptr, nullptr, "opt/velmora/mycard"},
        {"the build's program folder", "src/build/release/program", "src/build/release/CMakeCache.txt", nullptr,
         "home/Documents/mycard"},
        {"the documents folder the user named", "src/build/test/program", "src/build/test/CMakeCache.txt",
         "XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n", "home/文档/mycard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folders f;
        QDir().mkpath(f.path(c.program));
        if (c.cmakeCache)
            f.file(c.cmakeCache);
        if (c.userDirs) {
            QFile dirs(f.path("home/.config/user-dirs.dirs"));
            ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
            dirs.write(c.userDirs);
        }
        platform::setAppPath(f.path(c.program));
        const QString expected = QDir::cleanPath(f.path(c.expected));
        EXPECT_FALSE(QFileInfo::exists(expected));
        EXPECT_EQ(QDir::cleanPath(platform::cardFolder()).toStdString(), expected.toStdString());
        // Created on first use, and kept.
        EXPECT_TRUE(QFileInfo(expected).isDir());
        EXPECT_EQ(QDir::cleanPath(platform::cardFolder()).toStdString(), expected.toStdString());
        // The program's own files stay where they are.
        EXPECT_EQ(platform::appFile(QStringLiteral("/bzt")).toStdString(),
                  (f.path(c.program) + QStringLiteral("/bzt")).toStdString());
    }
}
