// A colleague's file in a shared folder that takes new files but lets no one
// replace another's (mode 1777, as an office share is made): the user saves
// the card and exports the picture over it from the designer window. The
// folder refuses the new file's rename over the old one; the file itself,
// which everyone may write, is written in place, keeping its owner and its
// place on the disk, with nothing left beside it or in the folder of copies.
#include "designer/frmdesign.h"

#include "common/testenv.h"
#include "document/cardfile.h"
#include "document/creators.h"
#include "platform/prompts.h"
#include "platform/safefile.h"
#include "ui/commandid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include <sys/stat.h>

using designer::frmDesign;

namespace {

struct stat statOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// The colleague's file: root's, which everyone may write.
void makeColleaguesFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(testenv::writeFile(path, bytes));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
}

QStringList entries(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System); }

} // namespace

TEST(SharedFolderSave, AColleaguesCardAndPictureAreWrittenInPlace)
{
    testenv::SharedFolder shared;
    if (shared.path().isEmpty())
        GTEST_SKIP() << "only root can make a shared folder of root's files and act as another user";
    const QString card = shared.path() + QStringLiteral("/同事的名片.kvx");
    const QString picture = shared.path() + QStringLiteral("/同事的名片.bmp");
    {
        doc::CardDocument m;
        doc::CreateLabel(m, 0, 100, 100)->Caption = QStringLiteral("同事写的");
        QByteArray bytes;
        QString err;
        ASSERT_TRUE(doc::WriteCardBytes(m, &bytes, &err)) << err.toStdString();
        ASSERT_NO_FATAL_FAILURE(makeColleaguesFile(card, bytes));
        ASSERT_NO_FATAL_FAILURE(makeColleaguesFile(picture, "BM an old picture"));
    }
    const struct stat cardBefore = statOf(card), pictureBefore = statOf(picture);

    frmDesign w;
    w.show();
    testenv::dialogs().files.push_back(card);
    w.files().OpenCard();
    ASSERT_EQ(w.card().CurFileName, card);
    w.card().Label.at(1)->Caption = QStringLiteral("我改过的");
    w.undo().markChanged();

    {
        testenv::AsNobody user;
        ASSERT_TRUE(user.ok());
        if (::access(QFile::encodeName(shared.path()).constData(), W_OK | X_OK) != 0)
            GTEST_SKIP() << "the temporary folder is closed to other users here";
        QFile probe(card + QStringLiteral(".probe"));
        ASSERT_TRUE(probe.open(QIODevice::WriteOnly)); // the folder takes new files from this user
        probe.remove();
        // Ctrl+S, then 另存为图片 over the colleague's picture (Yes to the question).
        w.cool_Click(ui::CmdSave);
        testenv::dialogs().files.push_back(picture);
        testenv::prompts().answer(platform::vbYes);
        w.bcwtp_Click();
    }

    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_TRUE(testenv::prompts().asked[0].prompt.startsWith(QStringLiteral("该文件已经存在")))
        << testenv::prompts().asked[0].prompt.toStdString();
    EXPECT_TRUE(w.undo().DocSaved());
    doc::CardDocument back;
    QString err;
    ASSERT_TRUE(doc::ReadCardFile(card, back, &err)) << err.toStdString();
    EXPECT_EQ(back.Label.at(1)->Caption, QStringLiteral("我改过的"));
    QImage exported;
    ASSERT_TRUE(exported.load(picture, "BMP"));
    EXPECT_FALSE(exported.isNull());
    // Each file is the colleague's still: the same file, its owner and mode.
    for (const auto& [path, before] : {std::pair{card, cardBefore}, std::pair{picture, pictureBefore}}) {
        SCOPED_TRACE(path.toStdString());
        const struct stat after = statOf(path);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, 0u);
        EXPECT_EQ(after.st_mode & 07777, 0666u);
    }
    EXPECT_EQ(entries(shared.path()), (QStringList{QFileInfo(picture).fileName(), QFileInfo(card).fileName()}));
    EXPECT_TRUE(entries(platform::keptCopiesFolder()).isEmpty())
        << entries(platform::keptCopiesFolder()).join(u' ').toStdString();
}
