// The main window driven as a user drives it: key and mouse events on the real
// MainWindow under the offscreen platform.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "WindowTesting.h"
#include "ui/platform/HeapPolicy.h"
#include "ui/window/Key.h"

using pcalc::ui::MainWindow;
using namespace pcalc::ui::testing;
using C = pcalc::Command;

namespace {

QString Shown(const MainWindow& form) {
  return QString::fromStdString(form.DisplayText());
}

QString Caption(const MainWindow& form, const char* name) {
  return QString::fromStdString(Static(form, name)->Caption());
}

QAction* Item(const MainWindow& form, const char* name) {
  return form.findChild<QAction*>(QLatin1String(name));
}

QSlider* Slider(const MainWindow& form) {
  return form.findChild<QSlider*>("TrackBar1");
}

// Where the style puts a part of the slider.
QRect SliderPart(const QSlider& slider, QStyle::SubControl part) {
  QStyleOptionSlider option;
  option.initFrom(&slider);
  option.subControls = QStyle::SC_All;
  option.orientation = slider.orientation();
  option.minimum = slider.minimum();
  option.maximum = slider.maximum();
  option.sliderPosition = slider.sliderPosition();
  option.sliderValue = slider.value();
  option.singleStep = slider.singleStep();
  option.pageStep = slider.pageStep();
  option.tickPosition = slider.tickPosition();
  option.tickInterval = slider.tickInterval();
  return slider.style()->subControlRect(QStyle::CC_Slider, &option, part, &slider);
}

// What a user sees change: the display, the indicators, the slider and
// which keys can be pressed.
QStringList Looks(const MainWindow& form) {
  QString keys;
  for (int n = 0; n <= 32; ++n)
    if (const QPushButton* key = Key(form, n)) keys += key->isEnabled() ? '1' : '0';
  const QSlider* slider = Slider(form);
  return {Shown(form),
          Caption(form, "StaticText2"),
          Caption(form, "StaticText3"),
          QString::number(slider->value()),
          QString::number(slider->sliderPosition()),
          keys};
}

QString FocusName(const MainWindow& form) {
  return form.focusWidget() != nullptr ? form.focusWidget()->objectName() : QString();
}

// A menu item chosen with the mouse: the menu bar title, then the item.
void ChooseMenuItem(MainWindow& form, const char* menuName, const char* itemName) {
  auto* bar = form.findChild<QMenuBar*>("MainMenu1");
  auto* menu = form.findChild<QMenu*>(QLatin1String(menuName));
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
  QTRY_VERIFY(menu->isVisible());
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(Item(form, itemName)).center());
  QTRY_VERIFY(!menu->isVisible());
}

}  // namespace

// The pixels a text covers, drawn from the top left of a room of SPACE in
// FONT at a device pixel ratio, in the room's (logical) pixels. A device pixel
// less than half covered is the smoothing's fringe, not ink.
QRect InkOf(const QString& text, const QFont& font, qreal ratio, QSize space) {
  QImage image(space * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setFont(font);
  painter.drawText(QRect(QPoint(0, 0), space), Qt::AlignLeft | Qt::AlignTop, text);
  painter.end();
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) >= 128) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < 0) return {};
  // A device pixel partly inside the room counts as outside it.
  const auto logical = [ratio](int device) { return static_cast<int>(std::floor(device / ratio)); };
  return QRect(QPoint(logical(left), logical(top)),
               QPoint(static_cast<int>(std::ceil((right + 1) / ratio)) - 1,
                      static_cast<int>(std::ceil((bottom + 1) / ratio)) - 1));
}

class MainWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void cleanup() { QGuiApplication::clipboard()->clear(); }

  void startUp() {
    auto form = OpenForm();
    QCOMPARE(form->windowTitle(), QStringLiteral("Интерфейс р-ичного калькулятора"));
    QCOMPARE(form->frameGeometry().topLeft(), QPoint(192, 122));
    QCOMPARE(form->centralWidget()->size(), QSize(198, 292));
    QCOMPARE(form->centralWidget()->y(), form->menuBar()->height());
    QCOMPARE(form->minimumSize(), form->maximumSize());  // not resizable
    QCOMPARE(Shown(*form), QStringLiteral(" 0 "));
    QCOMPARE(Caption(*form, "StaticText2"), QString());
    QCOMPARE(Caption(*form, "StaticText3"), QStringLiteral("10"));
    QVERIFY(Static(*form, "StaticText1")->ShownText() == " 0 ");
    QCOMPARE(Slider(*form)->value(), 10);
    QCOMPARE(Slider(*form)->minimum(), 2);
    QCOMPARE(Slider(*form)->maximum(), 16);
    QCOMPARE(Slider(*form)->pageStep(), 1);
    QCOMPARE(Slider(*form)->singleStep(), 1);
    QCOMPARE(Slider(*form)->tickPosition(), QSlider::TicksBelow);
    QCOMPARE(Slider(*form)->tickInterval(), 1);
    QSet<QString> names;
    for (int n = 0; n <= 32; ++n) {
      if (n == 23) {
        QCOMPARE(Key(*form, n), nullptr);
        continue;
      }
      QVERIFY2(Key(*form, n) != nullptr, qPrintable(QString::number(n)));
      QCOMPARE(Key(*form, n)->isEnabled(), n < 10 || n > 15);
      QVERIFY(!Key(*form, n)->autoDefault());
      QVERIFY(!Key(*form, n)->accessibleName().isEmpty());
      names.insert(Key(*form, n)->accessibleName());
      // The digit keys are read by their captions.
      if (n < 16) QCOMPARE(Key(*form, n)->accessibleName(), Key(*form, n)->text());
    }
    QCOMPARE(names.size(), 32);  // no two keys sound alike ("C" and "C")
    QVERIFY(Item(*form, "N8")->isCheckable() && Item(*form, "N8")->isChecked());
    QVERIFY(Item(*form, "N7")->isCheckable() && !Item(*form, "N7")->isChecked());
    QCOMPARE(Item(*form, "N2")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    QCOMPARE(Item(*form, "N3")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    QCOMPARE(Item(*form, "N6")->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(FocusName(*form), QStringLiteral("BitBtn25"));
    // Building the window ran no slider change (it would finish the entry).
    QVERIFY(form->Engine().state().entryStarted);
    // Enter presses "=", which changes nothing.
    Press(*form, Qt::Key_Return);
    QCOMPARE(Shown(*form), QStringLiteral(" 0 "));
    QVERIFY(form->Engine().state().pendingOp == pcalc::Op::kNone);
  }

  void menu() {
    auto form = OpenForm();
    auto* bar = form->findChild<QMenuBar*>("MainMenu1");
    QVERIFY(bar != nullptr);
    QStringList titles;
    for (QAction* a : bar->actions())
      titles << a->text();
    QCOMPARE(titles, (QStringList{"Правка", "Настройка", "Справка"}));
    const auto texts = [&](const char* menu) {
      QStringList list;
      for (QAction* a : form->findChild<QMenu*>(QLatin1String(menu))->actions())
        list << a->text();
      return list;
    };
    QCOMPARE(texts("N1"), (QStringList{"Копировать", "Вставить"}));
    QCOMPARE(texts("N4"), (QStringList{"Целые", "Дробные"}));
    QCOMPARE(texts("N5"), (QStringList{"О программе"}));
    QCOMPARE(Item(*form, "N7")->actionGroup(), nullptr);
  }

  // F10 takes the keyboard to the menu bar as Alt let go alone does, the
  // first menu marked and none opened, from a key or from the slider; the
  // same key again gives it back to the control that had it.
  void menuBarByKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("from");
    QTest::newRow("Alt from a key") << int(Qt::Key_Alt) << "BitBtn25";
    QTest::newRow("F10 from a key") << int(Qt::Key_F10) << "BitBtn25";
    QTest::newRow("F10 from the slider") << int(Qt::Key_F10) << "TrackBar1";
  }

  void menuBarByKeyboard() {
    QFETCH(int, key);
    QFETCH(QString, from);
    auto form = OpenForm();
    auto* bar = form->findChild<QMenuBar*>("MainMenu1");
    QWidget* control = form->findChild<QWidget*>(from);
    control->setFocus();
    const auto press = [&](QWidget* target) {
      const auto modifiers = key == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier;
      QTest::keyPress(target, static_cast<Qt::Key>(key), modifiers);
      QTest::keyRelease(target, static_cast<Qt::Key>(key), Qt::NoModifier);
    };
    press(control);
    QCOMPARE(QApplication::focusWidget(), bar);
    QCOMPARE(bar->activeAction(), bar->actions().value(0));
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    press(bar);
    QCOMPARE(QApplication::focusWidget(), control);
    QCOMPARE(bar->activeAction(), nullptr);
    QCOMPARE(Shown(*form), QStringLiteral(" 0 "));
  }

  // Under whatever style, font and scale the platform gives: every menu title
  // on the bar (none moved behind its extension button), every key's caption
  // within the rectangle its label is drawn, and clipped, in, and the slider's
  // label whole in its rectangle. Every fault is named, with the font drawn.
  void everythingFits() {
    MainWindow form;
    form.show();  // the layout needs no focus
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QStringList faults;
    const auto fault = [&](const QString& what, const QFont& font) {
      faults << QStringLiteral("%1 (%2 %3 px)")
                    .arg(what, QFontInfo(font).family())
                    .arg(QFontInfo(font).pixelSize());
    };
    const auto* bar = form.findChild<QMenuBar*>("MainMenu1");
    for (QAction* title : bar->actions())
      if (!bar->rect().contains(bar->actionGeometry(title)))
        fault(QStringLiteral("%1 ends at %2 px of %3")
                  .arg(title->menu()->objectName())
                  .arg(bar->actionGeometry(title).right())
                  .arg(bar->width()),
              bar->font());
    for (const pcalc::ui::KeyDesign& design : pcalc::ui::Keys()) {
      const auto* key = form.findChild<pcalc::ui::Key*>(QLatin1String(design.objectName));
      const int room = key->CaptionRect().width();
      const QFontMetrics metrics = key->fontMetrics();
      const int width = std::max(metrics.horizontalAdvance(key->text()),
                                 metrics.boundingRect(key->text()).width());
      if (width > room)
        fault(QStringLiteral("%1: %2 px in %3")
                  .arg(QLatin1String(design.objectName))
                  .arg(width)
                  .arg(room),
              key->font());
    }
    // The label is drawn from its top left, set closer where its font is wide
    // (which the font's bounding rectangles leave out): its ink, drawn so at
    // the window's scale, must end inside it.
    const auto* label = form.findChild<QLabel*>("Label1");
    const QRect room = label->contentsRect();
    const QRect ink =
        InkOf(label->text(), label->font(), label->devicePixelRatioF(), room.size() * 2);
    if (!QRect(QPoint(0, 0), room.size()).contains(ink))
      fault(QStringLiteral("Label1: ink %1 x %2 px in %3 x %4")
                .arg(ink.right() + 1)
                .arg(ink.bottom() + 1)
                .arg(room.width())
                .arg(room.height()),
            label->font());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
  }

  // Every control where the design table puts it, with its caption,
  // colour and hint.
  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("red");
    QTest::addColumn<QString>("toolTip");
    const auto row = [](const char* name, QRect g, const char* caption, bool red,
                        const char* tip = "") {
      QTest::newRow(name) << QString::fromUtf8(name) << g << QString::fromUtf8(caption) << red
                          << QString::fromUtf8(tip);
    };
    row("StaticText2", {8, 0, 25, 25}, "", false);
    row("StaticText1", {36, 0, 157, 25}, " 0 ", false);
    // The two hints below are spelled as the design spells them.
    row("BitBtn32", {0, 40, 81, 33}, "BackSpace", true, "Удалисть последний символ");
    row("BitBtn28", {88, 40, 49, 33}, "CE", true, "Заменить отобажаемое число нулевым значением");
    row("BitBtn29", {144, 40, 49, 33}, "C", true, "Очистить");
    row("BitBtn18", {0, 80, 33, 33}, "MC", true, "Очистить память");
    row("BitBtn7", {40, 80, 33, 33}, "7", false);
    row("BitBtn8", {72, 80, 33, 33}, "8", false);
    row("BitBtn9", {104, 80, 33, 33}, "9", false);
    row("BitBtn21", {136, 80, 33, 33}, "/", true);
    row("BitBtn30", {168, 80, 25, 33}, "Sqr", false, "Квадрат числа");
    row("BitBtn17", {0, 112, 33, 33}, "MR", true, "Читать память");
    row("BitBtn4", {40, 112, 33, 33}, "4", false);
    row("BitBtn5", {72, 112, 33, 33}, "5", false);
    row("BitBtn6", {104, 112, 33, 33}, "6", false);
    row("BitBtn20", {136, 112, 33, 33}, "*", true);
    row("BitBtn31", {168, 112, 25, 33}, "1/x", false);
    row("BitBtn16", {0, 144, 33, 33}, "MS", true, "Установить значение памяти");
    row("BitBtn1", {40, 144, 33, 33}, "1", false);
    row("BitBtn2", {72, 144, 33, 33}, "2", false);
    row("BitBtn3", {104, 144, 33, 33}, "3", false);
    row("BitBtn19", {136, 144, 33, 33}, "---", true);
    row("BitBtn25", {168, 144, 25, 65}, "=", true);
    row("BitBtn22", {0, 176, 33, 33}, "\u041C+", true, "Просуммировать со значением памяти");
    row("BitBtn0", {40, 176, 33, 33}, "0", false);
    row("BitBtn24", {72, 176, 33, 33}, "+/-", false, "Знак числа");
    row("BitBtn27", {104, 176, 33, 33}, ".", false);
    row("BitBtn26", {136, 176, 33, 33}, "+", true);
    row("BitBtn10", {0, 216, 33, 33}, "A", false, "A=10");
    row("BitBtn11", {32, 216, 33, 33}, "B", false, "B=11");
    row("BitBtn12", {64, 216, 33, 33}, "C", false, "C=12");
    row("BitBtn13", {96, 216, 33, 33}, "D", false, "D=13");
    row("BitBtn14", {128, 216, 33, 33}, "E", false, "E=14");
    row("BitBtn15", {160, 216, 33, 33}, "F", false, "F=15");
    row("Label1", {0, 256, 56, 13}, "Основание", false);
    row("TrackBar1", {56, 256, 137, 33}, "", false);
    row("StaticText3", {8, 272, 25, 17}, "10", false);
  }

  void controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(bool, red);
    QFETCH(QString, toolTip);
    auto form = OpenForm();
    auto* w = form->findChild<QWidget*>(name);
    QVERIFY(w != nullptr);
    QCOMPARE(w->parentWidget(), form->centralWidget());
    QCOMPARE(w->geometry(), geometry);
    QVERIFY(w->isVisible());
    QCOMPARE(w->toolTip(), toolTip);
    if (auto* b = qobject_cast<QPushButton*>(w)) {
      QCOMPARE(b->text(), caption);
      QCOMPARE(b->font().pixelSize(), 11);
      QCOMPARE(b->palette().color(QPalette::Active, QPalette::ButtonText) == QColor(Qt::red), red);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      QCOMPARE(l->text(), caption);
      QCOMPARE(l->textFormat(), Qt::PlainText);
    } else if (auto* t = qobject_cast<pcalc::ui::StaticField*>(w)) {
      QCOMPARE(QString::fromStdString(t->Caption()), caption);
      QCOMPARE(t->focusPolicy(), Qt::NoFocus);
      QVERIFY(!t->accessibleName().isEmpty());
    }
  }

  void staticTexts() {
    auto form = OpenForm();
    auto* display = Static(*form, "StaticText1");
    auto* memory = Static(*form, "StaticText2");
    auto* base = Static(*form, "StaticText3");
    QCOMPARE(display->font().pixelSize(), 16);
    QCOMPARE(memory->font().pixelSize(), 19);
    QCOMPARE(base->font().pixelSize(), 11);
    QCOMPARE(display->frameStyle(), QFrame::Panel | QFrame::Sunken);
    QCOMPARE(memory->frameStyle(), QFrame::Panel | QFrame::Sunken);
    QCOMPARE(base->frameStyle(), QFrame::Box | QFrame::Plain);
    QCOMPARE(display->backgroundRole(), QPalette::Light);
    QVERIFY(display->autoFillBackground() && memory->autoFillBackground());
    QVERIFY(!base->autoFillBackground());
    // Hidden hints: never a tool tip, only a description for assistive tools.
    QCOMPARE(display->accessibleDescription(), QStringLiteral("Отображает строку р-ичного числа"));
    QCOMPARE(memory->accessibleDescription(), QStringLiteral("Отображает состояние памяти"));
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(display);
    QVERIFY(shown != nullptr);
    QCOMPARE(shown->role(), QAccessible::StaticText);
    QCOMPARE(shown->text(QAccessible::Name), display->accessibleName());
    QCOMPARE(shown->text(QAccessible::Value), QStringLiteral(" 0 "));
    // The shown text through the text interface, blanks and all, set in the
    // blanks of the longest number; and for the display alone a status bar
    // that reads the whole state, holding on Linux the AT-SPI notification
    // that a screen reader speaks after each event (Windows raises its
    // notifications from the window).
    QVERIFY(shown->textInterface() != nullptr);
    QCOMPARE(shown->textInterface()->text(0, -1), QStringLiteral(" 0 ").rightJustified(17));
    QCOMPARE(shown->textInterface()->characterCount(), 17);
    QCOMPARE(shown->childCount(), 1);
    QAccessibleInterface* statusBar = shown->child(0);
    QCOMPARE(statusBar->role(), QAccessible::StatusBar);
    QCOMPARE(statusBar->text(QAccessible::Name), QStringLiteral("0, основание 10, память пуста"));
    QCOMPARE(statusBar->parent(), shown);
#if defined(Q_OS_LINUX)
    QCOMPARE(statusBar->childCount(), 1);
    QCOMPARE(statusBar->child(0)->role(), QAccessible::Notification);
    QCOMPARE(statusBar->child(0)->parent(), statusBar);
    QVERIFY(statusBar->child(0)->state().invisible);
#else
    QCOMPARE(statusBar->childCount(), 0);
#endif
    // An empty memory indicator reads as empty memory, not as its name.
    QAccessibleInterface* empty = QAccessible::queryAccessibleInterface(memory);
    QCOMPARE(empty->textInterface()->text(0, -1), QStringLiteral("память пуста"));
    QCOMPARE(empty->text(QAccessible::Value), QString());
    QCOMPARE(empty->text(QAccessible::Name), QStringLiteral("Индикатор памяти"));
    QCOMPARE(empty->childCount(), 0);
  }

  void tabOrder() {
    auto form = OpenForm();
    const QStringList expected = {"BitBtn25", "BitBtn8",  "BitBtn9",  "BitBtn4",  "BitBtn5",
                                  "BitBtn6",  "BitBtn3",  "BitBtn2",  "BitBtn1",  "BitBtn0",
                                  "BitBtn7",  "BitBtn22", "BitBtn16", "BitBtn17", "BitBtn18",
                                  "BitBtn19", "BitBtn20", "BitBtn21", "BitBtn24", "BitBtn26",
                                  "BitBtn27", "BitBtn28", "BitBtn29", "BitBtn30", "BitBtn31",
                                  "BitBtn32", "TrackBar1"};  // A to F are greyed: skipped
    QStringList forward;
    for (qsizetype i = 0; i < expected.size(); ++i) {
      forward << FocusName(*form);
      Press(*form, Qt::Key_Tab);
    }
    QCOMPARE(forward, expected);
    QCOMPARE(FocusName(*form), QStringLiteral("BitBtn25"));  // round again
    Press(*form, Qt::Key_Backtab);
    QCOMPARE(FocusName(*form), QStringLiteral("TrackBar1"));
    // In radix 16 the letter keys are tab stops in their places.
    Press(*form, Qt::Key_End);
    Press(*form, Qt::Key_Tab);
    for (int i = 0; i < 11; ++i)
      Press(*form, Qt::Key_Tab);
    QCOMPARE(FocusName(*form), QStringLiteral("BitBtn11"));
  }

  void arrowsMoveFocus() {
    auto form = OpenForm();
    Press(*form, Qt::Key_Right);
    QCOMPARE(FocusName(*form), QStringLiteral("BitBtn8"));
    Press(*form, Qt::Key_Down);
    QCOMPARE(FocusName(*form), QStringLiteral("BitBtn9"));
    Press(*form, Qt::Key_Up);
    QCOMPARE(FocusName(*form), QStringLiteral("BitBtn8"));
    Press(*form, Qt::Key_Left);
    QCOMPARE(FocusName(*form), QStringLiteral("BitBtn25"));
    QCOMPARE(Shown(*form), QStringLiteral(" 0 "));
  }

  void sessionOnKeys() {
    auto form = OpenForm();
    ClickKeys(*form, {C::kDigit1, C::kDigit2, C::kAdd, C::kDigit3, C::kEquals});  // 12 + 3 =
    QCOMPARE(Shown(*form), QStringLiteral(" 15 "));
    ClickKeys(*form, {C::kMemoryStore});  // MS
    QCOMPARE(Caption(*form, "StaticText2"), QStringLiteral("M"));
    ClickKeys(*form, {C::kMultiply, C::kDigit2, C::kEquals});  // * 2 =
    QCOMPARE(Shown(*form), QStringLiteral(" 30 "));
    ClickKeys(*form, {C::kMemoryAdd, C::kClearEntry});  // M+ CE
    QCOMPARE(Shown(*form), QStringLiteral(" 0 "));
    ClickKeys(*form, {C::kMemoryRecall});  // MR
    QCOMPARE(Shown(*form), QStringLiteral(" 45 "));
    ClickKeys(*form, {C::kSubtract, C::kDigit5, C::kPoint, C::kDigit5, C::kEquals});  // --- 5.5 =
    QCOMPARE(Shown(*form), QStringLiteral(" 39.5"));
    ClickKeys(*form, {C::kToggleSign, C::kSquare, C::kEquals});  // +/- Sqr =
    QCOMPARE(Shown(*form), QStringLiteral(" 1560.2"));
    ClickKeys(*form, {C::kBackspace});  // BackSpace on a result starts a new number
    QCOMPARE(Shown(*form), QStringLiteral(" 0 "));
    ClickKeys(*form, {C::kDigit1, C::kDigit6, C::kBackspace, C::kDigit5});  // 16 BackSpace 5
    QCOMPARE(Shown(*form), QStringLiteral(" 15 "));
    ClickKeys(*form, {C::kReciprocal, C::kEquals});  // 1/x =
    QCOMPARE(Shown(*form), QStringLiteral(" 0 "));
    QVERIFY(qFuzzyCompare(form->Engine().state().current.Value, 1.0 / 15));
    ClickKeys(*form, {C::kMemoryClear});  // MC
    QCOMPARE(Caption(*form, "StaticText2"), QString());
    ClickKeys(*form, {C::kDigit9, C::kClearAll});  // 9 C
    QCOMPARE(Shown(*form), QStringLiteral(" 0 "));
    ClickKeys(*form, {C::kDigitC});  // the digit C is greyed: a click does nothing
    QCOMPARE(Shown(*form), QStringLiteral(" 0 "));
  }

  void sessionOnKeyboard() {
    auto form = OpenForm();
    Type(*form, "12+3");
    Press(*form, Qt::Key_Return);  // the focus is on "=": Enter presses it
    QCOMPARE(Shown(*form), QStringLiteral(" 15 "));
    Type(*form, "*4-1");
    QCOMPARE(Shown(*form), QStringLiteral(" 1 "));
    Press(*form, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(Shown(*form), QStringLiteral(" 59 "));
    Type(*form, "/2");
    Press(*form, Qt::Key_Return);
    QCOMPARE(Shown(*form), QStringLiteral(" 29 "));
    Press(*form, Qt::Key_Escape);  // "=" leaves the entry open: start afresh
    Type(*form, "7.25");
    QCOMPARE(Shown(*form), QStringLiteral(" 7.25"));
    Press(*form, Qt::Key_Backspace);
    QCOMPARE(Shown(*form), QStringLiteral(" 7.2"));
    // Not digits of radix 10, consumed; the comma is not ours, and the blank
    // presses the focused "=", which has nothing to do.
    Type(*form, "a,f ");
    QCOMPARE(Shown(*form), QStringLiteral(" 7.2"));
    Press(*form, Qt::Key_Escape);
    QCOMPARE(Shown(*form), QStringLiteral(" 0 "));
    // The slider takes no characters: they still reach the calculator, and
    // Enter there is character 13, "=".
    Slider(*form)->setFocus();
    QCOMPARE(FocusName(*form), QStringLiteral("TrackBar1"));
    Type(*form, "6*7");
    Press(*form, Qt::Key_Return);
    QCOMPARE(Shown(*form), QStringLiteral(" 42 "));
    Press(*form, Qt::Key_Escape);
    QCOMPARE(Shown(*form), QStringLiteral(" 0 "));
  }

  // With no control focused, the window itself takes the keys; Enter, with no
  // key to press, is character 13.
  void keysWithoutFocus() {
    auto form = OpenForm();
    form->focusWidget()->clearFocus();
    QCOMPARE(form->focusWidget(), nullptr);
    Type(*form, "12+3");
    Press(*form, Qt::Key_Return);
    QCOMPARE(Shown(*form), QStringLiteral(" 15 "));
    Press(*form, Qt::Key_Escape);
    QCOMPARE(Shown(*form), QStringLiteral(" 0 "));
    Press(*form, Qt::Key_Right);  // the arrows bring the focus back
    QVERIFY(form->focusWidget() != nullptr);
  }

  void enterPressesTheClickedKey() {
    auto form = OpenForm();
    ClickKeys(*form, {C::kDigit7});
    QCOMPARE(FocusName(*form), QStringLiteral("BitBtn7"));
    Press(*form, Qt::Key_Return);
    QCOMPARE(Shown(*form), QStringLiteral(" 77 "));
    Press(*form, Qt::Key_Space);  // Space presses it too
    QCOMPARE(Shown(*form), QStringLiteral(" 777 "));
    Type(*form, "1");  // characters still go to the calculator first
    QCOMPARE(Shown(*form), QStringLiteral(" 7771 "));
  }

  void integerMode() {
    auto form = OpenForm();
    ChooseMenuItem(*form, "N4", "N7");  // "Целые"
    QVERIFY(Item(*form, "N7")->isChecked());
    QVERIFY(!Item(*form, "N8")->isChecked());
    QVERIFY(!Key(*form, C::kPoint)->isEnabled());
    Type(*form, "3.5");
    QCOMPARE(Shown(*form), QStringLiteral(" 35 "));
    ChooseMenuItem(*form, "N4", "N8");  // "Дробные"
    QVERIFY(!Item(*form, "N7")->isChecked());
    QVERIFY(Item(*form, "N8")->isChecked());
    QVERIFY(Key(*form, C::kPoint)->isEnabled());
    Type(*form, ".5");
    QCOMPARE(Shown(*form), QStringLiteral(" 35.5"));
  }

  // Each key step of the slider runs the radix change, also at an end stop:
  // observable because the change finishes the entry, so the next digit starts
  // a new number.
  void sliderKeys() {
    auto form = OpenForm();
    QSlider* slider = Slider(*form);
    slider->setFocus();
    for (int i = 0; i < 6; ++i)
      Press(*form, Qt::Key_Right);
    QCOMPARE(slider->value(), 16);
    QCOMPARE(Caption(*form, "StaticText3"), QStringLiteral("16"));
    for (int n = 10; n <= 15; ++n)
      QVERIFY(Key(*form, n)->isEnabled());
    Type(*form, "f");
    QCOMPARE(Shown(*form), QStringLiteral(" F "));
    Press(*form, Qt::Key_Right);  // at the end stop
    QCOMPARE(slider->value(), 16);
    QVERIFY(!form->Engine().state().entryStarted);
    Type(*form, "1");
    QCOMPARE(Shown(*form), QStringLiteral(" 1 "));
    Press(*form, Qt::Key_End);  // repeats 16 as well
    QVERIFY(!form->Engine().state().entryStarted);
    Press(*form, Qt::Key_Home);
    QCOMPARE(slider->value(), 2);
    QCOMPARE(Caption(*form, "StaticText3"), QStringLiteral("2"));
    for (int n = 2; n <= 15; ++n)
      QVERIFY(!Key(*form, n)->isEnabled());
    Type(*form, "1");
    Press(*form, Qt::Key_Left);  // at the other end stop
    QCOMPARE(slider->value(), 2);
    QVERIFY(!form->Engine().state().entryStarted);
    // As on the designed track bar, Down and Page Down raise the position,
    // Up and Page Up lower it, one step each.
    Press(*form, Qt::Key_Down);
    QCOMPARE(slider->value(), 3);
    Press(*form, Qt::Key_PageDown);
    QCOMPARE(slider->value(), 4);
    Press(*form, Qt::Key_Up);
    QCOMPARE(slider->value(), 3);
    Press(*form, Qt::Key_PageUp);
    QCOMPARE(slider->value(), 2);
    QCOMPARE(FocusName(*form), QStringLiteral("TrackBar1"));
    QCOMPARE(Caption(*form, "StaticText3"), QStringLiteral("2"));
  }

  void sliderMouse() {
    auto form = OpenForm();
    QSlider* slider = Slider(*form);
    Type(*form, "9");
    // A click on the track right of the handle: one page step up.
    const QRect groove = SliderPart(*slider, QStyle::SC_SliderGroove);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(groove.right() - 2, groove.center().y()));
    QCOMPARE(slider->value(), 11);
    QCOMPARE(Caption(*form, "StaticText3"), QStringLiteral("11"));
    QVERIFY(!form->Engine().state().entryStarted);
    QCOMPARE(Shown(*form), QStringLiteral(" 9 "));
    // A drag of the handle to the right end: each step reports its position.
    Type(*form, "91");
    QVERIFY(form->Engine().state().entryStarted);
    const QPoint start = SliderPart(*slider, QStyle::SC_SliderHandle).center();
    QTest::mousePress(slider, Qt::LeftButton, {}, start);
    for (int x = start.x(); x <= slider->width(); x += 4) {
      QTest::mouseMove(slider, QPoint(x, start.y()));
      QCOMPARE(Caption(*form, "StaticText3"), QString::number(slider->sliderPosition()));
    }
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width(), start.y()));
    QCOMPARE(slider->value(), 16);
    QCOMPARE(Caption(*form, "StaticText3"), QStringLiteral("16"));
    QCOMPARE(Shown(*form), QStringLiteral(" 64 "));  // 91 in radix 11 is 100
  }

  // A box that opens while the mouse holds the slider's track takes the
  // button's release; the slider must not go on paging after it.
  void boxWhileHoldingTheTrack() {
    auto form = OpenForm();
    QSlider* slider = Slider(*form);
    Type(*form, "40000");  // 16 digits in radix 2: too long to show there
    BoxCloser closer(Qt::Key_Return);
    const QRect groove = SliderPart(*slider, QStyle::SC_SliderGroove);
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(groove.left() + 1, groove.center().y()));
    QTRY_VERIFY_WITH_TIMEOUT(closer.box().seen, 5000);  // paged down to radix 2
    QCOMPARE(closer.box().text, QStringLiteral("Превышение разрядности целой части числа"));
    QCOMPARE(slider->value(), 2);
    Type(*form, "1");
    QTest::qWait(300);  // a paging slider would change the radix every 50 ms
    QVERIFY(form->Engine().state().entryStarted);
    QCOMPARE(Shown(*form), QStringLiteral(" 1 "));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(groove.left() + 1, groove.center().y()));
  }

  // A box raised from a mouse action on the slider ends that action: the box
  // takes the button's release, so nothing may move afterwards. The toolkit
  // arms a groove press's repeat after the press's own step, that is after
  // the box has closed. Each row: radix 11, a number that radix 12 cannot
  // hold, then one step to 12.
  void boxFromAMouseActionOnTheSlider_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("groove press, released under the box") << "groove";
    QTest::newRow("handle drag, held through the box") << "drag";
    QTest::newRow("wheel") << "wheel";
  }

  void boxFromAMouseActionOnTheSlider() {
    QFETCH(QString, action);
    auto form = OpenForm();
    QSlider* slider = Slider(*form);
    slider->setFocus();
    Press(*form, Qt::Key_Right);
    Type(*form, "1598196A02.9");
    QSignalSpy reports(slider, &QAbstractSlider::actionTriggered);
    const QPoint handle = SliderPart(*slider, QStyle::SC_SliderHandle).center();
    const QPoint farRight(SliderPart(*slider, QStyle::SC_SliderGroove).right() - 2, handle.y());
    {
      BoxCloser closer(Qt::Key_Return, [&](QMessageBox& box) {
        if (action == "groove") QTest::mouseRelease(&box, Qt::LeftButton);
      });
      if (action == "groove") {
        QTest::mousePress(slider, Qt::LeftButton, {}, farRight);
      } else if (action == "drag") {
        QTest::mousePress(slider, Qt::LeftButton, {}, handle);
        for (int x = handle.x(); !closer.box().seen && x < slider->width(); x += 2)
          QTest::mouseMove(slider, QPoint(x, handle.y()));
      } else {
        QWheelEvent up(handle, slider->mapToGlobal(handle), {}, {0, 120}, Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(slider, &up);
      }
      QVERIFY(closer.box().seen);
      QCOMPARE(closer.box().text, QStringLiteral("Превышение разрядности обрабатываемых чисел"));
    }
    QCOMPARE(reports.count(), 1);  // one step, one base change
    QCOMPARE(slider->value(), 12);
    const QStringList left = Looks(*form);
    QCOMPARE(left.first(), QStringLiteral(" 0 "));
    QTest::qWait(800);  // past the repeat's delay of 500 ms
    QCOMPARE(Looks(*form), left);
    if (action == "drag") {  // the button is still down: the drag is over all the same
      QTest::mouseMove(slider, farRight);
      QCOMPARE(Looks(*form), left);
      QTest::mouseRelease(slider, Qt::LeftButton, {}, farRight);
    }
    QCOMPARE(Looks(*form), left);
    QCOMPARE(reports.count(), 1);
    // The slider answers the next press as usual.
    QTest::mouseClick(slider, Qt::LeftButton, {}, farRight);
    QCOMPARE(slider->value(), 13);
  }

  // A repeat that is running when a box opens stops at once, or it would
  // page on under the box. The groove held on the right pages up from radix
  // 4; Home, pressed meanwhile, takes the slider to radix 2, where the number
  // has too many digits to show.
  void boxStopsARunningRepeat() {
    auto form = OpenForm();
    QSlider* slider = Slider(*form);
    Type(*form, "40000");
    slider->setFocus();
    for (int radix = 10; radix > 3; --radix)
      Press(*form, Qt::Key_Left);
    QCOMPARE(slider->value(), 3);
    const QPoint handle = SliderPart(*slider, QStyle::SC_SliderHandle).center();
    const QPoint farRight(SliderPart(*slider, QStyle::SC_SliderGroove).right() - 2, handle.y());
    QTest::mousePress(slider, Qt::LeftButton, {}, farRight);
    QTRY_VERIFY_WITH_TIMEOUT(slider->sliderPosition() >= 6, 2000);  // the repeat is paging
    QVERIFY(slider->sliderPosition() < 12);
    int underTheBox = 0;
    {
      BoxCloser closer(Qt::Key_Return, [&](QMessageBox&) {
        QTest::qWait(300);  // the repeat steps every 50 ms
        underTheBox = slider->sliderPosition();
      });
      Press(*form, Qt::Key_Home);
      QVERIFY(closer.box().seen);
      QCOMPARE(closer.box().text, QStringLiteral("Превышение разрядности целой части числа"));
    }
    QCOMPARE(underTheBox, 2);
    QTest::qWait(300);
    QCOMPARE(slider->value(), 2);
    QCOMPARE(Caption(*form, "StaticText3"), QStringLiteral("2"));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, farRight);
  }

  // Without a box, holding the button on the groove pages on until the
  // handle reaches the pointer, and the release stops it.
  void holdingTheGroovePages() {
    auto form = OpenForm();
    QSlider* slider = Slider(*form);
    const QPoint handle = SliderPart(*slider, QStyle::SC_SliderHandle).center();
    const QPoint farRight(SliderPart(*slider, QStyle::SC_SliderGroove).right() - 2, handle.y());
    QTest::mousePress(slider, Qt::LeftButton, {}, farRight);
    QCOMPARE(slider->value(), 11);
    QTRY_COMPARE_WITH_TIMEOUT(slider->value(), 16, 2000);
    QCOMPARE(Caption(*form, "StaticText3"), QStringLiteral("16"));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, farRight);
    const QPoint left(SliderPart(*slider, QStyle::SC_SliderGroove).left() + 2, handle.y());
    QTest::mousePress(slider, Qt::LeftButton, {}, left);
    QTRY_VERIFY_WITH_TIMEOUT(slider->value() < 14, 2000);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, left);
    const int released = slider->value();
    QVERIFY(released > 2);
    QTest::qWait(300);
    QCOMPARE(slider->value(), released);
    QCOMPARE(Caption(*form, "StaticText3"), QString::number(released));
  }

  // The engine's write: MR moves the slider to the memory's radix and the
  // change runs once, inside the write.
  void memoryRecallMovesTheSlider() {
    auto form = OpenForm();
    Slider(*form)->setFocus();
    Press(*form, Qt::Key_End);
    Type(*form, "ff");
    ClickKeys(*form, {C::kMemoryStore});  // MS in radix 16
    Slider(*form)->setFocus();
    Press(*form, Qt::Key_Home);
    QCOMPARE(Shown(*form), QStringLiteral(" 11111111 "));
    ClickKeys(*form, {C::kMemoryRecall});  // MR
    QCOMPARE(Slider(*form)->value(), 16);
    QCOMPARE(Caption(*form, "StaticText3"), QStringLiteral("16"));
    QCOMPARE(Shown(*form), QStringLiteral(" FF "));
    QVERIFY(Key(*form, C::kDigitF)->isEnabled());
  }

  // An assistive tool that sets the slider's value moves it as a user does:
  // the radix follows, once its call has returned; while a box is open the
  // window takes no input, from a tool neither.
  void sliderValueSetByAnAssistiveTool() {
    auto form = OpenForm();
    Type(*form, "255");
    QAccessibleValueInterface* value =
        QAccessible::queryAccessibleInterface(Slider(*form))->valueInterface();
    QVERIFY(value != nullptr);
    value->setCurrentValue(16);
    QTRY_COMPARE(Caption(*form, "StaticText3"), QStringLiteral("16"));
    QCOMPARE(Shown(*form), QStringLiteral(" FF "));
    QCOMPARE(value->currentValue().toInt(), 16);

    BoxCloser closer(Qt::Key_Escape, [&](QMessageBox&) {
      value->setCurrentValue(2);
      QCoreApplication::processEvents();
    });
    Type(*form, "/0");
    Press(*form, Qt::Key_Return);
    QVERIFY(closer.box().seen);
    QCoreApplication::processEvents();
    QCOMPARE(Slider(*form)->value(), 16);
    QCOMPARE(Caption(*form, "StaticText3"), QStringLiteral("16"));
  }

  void copyAndPaste() {
    auto form = OpenForm();
    QClipboard* clipboard = QGuiApplication::clipboard();
    Type(*form, "0.5");
    Press(*form, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral(" 0.5"));
    QVERIFY(!form->Engine().state().entryStarted);  // the next digit starts a new number
    Type(*form, "3");
    QCOMPARE(Shown(*form), QStringLiteral(" 3 "));
    Press(*form, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Shown(*form), QStringLiteral(" 0.5"));
    QCOMPARE(form->Engine().state().current.FracDigits, 1);
    QCOMPARE(form->Engine().state().current.Value, 0.5);
    QVERIFY(!form->Engine().state().entryStarted);

    clipboard->setText(QStringLiteral(" 123456789012345678x"));  // 20 characters, no number
    ChooseMenuItem(*form, "N1", "N3");
    QCOMPARE(Shown(*form), QStringLiteral(" 123456789012345678x"));
    QCOMPARE(form->Engine().state().current.Text.str(), std::string(" 1234567890123456"));
    QCOMPARE(Static(*form, "StaticText1")->ShownText(), QStringLiteral(" 123456789012345678x"));

    const QString text = QStringLiteral(" ½ → π ");
    clipboard->setText(text);
    Press(*form, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Shown(*form), text);
    ChooseMenuItem(*form, "N1", "N2");
    QCOMPARE(clipboard->text(), text);

    clipboard->setText(QStringLiteral("<b>1</b>"));  // shown as typed, never as markup
    Press(*form, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Static(*form, "StaticText1")->ShownText(), QStringLiteral("<b>1</b>"));

    clipboard->clear();
    Type(*form, "7");
    QVERIFY(form->Engine().state().entryStarted);
    Press(*form, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Shown(*form), QStringLiteral(" 7 "));
    QVERIFY(!form->Engine().state().entryStarted);
  }

  // A number from another program, pasted from the clipboard with Ctrl+V,
  // is the number shown: its first digit is not taken for the sign.
  void pasteFromAnotherProgram_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("radix");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("result");
    QTest::newRow("12") << "12" << 10 << " 12 "
                        << "+1"
                        << " 13 ";
    QTest::newRow("26.5") << "26.5" << 10 << " 26.5"
                          << "*2"
                          << " 53.0";
    QTest::newRow("1A.8 in radix 16") << "1A.8" << 16 << " 1A.8"
                                      << "+1"
                                      << " 1B.8";
    QTest::newRow("26.5 and a line end") << "26.5\r\n"
                                         << 10 << " 26.5"
                                         << "*2"
                                         << " 53.0";
    QTest::newRow("1,5") << "1,5" << 10 << " 1.5"
                         << "+1"
                         << " 2.5";
    QTest::newRow("not a number: as it stands") << " FF " << 10 << " FF "
                                                << "+1"
                                                << " 166 ";
  }

  void pasteFromAnotherProgram() {
    QFETCH(QString, clipboard);
    QFETCH(int, radix);
    auto form = OpenForm();
    Slider(*form)->setSliderPosition(radix);
    QGuiApplication::clipboard()->setText(clipboard);
    Press(*form, Qt::Key_V, Qt::ControlModifier);
    QTEST(Shown(*form), "shown");
    QTEST(Static(*form, "StaticText1")->ShownText(), "shown");
    QFETCH(QString, keys);
    Type(*form, keys.toLatin1().constData());
    Press(*form, Qt::Key_Return);
    QTEST(Shown(*form), "result");
  }

  // A number too long to hold is refused with the message, and the number
  // being typed stays as it was.
  void pasteTooLongNumber() {
    auto form = OpenForm();
    Type(*form, "12");
    QGuiApplication::clipboard()->setText(QStringLiteral("1234567890123456"));
    BoxCloser closer;
    Press(*form, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(closer.box().seen);
    QCOMPARE(closer.box().text, QStringLiteral("Превышение разрядности обрабатываемых чисел"));
    QCOMPARE(Shown(*form), QStringLiteral(" 12 "));
    Type(*form, "3");
    QCOMPARE(Shown(*form), QStringLiteral(" 123 "));
  }

  // A mebibyte pasted: kept whole for reading back, a bounded tail painted.
  void pasteLongText() {
    auto form = OpenForm();
    QString text(1 << 20, QLatin1Char('7'));
    text[0] = QLatin1Char(' ');
    text[1] = QLatin1Char('x');  // not a number, so pasted whole
    text.back() = QLatin1Char('9');
    QGuiApplication::clipboard()->setText(text);
    Press(*form, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form->DisplayText().size(), std::size_t{1} << 20);
    auto* display = Static(*form, "StaticText1");
    QCOMPARE(display->ShownText().size(), qsizetype{pcalc::ui::StaticField::kShownChars});
    QVERIFY(display->ShownText().endsWith(QLatin1String("779")));
    QElapsedTimer clock;
    clock.start();
    display->repaint();
    QVERIFY2(clock.elapsed() < 1000, "painting the display took a second");
    Press(*form, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    // Cleared, the display lets go of the megabyte's buffer too.
    Press(*form, Qt::Key_Escape);
    QCOMPARE(form->DisplayText(), std::string(" 0 "));
    QVERIFY(display->Caption().capacity() < pcalc::ui::StaticField::kLongCaption);
  }

  // The allocator is asked to hand freed pages back once the event that
  // dropped a long paste is over, and once for all the copies it dropped;
  // a key on a short text asks nothing.
  void longPasteGivesMemoryBack() {
    static int trims = 0;
    trims = 0;
    pcalc::ui::SetHeapTrimmer([] { ++trims; });
    const auto restore = qScopeGuard([] { pcalc::ui::SetHeapTrimmer(nullptr); });
    auto form = OpenForm();
    QCoreApplication::processEvents();  // a trim an earlier test left queued
    trims = 0;
    Type(*form, "12");
    QCoreApplication::processEvents();
    QCOMPARE(trims, 0);
    QString text(1 << 20, QLatin1Char('7'));
    text[0] = QLatin1Char('x');  // not a number, so pasted whole
    QGuiApplication::clipboard()->setText(text);
    Press(*form, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    const int afterPaste = trims;
    Press(*form, Qt::Key_Escape);
    QCOMPARE(trims, afterPaste);  // not inside the event
    QCoreApplication::processEvents();
    QCOMPARE(trims, afterPaste + 1);
  }

  // X gives Ctrl+Space, Ctrl+@ and Ctrl+2 the text NUL: a key that has the
  // focus is not pressed by them, and nothing is typed.
  void nulTypesNothing_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+Space") << int(Qt::Key_Space) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+@") << int(Qt::Key_At) << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+2") << int(Qt::Key_2) << int(Qt::ControlModifier);
  }

  void nulTypesNothing() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    auto form = OpenForm();
    QPushButton* seven = form->findChild<QPushButton*>(QStringLiteral("BitBtn7"));
    QTest::mouseClick(seven, Qt::LeftButton);
    seven->setFocus();
    QCOMPARE(Shown(*form), QStringLiteral(" 7 "));
    const auto mods = static_cast<Qt::KeyboardModifiers>(modifiers);
    QKeyEvent press(QEvent::KeyPress, key, mods, QString(QChar(0)));
    QKeyEvent release(QEvent::KeyRelease, key, mods, QString(QChar(0)));
    QApplication::sendEvent(seven, &press);
    QApplication::sendEvent(seven, &release);
    QCoreApplication::processEvents();
    QCOMPARE(Shown(*form), QStringLiteral(" 7 "));
  }

  void messageBox() {
    auto form = OpenForm();
    QSignalSpy copies(Item(*form, "N2"), &QAction::triggered);
    QSignalSpy pastes(Item(*form, "N3"), &QAction::triggered);
    QSignalSpy abouts(Item(*form, "N6"), &QAction::triggered);
    BoxCloser closer(Qt::Key_Escape, [&](QMessageBox& box) {
      // The box is modal: the menu shortcuts are blocked while it is open.
      QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
      QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
      QTest::keyClick(&box, Qt::Key_F1);
    });
    Type(*form, "5/0");
    Press(*form, Qt::Key_Return);
    const Box& box = closer.box();
    QVERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("Деление на 0!"));
    QCOMPARE(box.title, QCoreApplication::applicationName());  // the program file's name
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QStringList{"OK"});
    QVERIFY(box.okIsDefault && box.okIsEscape);
    // Owned by the main window, yet centred on the screen that holds it.
    QCOMPARE(box.owner, form->windowHandle());
    const QRect screen = form->screen()->availableGeometry();
    QVERIFY2((box.frame.center() - screen.center()).manhattanLength() <= 2,
             qPrintable(QStringLiteral("the box's centre %1,%2, the screen's %3,%4")
                            .arg(box.frame.center().x())
                            .arg(box.frame.center().y())
                            .arg(screen.center().x())
                            .arg(screen.center().y())));
    QCOMPARE(copies.count() + pastes.count() + abouts.count(), 0);
    QCOMPARE(form->NewestAboutWindow(), nullptr);
    QCOMPARE(Shown(*form), QStringLiteral(" 0 "));
    // Enter closes it as well, and the calculator goes on.
    BoxCloser second(Qt::Key_Return);
    Type(*form, "1/0");
    Press(*form, Qt::Key_Return);
    QVERIFY(second.box().seen);
    Type(*form, "2+2");
    Press(*form, Qt::Key_Return);
    QCOMPARE(Shown(*form), QStringLiteral(" 4 "));
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
