// How the program keeps its resident memory down after a long paste: one heap
// for every thread, and the heap's free pages handed back once the event that
// dropped a long text is over. What that takes is the platform's (ui/platform/Platform.h):
// glibc's heap needs it; elsewhere there may be nothing to do.
#pragma once

namespace pcalc::ui {

// Before the application object exists: every thread on the one heap that the
// trim empties. The X event thread reads a pasted megabyte, and the free top
// of a heap of its own would stay resident after the paste is cleared.
void UseOneHeap();

// Once the current event is over (a paste frees several copies of its text on
// the way back), hands the pages the allocator keeps free back to the system.
// glibc keeps freed megabytes on its heap after the first one (its mmap
// threshold rises), so without this a cleared paste stays resident. Asked
// several times in one event, it trims once.
void GiveBackFreedMemoryLater();

// What hands the pages back (the platform's trim), replaced by a
// test that must see it done; null puts the allocator's own back.
using HeapTrimmer = void (*)();
void SetHeapTrimmer(HeapTrimmer trimmer);

}  // namespace pcalc::ui
