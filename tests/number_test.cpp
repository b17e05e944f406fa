/*
 * Checks the number conversions through tables of rows: a value written as digits in a radix,
 * digits read back into a value, the cut of a number text to 17 characters, and the repair of bad
 * UTF-8. For these, a row struct feeds an empty fixture, one TEST_P body makes the checks, and the
 * instantiation lists the rows, so a new case is a new row. Two plain tests cover the digit and
 * code point helpers. Doubles are compared exactly, so a change of rounding in the last bit fails
 * a row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>

#include "number/PNumber.h"
#include "number/Utf8.h"

namespace pcalc {
namespace {

struct ToTextCase {
  // Becomes the suffix of the test's name through the lambda at the end of the table, so it must
  // be unique within the table and made of letters and digits.
  const char* name;
  double value;
  int base;
  int fracDigits;
  const char* text;
  // Fraction digits actually written, which may be fewer than asked for: 100 with 255 requested
  // gets 12, because the text is full.
  int count;
  Conversion::Failure failure;
};

using F = Conversion::Failure;

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; without it a failing row would be printed as raw bytes.
void PrintTo(const ToTextCase& c, std::ostream* os) {
  *os << c.name << ": " << c.value << " radix " << c.base << ", " << c.fracDigits
      << " fraction digits";
}

class ValueToTextTable : public ::testing::TestWithParam<ToTextCase> {};

TEST_P(ValueToTextTable, DigitForDigit) {
  const auto& c = GetParam();
  // The text is a dummy that must not influence the result. The casts are needed because braces
  // reject narrowing from int, and they limit radix and fraction digits to 0 to 255.
  PNumber n{"ignored", c.value, static_cast<std::uint8_t>(c.base),
            static_cast<std::uint8_t>(c.fracDigits)};
  const Conversion r = ConvertValueToText(n);
  EXPECT_EQ(r.text, c.text);
  EXPECT_EQ(r.count, c.count);
  EXPECT_EQ(r.failure, c.failure);
}

// Digits are cut off, not rounded: 0.3 is stored slightly below 0.3, so one digit gives 0.2. The
// text ends at 17 characters, sign place and point included: " 100." takes 5 and leaves 12 digits,
// while 15 binary digits leave room for the point alone. ThirdTernary really expects a digit 3 in
// radix 3: the double 1/3 lies just below a third, so the first product gives digit 0 and a rest
// that rounds to 1, and the next product is 3. A failure yields " 0 " and count 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, ValueToTextTable,
    ::testing::Values(
        ToTextCase{"Int123", 123, 10, 0, " 123 ", 0, F::kNone},
        ToTextCase{"HexFF", 255, 16, 0, " FF ", 0, F::kNone},
        ToTextCase{"NegBinary", -5.75, 2, 2, "-101.11", 2, F::kNone},
        ToTextCase{"HexFraction", 26.5, 16, 1, " 1A.8", 1, F::kNone},
        ToTextCase{"ZeroTwoDigits", 0, 10, 2, " 0.00", 2, F::kNone},
        ToTextCase{"NegHalf", -0.5, 10, 1, "-0.5", 1, F::kNone},
        ToTextCase{"NegQuarterNoFraction", -0.25, 10, 0, "-0 ", 0, F::kNone},
        ToTextCase{"NegativeZero", -0.0, 10, 0, " 0 ", 0, F::kNone},
        ToTextCase{"PointThreeNone", 0.3, 10, 0, " 0 ", 0, F::kNone},
        ToTextCase{"PointThreeOne", 0.3, 10, 1, " 0.2", 1, F::kNone},
        ToTextCase{"PointThreeThree", 0.3, 10, 3, " 0.299", 3, F::kNone},
        ToTextCase{"PointOneTernary", 0.1, 3, 5, " 0.00220", 5, F::kNone},
        ToTextCase{"ThirdDecimal", 1.0 / 3, 10, 20, " 0.33333333333333", 14, F::kNone},
        ToTextCase{"ThirdTernary", 1.0 / 3, 3, 3, " 0.030", 3, F::kNone},
        ToTextCase{"HundredMany", 100, 10, 255, " 100.000000000000", 12, F::kNone},
        ToTextCase{"FifteenBinaryDigits", 32767, 2, 3, " 111111111111111.", 0, F::kNone},
        ToTextCase{"SixteenBinaryDigits", 32768, 2, 4, " 0 ", 0, F::kIntegerDigits},
        ToTextCase{"MaxIntHex", 2147483647, 16, 0, " 7FFFFFFF ", 0, F::kNone},
        ToTextCase{"MaxIntFraction", 2147483647, 10, 3, " 2147483647.000", 3, F::kNone},
        ToTextCase{"BeyondMaxInt", 2147483648.0, 7, 2, " 0 ", 0, F::kMagnitude},
        ToTextCase{"Infinite", std::numeric_limits<double>::infinity(), 10, 0, " 0 ", 0,
                   F::kMagnitude},
        ToTextCase{"NaN", std::numeric_limits<double>::quiet_NaN(), 10, 0, " 0 ", 0,
                   F::kMagnitude}),
    [](const auto& info) { return std::string(info.param.name); });

struct ToValueCase {
  const char* name;
  const char* text;
  int base;
  int fracDigits;
  double value;
};

void PrintTo(const ToValueCase& c, std::ostream* os) {
  *os << c.name << ": [" << c.text << "] radix " << c.base << ", " << c.fracDigits
      << " fraction digits";
}

class TextToValueTable : public ::testing::TestWithParam<ToValueCase> {};

TEST_P(TextToValueTable, ReadsDigits) {
  const auto& c = GetParam();
  // 12345 is no row's expected value, so a result taken from the old Value instead of the text
  // would fail.
  PNumber n{c.text, 12345.0, static_cast<std::uint8_t>(c.base),
            static_cast<std::uint8_t>(c.fracDigits)};
  const double v = TextToValue(n);
  EXPECT_EQ(v, c.value);
  // Needed because -0.0 == 0.0 holds, so the comparison above cannot tell "-0 " from " 0 ".
  EXPECT_EQ(std::signbit(v), std::signbit(c.value));
}

// The first character is the sign place unless it is a point, and without a point the last
// character is skipped as the trailing blank; so "123" reads as 2. Digits count at face value even
// above the radix: " 19 " in radix 2 is 1*2 + 9 = 11, and " 0.9" is 9/2 = 4.5. This also lets "
// 0.030" in radix 3 return to 3/9, the double 1/3. An inner blank holds its position as a 0, so "
// 1 2 " is 102.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextToValueTable,
    ::testing::Values(ToValueCase{"HexFraction", " 1A.8", 16, 1, 26.5},
                      ToValueCase{"NegBinary", "-101.01", 2, 2, -5.25},
                      ToValueCase{"LowerCase", " ff ", 16, 0, 255},
                      ToValueCase{"FaceValueAboveRadix", " 19 ", 2, 0, 11},
                      ToValueCase{"NoSignNoBlank", "123", 10, 0, 2},
                      ToValueCase{"NoFractionRead", " 1.5", 10, 0, 1},
                      ToValueCase{"TextEndsFirst", " 1.2", 10, 2, 1.2},
                      ToValueCase{"InnerBlank", " 1 2 ", 10, 0, 102},
                      ToValueCase{"BarePoint", " 0.", 10, 0, 0},
                      ToValueCase{"NegativeZero", "-0 ", 7, 0, -0.0},
                      ToValueCase{"TernaryThird", " 0.030", 3, 3, 1.0 / 3},
                      ToValueCase{"Empty", "", 10, 3, 0},
                      ToValueCase{"DoubleRounding", " 0.29", 10, 2, 0.29000000000000004},
                      ToValueCase{"PointFirst", ".5", 10, 1, 0.5},
                      ToValueCase{"SignThenPoint", "-.25", 10, 2, -0.25},
                      ToValueCase{"FractionStopsAtCount", " 1.25", 10, 1, 1.2},
                      ToValueCase{"FaceValueInFraction", " 0.9", 2, 1, 4.5},
                      ToValueCase{"LastCharacterNotRead", " 12x", 10, 0, 12},
                      ToValueCase{"SignOnlyText", "-", 10, 0, -0.0},
                      ToValueCase{"PlusIsNotASign", "+5 ", 10, 0, 5},
                      ToValueCase{"HexMaxInt", " 7FFFFFFF ", 16, 0, 2147483647},
                      // A non-digit among the fraction positions counts 0, as in
                      // the integer part, wherever it stands.
                      ToValueCase{"NonDigitInFraction", " 1.x5", 10, 2, 1.05},
                      ToValueCase{"BlankInFraction", " 1. 5", 10, 2, 1.05},
                      ToValueCase{"SignInFraction", " 1.-5", 10, 2, 1.05},
                      ToValueCase{"NonDigitFirstAfterLeadingPoint", ".x5", 10, 2, 0.05},
                      ToValueCase{"NonDigitAfterSignAndPoint", "-.x5", 10, 2, -0.05},
                      // A character is a code point and no non-ASCII one is a digit.
                      ToValueCase{"CyrillicCountsZero", " 1Ж2 ", 10, 0, 102},
                      ToValueCase{"CyrillicInFraction", " 1.Ж5", 10, 2, 1.05},
                      ToValueCase{"FourByteInFraction", " 1.😀5", 10, 2, 1.05},
                      ToValueCase{"CyrillicAsTrailingBlank", " 12Ж", 10, 0, 12},
                      ToValueCase{"CyrillicAsSign", "Ж12 ", 10, 0, 12},
                      ToValueCase{"FullwidthDigitIsNoDigit", " １2 ", 10, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Character helpers: digits are ASCII only, and every count is of code points.
TEST(Digits, OnlyAsciiDigitCharacters) {
  // Covers the code points that UTF-8 writes in one or two bytes; anything but the 22 ASCII digit
  // characters must give -1.
  for (char32_t c = 0; c < 0x800; ++c) {
    int want = -1;
    if (c >= '0' && c <= '9') want = static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F') want = static_cast<int>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') want = static_cast<int>(c - 'a' + 10);
    // The cast prints the code as a number; C++20 deletes stream output of char32_t to a narrow
    // stream.
    EXPECT_EQ(DigitValue(c), want) << "U+" << std::hex << static_cast<unsigned>(c);
  }
  EXPECT_EQ(DigitValue(U'\uFF10'), -1) << "fullwidth zero";
  EXPECT_EQ(DigitValue(U'\u0660'), -1) << "Arabic-Indic zero";
  // Round trip over the 16 digit values, the full range that radix 16 needs.
  for (unsigned v = 0; v < 16; ++v)
    EXPECT_EQ(DigitValue(DigitChar(v)), static_cast<int>(v));
}

struct TextCase {
  const char* name;
  const char* text;
  const char* kept;  // what a NumberText keeps
  // Counted over the whole input, not over the kept part: the last row keeps 14 fraction digits
  // yet counts 255, the cap.
  int fractionDigits;
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name << ": [" << c.text << "]";
}

class NumberTextCut : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumberTextCut, KeepsSeventeenCharacters) {
  const TextCase& c = GetParam();
  const NumberText text(c.text);
  EXPECT_EQ(text.str(), c.kept);
  // A cut made by bytes could split a character; this fails if the kept text ends inside one.
  EXPECT_TRUE(utf8::IsValid(text.str()));
  EXPECT_EQ(FractionDigitCount(c.text), c.fractionDigits);
}

// The limit is in characters, not bytes: 15 digits, a sign place and one four-byte character make
// 17 characters in 20 bytes and stay whole. The first point starts the fraction and whatever
// follows counts, so " 1.2.3" has 3 fraction digits.
INSTANTIATE_TEST_SUITE_P(
    Rows, NumberTextCut,
    ::testing::Values(
        TextCase{"Empty", "", "", 0}, TextCase{"Short", " 12.5", " 12.5", 1},
        TextCase{"Seventeen", " 1234567891234.56", " 1234567891234.56", 2},
        TextCase{"Twenty", " 1234567890123456789", " 1234567890123456", 0},
        TextCase{"BarePoint", " 12.", " 12.", 0},
        TextCase{"SecondPointIsAFractionDigit", " 1.2.3", " 1.2.3", 3},
        TextCase{"CyrillicWhole", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", 0},
        TextCase{"CutBeforeFourByte", " 123456789012345😀", " 123456789012345😀", 0},
        TextCase{"CutAfterFourByte", " 12345678901234😀56", " 12345678901234😀5", 0},
        TextCase{"FractionCountsCharacters", " 1.ЖЖ", " 1.ЖЖ", 2},
        TextCase{"LongFractionCountIsCapped",
                 " 1.000000000000000000000000000000000000000000000000000000000000000000000000000"
                 "0000000000000000000000000000000000000000000000000000000000000000000000000000"
                 "0000000000000000000000000000000000000000000000000000000000000000000000000000"
                 "00000000000000000000000000000000000000000000000",
                 " 1.00000000000000", 255}),
    [](const auto& info) { return std::string(info.param.name); });

struct Utf8Case {
  const char* name;
  // A view rather than a const char*, so that an input can hold a NUL byte; the Nul row needs the
  // sv suffix, as a plain literal would end at the NUL and give an empty view.
  std::string_view input;
  std::string_view sanitized;
  bool valid;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
  *os << c.name;
}

class Utf8Sanitize : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Sanitize, ReplacesBadBytes) {
  const Utf8Case& c = GetParam();
  EXPECT_EQ(utf8::IsValid(c.input), c.valid);
  const std::string out = utf8::Sanitize(c.input);
  EXPECT_EQ(out, c.sanitized);
  // Checked apart from the expected text, so that a row whose own expectation is malformed fails
  // too.
  EXPECT_TRUE(utf8::IsValid(out));
}

using namespace std::string_view_literals;

// One U+FFFD replaces each bad byte, not each bad sequence: the cut-off E2 82 gives two and the
// surrogate ED A0 80 three. Literals such as "a\xFF" "b" are split because a hex escape takes
// every hex digit after it, and would swallow the b. In BadByteInSecondWord the two-byte letter
// and 11 digits put FF at offset 13, inside the second eight bytes; in ValidAcrossWords the letter
// occupies bytes 7 and 8 and so straddles the boundary.
INSTANTIATE_TEST_SUITE_P(
    Rows, Utf8Sanitize,
    ::testing::Values(Utf8Case{"Ascii", " 12 ", " 12 ", true},
                      Utf8Case{"Nul", "\0"sv, "\0"sv, true},
                      Utf8Case{"TwoThreeFourBytes", "Ж€😀", "Ж€😀", true},
                      Utf8Case{"LargestCodePoint", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", true},
                      Utf8Case{"StrayContinuation", "\x80", "\uFFFD", false},
                      Utf8Case{"TruncatedAtEnd", "1\xE2\x82", "1\uFFFD\uFFFD", false},
                      Utf8Case{"OverlongTwoByte", "\xC0\xAF", "\uFFFD\uFFFD", false},
                      Utf8Case{"OverlongThreeByte", "\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD", false},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD", false},
                      Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD",
                               false},
                      Utf8Case{"ByteFF",
                               "a\xFF"
                               "b",
                               "a\uFFFDb", false},
                      // ASCII is read eight bytes at a time: a bad byte at
                      // each place of such a word, and right after one.
                      Utf8Case{"BadByteInFirstWord",
                               "1234567\x80"
                               "9",
                               "1234567\uFFFD9", false},
                      Utf8Case{"BadByteAfterWord", "12345678\x80", "12345678\uFFFD", false},
                      Utf8Case{"BadByteInSecondWord",
                               "Ж12345678901\xFF"
                               "3456",
                               "Ж12345678901\uFFFD3456", false},
                      Utf8Case{"TruncatedAfterWords", "1234567812345678\xE2\x82",
                               "1234567812345678\uFFFD\uFFFD", false},
                      Utf8Case{"ValidAcrossWords", "1234567Ж89012345😀", "1234567Ж89012345😀", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, CodePointHelpers) {
  EXPECT_EQ(utf8::Length("Ж😀a"), 3U);
  // The second argument caps the count: the text has four characters, but counting ends at 2.
  EXPECT_EQ(utf8::Length("ЖЖЖЖ", 2), 2U);
  EXPECT_EQ(utf8::Prefix("Ж😀a", 2), "Ж😀");
  // Asking for more characters than there are returns the whole text.
  EXPECT_EQ(utf8::Prefix("ab", 5), "ab");
  EXPECT_EQ(utf8::DropLast("aЖ"), "a");
  EXPECT_EQ(utf8::DropLast("a😀"), "a");
  // Dropping from an empty text leaves it empty, so callers need no check of their own; DropFirst
  // below keeps the same rule.
  EXPECT_EQ(utf8::DropLast(""), "");
  EXPECT_EQ(utf8::First("😀a"), "😀");
  EXPECT_EQ(utf8::DropFirst("Жa"), "a");
  EXPECT_EQ(utf8::DropFirst(""), "");
}

}  // namespace
}  // namespace pcalc
