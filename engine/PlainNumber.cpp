#include "engine/PlainNumber.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "number/PNumber.h"

namespace pcalc {

namespace {

// The blanks set aside at either end. The no-break spaces are those that
// documents put around a number: U+00A0 and the narrow U+202F.
bool IsAsciiBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
constexpr std::string_view kNoBreakSpaces[] = {"\u00A0", "\u202F"};

// The length in bytes of the blank that `s` starts with, 0 for none.
std::size_t LeadingBlank(std::string_view s) {
  if (!s.empty() && IsAsciiBlank(s.front())) return 1;
  for (const std::string_view blank : kNoBreakSpaces)
    if (s.starts_with(blank)) return blank.size();
  return 0;
}

// The length in bytes of the blank that `s` ends with, 0 for none.
std::size_t TrailingBlank(std::string_view s) {
  if (!s.empty() && IsAsciiBlank(s.back())) return 1;
  for (const std::string_view blank : kNoBreakSpaces)
    if (s.ends_with(blank)) return blank.size();
  return 0;
}

// The length of the run of digits of the radix, in either case, that `s`
// starts with. A block at a time with no branch per byte, so that a text of
// megabytes of digits costs less than making it valid UTF-8 does.
std::size_t DigitRun(std::string_view s, int radix) {
  const auto decimals = static_cast<unsigned char>(radix < 10 ? radix : 10);
  const auto letters = static_cast<unsigned char>(radix > 10 ? radix - 10 : 0);
  const auto notDigit = [&](char c) -> unsigned char {
    const auto u = static_cast<unsigned char>(c);
    const auto decimal = static_cast<unsigned char>(u - '0');
    const auto letter = static_cast<unsigned char>((u | 0x20) - 'a');
    return static_cast<unsigned char>((decimal >= decimals) & (letter >= letters));
  };
  constexpr std::size_t kBlock = 64;
  std::size_t i = 0;
  for (; i + kBlock <= s.size(); i += kBlock) {
    unsigned char stray = 0;
    for (std::size_t k = 0; k < kBlock; ++k)
      stray |= notDigit(s[i + k]);
    if (stray != 0) break;
  }
  while (i < s.size() && notDigit(s[i]) == 0)
    ++i;
  return i;
}

void AppendUpper(std::string& out, std::string_view digits) {
  for (const char c : digits)
    out += c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c;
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
  out += text.starts_with('-') ? '-' : ' ';
  std::size_t i = text.starts_with('-') || text.starts_with('+') ? 1 : 0;

  const std::size_t integerDigits = DigitRun(text.substr(i), radix);
  if (integerDigits == 0) return plain;
  AppendUpper(out, text.substr(i, std::min(integerDigits, kIntegerDigits)));
  i += integerDigits;
  if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
    out += '.';
    ++i;
    const std::size_t fraction = DigitRun(text.substr(i), radix);
    // Only fraction digits fall outside a number text here: they are cut.
    AppendUpper(out,
                text.substr(i, std::min(fraction, kCapacity - std::min(kCapacity, out.size()))));
    i += fraction;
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
