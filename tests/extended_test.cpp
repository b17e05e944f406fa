// The integer emulation of the extended steps on the cases where its roundings
// decide the result: ties at 53 bits made or broken by the 64-bit rounding, the
// subnormal and overflow edges, and the conversions these show up in. Where
// long double is the 80-bit extended format the hardware must agree with every
// expected value as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>

#include "number/Extended.h"
#include "number/ExtendedHardware.h"
#include "number/PNumber.h"
#include "tests/ExtendedSteps.h"

namespace pcalc {

namespace extended {
// Found by argument lookup, so failures show values rather than bytes.
static void PrintTo(const Extended80& x, std::ostream* os) {
  *os << "0x" << std::hex << x.significand << std::dec << " * 2^" << x.exponent;
}
}  // namespace extended

namespace {

using extended::Extended80;

std::string Hex(double x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%a", x);
  return buf;
}

// Same double, bit for bit (so +0 and -0 differ).
::testing::AssertionResult SameBits(double actual, double expected) {
  if (std::bit_cast<std::uint64_t>(actual) == std::bit_cast<std::uint64_t>(expected)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << Hex(actual) << ", expected " << Hex(expected);
}

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
const double kMinSubnormal = std::numeric_limits<double>::denorm_min();
const double kMinNormal = std::numeric_limits<double>::min();
const double kInfinity = std::numeric_limits<double>::infinity();

// significand * 2^exponent as an extended value; the significand must be normalized.
Extended80 Ext(std::uint64_t significand, int exponent) {
  return {significand, exponent};
}

#if PCALC_HAVE_HARDWARE_EXTENDED
long double Hardware(Extended80 x) {
  return std::ldexp(static_cast<long double>(x.significand), x.exponent);
}
#endif

// A natural number of up to 256 bits in 32-bit limbs, least significant
// first: wide enough for base^j * significand, and sharing nothing with the
// 64-bit word steps it checks.
class Natural {
 public:
  constexpr Natural() = default;
  constexpr Natural(std::uint64_t n)
      : limb_{static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(n >> 32)} {}

  static Natural PowerOfTwo(unsigned n) {
    Natural r;
    r.limb_.at(n / 32) = std::uint32_t{1} << (n % 32);
    return r;
  }

  friend Natural operator*(const Natural& a, const Natural& b) {
    Natural r;
    for (std::size_t i = 0; i < kLimbs; ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; i + j < kLimbs; ++j) {
        const std::uint64_t t = std::uint64_t{a.limb_[i]} * b.limb_[j] + r.limb_[i + j] + carry;
        r.limb_[i + j] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
      }
    }
    return r;
  }

  // a - b for a >= b.
  friend Natural operator-(const Natural& a, const Natural& b) {
    Natural r;
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < kLimbs; ++i) {
      const std::uint64_t t = std::uint64_t{a.limb_[i]} - b.limb_[i] - borrow;
      r.limb_[i] = static_cast<std::uint32_t>(t);
      borrow = (t >> 32) & 1;
    }
    return r;
  }

  friend std::strong_ordering operator<=>(const Natural& a, const Natural& b) {
    return std::lexicographical_compare_three_way(a.limb_.rbegin(), a.limb_.rend(),
                                                  b.limb_.rbegin(), b.limb_.rend());
  }
  friend bool operator==(const Natural&, const Natural&) = default;

  friend void PrintTo(const Natural& n, std::ostream* os) {
    *os << "0x" << std::hex;
    for (auto i = n.limb_.rbegin(); i != n.limb_.rend(); ++i)
      *os << ' ' << *i;
    *os << std::dec;
  }

 private:
  static constexpr std::size_t kLimbs = 8;
  std::array<std::uint32_t, kLimbs> limb_{};
};

Natural IntegerPower(unsigned base, unsigned j) {
  Natural p = 1;
  for (unsigned k = 0; k < j; ++k)
    p = p * base;
  return p;
}

// Every radix and every exponent a 17-character text can need: base^j must be
// exact and 1 / base^i within half a unit in the last place, ties to even.
TEST(ExtendedPowers, ExactPowersAndCorrectlyRoundedInverses) {
  for (unsigned base = 2; base <= 16; ++base) {
    for (unsigned j = 0; j <= 16; ++j) {
      SCOPED_TRACE("base " + std::to_string(base) + ", exponent " + std::to_string(j));
      const Natural exact = IntegerPower(base, j);

      const Extended80 p = extended::Power(base, j);
      ASSERT_NE(p.significand & kTop, 0U);
      // significand * 2^exponent = exact, or significand = exact * 2^-exponent.
      ASSERT_GT(p.exponent, -64);
      if (p.exponent >= 0) {
        EXPECT_EQ(p.significand * Natural::PowerOfTwo(p.exponent), exact) << "Power is not exact";
      } else {
        EXPECT_EQ(Natural(p.significand), exact * Natural::PowerOfTwo(-p.exponent))
            << "Power is not exact";
      }

      // q * 2^e against 1 / D: |q * D - 2^-e| <= D / 2.
      const Extended80 inv = extended::InversePower(base, j);
      ASSERT_NE(inv.significand & kTop, 0U);
      ASSERT_LE(-inv.exponent, 127);
      const Natural target = Natural::PowerOfTwo(-inv.exponent);
      const Natural product = inv.significand * exact;
      const Natural error = product > target ? product - target : target - product;
      ASSERT_TRUE(error <= exact) << "InversePower is off by more than one unit";
      EXPECT_TRUE(2 * error <= exact) << "InversePower is not the nearest";
      if (2 * error == exact) {
        EXPECT_EQ(inv.significand & 1, 0U) << "a tie not to even";
      }
#if PCALC_HAVE_HARDWARE_EXTENDED
      EXPECT_EQ(Hardware(p), extended::hardware::Power(base, j));
      EXPECT_EQ(Hardware(inv), extended::hardware::InversePower(base, j));
#endif
    }
  }
}

// Sums of two extended values where the rounding hangs on the bits that the
// alignment shifts out, on a carry, or on a tie.
struct AddCase {
  const char* name;
  Extended80 a;
  Extended80 b;
  Extended80 expected;
};

void PrintTo(const AddCase& c, std::ostream* os) {
  *os << c.name;
}

class ExtendedAddTable : public ::testing::TestWithParam<AddCase> {};

TEST_P(ExtendedAddTable, RoundsOnce) {
  const auto& c = GetParam();
  EXPECT_EQ(extended::Add(c.a, c.b), c.expected);
  EXPECT_EQ(extended::Add(c.b, c.a), c.expected);
#if PCALC_HAVE_HARDWARE_EXTENDED
  EXPECT_EQ(Hardware(c.a) + Hardware(c.b), Hardware(c.expected));
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ExtendedAddTable,
    ::testing::Values(
        // 1 + 2^-64 + 2^-127: the 2^-127 is shifted out, yet lifts the tie.
        AddCase{"ShiftedOutBitBreaksTie", Ext(kTop, -63), Ext(kTop + 1, -127), Ext(kTop + 1, -63)},
        AddCase{"TieToEven", Ext(kTop, -63), Ext(kTop, -127), Ext(kTop, -63)},
        AddCase{"ThreeQuartersOfAUnitUp", Ext(kTop, -63), Ext(kTop + (kTop >> 1), -127),
                Ext(kTop + 1, -63)},
        AddCase{"FarBelow", Ext(kTop + 1, -63), Ext(~0ULL, -400), Ext(kTop + 1, -63)},
        AddCase{"ZeroIsNeutral", Ext(0, 0), Ext(kTop + 5, 17), Ext(kTop + 5, 17)},
        // (2 - 2^-63) + 1 = 3 - 2^-63: half a unit of the next binade, to even.
        AddCase{"CarryIntoNextBinadeTie", Ext(~0ULL, -63), Ext(kTop, -63), Ext(3ULL << 62, -62)},
        AddCase{"RoundingUpCarriesOut", Ext(~0ULL, -63), Ext(kTop, -127), Ext(kTop, -62)},
        AddCase{"EqualExponentsExact", Ext(kTop + 1, 0), Ext(kTop + 1, 0), Ext(kTop + 1, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

struct AddTermCase {
  const char* name;
  double sum;
  Extended80 power;
  std::uint32_t digit;
  double expected;
};

void PrintTo(const AddTermCase& c, std::ostream* os) {
  *os << c.name;
}

class AddTermTable : public ::testing::TestWithParam<AddTermCase> {};

TEST_P(AddTermTable, RoundsTwice) {
  const auto& c = GetParam();
  EXPECT_TRUE(SameBits(extended::AddTerm(c.sum, c.power, c.digit), c.expected));
#if PCALC_HAVE_HARDWARE_EXTENDED
  EXPECT_TRUE(SameBits(extended::hardware::AddTerm(c.sum, Hardware(c.power), c.digit), c.expected));
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AddTermTable,
    ::testing::Values(
        // 1 + 2^-53 + 2^-65 is 1 + 2^-53 in 64 bits, a tie in 53 that goes to
        // even: down, where one rounding would go up.
        AddTermCase{"TieMadeByExtendedRoundsDown", 1.0, Ext((4097ULL << 51), -116), 1, 1.0},
        // 1 + 2^-52 + 2^-53 - 2^-66: the same tie from below, to even: up.
        AddTermCase{"TieMadeByExtendedRoundsUp", 1.0 + 0x1p-52, Ext((8191ULL << 51), -117), 1,
                    1.0 + 0x1p-51},
        AddTermCase{"ExactTieToEven", 1.0, Ext(kTop, -116), 1, 1.0},
        // The sum below the term: 1 + 2^-53 - 2^-63 plus 2^-63 + 2^-64 is a
        // tie in 64 bits that stays on 1 + 2^-53, then a tie in 53 to even.
        AddTermCase{"SmallerSumTieTwiceToEven", 0x1.8p-63, Ext(kTop + 0x3FF, -63), 1, 1.0},
        AddTermCase{"AboveTie", 1.0, Ext(1025ULL << 53, -116), 1, 1.0 + 0x1p-52},
        // The term 9 * (2^67 + 2^14 + 3) / 9 * 2^-67 needs 67 bits; rounded to
        // 64 it is 1 + 2^-53, a tie that goes down, where one rounding goes up.
        AddTermCase{"TermTieMadeByExtendedRoundsDown", 0.0, Ext(0xE38E38E38E38EAABULL, -67), 9,
                    1.0},
        AddTermCase{"ZeroDigitKeepsSum", 0.1, Ext(kTop, -63), 0, 0.1},
        AddTermCase{"FromZero", 0.0, extended::InversePower(10, 1), 1, 0.1},
        AddTermCase{"FarBelowSum", 0x1p60, Ext(kTop, -200), 15, 0x1p60},
        AddTermCase{"SubnormalExact", kMinSubnormal, Ext(kTop, -1137), 1, 2 * kMinSubnormal},
        AddTermCase{"SubnormalTieUpToEven", kMinSubnormal, Ext(kTop, -1138), 1, 2 * kMinSubnormal},
        AddTermCase{"SubnormalTieDownToEven", 2 * kMinSubnormal, Ext(kTop, -1138), 1,
                    2 * kMinSubnormal},
        AddTermCase{"LargestSubnormalToSmallestNormal", kMinNormal - kMinSubnormal,
                    Ext(kTop, -1138), 1, kMinNormal},
        AddTermCase{"BelowHalfSmallestSubnormal", 0.0, Ext(~0ULL, -1139), 1, 0.0},
        AddTermCase{"HalfSmallestSubnormalToZero", 0.0, Ext(kTop, -1138), 1, 0.0},
        AddTermCase{"AboveHalfSmallestSubnormal", 0.0, Ext(kTop + 1, -1138), 1, kMinSubnormal},
        AddTermCase{"MaxDoubleStays", std::numeric_limits<double>::max(), Ext(~0ULL, 890), 1,
                    std::numeric_limits<double>::max()},
        // Just below half a unit of the largest double, but a tie in 64 bits.
        AddTermCase{"TieMadeByExtendedOverflows", std::numeric_limits<double>::max(),
                    Ext(~0ULL, 906), 1, kInfinity},
        AddTermCase{"TieAtMaxDoubleOverflows", std::numeric_limits<double>::max(), Ext(kTop, 907),
                    1, kInfinity}),
    [](const auto& info) { return std::string(info.param.name); });

struct FractionCase {
  const char* name;
  unsigned base;
  double f;
  unsigned digit;
  double rest;
};

void PrintTo(const FractionCase& c, std::ostream* os) {
  *os << c.name;
}

class FractionDigitTable : public ::testing::TestWithParam<FractionCase> {};

TEST_P(FractionDigitTable, ExactProductRoundedRest) {
  const auto& c = GetParam();
  const auto step = extended::NextFractionDigit(c.base, c.f);
  EXPECT_EQ(step.digit, c.digit);
  EXPECT_TRUE(SameBits(step.rest, c.rest));
#if PCALC_HAVE_HARDWARE_EXTENDED
  const auto hw = extended::hardware::NextFractionDigit(c.base, c.f);
  EXPECT_EQ(hw.digit, c.digit);
  EXPECT_TRUE(SameBits(hw.rest, c.rest));
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FractionDigitTable,
    ::testing::Values(FractionCase{"Zero", 10, 0.0, 0, 0.0}, FractionCase{"One", 10, 1.0, 10, 0.0},
                      FractionCase{"LargestBelowOneHex", 16, 1 - 0x1p-53, 15, 1 - 0x1p-49},
                      FractionCase{"HalfBinary", 2, 0.5, 1, 0.0},
                      // 3 * (1/3 rounded down) is 1 - 2^-54, a tie between 1 - 2^-53 and 1.
                      FractionCase{"ThirdRestRoundsToOne", 3, 1.0 / 3, 0, 1.0},
                      // 3 * (1/4 + 2^-54) = 3/4 + 3 * 2^-54, halfway in the 2^-53 grid.
                      FractionCase{"RestTieUpToEven", 3, 0.25 + 0x1p-54, 0, 0.75 + 0x1p-52},
                      FractionCase{"RestTieDownToEven", 3, 0.25 + 3 * 0x1p-54, 0, 0.75 + 0x1p-51},
                      FractionCase{"PointThreeGivesTwo", 10, 0.3, 2, 0x1.fffffffffffffp-1},
                      FractionCase{"SubnormalExact", 3, 5 * 0x1p-1074, 0, 15 * 0x1p-1074},
                      // (3 * 2^52 - 3) * 2^-1074 is normal and halfway in its binade's grid.
                      FractionCase{"SubnormalProductTie", 3, 0x1p-1022 - 0x1p-1074, 0,
                                   (3 * 0x1p52 - 4) * 0x1p-1074}),
    [](const auto& info) { return std::string(info.param.name); });

// The conversions where the extended roundings show: each reads differently if
// the term or the sum were rounded to double directly, or rounded only once;
// and the edges of the range in which the digits are summed exactly.
struct ReadCase {
  const char* name;
  const char* text;
  int base;
  int fracDigits;
  double value;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class ExtendedReadTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ExtendedReadTable, ReadsThroughExtended) {
  const auto& c = GetParam();
  const PNumber n{c.text, 0, static_cast<std::uint8_t>(c.base),
                  static_cast<std::uint8_t>(c.fracDigits)};
  EXPECT_TRUE(SameBits(TextToValue(n), c.value));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ExtendedReadTable,
    ::testing::Values(
        // The double just above 0.29, where double arithmetic gives 0.29.
        ReadCase{"TwentyNineHundredths", " 0.29", 10, 2, 0x1.28f5c28f5c290p-2},
        // The last sum is a tie in 53 bits only after its 64-bit rounding;
        // one rounding would give the double below.
        ReadCase{"SumTieDecimal", " 4408.28839", 10, 5, 0x1.13849d3ed527ep+12},
        ReadCase{"SumTieDecimalNegative", "-4408.28839", 10, 5, -0x1.13849d3ed527ep+12},
        ReadCase{"SumTieRadix13", " 738C68.193", 13, 3, 0x1.4a21410d666c6p+21},
        ReadCase{"SumTieRadix14", " 3C.C604950AD", 14, 9, 0x1.b71a5f10240b6p+5},
        // Sixteen fraction digits after a point in position 1: the deepest power.
        ReadCase{"SixteenHexFractionDigits", ".FFFFFFFFFFFFFFFF", 16, 16, 1.0},
        ReadCase{"SixteenTernaryFractionDigits", ".2222222222222222", 3, 16, 0x1.ffffff38736dfp-1},
        // Up to 2^53 in units of the last digit read nothing is rounded; past
        // it the steps round again.
        ReadCase{"IntegerAtExactLimit", " 20000000000000 ", 16, 0, 0x1p53},
        ReadCase{"IntegerPastLimitTieDown", " 20000000000001 ", 16, 0, 0x1p53},
        ReadCase{"IntegerPastLimitTieUp", " 20000000000003 ", 16, 0, 0x1.0000000000002p53},
        ReadCase{"LongestHexInteger", " FFFFFFFFFFFFFFF ", 16, 0, 0x1p60},
        ReadCase{"HexFractionWithinLimit", " 1.0000000000001", 16, 13, 0x1.0000000000001p0},
        ReadCase{"HexFractionPastLimit", " 1.00000000000001", 16, 14, 1.0},
        ReadCase{"HexFractionPastLimitTieDown", " 1.00000000000008", 16, 14, 1.0},
        ReadCase{"HexFractionPastLimitTieUp", " 1.00000000000018", 16, 14, 0x1.0000000000002p0},
        ReadCase{"FaceAboveRadixInFraction", " 1.F", 2, 1, 8.5}),
    [](const auto& info) { return std::string(info.param.name); });

// Non-power-of-two radixes where rounding the rest gives exactly 1, so the next
// digit is the radix itself; the text still reads back as the same double.
struct WriteCase {
  const char* name;
  double value;
  int base;
  int fracDigits;
  const char* text;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

class ExtendedWriteTable : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ExtendedWriteTable, DigitEqualToRadix) {
  const auto& c = GetParam();
  const PNumber n{"", c.value, static_cast<std::uint8_t>(c.base),
                  static_cast<std::uint8_t>(c.fracDigits)};
  const Conversion r = ConvertValueToText(n);
  EXPECT_EQ(r.text, c.text);
  const PNumber back{r.text, 0, n.Base, r.count};
  EXPECT_TRUE(SameBits(TextToValue(back), c.value));
}

INSTANTIATE_TEST_SUITE_P(Rows, ExtendedWriteTable,
                         ::testing::Values(WriteCase{"SeventhRadix7", 1.0 / 7, 7, 3, " 0.070"},
                                           WriteCase{"SixthRadix6", 1.0 / 6, 6, 3, " 0.060"},
                                           WriteCase{"TwelfthRadix12", 1.0 / 12, 12, 3, " 0.0C0"},
                                           WriteCase{"TwoFifteenthsRadix15", 2.0 / 15, 15, 4,
                                                     " 0.1F00"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pcalc
