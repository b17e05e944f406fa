// The static text fields: the display and the two indicators.
#include "ui/window/StaticField.h"

#include <QAccessible>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "ui/platform/HeapPolicy.h"

namespace pcalc::ui {

StaticField::StaticField(Qt::Alignment alignment, QWidget* parent)
    : QFrame(parent), alignment_(alignment | Qt::AlignVCenter) {
  setFocusPolicy(Qt::NoFocus);
}

StaticField::~StaticField() = default;

QAccessibleInterface* StaticField::AccessibleChild() const {
  return child_ != 0 ? QAccessible::accessibleInterface(child_) : nullptr;
}

void StaticField::SetCaption(std::string_view text) {
  const std::size_t before = caption_.size();
  const std::size_t after = text.size();
  if (before >= kLongCaption && after < kLongCaption) {
    std::string(text).swap(caption_);  // assign would keep the long buffer
  } else {
    caption_.assign(text);
  }
  // A key on a long caption leaves it as it is: nothing to give back then.
  if (std::max(before, after) >= kLongCaption && after != before) GiveBackFreedMemoryLater();
  const std::string_view shown = ShownPart(caption_, alignment_.testFlag(Qt::AlignRight));
  QString now = QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
  if (now == shown_) return;  // nothing to repaint
  shown_ = std::move(now);
  Reread();
  update();
}

void StaticField::SetReading(int width, const QString& whenEmpty) {
  readingWidth_ = std::max(width, static_cast<int>(whenEmpty.size()));
  whenEmpty_ = whenEmpty;
  Reread();
}

void StaticField::Reread() {
  if (shown_.isEmpty() && !whenEmpty_.isEmpty()) {
    reading_ = whenEmpty_;
    readingPad_ = -1;
    return;
  }
  const int pad = std::max(0, readingWidth_ - static_cast<int>(shown_.size()));
  const QString blanks(pad, u' ');
  const bool before = alignment_ & Qt::AlignRight;
  reading_ = before ? blanks + shown_ : shown_ + blanks;
  readingPad_ = before ? pad : 0;
}

FieldLine StaticField::Line() const {
  return LayOutField(contentsRect(), alignment_, fontMetrics(), shown_);
}

void StaticField::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);  // the frame draws the border; the caption is ours
  if (shown_.isEmpty()) return;
  const FieldLine line = Line();
  QPainter painter(this);
  painter.setClipRect(line.area);
  painter.drawText(line.area, line.flags, line.painted);
}

}  // namespace pcalc::ui
