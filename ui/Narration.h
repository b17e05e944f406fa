// What a screen reader is told of the calculator beyond each field's own text:
// one utterance for what an event changed, and a summary of the whole state on
// demand. Plain rules on what the user can perceive, so they are tested
// without a window.
#pragma once

#include <QString>

namespace pcalc::ui {

// What the user can perceive of the engine's state (SceneOf in
// ui/Announcer.h): the display as shown, the radix, and the memory with the
// radix its number was written in.
struct Scene {
  QString display;
  int radix = 10;
  bool memoryEmpty = true;
  QString memory;
  int memoryRadix = 10;
  bool integerMode = false;

  friend bool operator==(const Scene&, const Scene&) = default;
};

// What the event was, where it matters for what is said: a memory key is
// answered with the memory's state even when that state did not change, a
// mode item with the mode; a point typed in integer mode, which does nothing,
// is answered too; a step of the focused slider, whose new value the reader
// has already said, is followed by the number alone.
enum class Heard {
  kValue,
  kMemory,        // MS, M+, MC: the memory's state after the key
  kMemoryRecall,  // MR: the recalled number, or that the memory is empty
  kMode,
  kPoint,
  kFocusedSliderStep,
};

// A number text as a listener cannot misread it: in radix 10 as written, but
// for a trailing point; in any other radix one character at a time, the
// point and the minus as words, so "100101.1" in radix 2 is not a decimal
// number.
QString SpokenNumber(const QString& text, int radix);

// What is said after an event that took the scene from `before` to `after`;
// empty when nothing the user can perceive changed.
QString Utterance(const Scene& before, const Scene& after, Heard heard);

// The whole state, for a reader who asks: the value, the radix, integer mode
// while it is on, the memory.
QString Summary(const Scene& now);

}  // namespace pcalc::ui
