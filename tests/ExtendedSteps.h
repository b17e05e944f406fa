// Single steps of the conversions on plain doubles, for the tests to set
// against the hardware format: the conversions themselves keep their state in
// DoubleSum and FractionDigits between steps.
#pragma once

#include <cstdint>

#include "number/Extended.h"

namespace pcalc::extended {

// The same step on a double; sum must be non-negative and finite.
constexpr double AddTerm(double sum, Extended80 power, std::uint32_t digit) {
  if (digit == 0) return sum;
  DoubleSum s(sum);
  s.AddTerm(power, digit);
  return s.Value();
}

struct FractionStep {
  unsigned digit;  // integer part of base * f, at most base
  double rest;     // base * f - digit, rounded to double
};

// One step of FractionDigits on its own.
constexpr FractionStep NextFractionDigit(unsigned base, double f) {
  FractionDigits digits(f);
  const unsigned digit = digits.Next(base);
  return {digit, digits.Rest()};
}

}  // namespace pcalc::extended
