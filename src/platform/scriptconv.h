#pragma once
// Simplified ⇄ traditional Chinese over OpenCC's tables, words before
// characters (the program folder's "opencc/s2t_words.json" and
// "opencc/t2s_words.json" name the word and character tables,
// "opencc/s2t_chars.json" and "opencc/t2s_chars.json" the character tables
// alone). The result keeps the text's characters in place, one for one: a
// run of characters between blanks whose words would convert to another
// number of characters converts a character at a time. Every character that
// has no mapping, or whose mapping code page 936 cannot store, stays as it
// is; when the tables cannot be opened the text comes back unchanged.
#include <QString>

namespace platform {

QString ToTraditional(const QString& text);
QString ToSimplified(const QString& text);

// The toneless pinyin of each Chinese character, followed by one blank
// ("A中B" gives "Azhong B"); every other character stays as it is. A run of
// Chinese characters is read as words and names are read as names
// (银行 "yin hang ", 曾国藩 "zeng guo fan "; platform/pinyintable.cpp).
QString PinyinOf(const QString& text);

} // namespace platform
