/*
 * Checks the framework's text and number helpers, mostly with tables of named cases that each feed
 * one parameterised test. Text is UTF-8 but is counted in characters, so many cases include
 * U+FFFD, which Decode puts in place of a non-ASCII byte, to tell character positions from byte
 * positions. The locale test is the one that changes process-wide state, and it puts that state
 * back before checking its results.
 */
#include <framework/Text.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "support/NamedCase.h"

using namespace framework;

namespace {

// U+FFFD in UTF-8: three bytes, one character.
const std::string kReplacement = "\xEF\xBF\xBD";

// The first initialiser of a case goes to the NamedCase base and the others fill the fields in
// order. The other case structs here work the same way.
struct ValCase : testsupport::NamedCase {
    std::string text;
    double value;
};

class ValTest : public ::testing::TestWithParam<ValCase> {};

TEST_P(ValTest, ReadsTheLeadingNumber) {
    // Exact comparison of doubles works because the expected values, such as 3.25 and 0.5, have
    // exact binary forms.
    EXPECT_EQ(Val(GetParam().text), GetParam().value) << GetParam().text;
}

// Reading stops at the first character that cannot continue a decimal number, and text with no
// leading number gives 0. "6E" gives 6 because an exponent needs digits, "0x1A" stops after its 0,
// and the words inf and nan do not count as numbers.
INSTANTIATE_TEST_SUITE_P(
    Text, ValTest,
    ::testing::Values(ValCase{"Percentage", "70%", 70}, ValCase{"Empty", "", 0},
                      ValCase{"Letters", "abc", 0}, ValCase{"PortEntry", "2  (ttyUSB0)", 2},
                      ValCase{"LeadingBlanks", "  12", 12}, ValCase{"Negative", "-5", -5},
                      ValCase{"ExplicitPlus", "+7", 7}, ValCase{"Decimal", "3.25", 3.25},
                      ValCase{"LeadingPoint", ".5x", 0.5}, ValCase{"TrailingPoint", "5.", 5},
                      ValCase{"PointOnly", ".", 0}, ValCase{"Exponent", "1e3", 1000},
                      ValCase{"LetterAfterDigit", "6E", 6}, ValCase{"SignOnly", "-", 0},
                      ValCase{"Hex", "0x1A", 0}, ValCase{"Infinity", "inf", 0},
                      ValCase{"NegativeInfinity", "-inf", 0}, ValCase{"NotANumber", "+nan", 0},
                      ValCase{"Comma", "64,5", 64}),
    testsupport::CaseName());

// Qt applies the user's locale at start-up; a German desktop must not turn
// "3.25" into 3 or read "64,5" as a decimal.
TEST(TextLocale, ValIgnoresTheDecimalCommaOfTheUsersLocale) {
    // Copied into a string because a later setlocale call may overwrite the storage behind the
    // returned pointer.
    std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const char* comma = nullptr;
    // Systems spell locale names differently, so several are tried. A failed attempt changes
    // nothing, which means the skip below has no locale to restore.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    }
    if (!comma) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    double decimal = Val("3.25");
    double withComma = Val("64,5");
    // Restored before the expectations, so that a failure is reported under the original locale.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(decimal, 3.25) << comma;
    EXPECT_EQ(withComma, 64) << comma;
}

TEST(Text, StrWritesPlainDecimal) {
    EXPECT_EQ(Str(0), "0");
    EXPECT_EQ(Str(-42), "-42");
    // The smallest value has no positive counterpart in 64 bits, so a conversion that negated
    // first would overflow.
    EXPECT_EQ(Str(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

struct SliceCase : testsupport::NamedCase {
    std::string text;
    std::int64_t start; // Mid only; Right takes `count`
    std::int64_t count;
    std::string expected;
};

class MidTest : public ::testing::TestWithParam<SliceCase> {};

TEST_P(MidTest, TakesCharactersFromAOneBasedPosition) {
    const auto& c = GetParam();
    EXPECT_EQ(Mid(c.text, c.start, c.count), c.expected);
}

// Position 1 is the first character; a start of 0 or past the end gives an empty string, and a
// count that is too long is cut at the end. In ColumnAfterNoise the replacement is character 1 and
// the digits are 2 to 15, so 16 is the "7" of "70%". Counting bytes would give "34" instead.
INSTANTIATE_TEST_SUITE_P(
    Text, MidTest,
    ::testing::Values(
        SliceCase{"FromFirst", "abcdef", 1, 3, "abc"}, SliceCase{"Inside", "abcdef", 3, 2, "cd"},
        SliceCase{"ShorterNearTheEnd", "abcdef", 5, 10, "ef"},
        SliceCase{"LastCharacter", "abcdef", 6, 1, "f"},
        SliceCase{"StartBeyondEnd", "abcdef", 7, 1, ""}, SliceCase{"StartZero", "abcdef", 0, 2, ""},
        SliceCase{"ZeroLength", "abcdef", 2, 0, ""},
        SliceCase{"ReplacementIsOneCharacter", "a" + kReplacement + "bc", 3, 2, "bc"},
        SliceCase{"TakesTheReplacementWhole", "a" + kReplacement + "bc", 2, 1, kReplacement},
        // A threshold read from a reply at a fixed column, after a line-noise byte.
        SliceCase{"ColumnAfterNoise", kReplacement + "12345678901234" + "70%", 16, 2, "70"}),
    testsupport::CaseName());

class RightTest : public ::testing::TestWithParam<SliceCase> {};

TEST_P(RightTest, TakesTheLastCharacters) {
    const auto& c = GetParam();
    EXPECT_EQ(Right(c.text, c.count), c.expected);
}

// A count above the length returns the whole text. In ReplacementInside two characters are four
// bytes, so a byte count would cut the replacement apart.
INSTANTIATE_TEST_SUITE_P(
    Text, RightTest,
    ::testing::Values(SliceCase{"Last", "OK\r", 0, 1, "\r"},
                      SliceCase{"LastTwo", "abc", 0, 2, "bc"},
                      SliceCase{"WholeWhenShorter", "abc", 0, 9, "abc"},
                      SliceCase{"None", "abc", 0, 0, ""}, SliceCase{"Empty", "", 0, 1, ""},
                      SliceCase{"ReplacementAtEnd", "ab" + kReplacement, 0, 1, kReplacement},
                      SliceCase{"ReplacementInside", "a" + kReplacement + "b", 0, 2,
                                kReplacement + "b"}),
    testsupport::CaseName());

TEST(Text, ChrAndLenAgreeOnCharacters) {
    EXPECT_EQ(Chr(13), "\r");
    EXPECT_EQ(Chr(0xFFFD), kReplacement);
    // Three characters in five bytes.
    EXPECT_EQ(Len("a" + kReplacement + "b"), 3);
    EXPECT_EQ(Len(""), 0);
}

struct DecodeCase : testsupport::NamedCase {
    std::string bytes;
    std::string text;
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, ReadsAsciiAndReplacesEveryOtherByte) {
    EXPECT_EQ(Decode(GetParam().bytes, Encodings::ASCII), GetParam().text);
}

// Each byte is judged alone, so the number of replacements equals the number of bytes above 0x7F.
// NulKept passes its length, as the string would otherwise end at the NUL. HighByte splits its
// literal because "b" is a hex digit and would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Text, DecodeTest,
    ::testing::Values(DecodeCase{"Ascii", "OK 70%\r", "OK 70%\r"},
                      DecodeCase{"NulKept", std::string("a\0b", 3), std::string("a\0b", 3)},
                      DecodeCase{"HighByte",
                                 "a\x80"
                                 "b",
                                 "a" + kReplacement + "b"},
                      DecodeCase{"EachHighByteOnce", "\xFF\xFE", kReplacement + kReplacement},
                      // A valid UTF-8 sequence is still two bytes above 0x7F in ASCII.
                      DecodeCase{"Utf8IsNotAscii", "\xC3\xA9", kReplacement + kReplacement},
                      DecodeCase{"Empty", "", ""}),
    testsupport::CaseName());

struct Int32Case : testsupport::NamedCase {
    double value;
    std::int32_t expected;
};

class Int32Test : public ::testing::TestWithParam<Int32Case> {};

// Converting an out-of-range double straight to an integer is undefined in C++, so the limits, the
// infinities and NaN each have a case.
TEST_P(Int32Test, DropsTheFractionAndClamps) {
    EXPECT_EQ(Int32(GetParam().value), GetParam().expected);
}

constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
constexpr auto kMin = std::numeric_limits<std::int32_t>::min();

// The fraction is dropped towards zero: -2.9 gives -2, not -3. JustBelowMax must come out one
// below the limit, which catches rounding up or clamping too early. NaN lies on neither side of
// the range and gives 0.
INSTANTIATE_TEST_SUITE_P(Text, Int32Test,
                         ::testing::Values(Int32Case{"Fraction", 2.9, 2},
                                           Int32Case{"NegativeFraction", -2.9, -2},
                                           Int32Case{"BelowOne", -0.5, 0},
                                           Int32Case{"JustBelowMax", 2147483646.9, 2147483646},
                                           Int32Case{"AboveMax", 3e9, kMax},
                                           Int32Case{"BelowMin", -3e9, kMin},
                                           Int32Case{"MinWithFraction", -2147483648.5, kMin},
                                           Int32Case{"Infinity", HUGE_VAL, kMax},
                                           Int32Case{"NegativeInfinity", -HUGE_VAL, kMin},
                                           Int32Case{"NaN", std::nan(""), 0}),
                         testsupport::CaseName());

} // namespace
