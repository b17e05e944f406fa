// ValueToText on every 64-bit pattern (NaNs, infinities, subnormals, negative
// zero), in any radix 2..16 and with any count of wanted fraction digits: the
// text must be well formed and spell the value cut, never rounded, and a value
// too large to show must take the failure path and nothing else.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/Messages.h"
#include "fuzz/Check.h"
#include "number/PNumber.h"
#include "tests/FakeView.h"

namespace {

using pcalc::Conversion;
using pcalc::fuzz::Quote;
using Failure = Conversion::Failure;

// Digits of n in base (1 for zero).
unsigned DigitsNeeded(std::uint64_t n, unsigned base) {
  unsigned k = 1;
  while (n >= base) {
    n /= base;
    ++k;
  }
  return k;
}

void CheckText(double value, unsigned base, unsigned wanted, const Conversion& c,
               const std::string& where) {
  const std::string& t = c.text;
  const double magnitude = std::fabs(value);
  if (std::isnan(value)) {
    // What a NaN shows is ours to choose; only a well-formed result is required.
    if (c.failure != Failure::kNone) {
      PCALC_FUZZ_CHECK(t == " 0 " && c.count == 0, "a failure returns \" 0 \", count 0", where);
      return;
    }
  } else if (!(magnitude < 2147483648.0)) {
    PCALC_FUZZ_CHECK(c.failure == Failure::kMagnitude, "beyond 2147483647 is message 1", where);
    PCALC_FUZZ_CHECK(t == " 0 " && c.count == 0, "a failure returns \" 0 \", count 0", where);
    return;
  }
  const auto n = static_cast<std::uint64_t>(std::isnan(value) ? 0 : magnitude);
  const unsigned k = DigitsNeeded(n, base);
  if (!std::isnan(value)) {
    if (k > 15) {
      PCALC_FUZZ_CHECK(c.failure == Failure::kIntegerDigits, "over 15 digits is message 2", where);
      PCALC_FUZZ_CHECK(t == " 0 " && c.count == 0, "a failure returns \" 0 \", count 0", where);
      return;
    }
    PCALC_FUZZ_CHECK(c.failure == Failure::kNone, "a value that fits is written", where);
  }

  PCALC_FUZZ_CHECK(t.size() <= 17, "at most 17 characters", where);
  PCALC_FUZZ_CHECK(t.size() >= 3, "sign, a digit and the closing blank or point", where);
  PCALC_FUZZ_CHECK(t[0] == (value < 0 ? '-' : ' '), "sign position: '-' only below zero", where);

  // Integer digits: exactly N, without leading zeros.
  std::size_t i = 1;
  std::uint64_t read = 0;
  while (i < t.size() && t[i] != ' ' && t[i] != '.') {
    const int d = pcalc::DigitValue(static_cast<unsigned char>(t[i]));
    PCALC_FUZZ_CHECK(d >= 0 && static_cast<unsigned>(d) < base, "integer digits are in the radix",
                     where);
    read = read * base + static_cast<unsigned>(d);
    ++i;
  }
  if (!std::isnan(value)) {
    PCALC_FUZZ_CHECK(i - 1 == k, "integer digits without leading zeros", where);
    PCALC_FUZZ_CHECK(read == n, "the integer part is exact", where);
  }
  PCALC_FUZZ_CHECK(i < t.size(), "the integer digits are closed", where);

  if (wanted == 0) {
    PCALC_FUZZ_CHECK(t[i] == ' ' && i + 1 == t.size() && c.count == 0,
                     "no fraction wanted: closing blank, count 0", where);
    return;
  }
  PCALC_FUZZ_CHECK(t[i] == '.', "fraction wanted: a point closes the integer part", where);
  const std::size_t fracLen = t.size() - i - 1;
  PCALC_FUZZ_CHECK(c.count == fracLen, "the count is the digits after the point", where);
  if (!std::isnan(value)) {
    const unsigned expected = std::min(wanted, 15U - k);
    PCALC_FUZZ_CHECK(c.count == expected, "min(wanted, 15 - integer digits) fraction digits",
                     where);
  }

  // Fraction digits: each at most the radix (it equals the radix only when the
  // rest rounded up to 1, and then only zeros follow); together they cut the
  // fractional part of the value, never round it up.
  long double spelled = 0;
  long double scale = 1;
  bool reachedBase = false;
  for (std::size_t j = i + 1; j < t.size(); ++j) {
    const int d = pcalc::DigitValue(static_cast<unsigned char>(t[j]));
    PCALC_FUZZ_CHECK(d >= 0 && static_cast<unsigned>(d) <= base, "fraction digits are digits",
                     where);
    if (reachedBase)
      PCALC_FUZZ_CHECK(d == 0, "only zeros follow a digit equal to the radix", where);
    reachedBase = reachedBase || static_cast<unsigned>(d) == base;
    scale /= base;
    spelled += scale * d;
  }
  if (std::isnan(value)) return;
  const long double f = static_cast<long double>(magnitude) - static_cast<long double>(n);
  // Each step rounds the rest to double once: the error stays far below 2^-50.
  const long double tol = 0x1p-50L;
  PCALC_FUZZ_CHECK(spelled <= f + tol, "fraction digits never round up",
                   where + " spells " + std::to_string(static_cast<double>(spelled)));
  PCALC_FUZZ_CHECK(f - spelled < scale + tol, "fraction digits are the leading ones",
                   where + " spells " + std::to_string(static_cast<double>(spelled)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 10) return 0;
  double value;
  std::memcpy(&value, data, sizeof value);
  const auto base = static_cast<std::uint8_t>(2 + data[8] % 15);
  const std::uint8_t wanted = data[9];

  const pcalc::PNumber number{"unused", value, base, wanted};
  const Conversion c = pcalc::ConvertValueToText(number);
  char bits[40];
  std::uint64_t raw;
  std::memcpy(&raw, &value, sizeof raw);
  std::snprintf(bits, sizeof bits, "0x%016llX", static_cast<unsigned long long>(raw));
  const std::string where = std::string(bits) + " (" + std::to_string(value) + ") base " +
                            std::to_string(base) + " wanted " + std::to_string(wanted) + " -> " +
                            Quote(c.text) + " count " + std::to_string(c.count);
  CheckText(value, base, wanted, c, where);

  // The same conversion through the calculator: on success nothing but the
  // result changes; on failure Current and the display are reset and exactly
  // the matching message is shown.
  pcalc::testing::Rig rig;
  rig.view.MoveSlider(base);
  pcalc::testing::MutableState(rig.calc).current = {" 11 ", 3, base, 0};
  rig.view.display = " 11 ";
  pcalc::testing::MutableState(rig.calc).display = " 11 ";
  pcalc::testing::MutableState(rig.calc).memory = {" 101 ", 5, 2, 0};
  const pcalc::PNumber memoryBefore = rig.calc.state().memory;
  const std::size_t messagesBefore = rig.view.messages.size();
  std::uint8_t count = 99;
  const std::string text = rig.calc.ValueToText(number, count);
  const auto& shown = rig.view.messages;
  const pcalc::PNumber& cur = rig.calc.state().current;
  if (c.failure == Failure::kNone) {
    PCALC_FUZZ_CHECK(text == c.text && count == c.count, "the calculator returns the conversion",
                     where);
    PCALC_FUZZ_CHECK(shown.size() == messagesBefore, "no message on success", where);
    PCALC_FUZZ_CHECK(rig.view.display == " 11 " && cur.Text.str() == " 11 " && cur.Value == 3,
                     "success changes neither display nor Current", where);
  } else {
    const std::string_view expected = c.failure == Failure::kMagnitude
                                          ? pcalc::messages::kMagnitude
                                          : pcalc::messages::kIntegerDigits;
    PCALC_FUZZ_CHECK(text == " 0 " && count == 0, "a failure returns \" 0 \", count 0", where);
    PCALC_FUZZ_CHECK(shown.size() == messagesBefore + 1 && shown.back() == expected,
                     "a failure shows its one message", where);
    PCALC_FUZZ_CHECK(rig.view.display == " 0 ", "a failure resets the display", where);
    PCALC_FUZZ_CHECK(
        cur.Text.str() == " 0 " && cur.Value == 0 && cur.FracDigits == 0 && cur.Base == base,
        "a failure resets Current, keeping its radix", where);
  }
  PCALC_FUZZ_CHECK(rig.calc.state().memory.Text == memoryBefore.Text &&
                       rig.calc.state().memory.Value == memoryBefore.Value,
                   "the conversion never touches the memory", where);
  return 0;
}
