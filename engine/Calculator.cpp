#include "engine/Calculator.h"

#include <algorithm>
#include <string>

#include "engine/KeyChars.h"
#include "engine/Messages.h"
#include "engine/TextRules.h"
#include "number/Utf8.h"

namespace pcalc {

namespace {

// Both zeros count as zero; so does a NaN, which is neither less nor greater.
bool IsZero(double v) {
  return !(v < 0.0 || v > 0.0);
}

constexpr std::string_view kMemoryShown = "M";  // Latin M

using chars::kBackspace;
using chars::kCopy;
using chars::kEnter;
using chars::kEscape;
using chars::kPaste;

}  // namespace

void Calculator::FormCreate() {
  view_.SetDisplayText(kZeroText);
  EntryStarted = true;
  Current = {kZeroText, 0, 10, 0};
  Operand = {kZeroText, 0, 10, 0};
  Memory = {kZeroText, 0, 10, 0};
  MemoryEmpty = true;
  EnableDigitKeys(10);
  PendingOp = Op::kNone;
  SavedOp = Op::kNone;
}

void Calculator::ResetCurrent() {
  Current.Text = kZeroText;
  Current.Value = 0;
  Current.FracDigits = 0;
}

void Calculator::ClearMemory() {
  if (MemoryEmpty) return;
  MemoryEmpty = true;
  view_.SetMemoryIndicator("");
  Memory.Value = 0;
}

void Calculator::EnableDigitKeys(std::uint8_t radix) {
  if (radix < 2 || radix > 16) return;
  for (int digit = 2; digit <= 15; ++digit)
    view_.SetDigitKeyEnabled(digit, digit < radix);
}

std::optional<std::string> Calculator::TryValueToText(const PNumber& number, std::uint8_t& count) {
  count = 0;
  Conversion c = ConvertValueToText(number);
  if (c.failure == Conversion::Failure::kNone) {
    count = c.count;
    return std::move(c.text);
  }
  view_.SetDisplayText(kZeroText);
  ResetCurrent();
  view_.ShowMessage(c.failure == Conversion::Failure::kMagnitude ? messages::kMagnitude
                                                                 : messages::kIntegerDigits);
  return std::nullopt;
}

std::string Calculator::ValueToText(const PNumber& number, std::uint8_t& count) {
  return TryValueToText(number, count).value_or(std::string(kZeroText));
}

// ---- Number entry ----------------------------------------------------------

std::string Calculator::EditText(char key, std::string_view text) {
  if (utf8::Length(text, NumberText::kCapacity) >= NumberText::kCapacity) return std::string(text);
  switch (key) {
    case kBackspace:
      return DeleteLastChar(text);
    case '-':
      return ToggleSign(text);
    case '.':
      if (!EntryStarted) {
        ResetCurrent();
        EntryStarted = true;
        return " 0.";
      }
      if (text.find('.') != std::string_view::npos) return std::string(text);
      return std::string(utf8::DropLast(text)) + '.';
    case '0':
      return AppendZero(text);
    default:
      if ((key >= '1' && key <= '9') || (key >= 'A' && key <= 'F')) return AppendDigit(key, text);
      return std::string(text);
  }
}

std::string Calculator::ToggleSign(std::string_view text) {
  if (!EntryStarted) {
    Current.Value = 0;
    Current.FracDigits = 0;
    EntryStarted = true;
    return "-0 ";
  }
  const char sign = utf8::First(text) == " " ? '-' : ' ';
  return sign + std::string(utf8::DropFirst(text));
}

void Calculator::StoreDisplayInCurrent() {
  Current.Text = view_.DisplayText();
  Current.FracDigits = FractionDigitCount(Current.Text);
  Current.Value = TextToValue(Current);
}

void Calculator::EnterDigit(char key) {
  if (!EntryStarted) {
    Operand = Current;
    ResetCurrent();
    view_.SetDisplayText(kZeroText);
    EntryStarted = true;
  }
  view_.SetDisplayText(EditText(key, view_.DisplayText()));
  StoreDisplayInCurrent();
}

void Calculator::PointRule() {
  view_.SetDisplayText(EditText('.', view_.DisplayText()));
}

void Calculator::BitBtn27Click() {
  if (view_.FractionMode()) PointRule();
}

void Calculator::BitBtn32Click() {
  if (!EntryStarted) {
    ResetCurrent();
    view_.SetDisplayText(kZeroText);
    EntryStarted = true;
  }
  view_.SetDisplayText(EditText(kBackspace, view_.DisplayText()));
  StoreDisplayInCurrent();
}

void Calculator::BitBtn28Click() {
  ResetCurrent();
  view_.SetDisplayText(kZeroText);
}

void Calculator::BitBtn29Click() {
  BitBtn28Click();
  ClearMemory();
  EntryStarted = false;
  PendingOp = Op::kNone;
}

void Calculator::BitBtn24Click() {
  const std::string text = view_.DisplayText();
  if (utf8::Length(text, NumberText::kCapacity) >= NumberText::kCapacity) return;
  view_.SetDisplayText(EditText('-', text));
  Current.Text = view_.DisplayText();
  Current.Value = -Current.Value;
}

// ---- Arithmetic ------------------------------------------------------------

std::uint8_t Calculator::ResultStep() {
  std::uint8_t count = 0;
  const std::string text = ValueToText(Current, count);
  Current.Text = text;
  view_.SetDisplayText(Current.Text);
  return count;
}

void Calculator::DivisionByZero() {
  ResetCurrent();
  view_.SetDisplayText(kZeroText);
  PendingOp = Op::kNone;
  view_.ShowMessage(messages::kDivisionByZero);
}

void Calculator::BitBtn25Click() {
  const double left = Operand.Value;
  const double right = Current.Value;
  const auto larger = std::max(Current.FracDigits, Operand.FracDigits);
  switch (PendingOp) {
    case Op::kAdd:
    case Op::kSubtract:
    case Op::kMultiply:
    case Op::kDivide:
      if (PendingOp == Op::kDivide && IsZero(right)) return DivisionByZero();
      Current.Value = PendingOp == Op::kAdd        ? left + right
                      : PendingOp == Op::kSubtract ? left - right
                      : PendingOp == Op::kMultiply ? left * right
                                                   : left / right;
      Current.FracDigits = larger;
      // Only the product keeps the count actually written.
      if (const auto count = ResultStep(); PendingOp == Op::kMultiply) Current.FracDigits = count;
      PendingOp = Op::kNone;
      return;
    case Op::kReciprocal:
      if (IsZero(right)) return DivisionByZero();
      Current.Value = 1.0 / right;
      ResultStep();
      PendingOp = SavedOp;
      return;
    case Op::kSquare:
      Current.Value = right * right;
      ResultStep();
      PendingOp = SavedOp;
      return;
    default:
      return;
  }
}

void Calculator::OperatorKey(Op code) {
  if (PendingOp != Op::kNone && EntryStarted) BitBtn25Click();
  PendingOp = code;
  Operand = Current;
  EntryStarted = false;
}

void Calculator::UnaryKey(Op code) {
  SavedOp = PendingOp;
  PendingOp = code;
  EntryStarted = false;
}

// ---- Memory ----------------------------------------------------------------

void Calculator::BitBtn18Click() {
  ClearMemory();
  EntryStarted = false;
}

void Calculator::BitBtn17Click() {
  if (!MemoryEmpty) {
    Current = Memory;
    view_.SetDisplayText(Memory.Text);
    WriteSliderPosition(Memory.Base);
    view_.SetBaseIndicator(std::to_string(Memory.Base));
    EnableDigitKeys(Memory.Base);
  }
  EntryStarted = false;
}

void Calculator::BitBtn16Click() {
  if (!IsZero(Current.Value)) {
    MemoryEmpty = false;
    view_.SetMemoryIndicator(kMemoryShown);
    Memory = Current;
  } else {
    MemoryEmpty = true;
    view_.SetMemoryIndicator("");
    Memory.Value = 0;
  }
  EntryStarted = false;
}

void Calculator::BitBtn22Click() {
  PNumber sum = Memory;
  sum.Value = Memory.Value + Current.Value;
  sum.FracDigits = Current.FracDigits;
  sum.Base = Current.Base;
  std::uint8_t count = 0;
  // A sum that cannot be shown leaves the memory as it was, so its text and
  // value never disagree; the conversion has already reported it.
  if (auto text = TryValueToText(sum, count)) {
    sum.Text = *text;
    sum.FracDigits = count;
    Memory = sum;
    MemoryEmpty = IsZero(Memory.Value);
    view_.SetMemoryIndicator(MemoryEmpty ? "" : kMemoryShown);
  }
  EntryStarted = false;
}

// ---- Radix and number mode -------------------------------------------------

// The view only stores the position, and reads back where its slider went.
void Calculator::WriteSliderPosition(int position) {
  const int before = view_.SliderPosition();
  view_.SetSliderPosition(position);
  if (view_.SliderPosition() != before) TrackBar1Change();
}

void Calculator::TrackBar1Change() {
  const int position = view_.SliderPosition();
  view_.SetBaseIndicator(std::to_string(position));
  EnableDigitKeys(static_cast<std::uint8_t>(position));
  Current.Base = static_cast<std::uint8_t>(position);
  std::uint8_t count = 0;
  const std::string text = ValueToText(Current, count);
  Current.Text = text;
  Current.FracDigits = count;
  view_.SetDisplayText(Current.Text);
  EntryStarted = false;
}

void Calculator::N7Click() {
  view_.SetIntegerModeChecked(true);
  view_.SetFractionModeChecked(false);
  view_.SetPointKeyEnabled(false);
}

void Calculator::N8Click() {
  view_.SetIntegerModeChecked(false);
  view_.SetFractionModeChecked(true);
  view_.SetPointKeyEnabled(true);
}

// ---- Keyboard and clipboard ------------------------------------------------

void Calculator::Copy() {
  view_.SetClipboardText(view_.DisplayText());
}

void Calculator::Paste() {
  const std::optional<std::string> clip = view_.ClipboardText();
  if (!clip || clip->empty()) return;
  view_.SetDisplayText(utf8::Sanitize(*clip));
  StoreDisplayInCurrent();
}

void Calculator::FormKeyPress(unsigned char& Key) {
  const unsigned char key = Key;
  const int radix = view_.SliderPosition();
  const int digit = DigitValue(key);
  switch (key) {
    case kCopy:
      Copy();
      break;
    case kBackspace:
      BitBtn32Click();
      break;
    case kEnter:
      BitBtn25Click();
      break;
    case kPaste:
      Paste();
      break;
    case kEscape:
      BitBtn29Click();
      break;
    case '*':
      BitBtn20Click();
      break;
    case '+':
      BitBtn26Click();
      break;
    case '-':
      BitBtn19Click();
      break;
    case '.':
      if (view_.FractionMode()) PointRule();
      break;
    case '/':
      BitBtn21Click();
      break;
    default:
      if (digit < 0) return;  // not ours: the focused control gets it
      // "0" and "1" exist in every radix; the others only where their key is enabled.
      if (digit < 2 || digit < radix) EnterDigit(DigitChar(static_cast<unsigned>(digit)));
      break;
  }
  Key = 0;
}

void Calculator::N2Click() {
  unsigned char key = kCopy;
  FormKeyPress(key);
  EntryStarted = false;
}

void Calculator::N3Click() {
  unsigned char key = kPaste;
  FormKeyPress(key);
  EntryStarted = false;
}

}  // namespace pcalc
