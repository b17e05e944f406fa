// The text rules of number entry that need no calculator state. Texts are
// UTF-8; every length and position counts characters (code points).
#pragma once

#include <string>
#include <string_view>

namespace pcalc {

// Exactly three characters with "0" second: " 0 ", "-0 ", " 0.", "-0.".
bool IsZeroText(std::string_view text);

// The text after the key "0" (no leading zeros).
std::string AppendZero(std::string_view text);

// The text after a digit key "1".."9", "A".."F".
std::string AppendDigit(char key, std::string_view text);

// The text after backspace.
std::string DeleteLastChar(std::string_view text);

}  // namespace pcalc
