// A recording stand-in for the window: it keeps what the calculator wrote, and
// reports the user's slider moves to the calculator as the window does.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Calculator.h"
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
  std::string baseIndicator = "10";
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
  int memoryIndicatorWrites = 0;
  int baseIndicatorWrites = 0;
  Calculator* calculator = nullptr;  // receives RadixChanged

  std::string DisplayText() const override { return display; }
  void SetDisplayText(std::string_view text) override { display = text; }
  void SetMemoryIndicator(std::string_view text) override {
    memoryIndicator = text;
    ++memoryIndicatorWrites;
  }
  void SetBaseIndicator(std::string_view text) override {
    baseIndicator = text;
    ++baseIndicatorWrites;
  }
  int SliderPosition() const override { return slider; }
  void SetSliderPosition(int position) override { slider = position; }
  void SetDigitKeyEnabled(int digit, bool enabled) override { digitEnabled.at(digit) = enabled; }
  void SetPointKeyEnabled(bool enabled) override { pointEnabled = enabled; }
  void SetIntegerModeChecked(bool checked) override { integerChecked = checked; }
  void SetFractionModeChecked(bool checked) override { fractionChecked = checked; }
  bool FractionMode() const override { return fractionChecked; }
  void ShowMessage(std::string_view text) override {
    messages.emplace_back(text);
    if (calculator != nullptr) {
      shown.push_back({display, calculator->state().current, calculator->state().pendingOp});
    } else {
      shown.push_back({display, {}, Op::kNone});
    }
  }
  std::optional<std::string> ClipboardText() override { return clipboard; }
  void SetClipboardText(std::string_view text) override { clipboard = std::string(text); }

  // The user moving the slider: the position, then the change report.
  void MoveSlider(int position) {
    slider = position;
    if (calculator != nullptr) calculator->RadixChanged();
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
};

}  // namespace pcalc::testing
