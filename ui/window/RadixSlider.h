// The radix slider (TrackBar1 in the design): 2 to 16 in steps of one, with a
// way to end a mouse interaction that a modal box cuts off. The box takes the
// button's release, and a slider that still thought itself pressed would go
// on paging, or dragging under a mouse with no button down.
#pragma once

#include <QSlider>

namespace pcalc::ui {

class RadixSlider final : public QSlider {
  Q_OBJECT

 public:
  explicit RadixSlider(QWidget* parent);

  // Called before a box opens. A repeat that is running stops at once, or it
  // would step on under the box. Inside one of the slider's own events the
  // rest waits until that event is handled: a groove press arms its repeat
  // only after its step (so after the box), and a release in the middle of a
  // drag would report the step a second time.
  void CancelMode();

 protected:
  bool event(QEvent* event) override;

 private:
  void EndMouseMode();

  int depth_ = 0;     // the slider's own events being handled, nested
  bool cut_ = false;  // a box opened during them
};

}  // namespace pcalc::ui
