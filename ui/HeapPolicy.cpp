/*
 * Limits glibc to one malloc arena and trims the heap through a replaceable function pointer, once
 * for each queued timer shot.
 */
#include "ui/HeapPolicy.h"

#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pcalc::ui {

namespace {

void TrimHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

HeapTrimmer g_trimmer = TrimHeap;

}  // namespace

void SetHeapTrimmer(HeapTrimmer trimmer) {
  g_trimmer = trimmer != nullptr ? trimmer : TrimHeap;
}

void UseOneHeap() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

void GiveBackFreedMemoryLater() {
  static bool pending = false;
  if (pending) return;
  pending = true;
  QTimer::singleShot(0, [] {
    // Cleared before the trim, so a request made during it queues another.
    pending = false;
    g_trimmer();
  });
}

}  // namespace pcalc::ui
