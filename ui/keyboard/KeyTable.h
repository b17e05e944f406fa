// The 32 keys, one row each: what a key runs, where it is, what a screen
// reader calls it. A key shows its command's caption; a key is found here by
// its command. The rows are in the order the keys are created (and so drawn
// over one another where they overlap by a pixel), which is also the tab order
// after the first tab stop.
#pragma once

#include <QRect>
#include <optional>
#include <span>
#include <string_view>

#include "engine/Command.h"
#include "ui/speech/Narration.h"

namespace pcalc::ui {

struct KeyDesign {
  Command command;         // what a click runs; the key shows its caption
  const char* objectName;  // the key's name in the window's design
  QRect geometry;          // in the 198 x 292 client area
  bool red;
  // Its accessible name: the digit keys are read by their captions, the
  // others by what they do, so that no two sound alike ("C" is both the clear
  // key and the digit twelve).
  const char* spoken;  // UTF-8
  const char* hint;    // UTF-8, the tool tip; empty for none
  // Said after the name, where the hint tells a listener more than the name
  // does; null for the other keys.
  const char* description;  // UTF-8
};

std::span<const KeyDesign> Keys();

// What kind of utterance an event gets: a command, from a key, the keyboard
// or the menu alike, with the clipboard's text for a paste as the engine
// takes it (nullopt: no text); a step of the slider, with the focus on it or
// not. The one place that decides it.
Heard HeardAfter(Command command, std::optional<std::string_view> clipboard = std::nullopt);
Heard HeardAfterSliderStep(bool sliderFocused);

// The key that has the focus at start, first in the tab order; the other keys
// follow in the table's order, then the slider.
inline constexpr Command kFirstTabStop = Command::kEquals;

}  // namespace pcalc::ui
