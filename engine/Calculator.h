// The calculator: its state and every operation that a key, the slider, a menu
// item or a typed character starts. It reaches its window only through View.
// Handlers keep the names of the window's controls, so that a reader can go
// from a key to its code in one step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/View.h"
#include "number/PNumber.h"

namespace pcalc {

// The operation codes held in PendingOp and SavedOp.
enum class Op : std::uint8_t {
  kNone = 0,
  kAdd = 1,
  kSubtract = 2,
  kMultiply = 3,
  kDivide = 4,
  kReciprocal = 5,
  kSquare = 6,
};

class Calculator {
 public:
  explicit Calculator(View& view) : view_(view) {}
  Calculator(const Calculator&) = delete;
  Calculator& operator=(const Calculator&) = delete;

  // State. Public so that the window's tests and the fuzzers can check it.
  PNumber Current;
  PNumber Operand;
  PNumber Memory;
  bool EntryStarted = true;
  bool MemoryEmpty = true;
  Op PendingOp = Op::kNone;
  Op SavedOp = Op::kNone;

  // Start-up, once the window's controls exist.
  void FormCreate();

  // Shared steps.
  void ResetCurrent();
  void ClearMemory();
  void EnableDigitKeys(std::uint8_t radix);

  // Writes Value in Base with at most FracDigits fraction digits; on a value
  // too large to show, resets Current and the display, shows the message and
  // returns " 0 " with count 0.
  std::string ValueToText(const PNumber& number, std::uint8_t& count);

  // Text rules that depend on the state.
  std::string EditText(char key, std::string_view text);
  std::string ToggleSign(std::string_view text);

  // Number entry.
  void EnterDigit(char key);
  void BitBtn0Click() { EnterDigit('0'); }   // "0"
  void BitBtn1Click() { EnterDigit('1'); }   // "1"
  void BitBtn2Click() { EnterDigit('2'); }   // "2"
  void BitBtn3Click() { EnterDigit('3'); }   // "3"
  void BitBtn4Click() { EnterDigit('4'); }   // "4"
  void BitBtn5Click() { EnterDigit('5'); }   // "5"
  void BitBtn6Click() { EnterDigit('6'); }   // "6"
  void BitBtn7Click() { EnterDigit('7'); }   // "7"
  void BitBtn8Click() { EnterDigit('8'); }   // "8"
  void BitBtn9Click() { EnterDigit('9'); }   // "9"
  void BitBtn10Click() { EnterDigit('A'); }  // "A"
  void BitBtn11Click() { EnterDigit('B'); }  // "B"
  void BitBtn12Click() { EnterDigit('C'); }  // "C", the digit twelve
  void BitBtn13Click() { EnterDigit('D'); }  // "D"
  void BitBtn14Click() { EnterDigit('E'); }  // "E"
  void BitBtn15Click() { EnterDigit('F'); }  // "F"
  void BitBtn27Click();                      // "."
  void BitBtn32Click();                      // "BackSpace"
  void BitBtn28Click();                      // "CE"
  void BitBtn29Click();                      // "C", clear all
  void BitBtn24Click();                      // "+/-"

  // Arithmetic.
  void BitBtn26Click() { OperatorKey(Op::kAdd); }       // "+"
  void BitBtn19Click() { OperatorKey(Op::kSubtract); }  // "---"
  void BitBtn20Click() { OperatorKey(Op::kMultiply); }  // "*"
  void BitBtn21Click() { OperatorKey(Op::kDivide); }    // "/"
  void BitBtn25Click();                                 // "="
  void BitBtn30Click() { UnaryKey(Op::kSquare); }       // "Sqr"
  void BitBtn31Click() { UnaryKey(Op::kReciprocal); }   // "1/x"

  // Memory.
  void BitBtn18Click();  // "MC"
  void BitBtn17Click();  // "MR"
  void BitBtn16Click();  // "MS"
  void BitBtn22Click();  // "М+"

  // Radix and number mode.
  void TrackBar1Change();  // the slider moved or was written
  void N7Click();          // "Целые"
  void N8Click();          // "Дробные"

  // Keyboard and clipboard. Key is a one-byte character code; it is set to 0
  // when the calculator consumes the character.
  void FormKeyPress(unsigned char& Key);
  void N2Click();  // "Копировать"
  void N3Click();  // "Вставить"

 private:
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
  void Copy();
  void Paste();

  View& view_;
};

}  // namespace pcalc
