#pragma once
// Pinyin initials of Chinese text, so that the job-title dictionary can find
// an entry by typed initials: 经理 gives "jl". One output character for each
// input character (one UTF-16 unit).
#include <QString>

namespace tools {

// The letter of the code page 936 range that holds `ch`'s code (the level-1
// characters of GB2312, ordered by reading), or an empty string.
QString PyInitial(QChar ch);
// For each character: itself when it is a digit, an ASCII letter or one of
// !.#$%()*+-,/[\|^~`@{}_; else its range letter; else the first rare-character
// list (a to z) that holds it; else "!".
QString PyInitials(const QString& text);

} // namespace tools
