// The keyboard key of each calculator key and the shortcut of each menu
// item, in the forms AT-SPI and UI Automation read.
#include "ui/keyboard/KeyBinding.h"

#include <QChar>

#include "engine/KeyChars.h"

namespace pcalc::ui {

namespace {

// GTK's names of the keys the calculator's characters and shortcuts use.
QString GtkKeyName(Qt::Key key) {
  switch (key) {
    case Qt::Key_Return:
      return QStringLiteral("Return");
    case Qt::Key_Escape:
      return QStringLiteral("Escape");
    case Qt::Key_Backspace:
      return QStringLiteral("BackSpace");
    case Qt::Key_Plus:
      return QStringLiteral("plus");
    case Qt::Key_Minus:
      return QStringLiteral("minus");
    case Qt::Key_Asterisk:
      return QStringLiteral("asterisk");
    case Qt::Key_Slash:
      return QStringLiteral("slash");
    case Qt::Key_Period:
      return QStringLiteral("period");
    default:
      break;
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
    return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
    return QChar(static_cast<char16_t>(key)).toLower();
  return QKeySequence(key).toString(QKeySequence::PortableText);
}

}  // namespace

QKeySequence TypedKey(Command command) {
  for (int c = 1; c < 256; ++c) {
    const auto character = static_cast<unsigned char>(c);
    if (CommandForChar(character) != command) continue;
    switch (character) {
      case chars::kEnter:
        return QKeySequence(Qt::Key_Return);
      case chars::kEscape:
        return QKeySequence(Qt::Key_Escape);
      case chars::kBackspace:
        return QKeySequence(Qt::Key_Backspace);
      case chars::kCopy:
        return QKeySequence(Qt::CTRL | Qt::Key_C);
      case chars::kPaste:
        return QKeySequence(Qt::CTRL | Qt::Key_V);
      default:
        // A printable character's key is its code, a letter's the capital's.
        return QKeySequence(QChar::fromLatin1(static_cast<char>(character)).toUpper().unicode());
    }
  }
  return {};
}

QKeySequence ToldKey(Command command) {
  if (DigitOf(command) || command == Command::kPoint) return {};
  return TypedKey(command);
}

QString AtspiKeyBinding(const QKeySequence& key) {
  if (key.isEmpty()) return {};
  const QKeyCombination combination = key[0];
  QString accelerator;
  const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
  if (modifiers & Qt::ControlModifier) accelerator += QStringLiteral("<Control>");
  if (modifiers & Qt::AltModifier) accelerator += QStringLiteral("<Alt>");
  if (modifiers & Qt::ShiftModifier) accelerator += QStringLiteral("<Shift>");
  accelerator += GtkKeyName(combination.key());
  // No mnemonic, no menu path: the calculator's keys and items have neither.
  return QStringLiteral(";;") + accelerator;
}

QString KeyLabel(const QKeySequence& key) {
  // Qt calls it Return; on the keyboard and to Windows users it is Enter.
  if (key == QKeySequence(Qt::Key_Return)) return QStringLiteral("Enter");
  return key.toString(QKeySequence::NativeText);
}

}  // namespace pcalc::ui
