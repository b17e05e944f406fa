#include "ui/StaticText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "number/Utf8.h"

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

// Assistive tools see a static text, named by its accessible name, whose value
// is the caption as painted.
class StaticTextAccessible : public QAccessibleWidget {
 public:
  explicit StaticTextAccessible(TStaticText* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return static_cast<const TStaticText*>(widget())->ShownText();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* StaticTextFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("pcalc::ui::TStaticText") && object->isWidgetType())
    return new StaticTextAccessible(static_cast<TStaticText*>(object));
  return nullptr;
}

// Once the event that brought or dropped a long caption is over (a paste frees
// several copies of its text on the way back), hands the pages the allocator
// keeps free back to the system. glibc keeps freed megabytes on its heap after
// the first one (its mmap threshold rises), so without this a cleared paste
// stays resident. Runs at most once per event, never for short captions.
void GiveBackFreedMemoryLater() {
#if defined(__GLIBC__)
  static bool pending = false;
  if (pending) return;
  pending = true;
  QTimer::singleShot(0, [] {
    pending = false;
    malloc_trim(0);
  });
#endif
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
  const std::string_view shown = Bounded(caption_, kShownChars, alignment_ & Qt::AlignRight);
  shown_ = QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
  update();
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent event(this, shown_);
    QAccessible::updateAccessibility(&event);
  }
}

void TStaticText::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);  // the border
  if (shown_.isEmpty()) return;
  QPainter painter(this);
  painter.setClipRect(contentsRect());
  painter.drawText(contentsRect(), static_cast<int>(alignment_ | Qt::TextSingleLine), shown_);
}

}  // namespace pcalc::ui
