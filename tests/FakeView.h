// A recording stand-in for the window: it keeps what the calculator last wrote
// to each control and every message, and hands the calculator what the user
// does (a slider move, a command with the clipboard it holds) as the window does.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Calculator.h"
#include "engine/Command.h"
#include "engine/View.h"

namespace pcalc::testing {

// The calculator's state for writing, to set a case up without keys.
struct StateAccess {
  static Calculator::State& Of(Calculator& c) { return c.state_; }
};

inline Calculator::State& MutableState(Calculator& c) {
  return StateAccess::Of(c);
}

class FakeView : public View {
 public:
  // The initial state of the window's design.
  std::string display;
  std::string memoryIndicator;
  std::string radixIndicator = "10";
  int slider = 10;
  std::array<bool, 16> digitEnabled = {true, true, true,  true,  true,  true,  true,  true,
                                       true, true, false, false, false, false, false, false};
  bool pointEnabled = true;
  bool integerChecked = false;
  bool fractionChecked = true;
  std::optional<std::string> clipboard;

  std::vector<std::string> messages;  // every message shown, in order
  // What the window showed while each message box was open: every failure
  // resets the number before it reports.
  struct Shown {
    std::string display;
    PNumber current;
    Op pendingOp = Op::kNone;
  };
  std::vector<Shown> shown;
  // How often each control was written.
  int displayWrites = 0;
  int memoryIndicatorWrites = 0;
  int radixIndicatorWrites = 0;
  int sliderWrites = 0;
  std::array<int, 16> digitKeyWrites{};
  Calculator* calculator = nullptr;  // receives RadixChanged

  void SetDisplayText(std::string_view text) override {
    display = text;
    ++displayWrites;
  }
  void SetMemoryIndicator(std::string_view text) override {
    memoryIndicator = text;
    ++memoryIndicatorWrites;
  }
  void SetRadixIndicator(std::string_view text) override {
    radixIndicator = text;
    ++radixIndicatorWrites;
  }
  void SetSliderPosition(int position) override {
    slider = position;
    ++sliderWrites;
  }
  void SetDigitKeyEnabled(int digit, bool enabled) override {
    digitEnabled.at(digit) = enabled;
    ++digitKeyWrites.at(digit);
  }
  void SetPointKeyEnabled(bool enabled) override { pointEnabled = enabled; }
  void SetIntegerModeChecked(bool checked) override { integerChecked = checked; }
  void SetFractionModeChecked(bool checked) override { fractionChecked = checked; }
  void ShowMessage(std::string_view text) override {
    messages.emplace_back(text);
    if (calculator != nullptr) {
      shown.push_back({display, calculator->state().current, calculator->state().pendingOp});
    } else {
      shown.push_back({display, {}, Op::kNone});
    }
  }
  void SetClipboardText(std::string_view text) override { clipboard = std::string(text); }

  // The user moving the slider: the position, then the change report.
  void MoveSlider(int position) {
    slider = position;
    if (calculator != nullptr) calculator->RadixChanged(position);
  }

  // The clipboard as the window hands it to a paste.
  std::optional<std::string_view> ClipboardText() const {
    if (!clipboard) return std::nullopt;
    return *clipboard;
  }
};

// A calculator on a fake view, started as the window starts it.
struct Rig {
  FakeView view;
  Calculator calc{view};
  Rig() {
    view.calculator = &calc;
    calc.Start();
  }
  // A key clicked or a menu item chosen, or (kTyped) a character's command.
  void Run(Command command, Origin origin = Origin::kControl) {
    calc.Run(command, origin, view.ClipboardText());
  }
  // A character typed, as the window hands it on; true when the calculator
  // took it.
  bool Type(unsigned char character) {
    const std::optional<Command> command = CommandForChar(character);
    if (command) Run(*command, Origin::kTyped);
    return command.has_value();
  }
};

}  // namespace pcalc::testing
