// The one place where what an event changed reaches assistive tools: once the
// event is over, each field's text change and one spoken notice of what
// changed, through the platform's notifier. The display's spoken side lives
// here too: a status bar that gives the whole state whenever a reader asks
// (Orca's "read status bar", a UI Automation search for a status bar); not on
// the screen, not a tab stop.
//
// While a message box is open nothing is told: what the event changed, its
// fields' text changes and its notice alike, is sent once the box is closed
// and the outermost handler has returned. The box has the focus then, and a
// reader is saying its message; a notice would cut the message off, and the
// fields it would tell of are in a window the listener cannot reach until the
// box is gone. Told afterwards, it is where the event ended, which is where
// the listener is back.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>
#include <array>
#include <memory>

#include "engine/Calculator.h"
#include "ui/platform/Platform.h"
#include "ui/speech/Announcer.h"

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace pcalc::ui {

class StaticField;

class Readout final : public QObject {
 public:
  // The fields whose text changes are told, the display first; the status
  // bar is the display's child.
  Readout(const Calculator& calculator, QWidget& window, std::array<StaticField*, 3> fields);
  ~Readout() override;
  Readout(const Readout&) = delete;
  Readout& operator=(const Readout&) = delete;

  // Around each engine handler; see Announcer.
  void Begin(Heard heard);
  void End();
  // The main window became active.
  void Activated();

  // The whole state, as the status bar and the window's description give it.
  QString Summary() const { return announcer_.Summary(); }
  QAccessibleInterface* StatusBar() const;
  StaticField* Display() const { return fields_[0]; }
  QAccessibleInterface* StatusBarChild() const;

 private:
  void Tell();

  Announcer announcer_;
  std::array<StaticField*, 3> fields_;
  std::array<QString, 3> read_;  // each field's reading when the untold events began
  bool reading_ = false;         // read_ holds them
  bool queued_ = false;
  QAccessible::Id statusBar_ = 0;
  std::unique_ptr<platform::Notifier> notifier_;
};

}  // namespace pcalc::ui
