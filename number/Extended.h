// The steps of the two conversions that are carried out in the 80-bit extended
// format (64-bit significand, round to nearest, ties to even). The digits the
// calculator shows depend on these roundings, so they are kept in one place and
// done in integer arithmetic: long double has that format only on x86, and the
// same text must read as the same double on every CPU. Only 64-bit words are
// used, so that 32-bit targets run the very same steps as 64-bit ones.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <limits>
#include <utility>

namespace pcalc::extended {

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

// The exact extended value of a finite non-negative double.
constexpr Extended80 FromDouble(double x);

// x rounded to double, to nearest, ties to even; tiny values round onto the
// subnormal grid and huge ones to infinity, as a hardware conversion does.
constexpr double ToDouble(Extended80 x);

// x * k rounded to extended.
constexpr Extended80 Multiply(Extended80 x, std::uint32_t k);

// a + b rounded to extended.
constexpr Extended80 Add(Extended80 a, Extended80 b);

// 1 / x rounded to extended; x must not be zero.
constexpr Extended80 Reciprocal(Extended80 x);

// base^j (exact for every exponent a 17-character text can need).
constexpr Extended80 Power(unsigned base, unsigned j);

// 1 / base^i, rounded once; base must not be 0.
constexpr Extended80 InversePower(unsigned base, unsigned i);

// Up to here every integer is a double. A sum of non-negative terms whose
// exact value stays within it, in units of its smallest term, is rounded by
// none of the steps below, so it may be formed exactly instead.
inline constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;

// k for the radix 2^k, 0 for the others.
constexpr unsigned BitsPerDigit(unsigned base);

// A non-negative double that terms are added to, held as its extended value
// so that a run of additions does not unpack and repack it at every step.
class DoubleSum {
 public:
  constexpr DoubleSum() = default;
  constexpr explicit DoubleSum(double x) : value_(FromDouble(x)) {}  // finite
  // n * 2^exponent for n up to kExactLimit: a double as it stands.
  constexpr DoubleSum(std::uint64_t n, int exponent);

  // sum + power * digit: the term and the sum each rounded to extended, then
  // the sum rounded to double.
  [[gnu::always_inline]] constexpr void AddTerm(Extended80 power, std::uint32_t digit);

  constexpr double Value() const;

 private:
  Extended80 value_{};  // a double's value, or kInfiniteSum
};

// The fraction f of a value being written, digit by digit: f = n * 2^exponent
// with n up to 2^53, so a run of digits stays in integers.
class FractionDigits {
 public:
  // f in [0, 1].
  constexpr explicit FractionDigits(double f);

  // The integer part of base * f, formed exactly (at most 57 significant bits
  // for a radix up to 16; no radix of 2048 or more may come); what is left,
  // rounded to double, becomes f. It can round up to 1 when the radix is not
  // a power of two, and the next digit is then the radix itself.
  constexpr unsigned Next(unsigned base);

  constexpr double Rest() const;

 private:
  std::uint64_t n_ = 0;
  int exponent_ = 0;
};

namespace detail {

inline constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// m * 2^exponent, exact: m already fits the significand.
constexpr Extended80 Normalize(std::uint64_t m, int exponent) {
  if (m == 0) return {};
  const int lead = std::countl_zero(m);
  return {m << lead, exponent - lead};
}

// The 128 bits high:low times 2^exponent, rounded to 64 significant bits.
// `inexact` stands for a positive amount below the last bit of low; it only
// breaks ties, so high must not be 0 then.
constexpr Extended80 Round(std::uint64_t high, std::uint64_t low, int exponent,
                           bool inexact = false) {
  if (high == 0) {
    assert(!inexact);
    return Normalize(low, exponent);
  }
  const int lead = std::countl_zero(high);
  // The top word of high:low shifted left by lead (two shifts, as 64 is none).
  std::uint64_t kept = (high << lead) | ((low >> 1) >> (63 - lead));
  const std::uint64_t rest = low << lead;  // the bits that go, from the top of the word down
  exponent += 64 - lead;
  // Whether to round up is a matter of the bits, so no branch decides it.
  kept +=
      static_cast<std::uint64_t>((rest > kTop) | ((rest == kTop) & (inexact | ((kept & 1) != 0))));
  if (kept == 0) return {kTop, exponent + 1};  // carried out of the top
  return {kept, exponent};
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

// a + b where b lies wholly below the last bit of a (shift = 64 or more bits
// between their exponents): b only decides which way a rounds.
constexpr Extended80 AddFar(Extended80 a, Extended80 b, unsigned shift) {
  std::uint64_t rest = 0;  // b's bits below a, from the top of the word down
  bool lost = true;        // and whether any are shifted out past that word
  if (shift < 128) {
    rest = b.significand >> (shift - 64);
    lost = shift > 64 && (b.significand << (128 - shift)) != 0;
  }
  std::uint64_t kept = a.significand;
  if (rest > kTop || (rest == kTop && (lost || (kept & 1) != 0))) {
    if (++kept == 0) return {kTop, a.exponent + 1};
  }
  return {kept, a.exponent};
}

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

// Filled at compile time: a long division per fraction digit would cost more
// than the rest of a conversion. A template only so that it is filled where
// Power first needs it, once Multiply and Reciprocal are defined below.
template <class Table = PowerTable>
inline constexpr Table kPowers = MakePowerTable();

constexpr bool InTable(unsigned base, unsigned j) {
  return base >= 2 && base < kTableBases && j < kTableExponents;
}

// A DoubleSum that has overflowed: an exponent far beyond any finite sum.
inline constexpr Extended80 kInfiniteSum{kTop, 1 << 20};

// DoubleSum::AddTerm in general: from zero, far apart, or with a result that
// is not a normal double. Out of line, so that the common case stays small
// enough to inline and the sum can stay in registers.
[[gnu::noinline]] constexpr Extended80 AddTermSlowly(Extended80 sum, Extended80 term) {
  if (sum == kInfiniteSum) return sum;
  const double rounded = ToDouble(Add(sum, term));
  if (rounded == std::numeric_limits<double>::infinity()) return kInfiniteSum;
  return FromDouble(rounded);
}

}  // namespace detail

constexpr Extended80 FromDouble(double x) {
  const detail::DoubleParts p = detail::Split(x);
  if (p.significand >> 52 != 0) return {p.significand << 11, p.exponent - 11};  // normal
  return detail::Normalize(p.significand, p.exponent);
}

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

constexpr Extended80 Multiply(Extended80 x, std::uint32_t k) {
  // The 96-bit product from the two halves of the significand; the upper
  // partial product plus the carry of the lower one stays below 2^64.
  constexpr std::uint64_t kHalf = 0xFFFFFFFF;
  const std::uint64_t lower = (x.significand & kHalf) * k;
  const std::uint64_t upper = (x.significand >> 32) * k + (lower >> 32);
  return detail::Round(upper >> 32, (upper << 32) | (lower & kHalf), x.exponent);
}

constexpr Extended80 Add(Extended80 a, Extended80 b) {
  if (a.significand == 0) return b;
  if (b.significand == 0) return a;
  if (a.exponent < b.exponent) std::swap(a, b);
  const auto shift = static_cast<unsigned>(a.exponent - b.exponent);
  if (shift >= 64) return detail::AddFar(a, b, shift);
  // DoubleSum::AddTerm inlines a copy of this window: change the two together.
  // a fills the high word of a 128-bit window and b lands shift bits lower.
  std::uint64_t high = a.significand + (b.significand >> shift);
  std::uint64_t low = (b.significand << 1) << (63 - shift);  // nothing for shift 0
  int exponent = a.exponent;
  bool lost = false;
  if (high < a.significand) {  // carried out: the window moves up a bit
    lost = (low & 1) != 0;
    low = (low >> 1) | (high << 63);
    high = (high >> 1) | detail::kTop;
    ++exponent;
  }
  if (low > detail::kTop || (low == detail::kTop && (lost || (high & 1) != 0))) {
    if (++high == 0) return {detail::kTop, exponent + 1};
  }
  return {high, exponent};
}

constexpr Extended80 Reciprocal(Extended80 x) {
  assert(x.significand != 0);
  if (x.significand == 0) return {};
  const int exponent = -127 - x.exponent;  // 1/x = (2^127 / significand) * 2^exponent
  const std::uint64_t d = x.significand;
  if (d == detail::kTop) return {d, exponent + 1};
  // For d above 2^63 the quotient lies in (2^63, 2^64 - 2]: exactly the bits
  // that stay, and rounding up cannot carry out of them. Long division a bit
  // at a time: the conversions only ever take reciprocals from the table
  // (detail::kPowers), which is filled at compile time.
  std::uint64_t rest = detail::kTop;  // 2^127 is the word 2^63 followed by zeros
  std::uint64_t q = 0;
  for (int bit = 0; bit < 64; ++bit) {
    const bool carry = (rest >> 63) != 0;  // twice the rest is 2^64 or more, so above d
    rest <<= 1;
    q <<= 1;
    if (carry || rest >= d) {
      rest -= d;
      q |= 1;
    }
  }
  // rest < d, so 2 * rest against d is rest against d - rest.
  if (rest > d - rest || (rest == d - rest && (q & 1) != 0)) ++q;
  return {q, exponent};
}

constexpr Extended80 Power(unsigned base, unsigned j) {
  if (detail::InTable(base, j)) return detail::kPowers<>.power[base][j];
  return detail::PowerBySteps(base, j);
}

constexpr Extended80 InversePower(unsigned base, unsigned i) {
  if (detail::InTable(base, i)) return detail::kPowers<>.inverse[base][i];
  return Reciprocal(detail::PowerBySteps(base, i));
}

constexpr unsigned BitsPerDigit(unsigned base) {
  // (not std::has_single_bit, which without POPCNT becomes a library call)
  if (base == 0 || (base & (base - 1)) != 0) return 0;
  return static_cast<unsigned>(std::countr_zero(base));
}

constexpr DoubleSum::DoubleSum(std::uint64_t n, int exponent)
    : value_(detail::Normalize(n, exponent)) {
  assert(n <= kExactLimit);
}

constexpr void DoubleSum::AddTerm(Extended80 power, std::uint32_t digit) {
  if (digit == 0) return;  // the sum stays as it is in every precision
  const Extended80 term = Multiply(power, digit);
  Extended80 a = value_;
  Extended80 b = term;
  if (a.exponent < b.exponent) std::swap(a, b);
  const auto shift = static_cast<unsigned>(a.exponent - b.exponent);
  const int top = a.exponent + 63;
  // The bound on top leaves room for two carries (and excludes infinity).
  if (value_.significand == 0 || shift >= 64 || top < -1022 || top > 1020) {
    value_ = detail::AddTermSlowly(value_, term);
    return;
  }
  // A copy of Add's window, inlined here: change the two together.
  // Whether to round up is a matter of the bits, so no branch decides it; the
  // carries into a new binade are rare, and branch.
  std::uint64_t high = a.significand + (b.significand >> shift);
  std::uint64_t low = (b.significand << 1) << (63 - shift);  // nothing for shift 0
  int exponent = a.exponent;
  if (high < a.significand) [[unlikely]] {
    // b moved at most 63 places, so the bit shifted out here is a 0.
    low = (low >> 1) | (high << 63);
    high = (high >> 1) | detail::kTop;
    ++exponent;
  }
  // Rounded to 64 bits, 2^64 included, and that to the 53 bits of a double:
  // a rest of 0x800 is a whole unit of the kept bits.
  const auto up =
      static_cast<std::uint64_t>((low > detail::kTop) | ((low == detail::kTop) & (high & 1)));
  const std::uint64_t rest = (high & 0x7FF) + up;
  std::uint64_t kept = high >> 11;
  kept += (rest + (kept & 1) + 0x3FF) >> 11;
  if (kept >> 53 != 0) [[unlikely]] {
    value_ = {detail::kTop, exponent + 1};
  } else {
    value_ = {kept << 11, exponent};
  }
}

constexpr double DoubleSum::Value() const {
  if (value_ == detail::kInfiniteSum) return std::numeric_limits<double>::infinity();
  return ToDouble(value_);
}

constexpr FractionDigits::FractionDigits(double f) {
  assert(f <= 1);
  const detail::DoubleParts p = detail::Split(f);
  n_ = p.significand;
  exponent_ = p.exponent;
}

constexpr unsigned FractionDigits::Next(unsigned base) {
  assert(base < 2048);
  const std::uint64_t t = n_ * base;
  const auto point = static_cast<unsigned>(-exponent_);  // at least 52, as f <= 1
  unsigned digit = 0;
  std::uint64_t rest = t;
  if (point < 64) {
    digit = static_cast<unsigned>(t >> point);
    rest = t & ((std::uint64_t{1} << point) - 1);
  }
  // The exponent never goes below a double's, so up to 53 bits the rest is
  // a double as it stands, subnormal or not.
  const int width = std::bit_width(rest);
  if (width > 53) {
    const int drop = width - 53;
    std::uint64_t kept = rest >> drop;
    const std::uint64_t cut = rest & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    kept += static_cast<std::uint64_t>((cut > half) | ((cut == half) & (kept & 1)));
    rest = kept;
    exponent_ += drop;
  }
  n_ = rest;
  return digit;
}

constexpr double FractionDigits::Rest() const {
  return ToDouble(detail::Normalize(n_, exponent_));
}

}  // namespace pcalc::extended
