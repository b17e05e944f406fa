// The extended steps once more in long double, where long double is the 80-bit
// extended format (x86): the reference that the integer steps of Extended.h
// must match bit for bit. The conversions never use it. Configuring with
// PCALC_HARDWARE_EXTENDED=OFF leaves it out.
#pragma once

#include <cfloat>

#if defined(PCALC_HARDWARE_EXTENDED) && PCALC_HARDWARE_EXTENDED && LDBL_MANT_DIG == 64
#define PCALC_HAVE_HARDWARE_EXTENDED 1

#include <cstdint>

namespace pcalc::extended::hardware {

using Ext = long double;

inline Ext Power(unsigned base, unsigned j) {
  Ext p = 1;
  for (unsigned k = 0; k < j; ++k)
    p *= base;
  return p;
}

inline Ext InversePower(unsigned base, unsigned i) {
  return 1 / Power(base, i);
}

inline double AddTerm(double sum, Ext power, std::uint32_t digit) {
  const Ext term = power * static_cast<Ext>(digit);
  const Ext total = static_cast<Ext>(sum) + term;
  return static_cast<double>(total);
}

struct FractionStep {
  unsigned digit;
  double rest;
};

inline FractionStep NextFractionDigit(unsigned base, double f) {
  const Ext t = static_cast<Ext>(base) * static_cast<Ext>(f);
  const auto digit = static_cast<unsigned>(t);
  return {digit, static_cast<double>(t - static_cast<Ext>(digit))};
}

}  // namespace pcalc::extended::hardware

#else
#define PCALC_HAVE_HARDWARE_EXTENDED 0
#endif
