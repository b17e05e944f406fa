// What one event tells a listener, worked out from the engine's state before
// and after it (never from what the window shows), so it is tested on the
// recording fake view without a window.
#pragma once

#include <QString>
#include <optional>

#include "engine/Calculator.h"
#include "ui/speech/Narration.h"

namespace pcalc::ui {

// The scene a listener perceives in a state: the number as the display shows
// it (its last kShownChars code points), the radix, the memory, the mode, the
// pending operation.
Scene SceneOf(const Calculator::State& state);

class Announcer {
 public:
  explicit Announcer(const Calculator& calculator) : calculator_(calculator) {}

  // Around each handler of an event. A handler that runs while another one's
  // box is open joins that event, which ends when the outermost handler has.
  // With nobody `listening` nothing is worked out.
  void Begin(Heard heard, bool listening = true);
  void End();
  bool Running() const { return depth_ > 0; }

  // What the events ended since the last call changed, as one utterance:
  // where they ended, not the steps on the way (" 1 ", " 0 ", " 2 "); empty
  // when nothing a listener perceives changed, or while an event runs.
  QString Take();

  // The whole state now.
  QString Summary() const { return ui::Summary(SceneOf(calculator_.state())); }

 private:
  const Calculator& calculator_;
  std::optional<Scene> before_;  // where the untold events started
  Heard heard_;
  int depth_ = 0;
};

}  // namespace pcalc::ui
