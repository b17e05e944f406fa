// A key of the calculator: a push button of a class of its own, so that
// assistive tools get its accessible description only where one is given,
// never its tool tip (ui/Accessibility.cpp).
#pragma once

#include <QPushButton>

namespace pcalc::ui {

class Key final : public QPushButton {
  Q_OBJECT

 public:
  Key(const QString& caption, QWidget* parent);
};

}  // namespace pcalc::ui
