#include "ui/Key.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace pcalc::ui {

namespace {

// As the toolkit's own push button accessible, but for the description.
class KeyAccessible final : public QAccessibleWidget {
 public:
  explicit KeyAccessible(Key* key) : QAccessibleWidget(key, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        return widget()->accessibleName().isEmpty() ? Button()->text() : widget()->accessibleName();
      case QAccessible::Description:
        return widget()->accessibleDescription();
      default:
        return QAccessibleWidget::text(t);
    }
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = Button()->isDown();
    state.defaultButton = Button()->isDefault();
    return state;
  }
  QStringList actionNames() const override {
    QStringList names;
    if (widget()->isEnabled()) names << pressAction();
    return names + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (!widget()->isEnabled()) return;
    if (action == pressAction())
      Button()->click();
    else
      QAccessibleWidget::doAction(action);
  }

 private:
  QPushButton* Button() const { return static_cast<QPushButton*>(widget()); }
};

QAccessibleInterface* KeyFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("pcalc::ui::Key"))
    return new KeyAccessible(static_cast<Key*>(object));
  return nullptr;
}

}  // namespace

Key::Key(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  QAccessible::installFactory(KeyFactory);  // installed once, however often asked
}

}  // namespace pcalc::ui
