// The least a Qt Widgets program with pcalc's window can cost: a main window
// of the same size with a menu bar of three menus, a label, 32 push buttons
// and a slider, built the plain way. The start-up benchmark measures pcalc
// against it.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("floor"));
  window.menuBar()->setNativeMenuBar(false);  // in the window, as pcalc has it
  for (const char* title : {"Edit", "Settings", "Help"}) {
    window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
  }
  auto* client = new QWidget(&window);
  client->setFixedSize(198, 292);
  window.setCentralWidget(client);
  for (int i = 0; i < 32; ++i) {
    auto* button = new QPushButton(QString::number(i), client);
    button->setGeometry(i % 6 * 32, 40 + i / 6 * 32, 33, 33);
  }
  auto* label = new QLabel(QStringLiteral("Label"), client);
  label->setGeometry(0, 256, 56, 13);
  auto* slider = new QSlider(Qt::Horizontal, client);
  slider->setGeometry(56, 256, 137, 33);
  slider->setRange(2, 16);
  window.show();
  return QApplication::exec();
}
