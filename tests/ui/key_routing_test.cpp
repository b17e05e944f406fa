// The window's keyboard rules, case by case: a key, its modifiers and text,
// what has the focus, and what the window must do with it.
#include <QTest>

#include "ui/keyboard/KeyRouting.h"

using pcalc::ui::Focus;
using pcalc::ui::KeyRoute;
using pcalc::ui::RouteKey;

Q_DECLARE_METATYPE(Focus)

namespace {

// A route as the table writes it.
QString Describe(const KeyRoute& r) {
  switch (r.action) {
    case KeyRoute::Action::kPass:
      return QStringLiteral("pass");
    case KeyRoute::Action::kPressFocused:
      return QStringLiteral("press");
    case KeyRoute::Action::kType:
      return QStringLiteral("type %1").arg(r.character);
    case KeyRoute::Action::kMenuBar:
      return QStringLiteral("menu bar");
    case KeyRoute::Action::kMoveFocus:
      return r.forward ? QStringLiteral("focus next") : QStringLiteral("focus previous");
    case KeyRoute::Action::kStepSlider:
      switch (r.step) {
        case QAbstractSlider::SliderSingleStepAdd:
          return QStringLiteral("step +1");
        case QAbstractSlider::SliderSingleStepSub:
          return QStringLiteral("step -1");
        case QAbstractSlider::SliderPageStepAdd:
          return QStringLiteral("page +1");
        case QAbstractSlider::SliderPageStepSub:
          return QStringLiteral("page -1");
        default:
          return QStringLiteral("step %1").arg(r.step);
      }
  }
  return QStringLiteral("?");
}

constexpr auto kNone = Qt::NoModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kAlt = Qt::AltModifier;
constexpr auto kMeta = Qt::MetaModifier;
constexpr auto kPad = Qt::KeypadModifier;

}  // namespace

class KeyRoutingTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void route_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("nativeKey");
    QTest::addColumn<Focus>("focus");
    QTest::addColumn<QString>("expected");
    // A key whose native code is known: on X11 and Wayland its keysym.
    const auto nativeRow = [](const char* name, int key, Qt::KeyboardModifiers modifiers,
                              const char* text, uint nativeKey, Focus focus, const char* expected) {
      QTest::newRow(name) << key << static_cast<int>(modifiers) << QString::fromUtf8(text)
                          << nativeKey << focus << QString::fromLatin1(expected);
    };
    const auto row = [&nativeRow](const char* name, int key, Qt::KeyboardModifiers modifiers,
                                  const char* text, Focus focus, const char* expected) {
      nativeRow(name, key, modifiers, text, 0, focus, expected);
    };
    const Focus key = Focus::kKey, slider = Focus::kSlider, nothing = Focus::kNothing;

    // Enter presses the focused key; elsewhere, or with Shift, it is character 13.
    row("Return on a key", Qt::Key_Return, kNone, "\r", key, "press");
    row("keypad Enter on a key", Qt::Key_Enter, kPad, "\r", key, "press");
    row("Return on the slider", Qt::Key_Return, kNone, "\r", slider, "type 13");
    row("keypad Enter on the slider", Qt::Key_Enter, kPad, "\r", slider, "type 13");
    row("Return, no focus", Qt::Key_Return, kNone, "\r", nothing, "type 13");
    row("Shift+Return on a key", Qt::Key_Return, kShift, "\r", key, "type 13");
    // Ctrl+Enter types nothing.
    row("Ctrl+Return on a key", Qt::Key_Return, kCtrl, "\r", key, "pass");
    row("Ctrl+keypad Enter on the slider", Qt::Key_Enter, kCtrl | kPad, "\r", slider, "pass");

    // Esc and Backspace are characters 27 and 8 wherever the focus is, not with Ctrl.
    row("Esc on a key", Qt::Key_Escape, kNone, "\x1b", key, "type 27");
    row("Esc on the slider", Qt::Key_Escape, kNone, "\x1b", slider, "type 27");
    row("Esc, no focus", Qt::Key_Escape, kNone, "\x1b", nothing, "type 27");
    row("Ctrl+Esc", Qt::Key_Escape, kCtrl, "\x1b", key, "pass");
    row("Backspace on a key", Qt::Key_Backspace, kNone, "\b", key, "type 8");
    row("Shift+Backspace on the slider", Qt::Key_Backspace, kShift, "\b", slider, "type 8");
    row("Ctrl+Backspace", Qt::Key_Backspace, kCtrl, "\b", key, "pass");
    // With Ctrl only control characters count: Ctrl+H is Backspace.
    row("Ctrl+H", Qt::Key_H, kCtrl, "\b", key, "type 8");
    row("Ctrl+1", Qt::Key_1, kCtrl, "1", key, "pass");
    row("Ctrl+plus on the slider", Qt::Key_Plus, kCtrl, "+", slider, "pass");
    row("Ctrl+Shift+A", Qt::Key_A, kCtrl | kShift, "A", nothing, "pass");

    // Tab and Shift+Tab are the tab order's.
    row("Tab on a key", Qt::Key_Tab, kNone, "\t", key, "pass");
    row("Shift+Tab on the slider", Qt::Key_Backtab, kShift, "\t", slider, "pass");

    // Arrows move the focus along the tab order: right and down forward.
    row("Right on a key", Qt::Key_Right, kNone, "", key, "focus next");
    row("Down on a key", Qt::Key_Down, kNone, "", key, "focus next");
    row("Left on a key", Qt::Key_Left, kNone, "", key, "focus previous");
    row("Up on a key", Qt::Key_Up, kNone, "", key, "focus previous");
    row("Shift+Right on a key", Qt::Key_Right, kShift, "", key, "focus next");
    row("Down, no focus", Qt::Key_Down, kNone, "", nothing, "focus next");
    row("Left, no focus", Qt::Key_Left, kNone, "", nothing, "focus previous");
    // On the slider they move it; Up and Down reversed, as the designed track bar.
    row("Left on the slider", Qt::Key_Left, kNone, "", slider, "pass");
    row("Right on the slider", Qt::Key_Right, kNone, "", slider, "pass");
    row("Down on the slider", Qt::Key_Down, kNone, "", slider, "step +1");
    row("Up on the slider", Qt::Key_Up, kNone, "", slider, "step -1");
    row("keypad Down on the slider", Qt::Key_Down, kPad, "", slider, "step +1");
    // Page keys step the slider only where it has the focus.
    row("Page Down on the slider", Qt::Key_PageDown, kNone, "", slider, "page +1");
    row("Page Up on the slider", Qt::Key_PageUp, kNone, "", slider, "page -1");
    row("Page Up on a key", Qt::Key_PageUp, kNone, "", key, "pass");
    row("Page Down, no focus", Qt::Key_PageDown, kNone, "", nothing, "pass");

    // Alt and Meta pass through, whatever the key.
    row("Alt+1", Qt::Key_1, kAlt, "1", key, "pass");
    row("Meta+1", Qt::Key_1, kMeta, "1", nothing, "pass");
    row("Alt+Return on a key", Qt::Key_Return, kAlt, "\r", key, "pass");
    row("Alt+Down on the slider", Qt::Key_Down, kAlt, "", slider, "pass");
    row("Meta+Esc", Qt::Key_Escape, kMeta, "\x1b", slider, "pass");
    row("Alt+keypad 7", Qt::Key_7, kAlt | kPad, "7", key, "pass");

    // Characters: one byte of ASCII, to the calculator first whatever the focus.
    row("7 on a key", Qt::Key_7, kNone, "7", key, "type 55");
    row("keypad 7", Qt::Key_7, kPad, "7", key, "type 55");
    row("a on the slider", Qt::Key_A, kNone, "a", slider, "type 97");
    row("Shift+8 types *", Qt::Key_Asterisk, kShift, "*", key, "type 42");
    row("keypad point, no focus", Qt::Key_Period, kPad, ".", nothing, "type 46");
    row("Space on a key", Qt::Key_Space, kNone, " ", key, "type 32");
    row("comma", Qt::Key_Comma, kNone, ",", key, "type 44");
    // The keypad's decimal key is the point whichever character the layout
    // gives it (the Russian layout's KP_Separator types a comma); the main
    // keyboard's comma, Shift with the full stop in the Russian layout, stays
    // a comma.
    row("keypad decimal as a point on a key", Qt::Key_Period, kPad, ".", key, "type 46");
    row("keypad decimal as a comma on a key", Qt::Key_Comma, kPad, ",", key, "type 46");
    row("keypad decimal as a comma on the slider", Qt::Key_Comma, kPad, ",", slider, "type 46");
    row("keypad decimal as a comma, no focus", Qt::Key_Comma, kPad, ",", nothing, "type 46");
    row("keypad KP_Decimal typing a comma", Qt::Key_Period, kPad, ",", key, "type 46");
    row("Ctrl+keypad decimal as a comma", Qt::Key_Comma, kCtrl | kPad, ",", key, "pass");
    row("Alt+keypad decimal as a comma", Qt::Key_Comma, kAlt | kPad, ",", key, "pass");
    row("Russian layout's comma", Qt::Key_Comma, kShift, ",", key, "type 44");
    row("comma on the slider", Qt::Key_Comma, kNone, ",", slider, "type 44");
    // Under Wayland no key carries the keypad modifier: the keysym tells the
    // keypad's decimal key (KP_Separator in the Russian layout, KP_Decimal)
    // from the main keyboard's comma.
    constexpr uint kpSeparator = 0xffac, kpDecimal = 0xffae, kp7 = 0xffb7, comma = 0x2c;
    nativeRow("Wayland: ru keypad decimal on a key", Qt::Key_Comma, kNone, ",", kpSeparator, key,
              "type 46");
    nativeRow("Wayland: ru keypad decimal on the slider", Qt::Key_Comma, kNone, ",", kpSeparator,
              slider, "type 46");
    nativeRow("Wayland: ru keypad decimal, no focus", Qt::Key_Comma, kNone, ",", kpSeparator,
              nothing, "type 46");
    nativeRow("Wayland: KP_Decimal typing a comma", Qt::Key_Period, kNone, ",", kpDecimal, key,
              "type 46");
    nativeRow("Wayland: keypad point", Qt::Key_Period, kNone, ".", kpDecimal, key, "type 46");
    nativeRow("Wayland: keypad 7", Qt::Key_7, kNone, "7", kp7, slider, "type 55");
    nativeRow("Wayland: Ctrl+ru keypad decimal", Qt::Key_Comma, kCtrl, ",", kpSeparator, key,
              "pass");
    nativeRow("Wayland: Russian layout's comma", Qt::Key_Comma, kShift, ",", comma, key, "type 44");
    // Windows gives its virtual keys (VK_OEM_COMMA), none of them a keypad keysym.
    nativeRow("Windows: comma", Qt::Key_Comma, kNone, ",", 0xbc, key, "type 44");
    // Above 127, or not one character, they are not the calculator's.
    row("e acute", Qt::Key_Eacute, kNone, "\u00e9", key, "pass");
    row("Cyrillic", 0x416, kNone, "\u0436", slider, "pass");
    row("two characters at once", Qt::Key_unknown, kNone, "12", key, "pass");
    row("F1 types nothing", Qt::Key_F1, kNone, "", key, "pass");
    // F10 takes the keyboard to the menu bar wherever the focus is; with a
    // modifier it is another key (Shift+F10 asks for a context menu).
    row("F10 on a key", Qt::Key_F10, kNone, "", key, "menu bar");
    row("F10 on the slider", Qt::Key_F10, kNone, "", slider, "menu bar");
    row("F10 with no control focused", Qt::Key_F10, kNone, "", nothing, "menu bar");
    row("Shift+F10", Qt::Key_F10, kShift, "", key, "pass");
    row("Ctrl+F10", Qt::Key_F10, kCtrl, "", key, "pass");
    row("Shift alone", Qt::Key_Shift, kShift, "", nothing, "pass");
  }

  void route() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(uint, nativeKey);
    QFETCH(Focus, focus);
    QFETCH(QString, expected);
    QCOMPARE(Describe(RouteKey(key, Qt::KeyboardModifiers(modifiers), text, nativeKey, focus)),
             expected);
  }
};

QTEST_APPLESS_MAIN(KeyRoutingTest)
#include "key_routing_test.moc"
