#pragma once
// Card files name Windows faces ("宋体", "Arial", ...). The names stay in the
// model and the files; painting maps them to installed fonts.
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {
// Once, after the application object exists and before any font is used:
// the program's own font rules (the Windows Chinese faces and their English
// names mapped to installed faces of the same style) and Qt's substitutions
// for the Latin faces.
void installFontSubstitutions();
// A font for a face name and a size in points, with bold/italic/underline.
// For a Windows Chinese face the font lists its rule's installed faces in
// order after the name: each character is drawn by the first of them that
// has it, on screen, in pictures and in print alike.
QFont cardFont(const QString& faceName, double pointSize, bool bold = false, bool italic = false,
               bool underline = false);

// A Windows face's vertical metrics, in ems: the baseline lies `ascent`
// below the top of a line, and a line is ascent + descent high (these faces
// have no line gap).
struct FaceMetrics {
    double ascent;
    double descent;
    double lineHeight() const { return ascent + descent; }
};
// The Windows face's own metrics for the Windows Chinese faces cards name
// (宋体, 黑体, 楷体_GB2312, 仿宋_GB2312, 隶书, 幼圆 and their English names, in
// any case), whatever installed face draws their glyphs: a card made on
// Windows has its texts' boxes sized by them. None for any other name.
std::optional<FaceMetrics> windowsFaceMetrics(const QString& faceName);

// The Windows Chinese faces the rules map, under their Chinese names, in the
// order the font list shows them first.
QStringList mappedChineseFaces();

// One entry of the font list: the name shown (and stored in a card) and the
// installed family it stands for.
struct FontListEntry {
    QString name;
    QString family;
};
// The font list: the mapped Windows faces first, then every installed family
// once (one entry whatever its foundries), under its Chinese name where the
// font has one.
std::vector<FontListEntry> fontListEntries();
} // namespace platform
