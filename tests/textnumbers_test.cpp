// The module reads numbers with its own conversions; they must read every text as the host's string does.
#include "textnumbers.h"

#include "host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace cinema;

namespace
{
// Texts where the two could part: blanks of every kind, signs, ranges, partial numbers, exponents, specials.
const char* const kTexts[] = {
    "42", " \t-17\r ", "\r\n7\t", "+5", "1.5", "-0.25e2", "2147483647", "-2147483648", "2147483648",
    "-2147483649", "", "   ", "abc", "12abc", "1 2", "-", "+", "0x10", "+-5", "-+5", "00012", "-0", ".5", "5.",
    ".", "1e400", "-1e400", "1e-400", "inf", "-nan", "1,5", "\v9\f", "99999999999999999999", "0.1234567890123456789",
    // around the forms read in place: nine and ten digits, fifteen and sixteen, two points
    "123456789", "-123456789", "1234567890", "123456789012345", "1234567890123456", "12345678.1234567",
    "12345678.12345678", "0.000000000000001", "-.5", "1.2.3", "1.-2",
};

bool SameFloat(Float a, Float b)
{
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}
} // namespace

TEST(TextNumbers, ReadAsTheHostReads)
{
    for (const char* text : kTexts)
    {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        EXPECT_EQ(textnumbers::ToInt32(text), String(text).ToInt32(nullptr));
        EXPECT_TRUE(SameFloat(textnumbers::ToFloat(text), String(text).ToFloat(nullptr)));
        // The readings that say whether there was a number agree with the host's error flag.
        Bool error = false;
        Int32 i = -1;
        EXPECT_EQ(textnumbers::ReadInt32(text, i), (String(text).ToInt32(&error), !error));
        Float f = -1.0;
        EXPECT_EQ(textnumbers::ReadFloat(text, f), (String(text).ToFloat(&error), !error));
    }
    std::mt19937_64 random(20261212);
    for (int i = 0; i < 5000; ++i)
    {
        char buf[40];
        const double v = double(int64_t(random() % 2000000000) - 1000000000) / 1000.0;
        std::snprintf(buf, sizeof buf, "%*.*f", int(random() % 12), int(random() % 7), v);
        EXPECT_TRUE(SameFloat(textnumbers::ToFloat(buf), String(buf).ToFloat(nullptr))) << buf;
        EXPECT_EQ(textnumbers::ToInt32(buf), String(buf).ToInt32(nullptr)) << buf;
    }
}

// The in-place readers of the molfile lines stop at the NUL after a line instead of testing for its end; they
// must read every text as the readers that test for it.
TEST(TextNumbers, InPlaceReadersAgreeWhetherTheyTestForTheEndOrStopAtTheNul)
{
    std::vector<std::string> texts(std::begin(kTexts), std::end(kTexts));
    std::mt19937_64 random(20261213);
    for (int i = 0; i < 2000; ++i)
    {
        std::string text;
        const char alphabet[] = "0123456789.-- ";
        for (int n = int(random() % 20); n > 0; --n)
            text += alphabet[random() % (sizeof alphabet - 1)];
        texts.push_back(text);
    }
    for (const std::string& text : texts)
    {
        SCOPED_TRACE("\"" + text + "\"");
        const Char* const begin = text.c_str(); // ends in a NUL
        const Char* const end = begin + text.size();
        Int32 i = -1, iTerminated = -1;
        const Char* const stop = textnumbers::PlainInt32(begin, end, i);
        EXPECT_EQ(textnumbers::PlainInt32<true>(begin, end, iTerminated), stop);
        EXPECT_EQ(iTerminated, i);
        Float f = -1.0, fTerminated = -1.0;
        const Char* const decimalStop = textnumbers::PlainDecimal(begin, end, f);
        EXPECT_EQ(textnumbers::PlainDecimal<true>(begin, end, fTerminated), decimalStop);
        EXPECT_TRUE(SameFloat(fTerminated, f));
    }
}

// Colours are hexadecimal RRGGBB fields, read as the host reads "0x" and the field.
TEST(TextNumbers, HexColoursReadAsTheHostReads)
{
    const char* const fields[] = {"FF8000", "ff8000", "1F", "0", "FF8000  ", " FF8000", "0xFF", "-1", "+1", "G0",
                                  "   ", "7FFFFFFFFFFFFFFF", "8000000000000000", "FFFFFFFFFFFFFFFFF", "12 34"};
    for (const char* field : fields)
    {
        SCOPED_TRACE(std::string("\"") + field + "\"");
        EXPECT_EQ(textnumbers::HexToInt64(field), (String("0x") + String(field)).ToInt64(nullptr));
    }
}

TEST(TextNumbers, CharsOfKeepsEveryByte)
{
    EXPECT_EQ(textnumbers::CharsOf(String()), "");
    EXPECT_EQ(textnumbers::CharsOf(host::MakeString(std::string("a\0b", 3))), std::string("a\0b", 3));
}
