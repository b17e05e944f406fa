/*
 * Holds two lookups around the command list: from a command to the caption on its key or menu
 * item, and from a typed character to its command. The first relies on the table keeping the
 * enum's order, the second on digit commands being numbered by their values.
 */
#include "engine/Command.h"

#include <array>

#include "engine/KeyChars.h"
#include "number/PNumber.h"

namespace pcalc {

namespace {

// In the order of the enum; the digit keys show their digits.
constexpr std::array<std::string_view, kCommandCount> kCaptions = {
    "0",   "1",  "2",   "3",  "4",   "5",          "6",        "7",     "8",
    "9",   "A",  "B",   "C",  "D",   "E",          "F",        ".",     "BackSpace",
    "CE",  "C",  "+/-", "+",  "---", "*",          "/",        "=",     "Sqr",
    "1/x", "MC", "MR",  "MS", "М+",  "Копировать", "Вставить", "Целые", "Дробные",
};

}  // namespace

// A value past the end of the list makes at() throw std::out_of_range.
std::string_view Caption(Command command) {
  return kCaptions.at(static_cast<std::size_t>(command));
}

// Control codes and letters do not clash: Ctrl+C arrives as code 3, while the letter C is the
// digit twelve.
std::optional<Command> CommandForChar(unsigned char character) {
  switch (character) {
    case chars::kCopy:
      return Command::kCopy;
    case chars::kBackspace:
      return Command::kBackspace;
    case chars::kEnter:
      return Command::kEquals;
    case chars::kPaste:
      return Command::kPaste;
    case chars::kEscape:
      return Command::kClearAll;
    case '*':
      return Command::kMultiply;
    case '+':
      return Command::kAdd;
    case '-':
      return Command::kSubtract;
    case '.':
      return Command::kPoint;
    case '/':
      return Command::kDivide;
    default:
      break;
  }
  // Lower-case letters are the same digits as upper-case ones.
  const int digit = DigitValue(character);
  // Has to come before the cast, which would turn a negative result into a huge value.
  if (digit < 0) return std::nullopt;
  return DigitCommand(static_cast<unsigned>(digit));
}

}  // namespace pcalc
