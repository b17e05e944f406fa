// The windows' frames placed on the screen, and placed again once framed.
#include "ui/window/WindowPlace.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "ui/platform/Platform.h"

namespace pcalc::ui {

QRect KeptInside(QRect frame, const QRect& area) {
  if (area.isEmpty()) return frame;  // no screen to keep it on
  // Right and bottom first, so that a frame too large for the area ends at
  // its top left.
  frame.moveRight(std::min(frame.right(), area.right()));
  frame.moveBottom(std::min(frame.bottom(), area.bottom()));
  frame.moveLeft(std::max(frame.left(), area.left()));
  frame.moveTop(std::max(frame.top(), area.top()));
  return frame;
}

QRect CentredIn(QSize size, const QRect& area) {
  QRect frame(QPoint(), size);
  frame.moveCenter(area.center());
  return KeptInside(frame, area);
}

QRect AvailableArea(const QWidget& window) {
  const QScreen* screen = window.screen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

namespace {

void Apply(QWidget& window, const FrameRule& rule, const std::optional<QMargins>& frame) {
  const QMargins margins = frame.value_or(QMargins());
  const QRect client = rule(margins).marginsRemoved(margins);
  if (!frame && !window.testAttribute(Qt::WA_WState_Created)) {
    // Before the window exists a position is the frame's: the system is asked
    // to put the top left of whatever frame it draws there.
    window.resize(client.size());
    window.move(client.topLeft());
  } else if (client != window.geometry()) {
    window.setGeometry(client);
  }
}

// Places the window once more when it is first exposed: the frame is drawn
// by then, and Qt knows it.
class ExposeWatch final : public QObject {
 public:
  ExposeWatch(QWidget& window, FrameRule rule)
      : QObject(&window), window_(&window), rule_(std::move(rule)) {
    if (QWindow* handle = window.windowHandle()) {
      handle->installEventFilter(this);
    } else {
      window.installEventFilter(this);  // its native window comes with the first show
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show) {
      window_->removeEventFilter(this);
      if (QWindow* handle = window_->windowHandle()) handle->installEventFilter(this);
    } else if (watched != window_ && event->type() == QEvent::Expose && window_ != nullptr &&
               window_->windowHandle() != nullptr && window_->windowHandle()->isExposed()) {
      watched->removeEventFilter(this);
      Apply(*window_, rule_, platform::DrawnFrame(*window_));
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
  FrameRule rule_;
};

}  // namespace

void PlaceFrame(QWidget& window, const FrameRule& rule, const std::optional<QMargins>& expected) {
  Apply(window, rule, expected);
  new ExposeWatch(window, rule);
}

}  // namespace pcalc::ui
