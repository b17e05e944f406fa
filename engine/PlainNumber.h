// A number as other programs write it: "12", "-3", "26.5" and a line end,
// "1,5", "ff". Pasted as it stands, such a text would lose its first digit
// to the sign position and its last to the closing blank; it is pasted in
// the calculator's own form instead. Any other text is pasted unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pcalc {

struct PlainNumber {
  enum class Fit : std::uint8_t {
    kNotPlain,  // not a plain number: pasted as it stands
    kFits,      // `text` is its number text
    kTooLong,   // more integer digits than a number text holds
  };
  Fit fit = Fit::kNotPlain;
  // The sign position, the digits in upper case, then the point and the
  // fraction digits or the closing blank; cut to 17 characters, which only
  // ever cuts fraction digits.
  std::string text;
};

// Reads `text` as a plain number of `radix`: with blanks, tabs, line ends,
// vertical tabs, form feeds and no-break spaces at either end set aside, an
// optional "-" or "+", one or more digits of the radix in either case, and
// optionally a point or a comma followed by digits of the radix. Stops at the
// first character that does not fit, so a long text that is not a number
// costs no more than its start.
PlainNumber ReadPlainNumber(std::string_view text, int radix);

}  // namespace pcalc
