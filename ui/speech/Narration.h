// What a screen reader is told of the calculator beyond each field's own text:
// one utterance for what an event changed, and a summary of the whole state on
// demand. Plain rules on what the user can perceive, so they are tested
// without a window.
#pragma once

#include <QString>
#include <cstdint>

#include "engine/Calculator.h"

namespace pcalc::ui {

// What the user can perceive of the engine's state (SceneOf in
// ui/speech/Announcer.h): the display as shown, the radix, the memory with the radix
// its number was written in, the mode, and what "=" will carry out.
struct Scene {
  QString display;
  int radix = 10;
  bool memoryEmpty = true;
  QString memory;
  int memoryRadix = 10;
  bool integerMode = false;
  Op pending = Op::kNone;
  Op saved = Op::kNone;   // the operation a pending square or reciprocal interrupted
  bool entryOpen = true;  // a digit goes on with the number shown
  bool full = false;      // the display holds as many characters as a number can
};

// What the event was, where it matters for what is said. Every command and
// every step of the slider is answered, also when nothing it shows changed:
// an entry key with the number as it now stands, a memory key with the
// memory's state, a mode item with the mode, an operation key with the
// operation it leaves pending; a key the calculator takes without effect (a
// point in integer mode or a second one, a digit beyond the radix, a key on
// a full number, a step of the slider past its end, a paste with nothing to
// paste) with why. A step of the focused slider, whose new value the reader
// has already said, is followed by the number alone. Only the window's own
// steps (start-up, the about window) say no more than what changed.
struct Heard {
  enum class Kind : std::uint8_t {
    kValue,         // what changed, if anything: start-up, the about window
    kNumber,        // C, CE, "=", a paste: the number as it now stands
    kEdit,          // Backspace, the sign key: the same, or that a full number refuses it
    kMemory,        // MS, M+, MC: the memory's state after the key
    kMemoryRecall,  // MR: the recalled number, or that the memory is empty
    kMode,
    kPoint,
    kDigit,      // a digit key, typed or clicked; `digit` is its value
    kOperation,  // an operator, square or reciprocal key, and a result it chains
    kCopy,
    kEmptyClipboard,  // a paste while the clipboard holds no text
    kSliderStep,
    kFocusedSliderStep,
  };
  Kind kind = Kind::kValue;
  int digit = 0;
};

// A number text as a listener cannot misread it: the minus and the point as
// words; in radix 10 the integer part as a number and the fraction digit by
// digit ("минус 3 точка 2 5"), in any other radix one character at a time,
// so "100101.1" in radix 2 is not a decimal number. A text that is not a
// number (a paste) as it stands, in radix 10.
QString SpokenNumber(const QString& text, int radix);

// What is said after an event that took the scene from `before` to `after`;
// empty when nothing the user can perceive changed and the event needs no
// answer.
QString Utterance(const Scene& before, const Scene& after, Heard heard);

// The whole state, for a reader who asks: the value, what "=" will carry
// out, the radix, integer mode while it is on, the memory.
QString Summary(const Scene& now);

}  // namespace pcalc::ui
