// The radix slider and the end of a mouse interaction a box cuts off.
#include "ui/window/RadixSlider.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include "engine/Calculator.h"

namespace pcalc::ui {

// Ends a cut-off mouse press by sending the slider a made-up left release, at once when it is
// idle, otherwise as its outermost event returns.
RadixSlider::RadixSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setRange(kLowestRadix, kHighestRadix);
  setValue(10);
  setPageStep(1);
  setSingleStep(1);
  setTickPosition(QSlider::TicksBelow);
  setTickInterval(1);
}

void RadixSlider::CancelMode() {
  setRepeatAction(SliderNoAction);
  if (depth_ > 0)
    cut_ = true;
  else
    EndMouseMode();
}

bool RadixSlider::event(QEvent* event) {
  ++depth_;
  const bool handled = QSlider::event(event);
  // The flag is cleared first because the release sent by EndMouseMode re-enters here, taking
  // depth_ from 0 to 1 and back; still set, it would send releases without end.
  if (--depth_ == 0 && cut_) {
    cut_ = false;
    EndMouseMode();
  }
  return handled;
}

void RadixSlider::EndMouseMode() {
  setRepeatAction(SliderNoAction);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(this, &release);  // ignored unless pressed
}

}  // namespace pcalc::ui
