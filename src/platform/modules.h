#pragma once
// Parts of the program kept in modules of their own and loaded when first
// used, so that starting the program does not load the libraries they need:
// the camera (multimedia) and the network.
#include <QFunctionPointer>
#include <QString>

namespace platform {

// The function `name` of module `module` ("velmora_camera"), looked for
// beside the program and then where the build put it; nullptr when the
// module or the function is missing. The module stays loaded.
QFunctionPointer moduleFunction(const QString& module, const char* name);

} // namespace platform
