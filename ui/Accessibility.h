// What assistive tools are given for the window's own controls beyond the
// toolkit's defaults: the display and the indicators as read-only texts, the
// keys without descriptions that repeat their names, and a slider whose value,
// set by a tool, moves the radix as a user's step does.
#pragma once

namespace pcalc::ui {

// Once, before the first window: later calls do nothing.
void InstallAccessibility();

}  // namespace pcalc::ui
