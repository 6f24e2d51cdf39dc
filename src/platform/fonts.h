#pragma once
// Card files name Windows faces ("宋体", "Arial", ...). The names stay in the
// model and the files; painting maps them to installed fonts.
#include <QFont>
#include <QString>

namespace platform {
void installFontSubstitutions(); // once, after the application object exists
// A font for a face name and a size in points, with bold/italic/underline.
QFont cardFont(const QString& faceName, double pointSize, bool bold = false, bool italic = false,
               bool underline = false);
} // namespace platform
