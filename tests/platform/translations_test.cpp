// Qt's own dialogs speak Chinese.
#include "platform/translations.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>
#include <gtest/gtest.h>

TEST(QtTranslations, DialogTextsAreChinese)
{
    // Nothing below means anything without the catalogue, so the test stops here rather than
    // reporting each text as untranslated.
    ASSERT_TRUE(platform::installQtTranslations()) << "Qt's zh_CN catalogue is missing";
    for (const auto& [context, text] : {std::pair{"QFileDialog", "Look in:"}, std::pair{"QFileDialog", "File &name:"},
                                        std::pair{"QPlatformTheme", "Cancel"}, std::pair{"QPlatformTheme", "Save"},
                                        std::pair{"QColorDialog", "&Red:"}, std::pair{"QPrintDialog", "Print"}}) {
        const QString shown = QCoreApplication::translate(context, text);
        // translate() hands back the English source text when no catalogue entry matches.
        EXPECT_NE(shown, QString::fromLatin1(text)) << context << " " << text;
        // 0x4E00 opens Unicode's CJK Unified Ideographs block, so one character at or above it
        // counts as Chinese.
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.unicode() >= 0x4E00; }))
            << qPrintable(shown);
    }
}
