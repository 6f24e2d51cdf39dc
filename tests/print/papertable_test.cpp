// The paper-size table: every entry, the odd entries that must stay as they
// are, codes without an entry, and the orientation exchange.
#include "print/papertable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

using print::Orientation;
using print::PaperSizes;
using print::SetPaperSize;

namespace {

struct Parsed {
    long w = 0;
    long h = 0;
};

// Reads an entry on its own terms, independently of SetPaperSize.
Parsed parseEntry(const std::string& text)
{
    static const std::regex form(R"((\d+(?:\.\d+)?)X(\d+(?:\.\d+)?))");
    std::smatch m;
    EXPECT_TRUE(std::regex_match(text, m, form)) << text;
    return {std::lround(std::stod(m[1].str())), std::lround(std::stod(m[2].str()))};
}

} // namespace

TEST(PaperTable, EveryEntryAgreesWithTheListedTotals)
{
    ASSERT_EQ(PaperSizes.size(), 376u);
    long long sumW = 0, sumH = 0, sumCodeW = 0, sumCodeH = 0;
    int listedLandscape = 0;
    for (int code = 1; code <= 376; ++code) {
        const char* text = PaperSizes[std::size_t(code - 1)];
        ASSERT_NE(text, nullptr) << code;
        const Parsed p = parseEntry(text);
        sumW += p.w;
        sumH += p.h;
        sumCodeW += code * p.w;
        sumCodeH += code * p.h;
        if (p.w > p.h)
            ++listedLandscape;

        const print::PaperSize portrait = SetPaperSize(code, Orientation::Portrait);
        const print::PaperSize landscape = SetPaperSize(code, Orientation::Landscape);
        EXPECT_EQ(portrait.PaperW, float(p.w)) << "code " << code;
        EXPECT_EQ(portrait.PaperH, float(p.h)) << "code " << code;
        EXPECT_EQ(landscape.PaperW, float(p.h)) << "code " << code;
        EXPECT_EQ(landscape.PaperH, float(p.w)) << "code " << code;
    }
    // Totals of the published table (the two reserved codes count as 0).
    EXPECT_EQ(sumW, 899272);
    EXPECT_EQ(sumH, 1146720);
    EXPECT_EQ(sumCodeW, 174499426);
    EXPECT_EQ(sumCodeH, 222760354);
    EXPECT_EQ(listedLandscape, 74);
}

TEST(PaperTable, SpotEntriesAndCodesWithoutASize)
{
    struct Case {
        int code;
        Orientation o;
        float w, h;
    };
    const Orientation P = Orientation::Portrait, L = Orientation::Landscape;
    const Case cases[] = {
        {1, P, 2159, 2794},     // Letter
        {9, P, 2100, 2970},     // A4
        {9, L, 2970, 2100},
        {77, P, 2970, 2100},    // A4 rotated, listed long side first
        {77, L, 2100, 2970},    // ... and still exchanged in landscape
        {47, P, 2200, 2200},
        {47, L, 2200, 2200},
        {52, P, 3048, 4572},    // odd entries that stay as listed
        {90, P, 3049, 2795},
        {93, P, 1880, 2600},
        {94, P, 1300, 1840},
        {95, P, 1400, 2030},
        {106, P, 2600, 1880},
        {107, P, 1840, 1300},
        {108, P, 2030, 1400},
        {135, P, 37077, 27094},
        {256, P, 1397, 2162},
        {256, L, 2162, 1397},
        {376, P, 3242, 2291},
        {48, P, 0, 0},          // reserved: "0.1X0.1" rounds to nothing
        {49, L, 0, 0},
        {0, P, 0, 0},           // no paper chosen yet
        {-1, P, 0, 0},
        {377, P, 0, 0},
        {32767, L, 0, 0},
        {-32768, P, 0, 0},
        {65536 + 9, P, 0, 0},   // not folded back onto a listed code
    };
    for (const Case& c : cases) {
        const print::PaperSize s = SetPaperSize(c.code, c.o);
        EXPECT_EQ(s.PaperW, c.w) << "code " << c.code;
        EXPECT_EQ(s.PaperH, c.h) << "code " << c.code;
    }
    EXPECT_STREQ(PaperSizes[47], "0.1X0.1");
    EXPECT_STREQ(PaperSizes[48], "0.1X0.1");
    EXPECT_STREQ(PaperSizes[134], "37077X27094");
}
