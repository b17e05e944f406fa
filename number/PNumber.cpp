#include "number/PNumber.h"

#include <cmath>

#include "number/Extended.h"
#include "number/Utf8.h"

namespace pcalc {

NumberText::NumberText(std::string_view text) : text_(utf8::Prefix(text, kCapacity)) {}

char DigitChar(unsigned value) {
  return "0123456789ABCDEF"[value & 15U];
}

int DigitValue(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  return -1;
}

std::uint8_t FractionDigitCount(std::string_view text) {
  const auto point = text.find('.');
  if (point == std::string_view::npos) return 0;
  // A number text never exceeds 17 characters; anything longer is counted up to
  // what a count can hold.
  return static_cast<std::uint8_t>(utf8::Length(text.substr(point + 1), 255));
}

namespace {

// Face value of the code point at a byte position (0 for anything but an
// ASCII digit character, so multi-byte characters count 0).
unsigned FaceValue(char c) {
  const int v = DigitValue(static_cast<unsigned char>(c));
  return v < 0 ? 0U : static_cast<unsigned>(v);
}

}  // namespace

double TextToValue(const PNumber& number) {
  const std::string_view text = number.Text;
  if (text.empty()) return 0;
  const unsigned base = number.Base;
  const std::size_t firstEnd = utf8::First(text).size();  // position 1 is the sign
  const std::size_t point = text.find('.');

  // Integer part: positions 2 .. P-1, or 2 .. L-1 when there is no point.
  std::size_t intEnd = point;
  if (point == std::string_view::npos) intEnd = utf8::DropLast(text).size();
  // The digits read so far, as one integer in units of the last of them:
  // while it stays within kExactLimit it is the sum the extended steps give,
  // and they take over from the first digit that would leave that range.
  std::uint64_t exact = 0;
  for (std::size_t i = firstEnd; i < intEnd && exact <= extended::kExactLimit;) {
    exact = exact * base + FaceValue(text[i]);
    ++i;
    while (i < intEnd && utf8::IsContinuation(text[i]))
      ++i;
  }
  extended::DoubleSum sum;
  if (exact <= extended::kExactLimit) {
    sum = extended::DoubleSum(exact, 0);
  } else {
    unsigned weight = 0;
    std::size_t i = intEnd;
    while (i > firstEnd) {
      --i;
      while (i > firstEnd && utf8::IsContinuation(text[i]))
        --i;
      sum.AddTerm(extended::Power(base, weight++), FaceValue(text[i]));
    }
  }

  // Fraction part: up to FracDigits positions after the point. A character
  // that is not a digit counts 0 here as in the integer part. Only in a radix
  // 2^k are the terms exact, and so the sum for a while.
  if (point != std::string_view::npos) {
    unsigned read = 0;
    std::size_t i = point + 1;
    const auto advance = [&] {
      ++i;
      while (i < text.size() && utf8::IsContinuation(text[i]))
        ++i;
    };
    const unsigned bits = extended::BitsPerDigit(base);
    if (bits != 0 && exact <= extended::kExactLimit) {
      for (; i < text.size() && read < number.FracDigits; ++read, advance()) {
        const std::uint64_t next = (exact << bits) + FaceValue(text[i]);
        if (next > extended::kExactLimit) break;
        exact = next;
      }
      sum = extended::DoubleSum(exact, -static_cast<int>(bits * read));
    }
    for (; i < text.size() && read < number.FracDigits; ++read, advance()) {
      sum.AddTerm(extended::InversePower(base, read + 1), FaceValue(text[i]));
    }
  }

  const double value = sum.Value();
  return text.front() == '-' ? -value : value;
}

Conversion ConvertValueToText(const PNumber& number) {
  using Failure = Conversion::Failure;
  const unsigned base = number.Base;
  const double magnitude = std::fabs(number.Value);
  // Also catches an infinite value and a NaN, which no comparison passes.
  if (!(magnitude < 2147483648.0)) return {std::string(kZeroText), 0, Failure::kMagnitude};

  // Integer digits are produced from the right; at most 15 fit the text.
  constexpr std::size_t kMaxIntegerDigits = 15;
  char digits[kMaxIntegerDigits];
  std::size_t start = kMaxIntegerDigits;
  auto n = static_cast<std::uint32_t>(magnitude);
  do {
    if (start == 0) return {std::string(kZeroText), 0, Failure::kIntegerDigits};
    digits[--start] = DigitChar(n % base);
    n /= base;
  } while (n != 0);

  std::string text;
  text.reserve(NumberText::kCapacity);
  text += number.Value < 0 ? '-' : ' ';
  text.append(digits + start, kMaxIntegerDigits - start);
  if (number.FracDigits == 0) {
    text += ' ';
    return {std::move(text), 0, Failure::kNone};
  }
  text += '.';
  std::uint8_t count = 0;
  extended::FractionDigits fraction(magnitude - std::trunc(magnitude));
  while (count < number.FracDigits && text.size() < NumberText::kCapacity) {
    text += DigitChar(fraction.Next(base));
    ++count;
  }
  return {std::move(text), count, Failure::kNone};
}

}  // namespace pcalc
