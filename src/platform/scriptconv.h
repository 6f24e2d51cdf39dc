#pragma once
// Simplified ⇄ traditional Chinese, character for character, over OpenCC's
// character tables (the program folder's "opencc/s2t_chars.json" and
// "opencc/t2s_chars.json" name them). Every character that has no mapping,
// or whose mapping code page 936 cannot store, stays as it is; when the
// tables cannot be opened the text comes back unchanged.
#include <QString>

namespace platform {

QString ToTraditional(const QString& text);
QString ToSimplified(const QString& text);

// The toneless pinyin of each Chinese character, followed by one blank
// ("A中B" gives "Azhong B"); every other character stays as it is.
QString PinyinOf(const QString& text);

} // namespace platform
