#pragma once
// Icons of the designer: the toolbar buttons by command number, the tools of
// the toolbox by object kind, and the window icon. Standard commands use the
// installed icon theme when it has the icon; the rest are drawn here. Either
// is made when the icon is first drawn or measured, not when it is set.
#include <QIcon>

namespace designer {
QIcon commandIcon(int commandId);
QIcon toolIcon(int kind);
QIcon windowIcon();
} // namespace designer
