// What a key press does, given the focus: the window's keyboard rules.
#include "ui/keyboard/KeyRouting.h"

#include "engine/KeyChars.h"

namespace pcalc::ui {

namespace {

KeyRoute Pass() {
  return {};
}

KeyRoute Type(unsigned char character) {
  return {KeyRoute::Action::kType, character};
}

KeyRoute Step(QAbstractSlider::SliderAction step) {
  return {KeyRoute::Action::kStepSlider, 0, step};
}

KeyRoute MoveFocus(bool forward) {
  return {KeyRoute::Action::kMoveFocus, 0, QAbstractSlider::SliderNoAction, forward};
}

// The keypad's keysyms, KP_Space to KP_Equal. Qt's Wayland plugin (6.4) sets
// no keypad modifier, so there the keysym is all that tells the keypad; no
// Windows virtual key comes near these values.
constexpr quint32 kFirstKeypadKeysym = 0xff80;
constexpr quint32 kLastKeypadKeysym = 0xffbd;

}  // namespace

KeyRoute RouteKey(int key, Qt::KeyboardModifiers modifiers, const QString& text, quint32 nativeKey,
                  Focus focus) {
  const bool keypad = (modifiers & Qt::KeypadModifier) ||
                      (nativeKey >= kFirstKeypadKeysym && nativeKey <= kLastKeypadKeysym);
  // Keys of the keypad count as the same keys elsewhere.
  modifiers &= ~Qt::KeypadModifier;
  // Alt and Meta belong to the menus and the desktop.
  if (modifiers & (Qt::AltModifier | Qt::MetaModifier)) return Pass();
  const bool control = modifiers & Qt::ControlModifier;

  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (control) return Pass();  // Ctrl+Enter types no character
      if (focus == Focus::kKey && modifiers == Qt::NoModifier)
        return {KeyRoute::Action::kPressFocused};
      return Type(chars::kEnter);
    case Qt::Key_Escape:
      return control ? Pass() : Type(chars::kEscape);
    case Qt::Key_Backspace:
      return control ? Pass() : Type(chars::kBackspace);  // Ctrl+Backspace types no character
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return Pass();  // the tab order
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (focus == Focus::kSlider) return Pass();  // the slider steps itself
      return MoveFocus(key == Qt::Key_Right);
    case Qt::Key_Up:
    case Qt::Key_Down:
      // As the designed track bar: Up lowers the position, Down raises it.
      if (focus == Focus::kSlider)
        return Step(key == Qt::Key_Down ? QAbstractSlider::SliderSingleStepAdd
                                        : QAbstractSlider::SliderSingleStepSub);
      return MoveFocus(key == Qt::Key_Down);
    case Qt::Key_F10:
      // As in the system's own programs, where readers rely on it beside Alt.
      return modifiers == Qt::NoModifier ? KeyRoute{KeyRoute::Action::kMenuBar} : Pass();
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      if (focus != Focus::kSlider) return Pass();
      return Step(key == Qt::Key_PageDown ? QAbstractSlider::SliderPageStepAdd
                                          : QAbstractSlider::SliderPageStepSub);
    default:
      break;
  }
  // A typed character: one byte of ASCII. With Ctrl only the control
  // characters count (Ctrl+H is Backspace).
  if (text.size() != 1) return Pass();
  char16_t c = text.at(0).unicode();
  // The keypad's decimal key is the point whatever character the layout gives
  // it: the Russian one gives a comma, which the key table ignores.
  if (keypad && c == u',') c = u'.';
  if (c >= 128) return Pass();
  if (control && c >= 32) return Pass();
  return Type(static_cast<unsigned char>(c));
}

}  // namespace pcalc::ui
