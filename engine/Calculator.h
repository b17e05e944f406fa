// The calculator: all of its state and every operation that a key, the
// slider, a menu item or a typed character starts. It shows its state through
// View and reads nothing back from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Command.h"
#include "engine/View.h"
#include "number/PNumber.h"

namespace pcalc {

// The operations "=" can carry out, by the codes the design gives them.
enum class Op : std::uint8_t {
  kNone = 0,
  kAdd = 1,
  kSubtract = 2,
  kMultiply = 3,
  kDivide = 4,
  kReciprocal = 5,
  kSquare = 6,
};

// The radices the slider offers, from end to end.
inline constexpr int kLowestRadix = 2;
inline constexpr int kHighestRadix = 16;

// Where a command came from. Only copy and paste differ: from the menu (or
// its shortcut) they end the entry, as a typed character they leave it open.
enum class Origin : std::uint8_t { kControl, kTyped };

namespace testing {
struct StateAccess;
}

class Calculator {
 public:
  struct State {
    PNumber current;
    PNumber operand;
    PNumber memory;
    // What the display shows: Current's text, except after the point key
    // (a closing point that Current lacks) and after a paste (the whole text).
    std::string display;
    int radix = 10;            // 2..16, where the slider stands
    bool fractionMode = true;  // "Дробные" checked; false in integer mode
    bool entryStarted = true;  // false: the next digit starts a new number
    bool memoryEmpty = true;
    Op pendingOp = Op::kNone;
    Op savedOp = Op::kNone;  // the operation a unary key interrupted
  };

  explicit Calculator(View& view) : view_(view) {}
  Calculator(const Calculator&) = delete;
  Calculator& operator=(const Calculator&) = delete;

  const State& state() const { return state_; }

  // Start-up, once the window's controls exist. The radix and the number
  // mode are the window's initial ones and stay as they are.
  void Start();

  // What a key, a typed character or a menu item asks. `clipboard` is the
  // clipboard's text for a paste (nullopt: it holds none); other commands
  // ignore it.
  void Run(Command command, Origin origin = Origin::kControl,
           std::optional<std::string_view> clipboard = std::nullopt);

  // The user moved the slider to `radix`, or its report repeats the radix;
  // MR's move of the slider runs it too. The radix indicator, the digit keys
  // and Current in the new radix.
  void RadixChanged(int radix);

  // Shared steps. ResetCurrent leaves the display alone, ClearMemory writes
  // the indicator only when the memory held a number, and EnableDigitKeys
  // ignores a radix outside 2..16.
  void ResetCurrent();
  void ClearMemory();
  void EnableDigitKeys(std::uint8_t radix);

  // Writes Value in Base with at most FracDigits fraction digits; on a value
  // too large to show, resets Current and the display, shows the message and
  // returns " 0 " with count 0.
  std::string ValueToText(const PNumber& number, std::uint8_t& count);

  // Text rules of number entry that change the state: each returns the text
  // after the key, and starts a new number first when the last one is done.
  std::string EditEntry(char key, std::string_view text);
  std::string ToggleEntrySign(std::string_view text);

  // A digit character into the display, whatever the radix.
  void EnterDigit(char key);

 private:
  friend struct testing::StateAccess;  // lets tests and benchmarks set a state up

  // Number entry.
  void Point();
  void Backspace();
  void ClearEntry();
  void ClearAll();
  void ToggleSign();

  // Arithmetic.
  void Equals();
  void OperatorKey(Op code);
  void UnaryKey(Op code);

  // Memory.
  void MemoryClear();
  void MemoryRecall();
  void MemoryStore();
  void MemoryAdd();

  // Number mode, clipboard.
  void IntegerMode();
  void FractionMode();
  void Copy();
  // False when the text was refused, having changed nothing.
  bool Paste(std::optional<std::string_view> clipboard);

  // The display's text, kept and shown.
  void Show(std::string text);
  // CE, and every failure before its message, so that the box shows zero.
  void ResetToZero();
  // The next number after a finished one starts from zero, open for digits.
  void StartEntry();
  // The memory to empty, its indicator written even when it was empty.
  void EmptyMemory();
  // Converts, running the failure steps on a value too large to show.
  std::optional<std::string> TryValueToText(const PNumber& number, std::uint8_t& count);
  // Text, count and value of Current from the display text.
  void StoreDisplayInCurrent();
  // Shows Current.Value as text; returns the count of fraction digits written.
  std::uint8_t ResultStep();
  void DivisionByZero();

  View& view_;
  State state_;
};

}  // namespace pcalc
