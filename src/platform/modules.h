#pragma once
// Parts of the program kept in modules of their own and loaded when first
// used, so that starting the program does not load the libraries they need:
// the camera (multimedia) and the network. The same for system libraries
// the first window does not need (CUPS, OpenCC).
#include <QFunctionPointer>
#include <QString>

namespace platform {

// The function `name` of module `module` ("velmora_camera"), looked for
// beside the program and then where the build put it; nullptr when the
// module or the function is missing. The module stays loaded.
QFunctionPointer moduleFunction(const QString& module, const char* name);

// The function `name` of the system library `library` of version `version`
// ("cups", "2": libcups.so.2, else libcups.so), loaded when first asked for;
// nullptr when the library or the function is missing. The library stays
// loaded.
QFunctionPointer libraryFunction(const char* library, const char* version, const char* name);

// The same as a pointer of type F*: libraryFunction<decltype(cupsGetPPD)>(...).
template <typename F> F* libraryFunction(const char* library, const char* version, const char* name)
{
    return reinterpret_cast<F*>(libraryFunction(library, version, name));
}

} // namespace platform
