// What a key, a typed character or a menu item asks of the calculator, as one
// list: the window's key table, its menu, the keyboard's character table, the
// tests and the tools all name a command from here, and print it by the
// caption the user sees on its key or menu item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pcalc {

enum class Command : std::uint8_t {
  // The digit keys, by value, so that a digit's command is kDigit0 + value.
  kDigit0,
  kDigit1,
  kDigit2,
  kDigit3,
  kDigit4,
  kDigit5,
  kDigit6,
  kDigit7,
  kDigit8,
  kDigit9,
  kDigitA,
  kDigitB,
  kDigitC,
  kDigitD,
  kDigitE,
  kDigitF,
  // Number entry.
  kPoint,
  kBackspace,
  kClearEntry,
  kClearAll,
  kToggleSign,
  // Arithmetic.
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kEquals,
  kSquare,
  kReciprocal,
  // Memory.
  kMemoryClear,
  kMemoryRecall,
  kMemoryStore,
  kMemoryAdd,
  // The menu's commands.
  kCopy,
  kPaste,
  kIntegerMode,
  kFractionMode,
};

inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(Command::kFractionMode) + 1;
inline constexpr std::size_t kDigitCount = 16;

// The digit key of a value 0..15.
constexpr Command DigitCommand(unsigned value) {
  return static_cast<Command>(value);
}

// The value of a digit key's command; nullopt for any other command.
constexpr std::optional<unsigned> DigitOf(Command command) {
  const auto n = static_cast<unsigned>(command);
  if (n < kDigitCount) return n;
  return std::nullopt;
}

// The n-th command of the list, 0 .. kCommandCount - 1.
constexpr Command CommandAt(std::size_t n) {
  return static_cast<Command>(n);
}

// The caption of the command's key or menu item, UTF-8, exactly as shown:
// "7", "C" (the digit twelve and the clear key alike), "---", "М+", "Вставить".
std::string_view Caption(Command command);

// The keyboard's table: the command a typed one-byte character runs, or
// nullopt for a character that is not the calculator's (the focused control
// gets it). A digit beyond the radix is still the calculator's: its command
// is taken and does nothing.
std::optional<Command> CommandForChar(unsigned char character);

}  // namespace pcalc
