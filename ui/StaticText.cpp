#include "ui/StaticText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QMetaObject>
#include <QPainter>
#include <QStyle>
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

// Assistive tools see a static text, named by its accessible name, whose text
// (and value) is the caption as painted. AT-SPI passes a text on only through
// the text interface, so the field offers one, read-only with no selection.
class StaticTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit StaticTextAccessible(TStaticText* w) : QAccessibleWidget(w, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Shown();
    return QAccessibleWidget::text(t);
  }
  // An empty field shows nothing to read. A flat review would read its name
  // in place of a text, and "Индикатор памяти" before the display's number
  // sounds as if the memory held that number.
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (Shown().isEmpty()) state.invisible = true;
    return state;
  }
  int childCount() const override { return Child() != nullptr ? 1 : 0; }
  QAccessibleInterface* child(int index) const override { return index == 0 ? Child() : nullptr; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child == Child() ? 0 : -1;
  }

  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override {
    const qsizetype size = Shown().size();
    if (end < 0 || end > size) end = static_cast<int>(size);
    if (start < 0 || start >= end) return {};
    return Shown().mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Shown().size()); }
  QRect characterRect(int offset) const override {
    if (offset < 0 || offset >= characterCount()) return {};
    const QFontMetrics metrics(widget()->font());
    const QRect line = TextRect();
    const int x = line.left() + metrics.horizontalAdvance(Shown().left(offset));
    const QRect box(x, line.top(), metrics.horizontalAdvance(Shown().at(offset)), line.height());
    return QRect(widget()->mapToGlobal(box.topLeft()), box.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = widget()->mapFromGlobal(point);
    const QFontMetrics metrics(widget()->font());
    const QRect line = TextRect();
    if (!line.contains(local)) return -1;
    int x = line.left();
    for (int i = 0; i < characterCount(); ++i) {
      x += metrics.horizontalAdvance(Shown().at(i));
      if (local.x() < x) return i;
    }
    return -1;
  }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

 private:
  const TStaticText& Field() const { return *static_cast<const TStaticText*>(widget()); }
  QAccessibleInterface* Child() const { return Field().AccessibleChild(); }
  const QString& Shown() const { return Field().ShownText(); }
  // Where the painted line lies in the field.
  QRect TextRect() const {
    const QRect inside = Field().contentsRect();
    const QFontMetrics metrics(Field().font());
    const int flags = static_cast<int>(Field().Alignment() | Qt::TextSingleLine);
    return QStyle::alignedRect(Qt::LeftToRight, Qt::Alignment(flags),
                               QSize(metrics.horizontalAdvance(Shown()), metrics.height()), inside);
  }
};

QAccessibleInterface* StaticTextFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("pcalc::ui::TStaticText") && object->isWidgetType())
    return new StaticTextAccessible(static_cast<TStaticText*>(object));
  return nullptr;
}

}  // namespace

TStaticText::TStaticText(Qt::Alignment alignment, QWidget* parent)
    : QFrame(parent), alignment_(alignment | Qt::AlignVCenter) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(StaticTextFactory);
    return true;
  }();
  (void)factoryInstalled;
  setFocusPolicy(Qt::NoFocus);
}

TStaticText::~TStaticText() = default;

QAccessibleInterface* TStaticText::AccessibleChild() const {
  return child_ != 0 ? QAccessible::accessibleInterface(child_) : nullptr;
}

std::string_view TStaticText::ShownPart(std::string_view caption, Qt::Alignment alignment) {
  return Bounded(caption, kShownChars, alignment & Qt::AlignRight);
}

void TStaticText::SetCaption(std::string_view text) {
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
    announced_ = shown_;
    QMetaObject::invokeMethod(this, &TStaticText::Announce, Qt::QueuedConnection);
  }
  shown_ = std::move(now);
  update();
}

void TStaticText::Announce() {
  announcing_ = false;
  if (announced_ != shown_) {
    // The whole text replaced: a reader hears the new text, not a fragment.
    QAccessibleTextUpdateEvent event(this, 0, announced_, shown_);
    SendAccessibleEvent(event);
    if (announced_.isEmpty() != shown_.isEmpty()) {
      QAccessible::State changed;
      changed.invisible = true;
      QAccessibleStateChangeEvent shown(this, changed);
      SendAccessibleEvent(shown);
    }
  }
  announced_.clear();
}

void TStaticText::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);  // the border
  if (shown_.isEmpty()) return;
  QPainter painter(this);
  painter.setClipRect(contentsRect());
  painter.drawText(contentsRect(), static_cast<int>(alignment_ | Qt::TextSingleLine), shown_);
}

}  // namespace pcalc::ui
