/*
 * Looks up exported functions at run time with QLibrary: a program module tried in two folders in
 * turn, or a system library tried versioned, then unversioned. Destroying the QLibrary objects
 * does not unload anything, so the returned pointers stay usable.
 */
#include "platform/modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace platform {

QFunctionPointer moduleFunction(const QString& module, const char* name)
{
    const QString file = QStringLiteral("lib") + module + QStringLiteral(".so");
    // The program's own folder comes first, so a module beside the program is used before the
    // build's copy.
    for (const QString& folder : {QCoreApplication::applicationDirPath(), QStringLiteral(VELMORA_MODULE_DIR)}) {
        QLibrary library(QDir(folder).filePath(file));
        if (QFunctionPointer f = library.resolve(name))
            return f;
    }
    return nullptr;
}

QFunctionPointer libraryFunction(const char* library, const char* version, const char* name)
{
    // The version the program was built with, else whichever the system has.
    QLibrary versioned(QString::fromLatin1(library), QString::fromLatin1(version));
    if (QFunctionPointer f = versioned.resolve(name))
        return f;
    QLibrary any(QString::fromLatin1(library));
    return any.resolve(name);
}

} // namespace platform
