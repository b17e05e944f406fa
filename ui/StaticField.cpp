#include "ui/StaticField.h"

#include <QAccessible>
#include <QMetaObject>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "number/Utf8.h"
#include "ui/AccessibleEvents.h"
#include "ui/HeapPolicy.h"

namespace pcalc::ui {

namespace {

// The first or the last n code points of a UTF-8 text, without scanning the rest.
std::string_view Bounded(std::string_view s, std::size_t n, bool tail) {
  if (s.size() <= n) return s;  // n code points take at least n bytes
  if (!tail) return utf8::Prefix(s, n);
  std::size_t i = s.size();
  for (std::size_t count = 0; i > 0 && count < n;) {
    --i;
    if (!utf8::IsContinuation(s[i])) ++count;
  }
  return s.substr(i);
}

}  // namespace

StaticField::StaticField(Qt::Alignment alignment, QWidget* parent)
    : QFrame(parent), alignment_(alignment | Qt::AlignVCenter) {
  setFocusPolicy(Qt::NoFocus);
}

StaticField::~StaticField() = default;

QAccessibleInterface* StaticField::AccessibleChild() const {
  return child_ != 0 ? QAccessible::accessibleInterface(child_) : nullptr;
}

std::string_view StaticField::ShownPart(std::string_view caption, Qt::Alignment alignment) {
  return Bounded(caption, kShownChars, alignment & Qt::AlignRight);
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
  const std::string_view shown = ShownPart(caption_, alignment_);
  QString now = QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
  if (now == shown_) return;  // nothing to repaint or to announce
  if (AccessibleEventsHeard() && !announcing_) {
    // Told when the writing handler is done: a reader hears what is shown
    // then, not the steps by which the handler got there (" 1 ", " 0 ", " 2 ").
    announcing_ = true;
    announced_ = reading_;
    QMetaObject::invokeMethod(this, &StaticField::Announce, Qt::QueuedConnection);
  }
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

void StaticField::Announce() {
  announcing_ = false;
  if (announced_ != reading_) {
    // The whole text replaced: a reader hears the new text, not a fragment.
    QAccessibleTextUpdateEvent event(this, 0, announced_, reading_);
    SendAccessibleEvent(event);
  }
  announced_.clear();
}

void StaticField::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);  // the frame draws the border; the caption is ours
  if (shown_.isEmpty()) return;
  QPainter painter(this);
  painter.setClipRect(contentsRect());
  painter.drawText(contentsRect(), static_cast<int>(alignment_ | Qt::TextSingleLine), shown_);
}

}  // namespace pcalc::ui
