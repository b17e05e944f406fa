// The accessibles of the window's own controls and the one factory that
// hands them to assistive tools.
#include "ui/accessible/Accessibility.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QStyle>

#include "ui/accessible/FieldLayout.h"
#include "ui/accessible/TextSegments.h"
#include "ui/keyboard/KeyBinding.h"
#include "ui/window/AboutWindow.h"
#include "ui/window/Key.h"
#include "ui/window/RadixSlider.h"
#include "ui/window/StaticField.h"

namespace pcalc::ui {

namespace {

// Assistive tools see a static text, named by its accessible name, whose value
// is the painted text and whose text is the field's reading. AT-SPI passes a text on only through
// the text interface, so the field offers one, read-only with no selection.
class FieldAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit FieldAccessible(StaticField* w) : QAccessibleWidget(w, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Field().ShownText();
    return QAccessibleWidget::text(t);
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
    const qsizetype size = Read().size();
    if (end < 0 || end > size) end = static_cast<int>(size);
    if (start < 0 || start >= end) return {};
    return Read().mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Read().size()); }
  QRect characterRect(int offset) const override {
    if (offset < 0 || offset >= characterCount()) return {};
    const QRect box =
        ReadingCharacterBox(Field().Line(), Field().fontMetrics(), Field().ReadingLayout(), offset);
    return QRect(widget()->mapToGlobal(box.topLeft()), box.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return ReadingOffsetAt(Field().Line(), Field().fontMetrics(), Field().ReadingLayout(),
                           widget()->mapFromGlobal(point));
  }
  // The toolkit's own answers to these loop for ever on a text that starts
  // with a blank (its line edit's too), so a field gives its own.
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                       int* end) const override {
    return CutSegment(Read(), FindSegment(Read(), offset, type, Relative::kAt), start, end);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                           int* end) const override {
    return CutSegment(Read(), FindSegment(Read(), offset, type, Relative::kBefore), start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                          int* end) const override {
    return CutSegment(Read(), FindSegment(Read(), offset, type, Relative::kAfter), start, end);
  }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

 private:
  const StaticField& Field() const { return *static_cast<const StaticField*>(widget()); }
  QAccessibleInterface* Child() const { return Field().AccessibleChild(); }
  const QString& Read() const { return Field().Reading(); }
};

// As the toolkit's own push button accessible, but for the description and
// the key binding: the keyboard key that types the key, which the toolkit
// would give only for a shortcut of the button. AT-SPI reads the binding,
// UI Automation the accelerator text (its access key).
class KeyAccessible final : public QAccessibleWidget {
 public:
  explicit KeyAccessible(Key* key) : QAccessibleWidget(key, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        return widget()->accessibleName().isEmpty() ? Button()->text() : widget()->accessibleName();
      case QAccessible::Description:
        return widget()->accessibleDescription();
      case QAccessible::Accelerator:
        return KeyLabel(Typed());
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
  QStringList keyBindingsForAction(const QString& action) const override {
    if (action != pressAction() || Typed().isEmpty()) return {};
    return {AtspiKeyBinding(Typed())};
  }

 private:
  QPushButton* Button() const { return static_cast<QPushButton*>(widget()); }
  const QKeySequence& Typed() const { return static_cast<const Key*>(widget())->TypedKey(); }
};

// A menu item with a shortcut, as the toolkit's own but for the binding: the
// toolkit gives AT-SPI the shortcut's text alone, which readers do not take
// for an accelerator, so they never say it.
class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  MenuItemAccessible(QMenu* menu, QAction* action) : menu_(menu), action_(action) {}

  bool isValid() const override { return menu_ && action_; }
  QObject* object() const override { return action_; }
  QWindow* window() const override {
    for (QWidget* w = menu_; w != nullptr; w = w->parentWidget())
      if (QWindow* handle = w->windowHandle()) return handle;
    return nullptr;
  }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(menu_);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QRect rect() const override {
    if (!isValid()) return {};
    return menu_->actionGeometry(action_).translated(menu_->mapToGlobal(QPoint(0, 0)));
  }
  QAccessible::Role role() const override { return QAccessible::MenuItem; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) return state;
    state.invisible = !menu_->isVisible() || !action_->isVisible();
    state.focused = menu_->activeAction() == action_;
    state.hotTracked = menu_->style()->styleHint(QStyle::SH_Menu_MouseTracking) != 0;
    state.disabled = !action_->isEnabled();
    state.checkable = action_->isCheckable();
    state.checked = action_->isChecked();
    return state;
  }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    if (t == QAccessible::Name) return QString(action_->text()).remove(u'&');
    if (t == QAccessible::Accelerator) return KeyLabel(action_->shortcut());
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction() && action_ && action_->isEnabled()) action_->trigger();
  }
  QStringList keyBindingsForAction(const QString& action) const override {
    if (action != pressAction() || !action_) return {};
    return {AtspiKeyBinding(action_->shortcut())};
  }

 private:
  QPointer<QMenu> menu_;
  QPointer<QAction> action_;
};

// The menu an action with a shortcut is an item of; null for any other.
QMenu* MenuOfShortcut(QObject* object) {
  auto* action = qobject_cast<QAction*>(object);
  if (action == nullptr || action->shortcut().isEmpty()) return nullptr;
  for (QObject* owner : action->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(owner)) return menu;
  return nullptr;
}

// A value set by an assistive tool moves the slider as a user's step does, so
// the radix follows (the toolkit's own slider accessible calls setValue, which
// sends no movement report); once the tool's call has returned, since a box
// that the base change raises must not hold the reply; and not while a box is
// open, when the window takes no input.
class SliderAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit SliderAccessible(QSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return QString::number(Slider()->value());
    return QAccessibleWidget::text(t);
  }
  QVariant currentValue() const override { return Slider()->value(); }
  void setCurrentValue(const QVariant& value) override {
    QMetaObject::invokeMethod(
        Slider(),
        [slider = QPointer<QSlider>(Slider()), position = value.toInt()] {
          if (slider && QApplication::activeModalWidget() == nullptr)
            slider->setSliderPosition(position);
        },
        Qt::QueuedConnection);
  }
  QVariant maximumValue() const override { return Slider()->maximum(); }
  QVariant minimumValue() const override { return Slider()->minimum(); }
  QVariant minimumStepSize() const override { return Slider()->singleStep(); }

 private:
  QSlider* Slider() const { return static_cast<QSlider*>(widget()); }
};

// The main window is described by the whole state, which a reader says after
// the window's name whenever it becomes active: at start a listener hears the
// number and the radix without asking, and nothing cuts the focus that follows.
class FrameAccessible final : public QAccessibleWidget {
 public:
  FrameAccessible(QWidget* window, const DescribedWindow* described)
      : QAccessibleWidget(window, QAccessible::Window), described_(described) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description) return described_->Description();
    return QAccessibleWidget::text(t);
  }

 private:
  const DescribedWindow* described_;
};

// Each of the window's own classes by its exact class name: the toolkit asks
// for every class of an object's hierarchy in turn, most derived first.
QAccessibleInterface* Create(const QString& className, QObject* object) {
  if (className == QLatin1String(StaticField::staticMetaObject.className()))
    return new FieldAccessible(static_cast<StaticField*>(object));
  if (className == QLatin1String(Key::staticMetaObject.className()))
    return new KeyAccessible(static_cast<Key*>(object));
  if (className == QLatin1String(RadixSlider::staticMetaObject.className()))
    return new SliderAccessible(static_cast<RadixSlider*>(object));
  // A plain widget made a window, which the toolkit gives a client's role (a
  // filler to AT-SPI, a group to UI Automation): no window to readers, whose
  // title command finds none there.
  if (className == QLatin1String(AboutWindow::staticMetaObject.className()))
    return new QAccessibleWidget(static_cast<AboutWindow*>(object), QAccessible::Window);
  if (className == QLatin1String(QAction::staticMetaObject.className()))
    if (QMenu* menu = MenuOfShortcut(object))
      return new MenuItemAccessible(menu, static_cast<QAction*>(object));
  // Asked first with the most derived class, so the window is the reader's own.
  if (object != nullptr && object->isWidgetType())
    if (const auto* described = dynamic_cast<const DescribedWindow*>(object))
      return new FrameAccessible(static_cast<QWidget*>(object), described);
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  static const bool installed = (QAccessible::installFactory(Create), true);
  (void)installed;
}

}  // namespace pcalc::ui
