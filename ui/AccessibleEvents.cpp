/*
 * Routes each accessibility event through one shared function pointer and falls back to Qt while
 * that pointer is null.
 */
#include "ui/AccessibleEvents.h"

#include <QAccessible>

namespace pcalc::ui {

namespace {
AccessibleEventRecorder g_recorder = nullptr;
}  // namespace

void RecordAccessibleEvents(AccessibleEventRecorder recorder) {
  g_recorder = recorder;
}

bool AccessibleEventsHeard() {
  // A recorder counts as a listener even while Qt's accessibility is inactive.
  return g_recorder != nullptr || QAccessible::isActive();
}

void SendAccessibleEvent(QAccessibleEvent& event) {
  if (g_recorder != nullptr)
    g_recorder(&event);
  else
    QAccessible::updateAccessibility(&event);
}

}  // namespace pcalc::ui
