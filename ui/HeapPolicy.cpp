#include "ui/HeapPolicy.h"

#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pcalc::ui {

void UseOneHeap() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

void GiveBackFreedMemoryLater() {
#if defined(__GLIBC__)
  static bool pending = false;
  if (pending) return;
  pending = true;
  QTimer::singleShot(0, [] {
    pending = false;
    malloc_trim(0);
  });
#endif
}

}  // namespace pcalc::ui
