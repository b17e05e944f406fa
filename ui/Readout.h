// The display's spoken side, for screen readers: a status bar that gives the
// whole state whenever a reader asks (Orca's "read status bar"), and inside
// it a notification of what each event changed, which Orca speaks wherever
// the focus is. Neither is on the screen; neither is a tab stop.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "ui/Narration.h"

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace pcalc::ui {

class Readout final : public QObject {
 public:
  // `read` gives the scene as it is now; `display` is the status bar's parent.
  Readout(QWidget* display, std::function<Scene()> read);
  ~Readout() override;

  // Around each engine handler. What the handlers of one event changed is
  // told once, after the last of them has returned: a reader hears where the
  // event ended, not the steps on the way (" 1 ", " 0 ", " 2 "), and nothing
  // when it ended where it started.
  void Begin(Heard heard);
  void End();

  // The status bar's accessible, the display's one child.
  QAccessibleInterface* StatusBar() const;
  QAccessible::Id StatusBarId() const { return statusBar_; }
  QWidget* Display() const { return display_; }
  Scene Now() const { return read_(); }
  // What the notification says: the last utterance.
  const QString& Said() const { return said_; }

 private:
  void Tell();

  QWidget* display_;
  std::function<Scene()> read_;
  std::optional<Scene> before_;  // where the untold events started
  Heard heard_ = Heard::kValue;
  int depth_ = 0;  // handlers running, nested inside a box's event loop
  bool queued_ = false;
  QString said_;
  QAccessible::Id statusBar_ = 0;
  QAccessible::Id notice_ = 0;
};

}  // namespace pcalc::ui
