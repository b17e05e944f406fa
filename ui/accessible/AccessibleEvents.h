// Where the window's own accessibility events go: to assistive tools when one
// listens, or to a recorder a test installs. Under the offscreen platform the
// toolkit knows of no assistive tool and drops every event, so without the
// recorder nothing a screen reader would be told could be tested in process.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QAccessibleEvent;
QT_END_NAMESPACE

namespace pcalc::ui {

using AccessibleEventRecorder = void (*)(QAccessibleEvent* event);

// Every event goes to `recorder` instead, until it is set back to nullptr.
void RecordAccessibleEvents(AccessibleEventRecorder recorder);

// True when an event would reach anyone: worth working out what to tell.
bool AccessibleEventsHeard();

void SendAccessibleEvent(QAccessibleEvent& event);

// Hands the event to the recorder a test installed; false when none is, so
// that a platform that tells its readers by other means tells them instead.
bool RecordAccessibleEvent(QAccessibleEvent& event);

}  // namespace pcalc::ui
