#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "number/PNumber.h"

namespace pcalc {
namespace {

struct ToTextCase {
  const char* name;
  double value;
  int base;
  int fracDigits;
  const char* text;
  int count;
  Conversion::Failure failure;
};

using F = Conversion::Failure;

class ValueToTextTable : public ::testing::TestWithParam<ToTextCase> {};

TEST_P(ValueToTextTable, DigitForDigit) {
  const auto& c = GetParam();
  TPNumber n{"ignored", c.value, static_cast<std::uint8_t>(c.base),
             static_cast<std::uint8_t>(c.fracDigits)};
  const Conversion r = ConvertValueToText(n);
  EXPECT_EQ(r.text, c.text);
  EXPECT_EQ(r.count, c.count);
  EXPECT_EQ(r.failure, c.failure);
}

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

class TextToValueTable : public ::testing::TestWithParam<ToValueCase> {};

TEST_P(TextToValueTable, ReadsDigits) {
  const auto& c = GetParam();
  TPNumber n{c.text, 12345.0, static_cast<std::uint8_t>(c.base),
             static_cast<std::uint8_t>(c.fracDigits)};
  const double v = TextToValue(n);
  EXPECT_EQ(v, c.value);
  EXPECT_EQ(std::signbit(v), std::signbit(c.value));
}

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
                      ToValueCase{"NonDigitInFraction", " 1.x5", 10, 2, 1.05},
                      ToValueCase{"PointFirst", ".5", 10, 1, 0.5},
                      ToValueCase{"CyrillicCountsZero", " 1Ж2 ", 10, 0, 102}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pcalc
