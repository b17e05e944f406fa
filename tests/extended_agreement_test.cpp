// The integer emulation of the extended steps against the hardware format, bit
// for bit, on random cases: whole conversions (texts of up to 17 characters in
// every radix with every fraction count, and doubles written back as text) and
// the single steps over ranges wider than the conversions reach.
//
// PCALC_AGREEMENT_CASES sets the number of cases per test (default 200000);
// PCALC_AGREEMENT_SEED changes the seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "number/Extended.h"
#include "number/ExtendedHardware.h"
#include "number/PNumber.h"
#include "tests/ExtendedSteps.h"

namespace pcalc {
namespace {

#if PCALC_HAVE_HARDWARE_EXTENDED

namespace hw = extended::hardware;
using extended::Extended80;

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* s = std::getenv(name);
  if (s == nullptr || *s == '\0') return fallback;
  return std::strtoull(s, nullptr, 10);
}

std::uint64_t CaseCount() {
  return FromEnvironment("PCALC_AGREEMENT_CASES", 200000);
}

std::string Hex(double x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%a", x);
  return buf;
}

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

unsigned Face(char c) {
  const int v = DigitValue(static_cast<unsigned char>(c));
  return v < 0 ? 0U : static_cast<unsigned>(v);
}

// The reading rules once more, for ASCII texts, with the steps in long double.
// With Steps = double every step is plain double arithmetic instead, which
// shows how many cases the extended roundings decide.
template <class Steps>
double Read(std::string_view text, unsigned base, unsigned fracDigits) {
  if (text.empty()) return 0;
  const std::size_t point = text.find('.');
  const std::size_t intEnd = point == std::string_view::npos ? text.size() - 1 : point;
  double sum = 0;
  unsigned j = 0;
  for (std::size_t k = intEnd; k-- > 1;)
    sum = Steps::Add(sum, Steps::Power(base, j++), text[k]);
  if (point != std::string_view::npos) {
    for (unsigned i = 1; point + i < text.size() && i <= fracDigits; ++i) {
      sum = Steps::Add(sum, Steps::InversePower(base, i), text[point + i]);
    }
  }
  return text.front() == '-' ? -sum : sum;
}

template <class Steps>
Conversion Write(double value, unsigned base, unsigned fracDigits) {
  using Failure = Conversion::Failure;
  const double magnitude = std::fabs(value);
  if (!(magnitude < 2147483648.0)) return {" 0 ", 0, Failure::kMagnitude};
  std::string digits;
  for (auto n = static_cast<std::uint32_t>(magnitude); digits.empty() || n != 0; n /= base) {
    digits.insert(digits.begin(), DigitChar(n % base));
  }
  if (digits.size() > 15) return {" 0 ", 0, Failure::kIntegerDigits};
  std::string text = (value < 0 ? "-" : " ") + digits;
  if (fracDigits == 0) return {text + ' ', 0, Failure::kNone};
  text += '.';
  std::uint8_t count = 0;
  double f = magnitude - std::trunc(magnitude);
  for (; count < fracDigits && text.size() < 17; ++count) {
    const auto [digit, rest] = Steps::Digit(base, f);
    text += DigitChar(digit);
    f = rest;
  }
  return {text, count, Failure::kNone};
}

struct HardwareSteps {
  static long double Power(unsigned b, unsigned j) { return hw::Power(b, j); }
  static long double InversePower(unsigned b, unsigned i) { return hw::InversePower(b, i); }
  static double Add(double s, long double p, char c) { return hw::AddTerm(s, p, Face(c)); }
  static hw::FractionStep Digit(unsigned b, double f) { return hw::NextFractionDigit(b, f); }
};

struct DoubleSteps {
  static double Power(unsigned b, unsigned j) { return std::pow(double(b), double(j)); }
  static double InversePower(unsigned b, unsigned i) { return 1 / Power(b, i); }
  static double Add(double s, double p, char c) { return s + p * Face(c); }
  static hw::FractionStep Digit(unsigned b, double f) {
    const double t = b * f;
    const auto digit = static_cast<unsigned>(t);
    return {digit, t - digit};
  }
};

class Random {
 public:
  explicit Random(std::uint64_t salt)
      : rng_(FromEnvironment("PCALC_AGREEMENT_SEED", 20240601) * 1000003 + salt) {}

  std::uint64_t Bits() { return rng_(); }
  unsigned Below(unsigned n) { return static_cast<unsigned>(rng_() % n); }
  bool Chance(unsigned percent) { return Below(100) < percent; }
  int Between(int lo, int hi) {
    return lo + static_cast<int>(Below(static_cast<unsigned>(hi - lo + 1)));
  }

  unsigned Base() { return 2 + Below(15); }

  // Mostly well-formed number texts, with every kind of stray character the
  // reading rules give a meaning to.
  std::string Text(unsigned base) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    static constexpr char kLower[] = "0123456789abcdef";
    static constexpr char kOther[] = " -.xZ!";
    const unsigned length = Chance(70) ? 10 + Below(8) : Below(18);
    std::string t;
    for (unsigned k = 0; k < length; ++k) {
      const unsigned r = Below(100);
      if (r < 85) {
        const unsigned d = Below(base);
        t += Chance(50) ? kDigits[d] : kLower[d];
      } else if (r < 90) {
        t += kDigits[Below(16)];
      } else {
        t += kOther[Below(sizeof kOther - 1)];
      }
    }
    if (!t.empty()) {
      const unsigned r = Below(100);
      t[0] = r < 45 ? ' ' : r < 90 ? '-' : t[0];
      if (Chance(65)) t[Below(static_cast<unsigned>(t.size()))] = '.';
      if (Chance(35)) t.back() = ' ';
    }
    return t;
  }

  unsigned TextFractionCount(const std::string& text) {
    const unsigned r = Below(100);
    if (r < 85) return Below(18);
    if (r < 95) return FractionDigitCount(text);
    return Below(256);
  }

  // A finite double with a random significand and a binary exponent in [lo, hi].
  double Scaled(int lo, int hi) {
    const double m = static_cast<double>((Bits() >> 11) | (std::uint64_t{1} << 52));
    return std::ldexp(m, Between(lo, hi) - 52);  // rounds onto the subnormal grid
  }

  double Typed() {
    const unsigned base = Base();
    const std::string text = Text(base);
    return TextToValue(PNumber{text, 0, static_cast<std::uint8_t>(base),
                               static_cast<std::uint8_t>(TextFractionCount(text))});
  }

  // Values the calculator writes: typed numbers, results of operations on
  // them, ratios of small integers and their neighbours, anything in range,
  // the tiny and subnormal, and the edges of the integer part.
  double Value() {
    const unsigned r = Below(100);
    double v = 0;
    if (r < 30) {
      v = Typed();
    } else if (r < 45) {
      const double a = Typed(), b = Typed();
      switch (Below(4)) {
        case 0:
          v = a + b;
          break;
        case 1:
          v = a - b;
          break;
        case 2:
          v = a * b;
          break;
        default:
          v = a / b;
          break;
      }
    } else if (r < 55) {
      v = static_cast<double>(1 + Below(100000)) / std::pow(double(Base()), Between(1, 12));
      for (int k = Between(-3, 3); k != 0; k += k > 0 ? -1 : 1) {
        v = std::nextafter(v, k > 0 ? 2.0 * v : 0.0);
      }
    } else if (r < 85) {
      v = Scaled(-70, 31);
    } else if (r < 95) {
      v = Scaled(-1074, -70);
    } else {
      v = std::ldexp(1.0, Between(14, 31)) + Between(-2, 2) + 0.5 * Below(2);
    }
    return Chance(50) ? -v : v;
  }

  unsigned ValueFractionCount() { return Chance(80) ? Below(17) : Below(256); }

 private:
  std::mt19937_64 rng_;
};

// Prints what a run covered; the counts are of cases where plain double
// arithmetic reads or writes differently, so they show the sample reaches
// the cases the extended steps decide.
void Report(const char* what, std::uint64_t cases, std::uint64_t decided) {
  std::printf("[  cases   ] %s: %llu, of which %llu differ in plain double arithmetic\n", what,
              static_cast<unsigned long long>(cases), static_cast<unsigned long long>(decided));
}

constexpr int kShownMismatches = 10;

TEST(ExtendedAgreement, TextToValueMatchesHardware) {
  Random random(1);
  const std::uint64_t n = CaseCount();
  std::uint64_t mismatches = 0, decided = 0;
  for (std::uint64_t k = 0; k < n; ++k) {
    const unsigned base = random.Base();
    const std::string text = random.Text(base);
    const unsigned frac = random.TextFractionCount(text);
    const double got = TextToValue(
        PNumber{text, 0, static_cast<std::uint8_t>(base), static_cast<std::uint8_t>(frac)});
    const double want = Read<HardwareSteps>(text, base, frac);
    if (!SameBits(got, want) && ++mismatches <= kShownMismatches) {
      ADD_FAILURE() << "\"" << text << "\" radix " << base << ", " << frac
                    << " fraction digits: " << Hex(got) << ", hardware " << Hex(want);
    }
    if (!SameBits(Read<DoubleSteps>(text, base, frac), want)) ++decided;
  }
  EXPECT_EQ(mismatches, 0U);
  Report("texts", n, decided);
  if (n >= 10000) {
    EXPECT_GT(decided, 0U) << "the texts never reach an extended rounding";
  }
}

TEST(ExtendedAgreement, ValueToTextMatchesHardware) {
  Random random(2);
  const std::uint64_t n = CaseCount();
  std::uint64_t mismatches = 0, decided = 0;
  for (std::uint64_t k = 0; k < n; ++k) {
    const unsigned base = random.Base();
    const double value = random.Value();
    const unsigned frac = random.ValueFractionCount();
    const Conversion got = ConvertValueToText(
        PNumber{"", value, static_cast<std::uint8_t>(base), static_cast<std::uint8_t>(frac)});
    const Conversion want = Write<HardwareSteps>(value, base, frac);
    if ((got.text != want.text || got.count != want.count || got.failure != want.failure) &&
        ++mismatches <= kShownMismatches) {
      ADD_FAILURE() << Hex(value) << " radix " << base << ", " << frac << " fraction digits: \""
                    << got.text << "\" (" << int{got.count} << "), hardware \"" << want.text
                    << "\" (" << int{want.count} << ")";
    }
    if (Write<DoubleSteps>(value, base, frac).text != want.text) ++decided;
  }
  EXPECT_EQ(mismatches, 0U);
  Report("values", n, decided);
  if (n >= 10000) {
    EXPECT_GT(decided, 0U) << "the values never reach an extended rounding";
  }
}

long double Hardware(Extended80 x) {
  return std::ldexp(static_cast<long double>(x.significand), x.exponent);
}

// Random significands, half of them with the few set bits or the low-bit
// patterns that put a sum or a product on a tie.
Extended80 RandomExtended(Random& random, int exponent) {
  static constexpr std::uint64_t kLowBits[] = {0, 0x3FF, 0x400, 0x401, 0x7FF, 1, 3};
  std::uint64_t significand = random.Bits();
  switch (random.Below(4)) {
    case 0:
      significand = (std::uint64_t{1} << random.Below(64)) | (std::uint64_t{1} << random.Below(64));
      break;
    case 1:
      significand = (significand & ~std::uint64_t{0x7FF}) | kLowBits[random.Below(7)];
      break;
    default:
      break;
  }
  return {significand | std::uint64_t{1} << 63, exponent};
}

// The building blocks one by one: the sum of two extended values at any
// distance, products with any 32-bit factor, the rounding to double at both
// ends of its range, reciprocals and the exact widening of a double.
TEST(ExtendedAgreement, OperationsMatchHardware) {
  Random random(5);
  const std::uint64_t n = CaseCount();
  std::uint64_t mismatches = 0;
  const auto check = [&](bool same, const char* what, Extended80 x, Extended80 y) {
    if (!same && ++mismatches <= kShownMismatches) {
      ADD_FAILURE() << what << " of " << x.significand << " * 2^" << x.exponent << " and "
                    << y.significand << " * 2^" << y.exponent;
    }
  };
  for (std::uint64_t k = 0; k < n; ++k) {
    const Extended80 a = RandomExtended(random, random.Between(-1100, 1000));
    const int distance = random.Chance(90) ? random.Between(0, 140) : random.Between(0, 1000);
    const Extended80 b = RandomExtended(random, a.exponent - distance);
    check(Hardware(extended::Add(a, b)) == Hardware(a) + Hardware(b), "sum", a, b);

    const std::uint32_t factor =
        random.Chance(50) ? random.Below(17) : static_cast<std::uint32_t>(random.Bits());
    check(Hardware(extended::Multiply(a, factor)) == Hardware(a) * factor, "product", a,
          {factor, 0});
    check(Hardware(extended::Reciprocal(a)) == 1 / Hardware(a), "reciprocal", a, a);

    static constexpr int kEdges[] = {-1140, -1080, -1030, -60, 1010};
    const int lo = kEdges[random.Below(5)];
    const Extended80 x = RandomExtended(random, random.Between(lo, lo + 60) - 63);
    check(SameBits(extended::ToDouble(x), static_cast<double>(Hardware(x))), "double", x, x);

    const double d = random.Chance(20) ? random.Scaled(-1074, -1000) : random.Scaled(-1074, 1023);
    if (Hardware(extended::FromDouble(d)) != d && ++mismatches <= kShownMismatches) {
      ADD_FAILURE() << "widening of " << Hex(d);
    }
  }
  EXPECT_EQ(mismatches, 0U);
}

// Sums and terms of any size and any distance apart, subnormal and overflowing
// results included, and digits beyond 15.
TEST(ExtendedAgreement, AddTermMatchesHardware) {
  Random random(3);
  const std::uint64_t n = CaseCount();
  std::uint64_t mismatches = 0;
  for (std::uint64_t k = 0; k < n; ++k) {
    const unsigned r = random.Below(100);
    double sum = 0;
    int top = random.Between(-1140, 1023);  // of the term
    if (r < 50) {
      sum = random.Scaled(-80, 64);
    } else if (r < 62) {
      sum = random.Scaled(-1074, 1023);
    } else if (r < 77) {
      sum = std::ldexp(static_cast<double>(random.Bits() >> 12), -1074);  // subnormal
    }
    if (sum != 0) {
      top = std::ilogb(sum) +
            (random.Chance(80) ? random.Between(-140, 4) : random.Between(-300, 300));
    }
    top = std::max(-1200, std::min(top, 1100));
    const Extended80 power = RandomExtended(random, top - 63);
    if (r >= 77 && r < 95) {
      // One or two bits about the term's last: ties in 64 bits.
      sum = std::ldexp(1.0 + 2 * random.Below(2), top - 63 - random.Between(-2, 12));
    }
    const std::uint32_t digit =
        random.Chance(75) ? random.Below(16) : static_cast<std::uint32_t>(random.Bits());
    const double got = extended::AddTerm(sum, power, digit);
    const double want = hw::AddTerm(sum, Hardware(power), digit);
    if (!SameBits(got, want) && ++mismatches <= kShownMismatches) {
      ADD_FAILURE() << Hex(sum) << " + " << Hex(static_cast<double>(Hardware(power))) << " ("
                    << power.significand << " * 2^" << power.exponent << ") * " << digit << ": "
                    << Hex(got) << ", hardware " << Hex(want);
    }
  }
  EXPECT_EQ(mismatches, 0U);
}

// Every double in [0, 1] the digit loop can meet, down to the subnormals, in
// the conversions' radixes and in larger ones.
TEST(ExtendedAgreement, NextFractionDigitMatchesHardware) {
  Random random(4);
  const std::uint64_t n = CaseCount();
  std::uint64_t mismatches = 0;
  for (std::uint64_t k = 0; k < n; ++k) {
    const unsigned base = random.Chance(90) ? random.Base() : 17 + random.Below(2031);
    const unsigned r = random.Below(100);
    double f = 0;
    if (r < 70) {
      f = random.Scaled(-60, -1);
    } else if (r < 85) {
      f = random.Scaled(-1074, -60);
    } else if (r < 95) {
      f = 1 - std::ldexp(static_cast<double>(1 + random.Below(64)), -53);
    } else {
      f = random.Chance(50) ? 1.0 : 0.0;
    }
    const auto got = extended::NextFractionDigit(base, f);
    const auto want = hw::NextFractionDigit(base, f);
    if ((got.digit != want.digit || !SameBits(got.rest, want.rest)) &&
        ++mismatches <= kShownMismatches) {
      ADD_FAILURE() << "radix " << base << ", f " << Hex(f) << ": " << got.digit << " "
                    << Hex(got.rest) << ", hardware " << want.digit << " " << Hex(want.rest);
    }
  }
  EXPECT_EQ(mismatches, 0U);
}

// Beyond the exponents a text needs, powers are rounded a multiplication at a
// time as the hardware rounds them.
TEST(ExtendedAgreement, PowersMatchHardware) {
  for (unsigned base = 1; base <= 300; ++base) {
    for (unsigned j = 0; j <= 80; ++j) {
      ASSERT_EQ(Hardware(extended::Power(base, j)), hw::Power(base, j)) << base << "^" << j;
      ASSERT_EQ(Hardware(extended::InversePower(base, j)), hw::InversePower(base, j))
          << base << "^-" << j;
    }
  }
}

#else

TEST(ExtendedAgreement, NeedsTheHardwareFormat) {
  GTEST_SKIP() << "long double is not the 80-bit extended format here, or "
                  "PCALC_HARDWARE_EXTENDED is OFF: nothing to agree with";
}

#endif

}  // namespace
}  // namespace pcalc
