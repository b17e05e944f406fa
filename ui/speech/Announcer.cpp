// One event's utterance, from the engine's state before and after it.
#include "ui/speech/Announcer.h"

#include <string_view>
#include <utility>

#include "number/PNumber.h"
#include "number/Utf8.h"
#include "ui/accessible/ShownText.h"

namespace pcalc::ui {

namespace {

// Folds nested or successive handler calls into one utterance: the first listening Begin snapshots
// the engine, and Take compares that snapshot with the state once depth is back at zero.
QString Shown(std::string_view text) {
  const std::string_view shown = ShownPart(text, true);  // the display is right-aligned
  return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

}  // namespace

Scene SceneOf(const Calculator::State& state) {
  return {Shown(state.display),
          state.radix,
          state.memoryEmpty,
          Shown(state.memory.Text.str()),
          state.memory.Base,
          !state.fractionMode,
          state.pendingOp,
          state.savedOp,
          state.entryStarted,
          utf8::Length(state.display, NumberText::kCapacity) >= NumberText::kCapacity};
}

void Announcer::Begin(Heard heard, bool listening) {
  ++depth_;
  // Depth is counted before this test, so End stays balanced when nobody listens.
  if (!listening) return;
  if (!before_) before_ = SceneOf(calculator_.state());
  // A kValue handler joining an event keeps the more specific kind already noted; among the others
  // the last wins.
  if (heard.kind != Heard::Kind::kValue) heard_ = heard;
}

void Announcer::End() {
  if (depth_ > 0) --depth_;
}

QString Announcer::Take() {
  if (depth_ > 0 || !before_) return {};
  // Emptying before_ lets the next Begin take a fresh snapshot.
  return Utterance(*std::exchange(before_, std::nullopt), SceneOf(calculator_.state()),
                   std::exchange(heard_, Heard{}));
}

}  // namespace pcalc::ui
