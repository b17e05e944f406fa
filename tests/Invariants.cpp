/*
 * Holds a calculator and its fake view against a list of rules after an event and reports each
 * breach through a callback, then goes on, so that one event can yield several reports. The rules
 * run from agreement between window and engine, through the form and length of the texts, to what
 * a message must leave behind. The caller counts the messages before the event, because the
 * message rules judge those added since. A second check replays a copied text as a paste on a
 * scratch calculator, which leaves the one under test untouched.
 */
#include "tests/Invariants.h"

#include <cstdio>

#include "number/Utf8.h"
#include "tests/WellFormed.h"

namespace pcalc::testing {

namespace {

// The zero test of the calculator: both zeros, and a NaN, count as zero.
bool IsZeroValue(double v) {
  // Both comparisons are false for a NaN, so the negation counts it as zero; v == 0.0 would not.
  return !(v < 0.0 || v > 0.0);
}

bool IsMessage(std::string_view m) {
  return m == kMsgMagnitude || m == kMsgDigits || m == kMsgDivide;
}

}  // namespace

std::string Quote(std::string_view s) {
  constexpr std::size_t kShown = 120;
  std::string out = "\"";
  // The unsigned type matters: 0xD0 in a signed char would reach %02X as a negative int and print
  // as FFFFFFD0. The cut is by bytes and may split a character, which does no harm since bytes are
  // escaped one by one: "Ж" gives \xD0\x96.
  for (unsigned char c : s.substr(0, kShown)) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  out += '"';
  if (s.size() > kShown) out += "... (" + std::to_string(s.size()) + " bytes)";
  return out;
}

void CheckInvariants(const Calculator& c, const FakeView& v, std::size_t messagesBefore,
                     bool pasted, const BrokenRule& broken) {
  const Calculator::State& s = c.state();
  // Described only when a rule is broken: the display can be a megabyte long.
  const auto state = [&](const std::string& more = {}) {
    return "display " + Quote(v.display) + " Current " + Quote(s.current.Text.str()) + " base " +
           std::to_string(s.current.Base) + " slider " + std::to_string(v.slider) +
           (more.empty() ? "" : " " + more);
  };
  // Only state() waits for a broken rule. The caller builds `more` on every call, which stays
  // cheap for a huge display because Quote stops at 120 bytes.
  const auto check = [&](bool holds, const char* rule, const std::string& more = {}) {
    if (!holds) broken(rule, state(more));
  };

  // The window shows what the engine holds.
  check(v.display == s.display, "the display shows the engine's display text",
        "held " + Quote(s.display));
  check(v.slider == s.radix, "the slider stands at the engine's radix",
        "radix " + std::to_string(s.radix));
  check(v.fractionChecked == s.fractionMode, "the check marks show the engine's number mode");

  check(!v.display.empty(), "the display is never empty");
  check(WellFormed(v.display), "the display is valid UTF-8");
  // Characters are counted only once the text has proved well formed. The limit is not in bytes:
  // 17 Cyrillic letters fit, at 34 bytes.
  const auto checkText = [&](const NumberText& text, const char* rule) {
    check(WellFormed(text.str()) && utf8::Length(text.str()) <= NumberText::kCapacity, rule,
          "text " + Quote(text.str()));
  };
  checkText(s.current.Text, "Current.Text: at most 17 characters of valid UTF-8");
  checkText(s.operand.Text, "Operand.Text: at most 17 characters of valid UTF-8");
  checkText(s.memory.Text, "Memory.Text: at most 17 characters of valid UTF-8");

  check(v.slider >= 2 && v.slider <= 16, "the slider stays in 2..16");
  check(s.current.Base == v.slider, "Current.Base equals the slider");
  check(v.radixIndicator == std::to_string(v.slider),
        "the radix indicator shows the slider's radix", "indicator " + Quote(v.radixIndicator));
  // At slider 12, keys 0..11 must be on and 12..15 off.
  for (int d = 0; d < 16; ++d) {
    check(v.digitEnabled[static_cast<std::size_t>(d)] == (d < 2 || d < v.slider),
          "the enabled digit keys are exactly those of the radix", "digit " + std::to_string(d));
  }

  check(v.memoryIndicator == (s.memoryEmpty ? "" : "M"),
        "the memory indicator shows \"M\" exactly when the memory holds a number",
        "indicator " + Quote(v.memoryIndicator));
  check(s.memoryEmpty == IsZeroValue(s.memory.Value),
        "the memory is empty exactly when it holds zero",
        "memory " + std::to_string(s.memory.Value));
  check(static_cast<int>(s.pendingOp) <= 6 && static_cast<int>(s.savedOp) <= 6,
        "operation codes are 0..6",
        "pending " + std::to_string(static_cast<int>(s.pendingOp)) + " saved " +
            std::to_string(static_cast<int>(s.savedOp)));

  check(v.fractionChecked != v.integerChecked, "exactly one number mode is checked");
  check(v.pointEnabled == v.fractionChecked, "the point key follows the mode");

  // Current.Text is the display cut to 17 characters, except after the point
  // key, which changes only the display's closing position to a point.
  if (!v.display.empty()) {
    const std::string_view cut = utf8::Prefix(v.display, NumberText::kCapacity);
    // After the keys "5." the display is " 5." while Current.Text is still " 5 "; without the last
    // character both read " 5", so the difference is allowed.
    const bool afterPoint = v.display.back() == '.' &&
                            utf8::DropLast(v.display) == utf8::DropLast(s.current.Text.str());
    check(s.current.Text.str() == cut || afterPoint,
          "Current.Text is the display cut to 17 characters");
  }

  for (std::size_t i = messagesBefore; i < v.messages.size(); ++i) {
    check(IsMessage(v.messages[i]), "every message is one of the three texts",
          "message " + Quote(v.messages[i]));
  }
  if (v.messages.size() > messagesBefore && pasted) {
    // The count is compared first, so back() is reached only when there is a message to read.
    check(v.messages.size() == messagesBefore + 1 && v.messages.back() == kMsgMagnitude &&
              v.shown.back().display == v.display,
          "a refused paste shows the magnitude message once and leaves the display as it was");
  } else if (v.messages.size() > messagesBefore) {
    check(v.display == " 0 " && s.current.Text.str() == " 0 " && s.current.Value == 0,
          "after a message the display and Current read \" 0 \"");
  }
}

void CheckCopyPastesBack(const Calculator& c, const FakeView& v, const BrokenRule& broken) {
  const std::string copied = v.clipboard.value_or("");
  Rig probe;
  // Only the engine's state is replaced here, so the slider and the clipboard, which belong to the
  // view, are set by hand. Assigning the slider avoids a user's move, which would convert Current
  // to another radix.
  MutableState(probe.calc) = c.state();
  probe.view.slider = v.slider;
  probe.view.clipboard = copied;
  probe.Run(Command::kPaste);
  if (probe.view.display != copied || !probe.view.messages.empty() ||
      probe.calc.state().current.Text.str() != copied)
    broken("a copy of pcalc's own text pastes back byte for byte",
           "copied " + Quote(copied) + " pasted " + Quote(probe.view.display) + " Current " +
               Quote(probe.calc.state().current.Text.str()));
}

}  // namespace pcalc::testing
