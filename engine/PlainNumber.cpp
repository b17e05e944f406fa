#include "engine/PlainNumber.h"

#include <cstddef>
#include <utility>

#include "number/PNumber.h"

namespace pcalc {

namespace {

// The length in bytes of the blank that `s` starts with, 0 for none. The
// no-break spaces are those that documents put around a number: U+00A0 and
// the narrow U+202F.
std::size_t LeadingBlank(std::string_view s) {
  if (s.empty()) return 0;
  switch (s.front()) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
      return 1;
    default:
      break;
  }
  if (s.starts_with("\u00A0")) return 2;
  if (s.starts_with("\u202F")) return 3;
  return 0;
}

std::size_t TrailingBlank(std::string_view s) {
  if (s.empty()) return 0;
  switch (s.back()) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
      return 1;
    default:
      break;
  }
  if (s.ends_with("\u00A0")) return 2;
  if (s.ends_with("\u202F")) return 3;
  return 0;
}

// The digit's upper-case character when `c` is a digit of the radix.
char RadixDigit(char c, int radix) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (value < 0 || value >= radix) return '\0';
  return static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
}

}  // namespace

PlainNumber ReadPlainNumber(std::string_view text, int radix) {
  while (const std::size_t n = LeadingBlank(text))
    text.remove_prefix(n);
  while (const std::size_t n = TrailingBlank(text))
    text.remove_suffix(n);

  constexpr std::size_t kCapacity = NumberText::kCapacity;
  constexpr std::size_t kIntegerDigits = kCapacity - 2;  // the sign and the closing blank
  PlainNumber plain;
  std::string out;
  out.reserve(kCapacity);
  std::size_t i = 0;
  out += i < text.size() && text[i] == '-' ? '-' : ' ';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;

  std::size_t integerDigits = 0;
  for (; i < text.size(); ++i) {
    const char digit = RadixDigit(text[i], radix);
    if (digit == '\0') break;
    if (++integerDigits <= kIntegerDigits) out += digit;
  }
  if (integerDigits == 0) return plain;
  const bool point = i < text.size() && (text[i] == '.' || text[i] == ',');
  if (point) {
    out += '.';
    for (++i; i < text.size(); ++i) {
      const char digit = RadixDigit(text[i], radix);
      if (digit == '\0') break;
      if (out.size() < kCapacity) out += digit;
    }
  } else {
    out += ' ';
  }
  if (i != text.size()) return plain;
  if (integerDigits > kIntegerDigits) {
    plain.fit = PlainNumber::Fit::kTooLong;
    return plain;
  }
  plain.fit = PlainNumber::Fit::kFits;
  plain.text = std::move(out);
  return plain;
}

}  // namespace pcalc
