// Start-up: the window system, the application object, the main window, the
// event loop. The program sets no title of its own, so message boxes are captioned
// with the program file's name; it ends when its main window closes.
#include <QApplication>

#include "ui/platform/HeapPolicy.h"
#include "ui/platform/Platform.h"
#include "ui/window/MainWindow.h"
#include "ui/window/Presentation.h"

int main(int argc, char* argv[]) {
  pcalc::ui::UseOneHeap();
  pcalc::ui::platform::ChooseWindowSystem();
  QApplication application(argc, argv);
  pcalc::ui::SetApplicationIdentity();
  pcalc::ui::MainWindow window;
  window.show();
  return QApplication::exec();
}
