// The window's keyboard rules as one function: what a key press does, given
// what has the focus. The window only carries the answer out, so the rules can
// be tested without a window.
#pragma once

#include <QAbstractSlider>
#include <QString>

namespace pcalc::ui {

// What had the focus when the key arrived: a push button, the slider, or no
// control at all (the key then reaches the window itself).
enum class Focus { kKey, kSlider, kNothing };

struct KeyRoute {
  enum class Action {
    kPass,          // not ours: the focused control, or nobody, gets the key
    kPressFocused,  // click the push button that has the focus
    kType,          // offer `character` to the engine's key press; passed on unless consumed
    kStepSlider,    // run `step` on the slider, as its own keys would
    kMoveFocus,     // to the next (`forward`) or previous control in the tab order
    kMenuBar,       // the menu bar takes the keyboard, or gives it back, as Alt let go alone does
  };
  Action action = Action::kPass;
  unsigned char character = 0;
  QAbstractSlider::SliderAction step = QAbstractSlider::SliderNoAction;
  bool forward = false;

  friend bool operator==(const KeyRoute&, const KeyRoute&) = default;
};

// key is a Qt::Key, text what the key types (QKeyEvent::text()), nativeKey
// the system's own code for the key (QKeyEvent::nativeVirtualKey(): on X11 and
// Wayland its keysym, 0 when unknown).
KeyRoute RouteKey(int key, Qt::KeyboardModifiers modifiers, const QString& text, quint32 nativeKey,
                  Focus focus);

}  // namespace pcalc::ui
