// A key of the calculator: a push button whose accessible description is
// only what it is given, never its tool tip. Most hints repeat what the
// key's spoken name already says, and a screen reader would say it twice.
#pragma once

#include <QPushButton>

namespace pcalc::ui {

class Key final : public QPushButton {
  Q_OBJECT

 public:
  Key(const QString& caption, QWidget* parent);
};

}  // namespace pcalc::ui
