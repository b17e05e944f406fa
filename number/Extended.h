// The steps of the two conversions that are carried out in the 80-bit extended
// format (64-bit significand, round to nearest, ties to even). The digits the
// calculator shows depend on these roundings, so they are kept in one place.
#pragma once

#include <limits>

namespace pcalc::extended {

using Ext = long double;
static_assert(std::numeric_limits<Ext>::digits == 64,
              "the conversions need the 80-bit extended format (64-bit significand)");

// base^j; exact for every exponent a 17-character text can need.
inline Ext Power(unsigned base, unsigned j) {
  Ext p = 1;
  for (unsigned k = 0; k < j; ++k) p *= base;
  return p;
}

// 1 / base^i, rounded once.
inline Ext InversePower(unsigned base, unsigned i) { return 1 / Power(base, i); }

// sum + power * digit: the term and the sum each rounded to extended, then the
// sum rounded to double.
inline double AddTerm(double sum, Ext power, unsigned digit) {
  const Ext term = power * static_cast<Ext>(digit);
  const Ext total = static_cast<Ext>(sum) + term;
  return static_cast<double>(total);
}

struct FractionStep {
  unsigned digit;  // integer part of base * f, at most base
  double rest;     // base * f - digit, rounded to double
};

// One fraction digit: base * f formed exactly (at most 57 significant bits).
inline FractionStep NextFractionDigit(unsigned base, double f) {
  const Ext t = static_cast<Ext>(base) * static_cast<Ext>(f);
  const auto digit = static_cast<unsigned>(t);
  return {digit, static_cast<double>(t - static_cast<Ext>(digit))};
}

}  // namespace pcalc::extended
