// A calculator key: its caption's room and its accessible description.
#include "ui/window/Key.h"

#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <optional>

#include "ui/platform/Platform.h"

namespace pcalc::ui {

// Paints a push button whose caption may go in a rectangle the platform supplies, while the style
// draws the rest. CaptionRect and paintEvent query the platform with the same option rectangle, so
// the reported area matches the painted one.
Key::Key(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

QRect Key::CaptionRect() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  return platform::KeyCaptionRect(option.rect)
      .value_or(style()->subElementRect(QStyle::SE_PushButtonContents, &option, this));
}

void Key::paintEvent(QPaintEvent* event) {
  QStyleOptionButton option;
  initStyleOption(&option);
  const std::optional<QRect> caption = platform::KeyCaptionRect(option.rect);
  if (!caption) return QPushButton::paintEvent(event);
  QStylePainter painter(this);
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  // A copy, because the focus frame below is still measured from the full button in option.
  QStyleOptionButton label = option;
  label.rect = *caption;
  painter.drawControl(QStyle::CE_PushButtonLabel, label);
  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    // Only the base part is copied, as option is a button option, not a focus one.
    focus.QStyleOption::operator=(option);
    focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace pcalc::ui
