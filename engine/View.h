// What the calculator shows in its window: one write per control property,
// and the modal message box. The calculator holds all of its state itself and
// never reads anything back; what the window knows (the slider's new place, the
// clipboard's text) it passes as arguments. The Qt window implements it; tests
// use a recording fake.
#pragma once

#include <string_view>

namespace pcalc {

class View {
 public:
  virtual ~View() = default;

  // The display, any text of any length, shown whole.
  virtual void SetDisplayText(std::string_view text) = 0;

  // The memory indicator: "M" or the empty text.
  virtual void SetMemoryIndicator(std::string_view text) = 0;

  // The radix indicator: the radix in decimal, "2" to "16".
  virtual void SetRadixIndicator(std::string_view text) = 0;

  // Moves the slider to a radix 2 to 16 without reporting a move: the engine
  // has already taken the new radix.
  virtual void SetSliderPosition(int radix) = 0;

  // The digit keys 2 to F, by digit value.
  virtual void SetDigitKeyEnabled(int digit, bool enabled) = 0;

  // The point key.
  virtual void SetPointKeyEnabled(bool enabled) = 0;

  // The check marks of the menu items "Целые" and "Дробные".
  virtual void SetIntegerModeChecked(bool checked) = 0;
  virtual void SetFractionModeChecked(bool checked) = 0;

  // A modal message box with one OK button; returns when it is closed.
  virtual void ShowMessage(std::string_view text) = 0;

  // Replaces the system clipboard's contents with a plain UTF-8 text.
  virtual void SetClipboardText(std::string_view text) = 0;
};

}  // namespace pcalc
