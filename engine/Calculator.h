// The calculator: its state and every operation that a key, the slider, a menu
// item or a typed character starts. It reaches its window only through View.
// Each handler's comment gives its caption and the name of its control in the
// window's design, so a reader can go from a control to its code in one step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/View.h"
#include "number/PNumber.h"

namespace pcalc {

// The operation codes held in State::pendingOp and State::savedOp.
enum class Op : std::uint8_t {
  kNone = 0,
  kAdd = 1,
  kSubtract = 2,
  kMultiply = 3,
  kDivide = 4,
  kReciprocal = 5,
  kSquare = 6,
};

namespace testing {
struct StateAccess;
}

class Calculator {
 public:
  struct State {
    PNumber current;
    PNumber operand;
    PNumber memory;
    bool entryStarted = true;  // false: the next digit starts a new number
    bool memoryEmpty = true;
    Op pendingOp = Op::kNone;
    Op savedOp = Op::kNone;  // the operation a unary key interrupted
  };

  explicit Calculator(View& view) : view_(view) {}
  Calculator(const Calculator&) = delete;
  Calculator& operator=(const Calculator&) = delete;

  const State& state() const { return state_; }

  // Start-up, once the window's controls exist.
  void Start();  // Form1's FormCreate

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

  // Number entry. Digit takes the digit's value, 0..15, and DigitKey is the
  // same for tables of member pointers; EnterDigit takes its character.
  void Digit(unsigned value);  // "0".."9", "A".."F": BitBtn0..BitBtn15
  template <unsigned kValue>
  void DigitKey() {
    Digit(kValue);
  }
  void EnterDigit(char key);
  void Point();       // ".", BitBtn27
  void Backspace();   // "BackSpace", BitBtn32
  void ClearEntry();  // "CE", BitBtn28
  void ClearAll();    // "C", BitBtn29
  void ToggleSign();  // "+/-", BitBtn24

  // Arithmetic.
  void Add() { OperatorKey(Op::kAdd); }             // "+", BitBtn26
  void Subtract() { OperatorKey(Op::kSubtract); }   // "---", BitBtn19
  void Multiply() { OperatorKey(Op::kMultiply); }   // "*", BitBtn20
  void Divide() { OperatorKey(Op::kDivide); }       // "/", BitBtn21
  void Equals();                                    // "=", BitBtn25
  void Square() { UnaryKey(Op::kSquare); }          // "Sqr", BitBtn30
  void Reciprocal() { UnaryKey(Op::kReciprocal); }  // "1/x", BitBtn31

  // Memory.
  void MemoryClear();   // "MC", BitBtn18
  void MemoryRecall();  // "MR", BitBtn17
  void MemoryStore();   // "MS", BitBtn16
  void MemoryAdd();     // "М+", BitBtn22

  // Radix and number mode.
  void RadixChanged();  // the slider moved or was written: TrackBar1's OnChange
  void IntegerMode();   // "Целые", N7
  void FractionMode();  // "Дробные", N8

  // Keyboard and clipboard. A typed character by its one-byte code; returns
  // whether the calculator took it (otherwise the focused control gets it).
  bool KeyPress(unsigned char key);  // Form1's FormKeyPress
  void Copy();                       // "Копировать", N2
  void Paste();                      // "Вставить", N3

 private:
  friend struct testing::StateAccess;  // lets tests and benchmarks set a state up

  // Current and the display to zero.
  void ResetToZero();
  // A new number: zero on the display, the entry open.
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
  void OperatorKey(Op code);
  void UnaryKey(Op code);
  void PointRule();
  // Writes the slider's position; a write that moves it runs the base change
  // before this returns, as the user's move does.
  void WriteSliderPosition(int position);
  void CopyDisplay();
  void PasteClipboard();

  View& view_;
  State state_;
};

}  // namespace pcalc
