// ConvertValueToText against a model built from integer arithmetic alone.
//
// A finite double is m * 2^e with integer m and e, so every step of the
// conversion can be carried out exactly on integers: the integer part, each
// product base * f, its integer part, and the rounding of the rest back to a
// double (to nearest, ties to even, subnormals included). Nothing here uses
// long double, so the model shares no rounding with the code under test.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "number/PNumber.h"

namespace pcalc {
namespace {

using Failure = Conversion::Failure;

// An exact non-negative dyadic number m * 2^e.
struct Dyadic {
  std::uint64_t m = 0;
  int e = 0;
};

constexpr int kMinExponent = -1074;  // the weight of the lowest subnormal bit

// m * 2^e rounded to the double grid, to nearest with ties to even.
Dyadic RoundToDouble(Dyadic x) {
  if (x.m == 0) return {0, 0};
  const int top = static_cast<int>(std::bit_width(x.m)) - 1 + x.e;
  const int q = std::max(top - 52, kMinExponent);  // exponent of one ulp
  if (q <= x.e) return x;
  const int shift = q - x.e;
  if (shift > 63) return {0, q};  // below half an ulp: m < 2^64 <= 2^(shift-1)
  std::uint64_t kept = x.m >> shift;
  const std::uint64_t rest = x.m - (kept << shift);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  return {kept, q};
}

// |v| as m * 2^e, exactly.
Dyadic Decompose(double v) {
  int exp = 0;
  const double fraction = std::frexp(std::fabs(v), &exp);
  if (fraction == 0) return {0, 0};
  return {static_cast<std::uint64_t>(std::ldexp(fraction, 53)), exp - 53};
}

struct Rendered {
  std::string text;
  int count = 0;
  Failure failure = Failure::kNone;
  bool operator==(const Rendered&) const = default;
};

void PrintTo(const Rendered& r, std::ostream* os) {
  *os << "[" << r.text << "] count " << r.count << " failure " << static_cast<int>(r.failure);
}

// The conversion, step for step, on exact integers.
Rendered Model(double value, unsigned base, unsigned fracDigits) {
  if (std::isnan(value) || !(std::fabs(value) < 2147483648.0)) {
    return {" 0 ", 0, Failure::kMagnitude};
  }
  const Dyadic x = Decompose(value);
  std::uint64_t n = 0;
  Dyadic f = x;
  if (x.m != 0) {
    // |value| < 2^31 and m >= 2^52, so e < 0.
    const int s = -x.e;
    n = s >= 64 ? 0 : x.m >> s;
    f.m = s >= 64 ? x.m : x.m & ((std::uint64_t{1} << s) - 1);
  }
  static const char kDigits[] = "0123456789ABCDEF";
  std::string integer;
  do {
    integer.insert(integer.begin(), kDigits[n % base]);
    n /= base;
  } while (n != 0);
  if (integer.size() > 15) return {" 0 ", 0, Failure::kIntegerDigits};

  std::string text = (value < 0 ? "-" : " ") + integer;
  if (fracDigits == 0) return {text + " ", 0, Failure::kNone};
  text += '.';
  int count = 0;
  while (count < static_cast<int>(fracDigits) && text.size() < 17) {
    // t = base * f exactly; f <= 1 has at most 54 significant bits here.
    const std::uint64_t t = f.m * base;
    std::uint64_t digit = 0;
    Dyadic rest{t, f.e};
    if (f.m != 0 && f.e < 0) {
      const int s = -f.e;
      digit = s >= 64 ? 0 : t >> s;
      rest.m = s >= 64 ? t : t & ((std::uint64_t{1} << s) - 1);
    } else if (f.m != 0) {
      digit = t << f.e;  // f has become exactly 1
      rest = {0, 0};
    }
    if (digit > 15) {
      ADD_FAILURE() << "model: digit " << digit << " in radix " << base;
      return {};
    }
    text += kDigits[digit];
    f = RoundToDouble(rest);
    ++count;
  }
  return {text, count, Failure::kNone};
}

Rendered Actual(double value, unsigned base, unsigned fracDigits) {
  const Conversion c = ConvertValueToText(
      {"", value, static_cast<std::uint8_t>(base), static_cast<std::uint8_t>(fracDigits)});
  return {c.text, c.count, c.failure};
}

// The model itself, on rows whose digits are known.
TEST(ValueToTextModel, KnownRows) {
  EXPECT_EQ(Model(0.3, 10, 3), (Rendered{" 0.299", 3}));
  EXPECT_EQ(Model(1.0 / 3, 3, 3), (Rendered{" 0.030", 3}));
  EXPECT_EQ(Model(1.0 / 3, 10, 20), (Rendered{" 0.33333333333333", 14}));
  EXPECT_EQ(Model(-5.75, 2, 2), (Rendered{"-101.11", 2}));
  EXPECT_EQ(Model(32767, 2, 3), (Rendered{" 111111111111111.", 0}));
  EXPECT_EQ(Model(32768, 2, 3), (Rendered{" 0 ", 0, Failure::kIntegerDigits}));
  EXPECT_EQ(Model(2147483648.0, 16, 0), (Rendered{" 0 ", 0, Failure::kMagnitude}));
  EXPECT_EQ(Model(-0.0, 10, 0), (Rendered{" 0 ", 0}));
  EXPECT_EQ(Model(0x1p-1074, 2, 16), (Rendered{" 0.00000000000000", 14}));
}

// Values of every kind a calculator can hold, and the edges of the failures.
std::vector<double> Values() {
  std::mt19937_64 rng(20240611);
  std::vector<double> values = {0.0,
                                -0.0,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min(),
                                2147483647.0,
                                2147483647.9999998,
                                2147483648.0,
                                -2147483648.0,
                                0.1,
                                0.3,
                                1.0 / 3,
                                2.0 / 3,
                                0.7,
                                std::nextafter(1.0, 0.0)};
  // Around each power of each radix, including base^15 where radix 2 to 4 fail.
  for (unsigned base = 2; base <= 16; ++base) {
    double p = 1;
    for (int k = 0; k <= 16 && p < 4e9; ++k, p *= base) {
      for (double v : {p, p - 1, std::nextafter(p, 0.0), std::nextafter(p, 1e300), p + 0.5}) {
        values.push_back(v);
      }
    }
  }
  auto bits = [&](int n) { return rng() >> (64 - n); };
  for (int i = 0; i < 6000; ++i) {
    const double sign = (rng() & 1) != 0 ? -1.0 : 1.0;
    const double mantissa = std::ldexp(static_cast<double>(bits(53) | (1ULL << 52)), -53);
    switch (i % 6) {
      case 0:  // anywhere below 2^31
        values.push_back(sign * std::ldexp(mantissa, static_cast<int>(rng() % 32)));
        break;
      case 1:  // small, down into the subnormals
        values.push_back(sign * std::ldexp(mantissa, -static_cast<int>(rng() % 1080)));
        break;
      case 2:  // a decimal as typed: n / 10^k
        values.push_back(sign * static_cast<double>(bits(40)) /
                         std::pow(10.0, static_cast<int>(rng() % 16)));
        break;
      case 3:  // a short binary fraction
        values.push_back(sign *
                         std::ldexp(static_cast<double>(bits(20)), -static_cast<int>(rng() % 20)));
        break;
      case 4:  // a quotient of two small integers
        values.push_back(sign * static_cast<double>(bits(16) + 1) /
                         static_cast<double>(bits(12) + 1));
        break;
      default:  // just below or above an integer
        values.push_back(std::nextafter(sign * static_cast<double>(bits(20)),
                                        (rng() & 1) != 0 ? 1e300 : -1e300));
        break;
    }
  }
  return values;
}

TEST(ValueToTextProperty, MatchesExactModel) {
  const std::vector<double> values = Values();
  const unsigned fracCounts[] = {0, 1, 2, 3, 5, 8, 13, 14, 15, 16, 20, 255};
  int mismatches = 0;
  for (double v : values) {
    for (unsigned base = 2; base <= 16; ++base) {
      for (unsigned fd : fracCounts) {
        const Rendered want = Model(v, base, fd);
        const Rendered got = Actual(v, base, fd);
        if (got == want) continue;
        ADD_FAILURE() << "value " << std::hexfloat << v << std::defaultfloat << " (" << v
                      << "), radix " << base << ", " << fd << " fraction digits\n  want "
                      << ::testing::PrintToString(want) << "\n   got "
                      << ::testing::PrintToString(got);
        if (++mismatches == 20) return;
      }
    }
  }
}

}  // namespace
}  // namespace pcalc
