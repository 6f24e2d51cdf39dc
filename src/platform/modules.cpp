#include "platform/modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace platform {

QFunctionPointer moduleFunction(const QString& module, const char* name)
{
    const QString file = QStringLiteral("lib") + module + QStringLiteral(".so");
    for (const QString& folder : {QCoreApplication::applicationDirPath(), QStringLiteral(VELMORA_MODULE_DIR)}) {
        QLibrary library(QDir(folder).filePath(file));
        if (QFunctionPointer f = library.resolve(name))
            return f;
    }
    return nullptr;
}

} // namespace platform
