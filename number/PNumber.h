// A p-ary number: its text as shown, its double value, its radix and its count
// of fraction digits, with the two conversions between text and value.
#pragma once

#include <cfloat>
#include <cstdint>
#include <string>
#include <string_view>

namespace pcalc {

// The text of a number: at most 17 characters (code points). Storing a longer
// text keeps its first 17, so the cap holds by construction.
class NumberText {
 public:
  static constexpr std::size_t kCapacity = 17;

  NumberText() = default;
  // Implicit both ways: it stands where a record would hold a plain string.
  NumberText(std::string_view text);
  NumberText(const char* text) : NumberText(std::string_view(text)) {}
  NumberText(const std::string& text) : NumberText(std::string_view(text)) {}

  const std::string& str() const { return text_; }
  operator std::string_view() const { return text_; }
  bool operator==(const NumberText&) const = default;
  friend bool operator==(const NumberText& a, std::string_view b) { return a.text_ == b; }

 private:
  std::string text_;
};

// Every operation on a double must be rounded to double once, or results
// differ from one CPU to the next (32-bit x86 builds need -mfpmath=sse).
static_assert(FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1,
              "double arithmetic here is carried out in a wider format");

struct PNumber {
  NumberText Text;
  double Value = 0;
  std::uint8_t Base = 10;
  std::uint8_t FracDigits = 0;
};

// The zero of every number text: blank, zero, blank.
inline constexpr std::string_view kZeroText = " 0 ";

// Digit character of a value 0..15 ("0".."9", "A".."F").
char DigitChar(unsigned value);

// Face value of a digit character ("a".."f" count as 10..15), or -1.
int DigitValue(char32_t c);

// Characters (code points) after the first ".", 0 when there is none.
std::uint8_t FractionDigitCount(std::string_view text);

// Reads Text in Base with FracDigits fraction positions; ignores Value. Never fails.
double TextToValue(const PNumber& number);

// The pure part of writing a value as text; the calculator adds its failure steps.
struct Conversion {
  enum class Failure : std::uint8_t {
    kNone,
    kMagnitude,      // integer part beyond 2147483647, infinite or NaN
    kIntegerDigits,  // integer part needs more than 15 digits in the radix
  };
  std::string text;
  std::uint8_t count = 0;  // fraction digits written
  Failure failure = Failure::kNone;
};

// Writes Value in Base with at most FracDigits fraction digits, cut, never
// rounded; ignores Text. At most 17 characters.
Conversion ConvertValueToText(const PNumber& number);

}  // namespace pcalc
