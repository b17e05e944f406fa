// Start-up: the application object, the main window, the event
// loop. The program sets no title of its own, so message boxes are captioned
// with the program file's name; it ends when its main window closes.
#include <QApplication>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "ui/Presentation.h"
#include "ui/UClcPnl.h"

int main(int argc, char* argv[]) {
#if defined(__GLIBC__)
  // Every thread on the one heap that malloc_trim empties: the X event thread
  // reads a pasted megabyte, and the free top of a heap of its own would stay
  // resident after the paste is cleared.
  mallopt(M_ARENA_MAX, 1);
#endif
  QApplication application(argc, argv);
  pcalc::ui::SetApplicationIdentity();
  pcalc::ui::TForm1 form1;
  form1.show();
  return QApplication::exec();
}
