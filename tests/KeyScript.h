// Key sequences as data. A script is a string of blank-separated tokens, each
// one user action on a Rig:
//   digits and points  "12.5", "FF", ".25": each character is a key click
//   "#C"               a digit run that starts with "#", for the digit twelve
//   "C" "CE" "BS" "+/-" "=" "+" "-" "*" "/" "Sqr" "1/x" "MC" "MR" "MS" "M+"
//                      the other keys, by caption or a short form of it
//   "r16"              the user moves the slider to 16
//   "int" "frac"       the menu items "Целые" and "Дробные"
//   "copy" "paste"     the menu commands (Copy, Paste)
//   "k<c>"             character c typed on the keyboard; "kEnter", "kEsc",
//                      "kBS", "k^C", "k^V" for the control characters
// After every token the invariants that hold between any two events are
// checked, so a script also catches a fault that a later key would hide.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Command.h"
#include "engine/KeyChars.h"
#include "number/PNumber.h"
#include "number/Utf8.h"
#include "tests/FakeView.h"
#include "tests/Invariants.h"

namespace pcalc {

// Texts print between brackets so that blanks show; values print exactly.
inline void PrintTo(const PNumber& n, std::ostream* os) {
  std::ostringstream value;
  value.precision(17);
  value << n.Value;
  *os << "{[" << n.Text.str() << "] " << value.str() << (std::signbit(n.Value) ? " (neg)" : "")
      << " base " << int{n.Base} << " count " << int{n.FracDigits} << "}";
}

inline void PrintTo(Op op, std::ostream* os) {
  static constexpr const char* kNames[] = {"none",   "add",        "subtract", "multiply",
                                           "divide", "reciprocal", "square"};
  const auto code = static_cast<unsigned>(op);
  *os << "Op " << code;
  if (code < std::size(kNames)) *os << " (" << kNames[code] << ")";
}

// An operation code as the number it stands for.
inline int Code(Op op) {
  return static_cast<int>(op);
}

// Equal field by field, the value by its bits, so that -0 and 0 differ.
inline bool SameNumber(const PNumber& a, const PNumber& b) {
  return a.Text == b.Text && std::memcmp(&a.Value, &b.Value, sizeof(double)) == 0 &&
         a.Base == b.Base && a.FracDigits == b.FracDigits;
}

namespace testing {

// Everything the calculator and its window hold, for whole-state comparisons.
struct Snapshot {
  PNumber current, operand, memory;
  bool entryStarted = false, memoryEmpty = false;
  int pendingOp = 0, savedOp = 0;
  std::string display, memoryIndicator, radixIndicator;
  int slider = 0;
  std::array<bool, 16> digitEnabled{};
  bool pointEnabled = false, integerChecked = false, fractionChecked = false;
  std::optional<std::string> clipboard;
  std::vector<std::string> messages;

  static Snapshot Of(const Rig& r) {
    const Calculator::State& c = r.calc.state();
    const FakeView& v = r.view;
    return {c.current,         c.operand,         c.memory,          c.entryStarted,
            c.memoryEmpty,     Code(c.pendingOp), Code(c.savedOp),   v.display,
            v.memoryIndicator, v.radixIndicator,  v.slider,          v.digitEnabled,
            v.pointEnabled,    v.integerChecked,  v.fractionChecked, v.clipboard,
            v.messages};
  }

  friend bool operator==(const Snapshot& a, const Snapshot& b) {
    return SameNumber(a.current, b.current) && SameNumber(a.operand, b.operand) &&
           SameNumber(a.memory, b.memory) && a.entryStarted == b.entryStarted &&
           a.memoryEmpty == b.memoryEmpty && a.pendingOp == b.pendingOp && a.savedOp == b.savedOp &&
           a.display == b.display && a.memoryIndicator == b.memoryIndicator &&
           a.radixIndicator == b.radixIndicator && a.slider == b.slider &&
           a.digitEnabled == b.digitEnabled && a.pointEnabled == b.pointEnabled &&
           a.integerChecked == b.integerChecked && a.fractionChecked == b.fractionChecked &&
           a.clipboard == b.clipboard && a.messages == b.messages;
  }

  friend void PrintTo(const Snapshot& s, std::ostream* os) {
    *os << "\n  Current ";
    PrintTo(s.current, os);
    *os << "\n  Operand ";
    PrintTo(s.operand, os);
    *os << "\n  Memory  ";
    PrintTo(s.memory, os);
    *os << "\n  entry " << s.entryStarted << " memoryEmpty " << s.memoryEmpty << " pending "
        << s.pendingOp << " saved " << s.savedOp << "\n  display [" << s.display << "] indicator ["
        << s.memoryIndicator << "] radix [" << s.radixIndicator << "] slider " << s.slider
        << "\n  keys ";
    for (bool e : s.digitEnabled)
      *os << (e ? '1' : '0');
    *os << " point " << s.pointEnabled << " integer " << s.integerChecked << " fraction "
        << s.fractionChecked << "\n  clipboard "
        << (s.clipboard ? "[" + *s.clipboard + "]" : std::string("none")) << " messages "
        << s.messages.size();
    for (const auto& m : s.messages)
      *os << " [" << m << "]";
  }
};

// The invariants, each broken one a failure of the test.
inline void CheckInvariants(const Rig& r, std::size_t messagesBefore, bool pasted = false) {
  CheckInvariants(r.calc, r.view, messagesBefore, pasted,
                  [](const char* rule, const std::string& detail) {
                    ADD_FAILURE() << "invariant broken: " << rule << "\n  " << detail;
                  });
}

// A character typed; true when the calculator took it.
inline bool Type(Rig& r, unsigned char code) {
  return r.Type(code);
}

inline void ClickDigit(Rig& r, char ch) {
  const int d = DigitValue(static_cast<unsigned char>(ch));
  ASSERT_GE(d, 0) << "not a digit key: " << ch;
  // A disabled key cannot be clicked, so a script that does is wrong.
  ASSERT_TRUE(r.view.digitEnabled[d]) << "digit key " << ch << " is disabled";
  r.Run(DigitCommand(static_cast<unsigned>(d)));
}

// The command of a key or menu item, by its caption or the script's short
// form; the digits are not looked up here.
inline std::optional<Command> CommandOfToken(std::string_view t) {
  static constexpr std::pair<std::string_view, Command> kShort[] = {
      {"BS", Command::kBackspace},    {"-", Command::kSubtract},        {"M+", Command::kMemoryAdd},
      {"int", Command::kIntegerMode}, {"frac", Command::kFractionMode}, {"copy", Command::kCopy},
      {"paste", Command::kPaste},
  };
  for (const auto& [token, command] : kShort)
    if (t == token) return command;
  for (std::size_t n = kDigitCount; n < kCommandCount; ++n)
    if (Caption(CommandAt(n)) == t) return CommandAt(n);
  return std::nullopt;
}

// The control characters' tokens.
inline std::optional<unsigned char> CharOfToken(std::string_view t) {
  if (t == "kEnter") return chars::kEnter;
  if (t == "kEsc") return chars::kEscape;
  if (t == "kBS") return chars::kBackspace;
  if (t == "k^C") return chars::kCopy;
  if (t == "k^V") return chars::kPaste;
  if (t.size() == 2 && t[0] == 'k') return static_cast<unsigned char>(t[1]);
  return std::nullopt;
}

inline void RunToken(Rig& r, std::string_view t) {
  if (const auto command = CommandOfToken(t)) return r.Run(*command);
  if (const auto typed = CharOfToken(t)) {
    Type(r, *typed);
    return;
  }
  if (t.size() > 1 && t[0] == 'r' && t[1] >= '0' && t[1] <= '9') {
    return r.view.MoveSlider(std::stoi(std::string(t.substr(1))));
  }
  if (t.front() == '#') t.remove_prefix(1);
  ASSERT_FALSE(t.empty());
  for (char ch : t) {
    if (ch == '.') {
      r.Run(Command::kPoint);
    } else {
      ClickDigit(r, ch);
    }
  }
}

inline void RunScript(Rig& r, std::string_view script) {
  std::size_t i = 0;
  while (i < script.size()) {
    if (script[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t end = std::min(script.find(' ', i), script.size());
    const std::string_view token = script.substr(i, end - i);
    SCOPED_TRACE("after key " + std::string(token));
    const std::size_t messagesBefore = r.view.messages.size();
    RunToken(r, token);
    CheckInvariants(r, messagesBefore, token == "paste" || token == "k^V");
    i = end;
  }
}

// The memory register's four fields.
struct MemoryRecord {
  const char* text;
  double value;
  int base;
  int count;
};

// One script and what must hold after it. Fields after `count` are checked
// only where a case gives them, except the messages, the memory indicator and
// the two operation codes, which are always checked.
struct SequenceCase {
  const char* name;
  int radix = 10;  // the slider is moved here before the keys
  const char* keys = "";
  const char* display = "";
  double value = 0;  // Current.Value, sign of zero included
  int count = 0;     // Current.FracDigits
  std::vector<std::string_view> messages = {};
  const char* text = nullptr;                // Current.Text, where it differs from the display
  const char* memory = "";                   // the memory indicator
  std::optional<bool> entry = std::nullopt;  // entryStarted
  Op pending = Op::kNone;
  Op saved = Op::kNone;
  std::optional<double> operand = std::nullopt;  // Operand.Value
  std::optional<MemoryRecord> mem = std::nullopt;
  int base = 0;                     // the radix at the end, where the keys change it
  const char* clipboard = nullptr;  // on the clipboard before the keys
};

inline void PrintTo(const SequenceCase& c, std::ostream* os) {
  *os << c.name << " (radix " << c.radix << ": " << c.keys << ")";
}

inline std::string CaseName(const ::testing::TestParamInfo<SequenceCase>& info) {
  return info.param.name;
}

// The runner lives in engine_sequence_test.cpp; each engine test file
// instantiates it with its own table.
class KeySequence : public ::testing::TestWithParam<SequenceCase> {};

}  // namespace testing
}  // namespace pcalc
