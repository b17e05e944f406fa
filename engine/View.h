// What the calculator needs of its window: one operation per control property
// it reads or writes. The Qt window implements it; tests use a recording fake.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pcalc {

class View {
 public:
  virtual ~View() = default;

  // StaticText1: the display. Reading returns exactly the text last written.
  virtual std::string DisplayText() const = 0;
  virtual void SetDisplayText(std::string_view text) = 0;

  // StaticText2: "M" or the empty text.
  virtual void SetMemoryIndicator(std::string_view text) = 0;

  // StaticText3: the radix in decimal, "2" to "16".
  virtual void SetBaseIndicator(std::string_view text) = 0;

  // TrackBar1's position, 2 to 16. Writing only stores it: the engine runs
  // its own base change after a write that moved the slider. A move of the
  // user is reported by the view's running Calculator::RadixChanged.
  virtual int SliderPosition() const = 0;
  virtual void SetSliderPosition(int position) = 0;

  // BitBtn2 .. BitBtn15, by digit value.
  virtual void SetDigitKeyEnabled(int digit, bool enabled) = 0;

  // BitBtn27, the point key.
  virtual void SetPointKeyEnabled(bool enabled) = 0;

  // Check marks of N7 "Целые" and N8 "Дробные".
  virtual void SetIntegerModeChecked(bool checked) = 0;
  virtual void SetFractionModeChecked(bool checked) = 0;
  virtual bool FractionMode() const = 0;

  // A modal message box with one OK button; returns when it is closed.
  virtual void ShowMessage(std::string_view text) = 0;

  // The system clipboard as plain UTF-8 text; nullopt when it holds no text.
  virtual std::optional<std::string> ClipboardText() = 0;
  virtual void SetClipboardText(std::string_view text) = 0;
};

}  // namespace pcalc
