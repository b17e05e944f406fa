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

void Calculator::Start() {
  view_.SetDisplayText(kZeroText);
  state_.entryStarted = true;
  state_.current = {kZeroText, 0, 10, 0};
  state_.operand = {kZeroText, 0, 10, 0};
  state_.memory = {kZeroText, 0, 10, 0};
  state_.memoryEmpty = true;
  EnableDigitKeys(10);
  state_.pendingOp = Op::kNone;
  state_.savedOp = Op::kNone;
}

void Calculator::ResetCurrent() {
  state_.current.Text = kZeroText;
  state_.current.Value = 0;
  state_.current.FracDigits = 0;
}

void Calculator::ResetToZero() {
  ResetCurrent();
  view_.SetDisplayText(kZeroText);
}

void Calculator::StartEntry() {
  ResetToZero();
  state_.entryStarted = true;
}

void Calculator::ClearMemory() {
  if (!state_.memoryEmpty) EmptyMemory();
}

void Calculator::EmptyMemory() {
  state_.memoryEmpty = true;
  view_.SetMemoryIndicator("");
  state_.memory.Value = 0;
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
  ResetToZero();
  view_.ShowMessage(c.failure == Conversion::Failure::kMagnitude ? messages::kMagnitude
                                                                 : messages::kIntegerDigits);
  return std::nullopt;
}

std::string Calculator::ValueToText(const PNumber& number, std::uint8_t& count) {
  return TryValueToText(number, count).value_or(std::string(kZeroText));
}

// ---- Number entry ----------------------------------------------------------

std::string Calculator::EditEntry(char key, std::string_view text) {
  if (utf8::Length(text, NumberText::kCapacity) >= NumberText::kCapacity) return std::string(text);
  switch (key) {
    case kBackspace:
      return DeleteLastChar(text);
    case '-':
      return ToggleEntrySign(text);
    case '.':
      if (!state_.entryStarted) {
        ResetCurrent();
        state_.entryStarted = true;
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

std::string Calculator::ToggleEntrySign(std::string_view text) {
  if (!state_.entryStarted) {
    state_.current.Value = 0;
    state_.current.FracDigits = 0;
    state_.entryStarted = true;
    return "-0 ";
  }
  const char sign = utf8::First(text) == " " ? '-' : ' ';
  return sign + std::string(utf8::DropFirst(text));
}

void Calculator::StoreDisplayInCurrent() {
  PNumber& current = state_.current;
  current.Text = view_.DisplayText();
  current.FracDigits = FractionDigitCount(current.Text);
  current.Value = TextToValue(current);
}

void Calculator::Digit(unsigned value) {
  EnterDigit(DigitChar(value));
}

void Calculator::EnterDigit(char key) {
  if (!state_.entryStarted) {
    state_.operand = state_.current;
    StartEntry();
  }
  view_.SetDisplayText(EditEntry(key, view_.DisplayText()));
  StoreDisplayInCurrent();
}

void Calculator::PointRule() {
  view_.SetDisplayText(EditEntry('.', view_.DisplayText()));
}

void Calculator::Point() {
  if (view_.FractionMode()) PointRule();
}

void Calculator::Backspace() {
  if (!state_.entryStarted) StartEntry();
  view_.SetDisplayText(EditEntry(kBackspace, view_.DisplayText()));
  StoreDisplayInCurrent();
}

void Calculator::ClearEntry() {
  ResetToZero();
}

void Calculator::ClearAll() {
  ClearEntry();
  ClearMemory();
  state_.entryStarted = false;
  state_.pendingOp = Op::kNone;
}

void Calculator::ToggleSign() {
  const std::string text = view_.DisplayText();
  if (utf8::Length(text, NumberText::kCapacity) >= NumberText::kCapacity) return;
  view_.SetDisplayText(EditEntry('-', text));
  state_.current.Text = view_.DisplayText();
  state_.current.Value = -state_.current.Value;
}

// ---- Arithmetic ------------------------------------------------------------

std::uint8_t Calculator::ResultStep() {
  std::uint8_t count = 0;
  const std::string text = ValueToText(state_.current, count);
  state_.current.Text = text;
  view_.SetDisplayText(state_.current.Text);
  return count;
}

void Calculator::DivisionByZero() {
  ResetToZero();
  state_.pendingOp = Op::kNone;
  view_.ShowMessage(messages::kDivisionByZero);
}

void Calculator::Equals() {
  State& s = state_;
  const double left = s.operand.Value;
  const double right = s.current.Value;
  const auto larger = std::max(s.current.FracDigits, s.operand.FracDigits);
  switch (s.pendingOp) {
    case Op::kAdd:
    case Op::kSubtract:
    case Op::kMultiply:
    case Op::kDivide:
      if (s.pendingOp == Op::kDivide && IsZero(right)) return DivisionByZero();
      s.current.Value = s.pendingOp == Op::kAdd        ? left + right
                        : s.pendingOp == Op::kSubtract ? left - right
                        : s.pendingOp == Op::kMultiply ? left * right
                                                       : left / right;
      s.current.FracDigits = larger;
      // Only the product keeps the count actually written.
      if (const auto count = ResultStep(); s.pendingOp == Op::kMultiply)
        s.current.FracDigits = count;
      s.pendingOp = Op::kNone;
      return;
    case Op::kReciprocal:
      if (IsZero(right)) return DivisionByZero();
      s.current.Value = 1.0 / right;
      ResultStep();
      s.pendingOp = s.savedOp;
      return;
    case Op::kSquare:
      s.current.Value = right * right;
      ResultStep();
      s.pendingOp = s.savedOp;
      return;
    default:
      return;
  }
}

void Calculator::OperatorKey(Op code) {
  if (state_.pendingOp != Op::kNone && state_.entryStarted) Equals();
  state_.pendingOp = code;
  state_.operand = state_.current;
  state_.entryStarted = false;
}

void Calculator::UnaryKey(Op code) {
  state_.savedOp = state_.pendingOp;
  state_.pendingOp = code;
  state_.entryStarted = false;
}

// ---- Memory ----------------------------------------------------------------

void Calculator::MemoryClear() {
  ClearMemory();
  state_.entryStarted = false;
}

void Calculator::MemoryRecall() {
  if (!state_.memoryEmpty) {
    const PNumber& memory = state_.memory;
    state_.current = memory;
    view_.SetDisplayText(memory.Text);
    WriteSliderPosition(memory.Base);
    view_.SetBaseIndicator(std::to_string(memory.Base));
    EnableDigitKeys(memory.Base);
  }
  state_.entryStarted = false;
}

void Calculator::MemoryStore() {
  if (!IsZero(state_.current.Value)) {
    state_.memoryEmpty = false;
    view_.SetMemoryIndicator(kMemoryShown);
    state_.memory = state_.current;
  } else {
    EmptyMemory();
  }
  state_.entryStarted = false;
}

void Calculator::MemoryAdd() {
  const PNumber& current = state_.current;
  PNumber sum = state_.memory;
  sum.Value = state_.memory.Value + current.Value;
  sum.FracDigits = current.FracDigits;
  sum.Base = current.Base;
  std::uint8_t count = 0;
  // A sum that cannot be shown leaves the memory as it was, so its text and
  // value never disagree; the conversion has already reported it.
  if (auto text = TryValueToText(sum, count)) {
    sum.Text = *text;
    sum.FracDigits = count;
    state_.memory = sum;
    state_.memoryEmpty = IsZero(state_.memory.Value);
    view_.SetMemoryIndicator(state_.memoryEmpty ? "" : kMemoryShown);
  }
  state_.entryStarted = false;
}

// ---- Radix and number mode -------------------------------------------------

// The view only stores the position, and reads back where its slider went.
void Calculator::WriteSliderPosition(int position) {
  const int before = view_.SliderPosition();
  view_.SetSliderPosition(position);
  if (view_.SliderPosition() != before) RadixChanged();
}

void Calculator::RadixChanged() {
  PNumber& current = state_.current;
  const int position = view_.SliderPosition();
  view_.SetBaseIndicator(std::to_string(position));
  EnableDigitKeys(static_cast<std::uint8_t>(position));
  current.Base = static_cast<std::uint8_t>(position);
  std::uint8_t count = 0;
  const std::string text = ValueToText(current, count);
  current.Text = text;
  current.FracDigits = count;
  view_.SetDisplayText(current.Text);
  state_.entryStarted = false;
}

void Calculator::IntegerMode() {
  view_.SetIntegerModeChecked(true);
  view_.SetFractionModeChecked(false);
  view_.SetPointKeyEnabled(false);
}

void Calculator::FractionMode() {
  view_.SetIntegerModeChecked(false);
  view_.SetFractionModeChecked(true);
  view_.SetPointKeyEnabled(true);
}

// ---- Keyboard and clipboard ------------------------------------------------

void Calculator::CopyDisplay() {
  view_.SetClipboardText(view_.DisplayText());
}

void Calculator::PasteClipboard() {
  const std::optional<std::string> clip = view_.ClipboardText();
  if (!clip || clip->empty()) return;
  view_.SetDisplayText(utf8::Sanitize(*clip));
  StoreDisplayInCurrent();
}

bool Calculator::KeyPress(unsigned char key) {
  const int radix = view_.SliderPosition();
  const int digit = DigitValue(key);
  switch (key) {
    case kCopy:
      CopyDisplay();
      break;
    case kBackspace:
      Backspace();
      break;
    case kEnter:
      Equals();
      break;
    case kPaste:
      PasteClipboard();
      break;
    case kEscape:
      ClearAll();
      break;
    case '*':
      Multiply();
      break;
    case '+':
      Add();
      break;
    case '-':
      Subtract();
      break;
    case '.':
      if (view_.FractionMode()) PointRule();
      break;
    case '/':
      Divide();
      break;
    default:
      if (digit < 0) return false;  // not ours: the focused control gets it
      // "0" and "1" exist in every radix; the others only where their key is enabled.
      if (digit < 2 || digit < radix) EnterDigit(DigitChar(static_cast<unsigned>(digit)));
      break;
  }
  return true;
}

// The menu commands run as their key characters do, and end the entry.
void Calculator::Copy() {
  KeyPress(kCopy);
  state_.entryStarted = false;
}

void Calculator::Paste() {
  KeyPress(kPaste);
  state_.entryStarted = false;
}

}  // namespace pcalc
