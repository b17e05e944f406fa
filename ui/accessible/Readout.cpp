// What an event changed, sent to assistive tools once the event is over;
// the spoken status bar.
#include "ui/accessible/Readout.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <utility>

#include "ui/accessible/AccessibleEvents.h"
#include "ui/window/StaticField.h"

namespace pcalc::ui {

namespace {

// Found by a reader's "read status bar", which looks for a status bar that
// is showing; an accessible with no object of its own, the display's child,
// placed just off the screen's corner, so that a flat review of the window,
// which skips what lies off the screen, reads the display once.
class StatusBarAccessible final : public QAccessibleInterface {
 public:
  explicit StatusBarAccessible(Readout* readout) : readout_(readout) {}

  bool isValid() const override { return !readout_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    QAccessibleInterface* display = parent();
    return display != nullptr ? display->window() : nullptr;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessibleInterface* parent() const override {
    return readout_ ? QAccessible::queryAccessibleInterface(readout_->Display()) : nullptr;
  }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && readout_ ? readout_->StatusBarChild() : nullptr;
  }
  int childCount() const override { return readout_ && readout_->StatusBarChild() ? 1 : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && readout_ && child == readout_->StatusBarChild() ? 0 : -1;
  }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name && readout_ ? readout_->Summary() : QString();
  }
  QRect rect() const override { return {-1, -1, 1, 1}; }
  QAccessible::Role role() const override { return QAccessible::StatusBar; }
  QAccessible::State state() const override { return {}; }

 private:
  QPointer<Readout> readout_;
};

}  // namespace

Readout::Readout(const Calculator& calculator, QWidget& window, std::array<StaticField*, 3> fields)
    : QObject(fields[0]), announcer_(calculator), fields_(fields) {
  statusBar_ = QAccessible::registerAccessibleInterface(new StatusBarAccessible(this));
  notifier_ = platform::MakeNotifier(window, statusBar_);
  Display()->SetAccessibleChild(statusBar_);
}

Readout::~Readout() {
  notifier_.reset();
  QAccessible::deleteAccessibleInterface(statusBar_);
}

QAccessibleInterface* Readout::StatusBar() const {
  return QAccessible::accessibleInterface(statusBar_);
}

QAccessibleInterface* Readout::StatusBarChild() const {
  return notifier_ != nullptr ? notifier_->StatusBarChild() : nullptr;
}

void Readout::Begin(Heard heard) {
  // Without an assistive tool nobody listens: nothing is read at all.
  const bool listening = notifier_->Heard();
  announcer_.Begin(heard, listening);
  if (!listening || reading_) return;
  for (std::size_t i = 0; i < fields_.size(); ++i)
    read_[i] = fields_[i]->Reading();
  reading_ = true;
}

// Queued: a reader hears what the toolkit says of the event first (the
// slider's new value), then what changed.
void Readout::End() {
  announcer_.End();
  if (announcer_.Running() || !reading_ || queued_) return;
  queued_ = true;
  QMetaObject::invokeMethod(this, &Readout::Tell, Qt::QueuedConnection);
}

void Readout::Tell() {
  queued_ = false;
  // Inside a box that a handler opened: that handler's End tells it.
  if (announcer_.Running() || !reading_) return;
  reading_ = false;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const QString before = std::exchange(read_[i], QString());
    if (before == fields_[i]->Reading()) continue;
    // The whole text replaced: a reader hears the new text, not a fragment.
    QAccessibleTextUpdateEvent event(fields_[i], 0, before, fields_[i]->Reading());
    SendAccessibleEvent(event);
  }
  const QString said = announcer_.Take();
  if (!said.isEmpty()) notifier_->Notify(said);
}

void Readout::Activated() {
  if (!notifier_->Heard()) return;
  QMetaObject::invokeMethod(
      this, [this] { notifier_->Activated(Summary()); }, Qt::QueuedConnection);
}

}  // namespace pcalc::ui
