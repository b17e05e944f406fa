// Helpers for the window tests: a fresh main window, its controls by name, and
// a closer for modal boxes so that no box can leave a test waiting.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

#include "engine/Command.h"
#include "ui/keyboard/KeyTable.h"
#include "ui/window/MainWindow.h"
#include "ui/window/StaticField.h"

namespace pcalc::ui::testing {

// A main window as the program shows it, active, with the focus on "=".
inline std::unique_ptr<MainWindow> OpenForm() {
  auto form = std::make_unique<MainWindow>();
  form->show();
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form.get())) qWarning("the main window did not become active");
  return form;
}

inline QPushButton* Key(const QWidget& form, int number) {
  return form.findChild<QPushButton*>(QStringLiteral("BitBtn%1").arg(number));
}

inline StaticField* Static(const QWidget& form, const char* name) {
  return form.findChild<StaticField*>(QLatin1String(name));
}

// A key by the command it runs, through its object name in the key table.
inline QPushButton* Key(const QWidget& form, Command command) {
  for (const KeyDesign& key : Keys())
    if (key.command == command) return form.findChild<QPushButton*>(QLatin1String(key.objectName));
  return nullptr;
}

// Mouse clicks on the keys, in order.
inline void ClickKeys(const QWidget& form, std::initializer_list<Command> commands) {
  for (Command c : commands)
    QTest::mouseClick(Key(form, c), Qt::LeftButton);
}

// Typed characters, delivered to whichever control has the focus.
inline void Type(QWidget& form, const char* text) {
  QWidget* target = form.focusWidget() != nullptr ? form.focusWidget() : &form;
  QTest::keyClicks(target, QLatin1String(text));
}

inline void Press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QWidget* target = window.focusWidget() != nullptr ? window.focusWidget() : &window;
  QTest::keyClick(target, key, modifiers);
}

// What a closed message box showed.
struct Box {
  bool seen = false;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  bool okIsDefault = false;
  bool okIsEscape = false;
  const QWindow* owner = nullptr;  // the window it is transient for
  QRect frame;                     // where it opened, frame included
};

// Watches for the next modal message box, records it, runs `whileOpen` and
// closes it with `closeKey`; gives up after five seconds.
class BoxCloser {
 public:
  explicit BoxCloser(Qt::Key closeKey = Qt::Key_Escape,
                     std::function<void(QMessageBox&)> whileOpen = {})
      : closeKey_(closeKey), whileOpen_(std::move(whileOpen)) {
    clock_.start();
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  const Box& box() const { return box_; }

 private:
  void Poll() {
    if (clock_.elapsed() > 5000) return timer_.stop();
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    timer_.stop();
    box_.seen = true;
    box_.title = box->windowTitle();
    box_.text = box->text();
    box_.icon = box->icon();
    for (QAbstractButton* b : box->buttons())
      box_.buttons << b->text();
    box_.okIsDefault = box->defaultButton() != nullptr && box->defaultButton()->text() == "OK";
    box_.okIsEscape = box->escapeButton() != nullptr && box->escapeButton()->text() == "OK";
    box_.owner = box->windowHandle() != nullptr ? box->windowHandle()->transientParent() : nullptr;
    box_.frame = box->frameGeometry();
    if (whileOpen_) whileOpen_(*box);
    QTest::keyClick(box, closeKey_);
    if (QApplication::activeModalWidget() == box) box->done(0);  // never leave it open
  }

  Qt::Key closeKey_;
  std::function<void(QMessageBox&)> whileOpen_;
  QElapsedTimer clock_;
  QTimer timer_;
  Box box_;
};

}  // namespace pcalc::ui::testing
