// The heap trimmed once the event that dropped a long text is over.
#include "ui/platform/HeapPolicy.h"

#include <QTimer>

#include "ui/platform/Platform.h"

namespace pcalc::ui {

namespace {

HeapTrimmer g_trimmer = platform::TrimHeap;

}  // namespace

void SetHeapTrimmer(HeapTrimmer trimmer) {
  g_trimmer = trimmer != nullptr ? trimmer : platform::TrimHeap;
}

void UseOneHeap() {
  platform::UseOneHeap();
}

void GiveBackFreedMemoryLater() {
  static bool pending = false;
  if (pending) return;
  pending = true;
  QTimer::singleShot(0, [] {
    pending = false;
    g_trimmer();
  });
}

}  // namespace pcalc::ui
