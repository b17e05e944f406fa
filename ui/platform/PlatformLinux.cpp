// Linux: fontconfig finds the design's font or a sans one like it, Fusion's
// own menu bar and push buttons are right, the window manager's frame is the
// one it reports, glibc's heap is trimmed, X11 comes before Wayland, and what
// an event changed is told through an AT-SPI notification.
#include <QAccessible>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "ui/accessible/AccessibleEvents.h"
#include "ui/platform/Platform.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pcalc::ui::platform {

QStringList FontFamilies() {
  return {QStringLiteral("MS Sans Serif")};
}

void StyleMenuBar(QMenuBar& /*bar*/) {}

std::optional<QRect> KeyCaptionRect(const QRect& /*key*/) {
  return std::nullopt;
}

QIcon ProgramIcon() {
  // A raster compiled into the program: no image or icon plugin to load.
  return QIcon(QPixmap(QStringLiteral(":/pcalc/io.github.pcalc.png")));
}

// _NET_FRAME_EXTENTS, or the frame window round the client where a window
// manager sets none.
QMargins DrawnFrame(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return handle != nullptr && handle->handle() != nullptr ? handle->frameMargins() : QMargins();
}

void UseOneHeap() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

void TrimHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void ChooseWindowSystem() {
  // Where the desktop offers both, Qt 6.4 takes Wayland, which keeps neither
  // the window's place (a Wayland client has none) nor a modal box's keyboard
  // (a click on the main window takes it). XWayland keeps both; Wayland stays
  // for when the X server does not answer.
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
    return;
  if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qgetenv("XDG_SESSION_TYPE") != "wayland")
    return;
  qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

namespace {

// Orca speaks a notification as it shows, wherever the focus is, and inside a
// status bar without its role word: an accessible with no object of its own,
// the status bar's child, shown anew with each utterance.
class NoticeAccessible final : public QAccessibleInterface {
 public:
  explicit NoticeAccessible(QAccessible::Id statusBar) : statusBar_(statusBar) {}

  bool isValid() const override { return StatusBar() != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    QAccessibleInterface* bar = StatusBar();
    return bar != nullptr ? bar->window() : nullptr;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessibleInterface* parent() const override { return StatusBar(); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? said_ : QString();
  }
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  // Not on the screen: a flat review does not read it.
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = true;
    return state;
  }

  void Say(const QString& said) { said_ = said; }

 private:
  QAccessibleInterface* StatusBar() const { return QAccessible::accessibleInterface(statusBar_); }

  QAccessible::Id statusBar_;
  QString said_;
};

class AtSpiNotifier final : public Notifier {
 public:
  explicit AtSpiNotifier(QAccessible::Id statusBar) : statusBar_(statusBar) {
    auto* notice = new NoticeAccessible(statusBar);
    notice_ = QAccessible::registerAccessibleInterface(notice);
  }
  ~AtSpiNotifier() override { QAccessible::deleteAccessibleInterface(notice_); }
  AtSpiNotifier(const AtSpiNotifier&) = delete;
  AtSpiNotifier& operator=(const AtSpiNotifier&) = delete;

  void Notify(const QString& said) override {
    static_cast<NoticeAccessible*>(Notice())->Say(said);
    QAccessibleEvent named(QAccessible::accessibleInterface(statusBar_), QAccessible::NameChanged);
    SendAccessibleEvent(named);
    QAccessibleEvent show(Notice(), QAccessible::ObjectShow);
    SendAccessibleEvent(show);
  }
  // The window's description says the state (see FrameAccessible), and Orca
  // reads it after the window's name.
  void Activated(const QString& /*summary*/) override {}
  QAccessibleInterface* StatusBarChild() const override { return Notice(); }
  bool Heard() const override { return AccessibleEventsHeard(); }

 private:
  QAccessibleInterface* Notice() const { return QAccessible::accessibleInterface(notice_); }

  QAccessible::Id statusBar_;
  QAccessible::Id notice_ = 0;
};

}  // namespace

std::unique_ptr<Notifier> MakeNotifier(QWidget& /*window*/, QAccessible::Id statusBar) {
  return std::make_unique<AtSpiNotifier>(statusBar);
}

}  // namespace pcalc::ui::platform
