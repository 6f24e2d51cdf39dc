/*
 * Computes a contrasting colour: the value is split into its three bytes, and each byte's distance
 * from 255 is packed back in the same order.
 */
#include "platform/colors.h"

namespace platform {

void SplitIntoBytes(qint32 lNumber, int bSize, std::vector<quint8>& bBytes, bool bRedim)
{
    if (bSize < 0)
        bSize = 0;
    if (bRedim)
        bBytes.assign(size_t(bSize), 0);
    else if (bBytes.size() < size_t(bSize))
        bBytes.resize(size_t(bSize), 0);
    qint64 n = lNumber;
    for (int i = bSize; i >= 1; --i) {
        qint64 p = 1;
        for (int k = 1; k < i; ++k)
            p *= 256;
        // Each byte is the quotient by 256^(i-1), taken from the highest byte down, and that part
        // is then subtracted from the number.
        const qint64 q = n / p; // truncates toward zero
        if (q >= 0 && q <= 255) {
            bBytes[size_t(i - 1)] = quint8(q);
            n -= q * p;
        }
    }
}

quint32 ysqf(quint32 iCol)
{
    std::vector<quint8> b;
    SplitIntoBytes(qint32(iCol), 3, b, true);
    // Example: 0x00102030 splits into 0x30, 0x20, 0x10, so the result is 0xCF | 0xDF00 | 0xEF0000
    // = 0x00EFDFCF.
    return quint32(255 - b[0]) | (quint32(255 - b[1]) << 8) | (quint32(255 - b[2]) << 16);
}

} // namespace platform
