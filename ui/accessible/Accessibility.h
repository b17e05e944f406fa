// What assistive tools are given for the window's own controls beyond the
// toolkit's defaults: the display and the indicators as read-only texts, the
// keys without descriptions that repeat their names and with the keyboard
// keys that type them, the menu's shortcuts in a form readers say, and a
// slider whose value, set by a tool, moves the radix as a user's step does;
// a window described by the whole state; and the about window as a window.
#pragma once

#include <QString>

namespace pcalc::ui {

// A window that assistive tools find described by the whole state, which a
// reader says after the window's name whenever the window becomes active.
class DescribedWindow {
 public:
  virtual QString Description() const = 0;

 protected:
  ~DescribedWindow() = default;
};

// Once, before the first window: later calls do nothing.
void InstallAccessibility();

}  // namespace pcalc::ui
