#pragma once
// The inverse colour that keeps grips and guide lines visible on any card
// colour, and the byte splitter it rests on.
#include <QtGlobal>
#include <vector>

namespace platform {

// Splits lNumber into bSize bytes, lowest first: bBytes[i - 1] is byte i.
// With bRedim the vector is first made bSize zeros. A byte whose quotient
// falls outside 0..255 is left as it was and the number is not reduced.
void SplitIntoBytes(qint32 lNumber, int bSize, std::vector<quint8>& bBytes, bool bRedim);

// RGB(255 - R, 255 - G, 255 - B) of a colour &H00BBGGRR. Values outside
// 0..&H00FFFFFF (system colours, negative values) give white.
quint32 ysqf(quint32 iCol);

} // namespace platform
