/*
 * Checks ysqf, which inverts each of a colour's three low bytes and gives white for values above
 * that range, and SplitIntoBytes, which writes bytes lowest first.
 */
#include "platform/colors.h"

#include <gtest/gtest.h>

using platform::SplitIntoBytes;
using platform::ysqf;

TEST(InverseColour, OppositeOfEachByteAndWhiteOutsideTheColourRange)
{
    // For example, 0x00123456 becomes 0xFF-0x56=0xA9, 0xFF-0x34=0xCB and 0xFF-0x12=0xED, which
    // gives 0x00EDCBA9.
    const std::pair<quint32, quint32> cases[] = {
        {0x00000000u, 0x00FFFFFFu}, {0x00FFFFFFu, 0x00000000u}, {0x00123456u, 0x00EDCBA9u},
        {0x000000FFu, 0x00FFFF00u}, {0x8000000Fu, 0x00FFFFFFu}, {0x01000000u, 0x00FFFFFFu},
        {0xFFFFFFFFu, 0x00FFFFFFu},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ysqf(in), out) << std::hex << in;
}

TEST(InverseColour, SplitIntoBytesLowestFirstAndSkipsBytesOutOfRange)
{
    // Filled with nines so that leftover bytes would show.
    std::vector<quint8> b{9, 9, 9, 9};
    SplitIntoBytes(0x00123456, 3, b, true);
    EXPECT_EQ(b, (std::vector<quint8>{0x56, 0x34, 0x12}));

    // Without re-dimensioning, a byte whose quotient is out of range keeps its value.
    b = {7, 7, 7};
    SplitIntoBytes(0x01000000, 3, b, false);
    EXPECT_EQ(b, (std::vector<quint8>{7, 7, 7}));
}
