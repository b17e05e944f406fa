#include "ui/Readout.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <utility>

#include "ui/AccessibleEvents.h"

namespace pcalc::ui {

namespace {

// An accessible with no object and no window of its own, a child in the
// display's subtree.
class Detached : public QAccessibleInterface {
 public:
  explicit Detached(Readout* readout) : readout_(readout) {}
  bool isValid() const override { return !readout_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    QAccessibleInterface* display = Display();
    return display != nullptr ? display->window() : nullptr;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

 protected:
  QAccessibleInterface* Display() const {
    return readout_ ? QAccessible::queryAccessibleInterface(readout_->Display()) : nullptr;
  }
  QPointer<Readout> readout_;
};

// Found by a reader's "read status bar", which looks for a status bar that
// is showing; placed just off the screen's corner, so that a flat review of
// the window, which skips what lies off the screen, reads the display once.
class StatusBarAccessible final : public Detached {
 public:
  using Detached::Detached;
  QAccessibleInterface* parent() const override { return Display(); }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && readout_ ? Notice() : nullptr;
  }
  int childCount() const override { return 1; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child == Notice() ? 0 : -1;
  }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name && readout_ ? Summary(readout_->Now()) : QString();
  }
  QRect rect() const override { return {-1, -1, 1, 1}; }
  QAccessible::Role role() const override { return QAccessible::StatusBar; }
  QAccessible::State state() const override { return {}; }

  void SetNotice(QAccessible::Id id) { notice_ = id; }

 private:
  QAccessibleInterface* Notice() const { return QAccessible::accessibleInterface(notice_); }
  QAccessible::Id notice_ = 0;
};

// Shown anew after each event that changed something; Orca speaks a
// notification as it shows, and inside a status bar without its role word.
class NoticeAccessible final : public Detached {
 public:
  NoticeAccessible(Readout* readout, QAccessible::Id statusBar)
      : Detached(readout), statusBar_(statusBar) {}
  QAccessibleInterface* parent() const override {
    return QAccessible::accessibleInterface(statusBar_);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name && readout_ ? readout_->Said() : QString();
  }
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  // Not on the screen: a flat review does not read it.
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = true;
    return state;
  }

 private:
  QAccessible::Id statusBar_;
};

}  // namespace

Readout::Readout(QWidget* display, std::function<Scene()> read)
    : QObject(display), display_(display), read_(std::move(read)) {
  auto* statusBar = new StatusBarAccessible(this);
  statusBar_ = QAccessible::registerAccessibleInterface(statusBar);
  notice_ = QAccessible::registerAccessibleInterface(new NoticeAccessible(this, statusBar_));
  statusBar->SetNotice(notice_);
}

Readout::~Readout() {
  QAccessible::deleteAccessibleInterface(notice_);
  QAccessible::deleteAccessibleInterface(statusBar_);
}

QAccessibleInterface* Readout::StatusBar() const {
  return QAccessible::accessibleInterface(statusBar_);
}

void Readout::Begin(Heard heard) {
  ++depth_;
  // Without an assistive tool nobody listens: no scene is read at all.
  if (!AccessibleEventsHeard()) return;
  if (!before_) before_ = read_();
  if (heard != Heard::kValue) heard_ = heard;
}

void Readout::End() {
  if (--depth_ > 0 || !before_ || queued_) return;
  queued_ = true;
  QMetaObject::invokeMethod(this, &Readout::Tell, Qt::QueuedConnection);
}

void Readout::Tell() {
  queued_ = false;
  // Inside a box that a handler opened: that handler's End tells it.
  if (depth_ > 0 || !before_) return;
  const Scene now = read_();
  QString said =
      Utterance(*std::exchange(before_, std::nullopt), now, std::exchange(heard_, Heard::kValue));
  if (said.isEmpty()) return;
  said_ = std::move(said);
  QAccessibleEvent named(StatusBar(), QAccessible::NameChanged);
  SendAccessibleEvent(named);
  QAccessibleEvent show(QAccessible::accessibleInterface(notice_), QAccessible::ObjectShow);
  SendAccessibleEvent(show);
}

}  // namespace pcalc::ui
