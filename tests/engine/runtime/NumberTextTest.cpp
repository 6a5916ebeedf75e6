/*
 * Checks number texts in both directions: writing a shortest or fixed-decimal text into a caller's
 * buffer, and reading a text back into a double. Two helpers turn the writers' end pointer into a
 * string, with a marker for a refused write, so the cases can compare plain text. No engine is
 * started, since the functions are static.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/runtime/NumberText.h"

using engine::NumberText;

namespace {

template <class T>
std::string Shortest(T value) {
    // The shortest text of a double has at most 24 characters, so 64 leave ample room.
    char text[64];
    char* end = NumberText::WriteShortest(text, text + sizeof text, value);
    // The text is taken as the range from start to end, so no terminator is needed in the buffer.
    return end ? std::string(text, end) : "<none>";
}

std::string Fixed(double value, int decimals) {
    char text[64];
    char* end = NumberText::WriteFixed(text, text + sizeof text, value, decimals);
    return end ? std::string(text, end) : "<none>";
}

// Scene files and input recordings hold these texts, so both standard libraries must write the
// same ones: the shortest text that reads back exactly, fixed or scientific as to_chars picks.
TEST(NumberTextTest, ShortestTextsReadBackExactlyAndMatchTheStandardForm) {
    EXPECT_EQ(Shortest(0.1f), "0.1");
    EXPECT_EQ(Shortest(0.1), "0.1");
    EXPECT_EQ(Shortest(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(Shortest(1.0 / 3.0), "0.3333333333333333");
    EXPECT_EQ(Shortest(100.0), "100");
    EXPECT_EQ(Shortest(-2.5f), "-2.5");
    EXPECT_EQ(Shortest(1e-5), "1e-05");
    // The shorter form wins: 0.0001 has six characters and 1e-04 five. At 0.001 both forms have
    // five, and the tie goes to fixed.
    EXPECT_EQ(Shortest(0.0001), "1e-04");
    EXPECT_EQ(Shortest(0.001), "0.001");
    EXPECT_EQ(Shortest(1e22), "1e+22");
    EXPECT_EQ(Shortest(-0.0), "-0");
    EXPECT_EQ(Shortest(1.5e20), "1.5e+20");
    EXPECT_EQ(Shortest(123456789.0), "123456789");
    EXPECT_EQ(Shortest(0.0), "0");
    for (double v : {0.7, 1e-300, 12345.678, std::numeric_limits<double>::max()}) {
        double back = 0.0;
        ASSERT_TRUE(NumberText::ReadDouble(Shortest(v), back)) << Shortest(v);
        // Exact equality is meant here: a shortest text must give back the same double, not a near
        // one.
        EXPECT_EQ(back, v);
    }
}

TEST(NumberTextTest, FixedTextsRoundToTheDecimalsAndTooSmallABufferIsRefused) {
    EXPECT_EQ(Fixed(0.3, 0), "0");
    EXPECT_EQ(Fixed(0.6, 0), "1");
    EXPECT_EQ(Fixed(0.123456, 3), "0.123");
    EXPECT_EQ(Fixed(0.98765, 2), "0.99");
    EXPECT_EQ(Fixed(1.0, 4), "1.0000");
    char small[3];
    // 0.125 needs five characters and the buffer has three; a refusal is a null end, not a
    // shortened text.
    EXPECT_EQ(NumberText::WriteFixed(small, small + sizeof small, 0.125, 3), nullptr);
    EXPECT_EQ(NumberText::WriteShortest(small, small + sizeof small, 1.0 / 3.0), nullptr);
}

TEST(NumberTextTest, ReadingTakesTheWholeTextInTheStandardGrammarOnly) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"0.5", true, 0.5},   {"1", true, 1.0},     {"-0.25", true, -0.25}, {".5", true, 0.5},
        {"1e-3", true, 1e-3}, {"2E2", true, 200.0}, {"", false, 0},         {"+1", false, 0},
        {" 1", false, 0},     {"1 ", false, 0},     {"0x10", false, 0},     {"1.5x", false, 0},
        {"--1", false, 0},    {"1e400", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects -99, so a read that reports success without storing a value fails the
        // comparison below.
        double value = -99.0;
        EXPECT_EQ(NumberText::ReadDouble(c.text, value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
    double value = 0.0;
    // NaN is unequal to itself, so it cannot go through the table's equality check.
    EXPECT_TRUE(NumberText::ReadDouble("nan", value));
    EXPECT_TRUE(std::isnan(value));
}

}  // namespace
