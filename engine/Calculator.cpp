/*
 * Carries out each command by changing state_ and passing the result to the view. Typed keys edit
 * the display's text first, and the value is then read back from it; arithmetic, M+ and radix
 * changes go the other way, from a value to its text. An operator key only records pendingOp and
 * the operand, and Equals does the work later. The flag entryStarted ties the groups together:
 * handlers that finish a number clear it, and the next digit then saves Current as the operand and
 * starts from zero. A value too large to show resets Current and the display before the message
 * appears.
 */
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

}  // namespace

void Calculator::Start() {
  Show(std::string(kZeroText));
  state_.entryStarted = true;
  // The fields are Text, Value, Base and FracDigits. Base 10 agrees with the default radix and
  // with the digit keys enabled below.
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

void Calculator::Show(std::string text) {
  // Swapped, not moved: a short text moved in would keep a pasted megabyte's
  // buffer, which then stays resident after the paste is cleared.
  state_.display.swap(text);
  view_.SetDisplayText(state_.display);
}

void Calculator::ResetToZero() {
  ResetCurrent();
  Show(std::string(kZeroText));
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
  // Only Value is cleared; the old text and radix stay, hidden from MR by memoryEmpty. M+ does not
  // test that flag and adds to Value, so it must be zero here.
  state_.memory.Value = 0;
}

void Calculator::EnableDigitKeys(std::uint8_t radix) {
  if (radix < 2 || radix > 16) return;
  // Starts at 2 because 0 and 1 are digits in every radix accepted above. Radix 8, for example,
  // enables 2 to 7 and disables 8 to 15.
  for (int digit = 2; digit <= 15; ++digit)
    view_.SetDigitKeyEnabled(digit, digit < radix);
}

// The number may be Current itself, which the failure steps overwrite, so the conversion has to be
// finished before them. After a failure count is 0, in step with the zero now shown.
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
  // A full text comes back unchanged whatever the key, backspace and sign included.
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
      // A whole number ends in a closing blank, and the point takes its place: " 12 " becomes "
      // 12.".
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
  // The first character is always the sign's place, blank for plus: " 5 " becomes "-5 ", and "-5 "
  // becomes " 5 " again.
  const char sign = utf8::First(text) == " " ? '-' : ' ';
  return sign + std::string(utf8::DropFirst(text));
}

// The order matters: TextToValue gets the whole number, so Text and FracDigits must be new before
// Value is worked out. Base is left alone, and the text is read as digits of that radix.
void Calculator::StoreDisplayInCurrent() {
  PNumber& current = state_.current;
  current.Text = state_.display;
  current.FracDigits = FractionDigitCount(current.Text);
  current.Value = TextToValue(current);
}

void Calculator::EnterDigit(char key) {
  if (!state_.entryStarted) {
    // Must come before StartEntry, which zeroes Current. In 12 + 3 the key 3 finds 12 in Current
    // and keeps it as the left operand.
    state_.operand = state_.current;
    StartEntry();
  }
  Show(EditEntry(key, state_.display));
  StoreDisplayInCurrent();
}

// Only the display changes: Current keeps its text until the next digit.
void Calculator::Point() {
  if (state_.fractionMode) Show(EditEntry('.', state_.display));
}

void Calculator::Backspace() {
  if (!state_.entryStarted) StartEntry();
  Show(EditEntry(kBackspace, state_.display));
  StoreDisplayInCurrent();
}

// The operand, pendingOp and entryStarted survive, so a wrong second number can be retyped: 5 + 3,
// CE, 4 and "=" give 9.
void Calculator::ClearEntry() {
  ResetToZero();
}

void Calculator::ClearAll() {
  ClearEntry();
  ClearMemory();
  state_.entryStarted = false;
  // savedOp can keep its old value, since UnaryKey sets it anew before Equals reads it.
  state_.pendingOp = Op::kNone;
}

void Calculator::ToggleSign() {
  // EditEntry would leave a full text as it is, but Value would still be negated below, and the
  // two would disagree.
  if (utf8::Length(state_.display, NumberText::kCapacity) >= NumberText::kCapacity) return;
  Show(EditEntry('-', state_.display));
  state_.current.Text = state_.display;
  // Negated rather than read back from the text, so digits that the display does not show are
  // kept. It follows EditEntry, which sets Value to zero when the last number was finished.
  state_.current.Value = -state_.current.Value;
}

// ---- Arithmetic ------------------------------------------------------------

std::uint8_t Calculator::ResultStep() {
  // Value keeps its full precision and only the text is limited to FracDigits, so callers set
  // Value and FracDigits first. If the conversion fails, Current is already zero and the text
  // written here is the zero text.
  std::uint8_t count = 0;
  const std::string text = ValueToText(state_.current, count);
  state_.current.Text = text;
  Show(state_.current.Text.str());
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
      // Set before ResultStep, which takes it as the limit of fraction digits to write: 1.25 + 2.5
      // allows two.
      s.current.FracDigits = larger;
      // Only the product keeps the count actually written.
      if (const auto count = ResultStep(); s.pendingOp == Op::kMultiply)
        s.current.FracDigits = count;
      // With nothing pending, another "=" changes nothing.
      s.pendingOp = Op::kNone;
      return;
    case Op::kReciprocal:
      if (IsZero(right)) return DivisionByZero();
      s.current.Value = 1.0 / right;
      ResultStep();
      // Brings back the operation that the unary key set aside, ready for the next "=".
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
  // Chains operations: in 2 + 3 + the second plus first works out 5, which becomes the new
  // operand. Without a number entered since the last operator, the new code just replaces the
  // pending one.
  if (state_.pendingOp != Op::kNone && state_.entryStarted) Equals();
  state_.pendingOp = code;
  state_.operand = state_.current;
  state_.entryStarted = false;
}

// Nothing is computed until "=". In 5 + 3, square, the addition moves to savedOp; the first "="
// gives 9 and makes the addition pending again, and the second gives 14.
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
    // Base comes along with the value, so recalling a number also returns the calculator to the
    // radix it was stored in. If that is already the radix, the stored text serves without a
    // conversion.
    state_.current = memory;
    if (memory.Base != state_.radix) {
      // The slider moved as the user's move would, and the base change that
      // follows writes the display, the radix indicator and the digit keys,
      // each once.
      view_.SetSliderPosition(memory.Base);
      RadixChanged(memory.Base);
    } else {
      Show(memory.Text.str());
      view_.SetSliderPosition(memory.Base);
      view_.SetRadixIndicator(std::to_string(memory.Base));
      EnableDigitKeys(memory.Base);
    }
  }
  state_.entryStarted = false;
}

void Calculator::MemoryStore() {
  // A stored zero counts as an empty memory, so a later MR leaves Current alone.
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
  // Worked out on a copy, so the memory changes only once the text is known to fit. The sum takes
  // Current's radix, which a later MR will then select.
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

void Calculator::RadixChanged(int radix) {
  PNumber& current = state_.current;
  state_.radix = radix;
  view_.SetRadixIndicator(std::to_string(radix));
  EnableDigitKeys(static_cast<std::uint8_t>(radix));
  // Value does not depend on the radix, so only Base changes before the text is written anew: 255
  // becomes FF in radix 16. The operand needs no conversion, as Equals uses its Value alone.
  current.Base = static_cast<std::uint8_t>(radix);
  std::uint8_t count = 0;
  const std::string text = ValueToText(current, count);
  current.Text = text;
  // The count written becomes the new limit, so a later radix change starts from it and not from
  // the digits first typed.
  current.FracDigits = count;
  Show(current.Text.str());
  state_.entryStarted = false;
}

void Calculator::IntegerMode() {
  // Only Point looks at this flag. A fraction already in a number stays, and results may still
  // have one.
  state_.fractionMode = false;
  view_.SetIntegerModeChecked(true);
  view_.SetFractionModeChecked(false);
  view_.SetPointKeyEnabled(false);
}

void Calculator::FractionMode() {
  state_.fractionMode = true;
  view_.SetIntegerModeChecked(false);
  view_.SetFractionModeChecked(true);
  view_.SetPointKeyEnabled(true);
}

// ---- Clipboard -------------------------------------------------------------

void Calculator::Copy() {
  view_.SetClipboardText(state_.display);
}

void Calculator::Paste(std::optional<std::string_view> clipboard) {
  if (!clipboard || clipboard->empty()) return;
  Show(utf8::Sanitize(*clipboard));
  StoreDisplayInCurrent();
}

// ---- Commands --------------------------------------------------------------

void Calculator::Run(Command command, Origin origin, std::optional<std::string_view> clipboard) {
  if (const std::optional<unsigned> digit = DigitOf(command)) {
    // The radix is 2 at least, so "0" and "1" go in always. Another digit
    // beyond it has its key disabled; typed, it is taken and does nothing.
    if (static_cast<int>(*digit) < state_.radix) EnterDigit(DigitChar(*digit));
    return;
  }
  switch (command) {
    case Command::kPoint:
      return Point();
    case Command::kBackspace:
      return Backspace();
    case Command::kClearEntry:
      return ClearEntry();
    case Command::kClearAll:
      return ClearAll();
    case Command::kToggleSign:
      return ToggleSign();
    case Command::kAdd:
      return OperatorKey(Op::kAdd);
    case Command::kSubtract:
      return OperatorKey(Op::kSubtract);
    case Command::kMultiply:
      return OperatorKey(Op::kMultiply);
    case Command::kDivide:
      return OperatorKey(Op::kDivide);
    case Command::kEquals:
      return Equals();
    case Command::kSquare:
      return UnaryKey(Op::kSquare);
    case Command::kReciprocal:
      return UnaryKey(Op::kReciprocal);
    case Command::kMemoryClear:
      return MemoryClear();
    case Command::kMemoryRecall:
      return MemoryRecall();
    case Command::kMemoryStore:
      return MemoryStore();
    case Command::kMemoryAdd:
      return MemoryAdd();
    case Command::kIntegerMode:
      return IntegerMode();
    case Command::kFractionMode:
      return FractionMode();
    case Command::kCopy:
      // Copy and paste leave the switch with break, not return, because they alone need the origin
      // test after it.
      Copy();
      break;
    case Command::kPaste:
      Paste(clipboard);
      break;
    default:
      return;
  }
  // The menu's copy and paste end the entry; so the next digit starts a new number.
  if (origin == Origin::kControl) state_.entryStarted = false;
}

}  // namespace pcalc
