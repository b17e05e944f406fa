// Accessibility events sent to assistive tools, or to a test's recorder.
#include "ui/accessible/AccessibleEvents.h"

#include <QAccessible>

namespace pcalc::ui {

namespace {
AccessibleEventRecorder g_recorder = nullptr;
}  // namespace

void RecordAccessibleEvents(AccessibleEventRecorder recorder) {
  g_recorder = recorder;
}

bool AccessibleEventsHeard() {
  return g_recorder != nullptr || QAccessible::isActive();
}

void SendAccessibleEvent(QAccessibleEvent& event) {
  if (!RecordAccessibleEvent(event)) QAccessible::updateAccessibility(&event);
}

bool RecordAccessibleEvent(QAccessibleEvent& event) {
  if (g_recorder == nullptr) return false;
  g_recorder(&event);
  return true;
}

}  // namespace pcalc::ui
