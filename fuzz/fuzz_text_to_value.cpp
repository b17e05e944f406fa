// TextToValue on any bytes, in any radix 2..16, with any count of fraction
// positions: it must never fail, and its value must be the one the digits
// spell out, within the roundings the conversion is allowed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/Check.h"
#include "number/PNumber.h"
#include "number/Utf8.h"

namespace {

using pcalc::fuzz::Quote;

// Face value of a character position, 0 for anything that is not a digit.
unsigned Face(std::string_view position) {
  const int v = pcalc::DigitValue(static_cast<unsigned char>(position.front()));
  return v < 0 ? 0U : static_cast<unsigned>(v);
}

struct Spelled {
  long double value = 0;
  bool fraction = false;  // a fraction digit other than 0 was read
};

// The digits read the slow way: split into character positions, then add up
// in the widest type what each position is worth.
Spelled Reference(std::string_view text, unsigned base, unsigned fracDigits) {
  std::vector<std::string_view> pos;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t j = i + 1;
    while (j < text.size() && pcalc::utf8::IsContinuation(text[j]))
      ++j;
    pos.push_back(text.substr(i, j - i));
    i = j;
  }
  Spelled r;
  if (pos.empty()) return r;
  std::size_t point = pos.size();
  for (std::size_t k = 0; k < pos.size(); ++k) {
    if (pos[k] == ".") {
      point = k;
      break;
    }
  }
  // Integer digits: from the second position up to the point, or up to the
  // last position (the closing blank), which is never read.
  const std::size_t intEnd = point < pos.size() ? point : pos.size() - 1;
  long double weight = 1;
  for (std::size_t k = intEnd; k-- > 1;) {
    r.value += weight * Face(pos[k]);
    weight *= base;
  }
  if (point < pos.size()) {
    long double scale = 1;
    for (std::size_t k = point + 1; k < pos.size() && k - point <= fracDigits; ++k) {
      scale /= base;
      r.value += scale * Face(pos[k]);
      r.fraction = r.fraction || Face(pos[k]) != 0;
    }
  }
  return r;
}

// Reads the text twice, with Value set differently, and checks what any text
// must give: the same finite value, signed by position 1 alone.
double Read(pcalc::PNumber n, const std::string& where) {
  const double v = pcalc::TextToValue(n);
  n.Value = std::nan("");
  const double again = pcalc::TextToValue(n);
  PCALC_FUZZ_CHECK(std::memcmp(&v, &again, sizeof v) == 0, "TextToValue ignores Value", where);
  PCALC_FUZZ_CHECK(std::isfinite(v), "every text gives a finite value", where);
  const std::string& text = n.Text.str();
  const bool negative = !text.empty() && text.front() == '-';
  PCALC_FUZZ_CHECK(std::signbit(v) == negative, "the sign comes from position 1 only", where);
  return v;
}

std::string Describe(const pcalc::PNumber& n) {
  return Quote(n.Text.str()) + " base " + std::to_string(n.Base) + " count " +
         std::to_string(n.FracDigits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto base = static_cast<std::uint8_t>(2 + data[0] % 15);
  const std::uint8_t fracDigits = data[1];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

  // Raw bytes, as no caller in the calculator passes them (it stores only valid
  // UTF-8): nothing to compare with, but nothing may go wrong either.
  const pcalc::PNumber raw{bytes, 0, base, fracDigits};
  PCALC_FUZZ_CHECK(raw.Text.str() == pcalc::utf8::Prefix(bytes, pcalc::NumberText::kCapacity),
                   "a stored text keeps its first 17 characters", Describe(raw));
  Read(raw, Describe(raw));

  // The same bytes made valid, as a paste stores them: the value must be the
  // one the digits spell.
  const pcalc::PNumber n{pcalc::utf8::Sanitize(bytes), 0, base, fracDigits};
  const double v = Read(n, Describe(n));
  const std::string where = Describe(n) + " -> " + std::to_string(v);
  const Spelled spelled = Reference(n.Text.str(), base, fracDigits);
  const long double ref = spelled.value;
  const long double got = std::fabs(static_cast<long double>(v));
  // Integers below 2^53 are summed without any rounding at all.
  if (!spelled.fraction && ref < 9007199254740992.0L) {
    PCALC_FUZZ_CHECK(got == ref, "integer digits are read exactly", where);
  } else {
    // At most 17 terms, each sum rounded once to double.
    PCALC_FUZZ_CHECK(std::fabs(got - ref) <= ref * 4e-15L, "the digits' value, within rounding",
                     where + " expected " + std::to_string(static_cast<double>(ref)));
  }
  return 0;
}
