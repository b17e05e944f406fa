#include "ui/Key.h"

namespace pcalc::ui {

Key::Key(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

}  // namespace pcalc::ui
