#include "ui/Key.h"

#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace pcalc::ui {

Key::Key(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

QRect Key::CaptionRect() const {
  QStyleOptionButton option;
  initStyleOption(&option);
#if defined(Q_OS_WIN)
  // The theme's content margins (3 px a side) leave a 25-px key too little for "Sqr".
  return option.rect.adjusted(1, 1, -1, -1);
#else
  return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
#endif
}

#if defined(Q_OS_WIN)
// The style's own push button, but with the caption in CaptionRect.
void Key::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  QStyleOptionButton label = option;
  label.rect = CaptionRect();
  painter.drawControl(QStyle::CE_PushButtonLabel, label);
  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}
#endif

}  // namespace pcalc::ui
