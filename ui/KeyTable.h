// The 32 keys of the design, one row each: where a key is, what it shows,
// what a screen reader calls it, what it runs. A key is found here by its
// design name (BitBtn<number>, also its object name) or by its caption.
#pragma once

#include <QRect>
#include <span>

#include "engine/Calculator.h"
#include "ui/Narration.h"

namespace pcalc::ui {

struct KeyDesign {
  int number;           // BitBtn<number>
  QRect geometry;       // in the 198 x 292 client area
  const char* caption;  // UTF-8
  bool red;
  // Its accessible name: the digit keys are read by their captions, the
  // others by what they do, so that no two sound alike ("C" is both the clear
  // key and the digit twelve).
  const char* spoken;  // UTF-8
  const char* hint;    // UTF-8, the tool tip; empty for none
  // Said after the name, where the hint tells a listener more than the name
  // does; null for the other keys.
  const char* description;  // UTF-8
  int tab;                  // place in the tab order
  void (Calculator::*click)();
  Heard heard;  // what a screen reader is told after the key
};

// In the order of the window's declaration.
std::span<const KeyDesign> Keys();

// The place in the tab order after the last key's: the slider's.
constexpr int kSliderTab = 34;

}  // namespace pcalc::ui
