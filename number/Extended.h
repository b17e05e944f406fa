// The steps of the two conversions that are carried out in the 80-bit extended
// format (64-bit significand, round to nearest, ties to even). The digits the
// calculator shows depend on these roundings, so they are kept in one place and
// done in integer arithmetic: long double has that format only on x86, and the
// same text must read as the same double on every CPU.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <limits>
#include <utility>

namespace pcalc::extended {

__extension__ typedef unsigned __int128 U128;

// A non-negative value of the 80-bit extended format: significand * 2^exponent,
// with bit 63 of the significand set, or zero when the significand is 0. The
// exponent is not bounded as the format's is; no step comes near that range,
// so there are no subnormals, infinities or NaNs to mirror.
struct Extended80 {
  std::uint64_t significand = 0;
  int exponent = 0;

  friend constexpr bool operator==(const Extended80&, const Extended80&) = default;
};

inline constexpr Extended80 kOne{std::uint64_t{1} << 63, -63};

namespace detail {

constexpr int BitWidth(U128 m) {
  const auto high = static_cast<std::uint64_t>(m >> 64);
  if (high != 0) return 64 + std::bit_width(high);
  return std::bit_width(static_cast<std::uint64_t>(m));
}

// m * 2^exponent rounded to 64 significant bits. `inexact` stands for a
// positive amount below the last bit of m; it only breaks ties, so m must
// keep at least one bit below the 64 that stay.
constexpr Extended80 Round(U128 m, int exponent, bool inexact = false) {
  const int width = BitWidth(m);
  if (width <= 64) {
    assert(!inexact);
    if (width == 0) return {};
    return {static_cast<std::uint64_t>(m) << (64 - width), exponent - (64 - width)};
  }
  const int drop = width - 64;
  auto kept = static_cast<std::uint64_t>(m >> drop);
  const U128 rest = m & ((U128{1} << drop) - 1);
  const U128 half = U128{1} << (drop - 1);
  if (rest > half || (rest == half && (inexact || (kept & 1) != 0))) {
    if (++kept == 0) return {std::uint64_t{1} << 63, exponent + drop + 1};
  }
  return {kept, exponent + drop};
}

struct DoubleParts {
  std::uint64_t significand;  // below 2^53; 0 only for zero
  int exponent;               // value = significand * 2^exponent
};

// A finite non-negative double split exactly, subnormals included.
constexpr DoubleParts Split(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  assert((bits >> 63) == 0 && ((bits >> 52) & 0x7FF) != 0x7FF);
  const auto field = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (field == 0) return {fraction, -1074};
  return {fraction | std::uint64_t{1} << 52, field - 1075};
}

}  // namespace detail

// The exact extended value of a finite non-negative double.
constexpr Extended80 FromDouble(double x) {
  const detail::DoubleParts p = detail::Split(x);
  return detail::Round(p.significand, p.exponent);
}

// x rounded to double, to nearest, ties to even; tiny values round onto the
// subnormal grid and huge ones to infinity, as a hardware conversion does.
constexpr double ToDouble(Extended80 x) {
  if (x.significand == 0) return 0;
  const int top = x.exponent + 63;  // x lies in [2^top, 2^(top+1))
  if (top > 1023) return std::numeric_limits<double>::infinity();
  // A normal double keeps 53 of the 64 bits; a subnormal keeps those at or
  // above 2^-1074.
  const int drop = top >= -1022 ? 11 : 11 + (-1022 - top);
  if (drop > 64) return 0;  // below half the smallest subnormal
  std::uint64_t kept = 0;
  if (drop == 64) {
    // x in [2^-1075, 2^-1074): half the smallest subnormal is a tie, to 0.
    kept = x.significand > std::uint64_t{1} << 63 ? 1 : 0;
  } else {
    kept = x.significand >> drop;
    const std::uint64_t rest = x.significand & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  }
  // A carry out of the significand moves into the exponent field by itself,
  // up to infinity, and takes the largest subnormal to the smallest normal.
  if (top < -1022) return std::bit_cast<double>(kept);
  return std::bit_cast<double>((static_cast<std::uint64_t>(top + 1022) << 52) + kept);
}

// x * k rounded to extended.
constexpr Extended80 Multiply(Extended80 x, std::uint32_t k) {
  return detail::Round(static_cast<U128>(x.significand) * k, x.exponent);
}

// a + b rounded to extended.
constexpr Extended80 Add(Extended80 a, Extended80 b) {
  if (a.significand == 0) return b;
  if (b.significand == 0) return a;
  if (a.exponent < b.exponent) std::swap(a, b);
  // Both significands start at bit 125 less the shift of b, so the sum (below
  // 2^127) keeps 62 bits beyond the 64 that stay; what b loses past them can
  // only break a tie.
  const auto shift = static_cast<unsigned>(a.exponent - b.exponent);
  const U128 high = static_cast<U128>(a.significand) << 62;
  const U128 low = static_cast<U128>(b.significand) << 62;
  U128 aligned = 0;
  bool lost = true;
  if (shift < 126) {
    aligned = low >> shift;
    lost = (aligned << shift) != low;
  }
  return detail::Round(high + aligned, a.exponent - 62, lost);
}

// 1 / x rounded to extended; x must not be zero.
constexpr Extended80 Reciprocal(Extended80 x) {
  assert(x.significand != 0);
  if (x.significand == 0) return {};
  const int exponent = -127 - x.exponent;  // 1/x = (2^127 / significand) * 2^exponent
  if (x.significand == std::uint64_t{1} << 63) return {x.significand, exponent + 1};
  const U128 numerator = U128{1} << 127;
  // For a significand above 2^63 the quotient lies in (2^63, 2^64 - 2]:
  // exactly the bits that stay, and rounding up cannot carry out of them.
  auto q = static_cast<std::uint64_t>(numerator / x.significand);
  const U128 twiceRest = (numerator - static_cast<U128>(q) * x.significand) << 1;
  if (twiceRest > x.significand || (twiceRest == x.significand && (q & 1) != 0)) ++q;
  return {q, exponent};
}

namespace detail {

// base^j one multiplication at a time, each rounded: exact while base^j fits
// 64 bits, which every radix 2..16 does up to the 16th power.
constexpr Extended80 PowerBySteps(unsigned base, unsigned j) {
  Extended80 p = kOne;
  for (unsigned k = 0; k < j; ++k)
    p = Multiply(p, base);
  return p;
}

inline constexpr unsigned kTableBases = 17;      // indexed by the radix itself
inline constexpr unsigned kTableExponents = 17;  // a 17-character text needs 0..16

struct PowerTable {
  Extended80 power[kTableBases][kTableExponents];
  Extended80 inverse[kTableBases][kTableExponents];
};

constexpr PowerTable MakePowerTable() {
  PowerTable t{};
  for (unsigned base = 2; base < kTableBases; ++base) {
    for (unsigned j = 0; j < kTableExponents; ++j) {
      t.power[base][j] = PowerBySteps(base, j);
      t.inverse[base][j] = Reciprocal(t.power[base][j]);
    }
  }
  return t;
}

// Filled at compile time: a 128-bit division per fraction digit would cost
// more than the rest of a conversion.
inline constexpr PowerTable kPowers = MakePowerTable();

constexpr bool InTable(unsigned base, unsigned j) {
  return base >= 2 && base < kTableBases && j < kTableExponents;
}

}  // namespace detail

// base^j (exact for every exponent a 17-character text can need).
constexpr Extended80 Power(unsigned base, unsigned j) {
  if (detail::InTable(base, j)) return detail::kPowers.power[base][j];
  return detail::PowerBySteps(base, j);
}

// 1 / base^i, rounded once; base must not be 0.
constexpr Extended80 InversePower(unsigned base, unsigned i) {
  if (detail::InTable(base, i)) return detail::kPowers.inverse[base][i];
  return Reciprocal(detail::PowerBySteps(base, i));
}

// sum + power * digit: the term and the sum each rounded to extended, then the
// sum rounded to double. sum must be non-negative and finite.
constexpr double AddTerm(double sum, Extended80 power, std::uint32_t digit) {
  if (digit == 0) return sum;  // sum + 0 is sum in every precision
  return ToDouble(Add(FromDouble(sum), Multiply(power, digit)));
}

struct FractionStep {
  unsigned digit;  // integer part of base * f, at most base
  double rest;     // base * f - digit, rounded to double
};

// One fraction digit of f in [0, 1]: base * f formed exactly (at most 57
// significant bits for a radix up to 16, and no radix above 2048 may come).
constexpr FractionStep NextFractionDigit(unsigned base, double f) {
  assert(f <= 1 && base <= 2048);
  const detail::DoubleParts p = detail::Split(f);
  const std::uint64_t t = p.significand * base;           // base * f = t * 2^exponent
  const auto point = static_cast<unsigned>(-p.exponent);  // at least 52 for f <= 1
  if (point >= 64) return {0, ToDouble(detail::Round(t, p.exponent))};
  const auto digit = static_cast<unsigned>(t >> point);
  const std::uint64_t rest = t & ((std::uint64_t{1} << point) - 1);
  return {digit, ToDouble(detail::Round(rest, p.exponent))};
}

}  // namespace pcalc::extended
