// The window as a screen reader meets it, in process: the keys found and
// pressed by their spoken names, their descriptions, and what the readout
// tells after each event (the notification's words, the status bar's
// summary, the display's text-changed events), with assistive tools on.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QHash>
#include <QImage>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <vector>

#include "WindowTesting.h"
#include "ui/accessible/AccessibleEvents.h"
#include "ui/speech/Narration.h"
#include "ui/window/AboutWindow.h"

using pcalc::ui::MainWindow;
using namespace pcalc::ui::testing;

namespace {

// What assistive tools were sent: the notification's words each time it
// showed, and the display's text changes as (removed, inserted).
struct Told {
  QStringList said;
  std::vector<std::pair<QString, QString>> displayChanges;
};
Told* g_heard = nullptr;

void Record(QAccessibleEvent* event) {
  if (g_heard == nullptr) return;
  QAccessibleInterface* source = event->accessibleInterface();
  if (source == nullptr) return;
  // An empty notification is a fault of its own, not the silence of "". On
  // Linux a notification object shows; where a value change with a text
  // stands for the notification (Windows), its text is what is said.
  if (event->type() == QAccessible::ObjectShow && source->role() == QAccessible::Notification) {
    const QString name = source->text(QAccessible::Name);
    g_heard->said << (name.isEmpty() ? QStringLiteral("<empty notification>") : name);
  }
  if (event->type() == QAccessible::ValueChanged) {
    const QVariant value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    if (value.typeId() == QMetaType::QString) {
      const QString said = value.toString();
      g_heard->said << (said.isEmpty() ? QStringLiteral("<empty notification>") : said);
    }
  }
  if (event->type() == QAccessible::TextUpdated && event->object() != nullptr &&
      event->object()->objectName() == QLatin1String("StaticText1")) {
    const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
    g_heard->displayChanges.emplace_back(update->textRemoved(), update->textInserted());
  }
}

QAccessibleInterface* Find(QAccessibleInterface* root, const QString& name,
                           QAccessible::Role role) {
  if (root->role() == role && root->text(QAccessible::Name) == name) return root;
  for (int i = 0; i < root->childCount(); ++i)
    if (QAccessibleInterface* found = Find(root->child(i), name, role)) return found;
  return nullptr;
}

// Presses the key that a screen reader calls `name`, through its action.
void PressByName(MainWindow& form, const QString& name) {
  QAccessibleInterface* key =
      Find(QAccessible::queryAccessibleInterface(&form), name, QAccessible::Button);
  QVERIFY2(key != nullptr, qPrintable(QStringLiteral("no key is called ") + name));
  QVERIFY2(key->actionInterface() != nullptr, qPrintable(name));
  key->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

QAccessibleInterface* StatusBar(const MainWindow& form) {
  return QAccessible::queryAccessibleInterface(Static(form, "StaticText1"))->child(0);
}

// A step of a session: "#16" moves the slider to radix 16 as a user's step
// does, ">+" and ">-" step the slider with the focus on it, "=8" sets its
// value as an assistive tool does, "menu:N7" chooses a menu item, "type:."
// types a character, "paste:12" pastes a text ("paste:" with no text on the
// clipboard); anything else is a key's spoken name.
void Do(MainWindow& form, const QString& step) {
  auto* slider = form.findChild<QSlider*>("TrackBar1");
  if (step.startsWith(QLatin1String("menu:"))) {
    form.findChild<QAction*>(step.mid(5))->trigger();
  } else if (step.startsWith(QLatin1String("type:"))) {
    QTest::keyClicks(form.focusWidget(), step.mid(5));
  } else if (step.startsWith(QLatin1String("paste:"))) {
    if (step.size() > 6)
      QGuiApplication::clipboard()->setText(step.mid(6));
    else
      QGuiApplication::clipboard()->clear();
    form.findChild<QAction*>("N3")->trigger();
  } else if (step == QLatin1String(">+") || step == QLatin1String(">-")) {
    slider->setFocus();
    QTest::keyClick(slider, step == QLatin1String(">+") ? Qt::Key_Right : Qt::Key_Left);
  } else if (step.startsWith(u'#')) {
    slider->setSliderPosition(step.mid(1).toInt());
  } else if (step.startsWith(u'=')) {
    QAccessible::queryAccessibleInterface(slider)->valueInterface()->setCurrentValue(
        step.mid(1).toInt());
    QCoreApplication::processEvents();  // the tool's call returns before the slider moves
  } else {
    PressByName(form, step);
  }
  QCoreApplication::processEvents();  // what was changed is told once the event is over
}

}  // namespace

class ReadoutTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { pcalc::ui::RecordAccessibleEvents(Record); }
  void init() { g_heard = &heard_; }
  void cleanup() {
    g_heard = nullptr;
    heard_ = {};
  }

  // Each key pressed by its spoken name does what that name says: two keys
  // whose names were swapped would fail here.
  void keysBySpokenName_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("memory");
    const auto row = [](const QString& what, const QStringList& steps, const QString& display,
                        const QString& memory = {}) {
      QTest::newRow(qPrintable(what)) << steps << display << memory;
    };
    for (const QChar digit : QStringLiteral("0123456789ABCDEF")) {
      const QStringList steps = {QStringLiteral("#16"), QStringLiteral("1"), digit};
      row(digit, digit.isDigit() ? steps.mid(1) : steps, QStringLiteral(" 1%1 ").arg(digit));
    }
    row("Точка", {"1", "Точка", "5"}, " 1.5");
    row("Знак числа", {"5", "Знак числа"}, "-5 ");
    row("Сложить", {"7", "Сложить", "2", "Равно"}, " 9 ");
    row("Вычесть", {"7", "Вычесть", "2", "Равно"}, " 5 ");
    row("Умножить", {"7", "Умножить", "2", "Равно"}, " 14 ");
    row("Разделить", {"8", "Разделить", "2", "Равно"}, " 4 ");
    row("Квадрат числа", {"3", "Квадрат числа", "Равно"}, " 9 ");
    row("Обратное число", {"0", "Точка", "5", "Обратное число", "Равно"}, " 2.0");
    row("Удалить последний символ", {"1", "2", "Удалить последний символ"}, " 1 ");
    row("Сбросить число", {"5", "Установить значение памяти", "Сбросить число"}, " 0 ", "M");
    row("Очистить", {"5", "Установить значение памяти", "Очистить"}, " 0 ");
    row("Установить значение памяти", {"5", "Установить значение памяти"}, " 5 ", "M");
    row("Читать память", {"5", "Установить значение памяти", "Сбросить число", "Читать память"},
        " 5 ", "M");
    row("Очистить память", {"5", "Установить значение памяти", "Очистить память"}, " 5 ");
    row("Просуммировать со значением памяти",
        {"5", "Установить значение памяти", "Просуммировать со значением памяти", "Сбросить число",
         "Читать память"},
        " 10 ", "M");
  }

  void keysBySpokenName() {
    QFETCH(QStringList, steps);
    QFETCH(QString, display);
    QFETCH(QString, memory);
    auto form = OpenForm();
    for (const QString& step : steps)
      Do(*form, step);
    QCOMPARE(QString::fromStdString(form->DisplayText()), display);
    QCOMPARE(QString::fromStdString(Static(*form, "StaticText2")->Caption()), memory);
  }

  // A key's description is its hint only where the hint says more than its
  // name, spelled right; the tool tips stay as designed.
  void keyDescriptions() {
    auto form = OpenForm();
    const QString clearEntry = QStringLiteral("Заменить отображаемое число нулевым значением");
    for (int n = 0; n <= 32; ++n) {
      QPushButton* key = Key(*form, n);
      if (key == nullptr) continue;
      const QString described = n >= 10 && n <= 15 ? key->toolTip()
                                : n == 28          ? clearEntry
                                                   : QString();
      QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(key);
      QCOMPARE(reader->role(), QAccessible::Button);
      QCOMPARE(reader->text(QAccessible::Description), described);
      QCOMPARE(reader->text(QAccessible::Name), key->accessibleName());
    }
    QCOMPARE(Key(*form, 29)->toolTip(), QStringLiteral("Очистить"));
    QCOMPARE(Key(*form, 28)->toolTip(),
             QStringLiteral("Заменить отобажаемое число нулевым значением"));
    QCOMPARE(QAccessible::queryAccessibleInterface(Key(*form, 12))->text(QAccessible::Description),
             QStringLiteral("C=12"));
  }

  // Each key's binding is the keyboard key that types it, in AT-SPI's form
  // (which Orca says after the name) and as a label (UI Automation's access
  // key); keys that no character types have none, and neither have the keys
  // whose name the binding would repeat (the digits, the point). The menu's
  // shortcuts too.
  void keyBindings() {
    auto form = OpenForm();
    struct Row {
      const char* name;
      const char* binding;
      const char* label;
    };
    const Row keys[] = {
        {"BitBtn0", "", ""},
        {"BitBtn9", "", ""},
        {"BitBtn10", "", ""},
        {"BitBtn15", "", ""},
        {"BitBtn27", "", ""},
        {"BitBtn26", ";;plus", "+"},
        {"BitBtn19", ";;minus", "-"},
        {"BitBtn20", ";;asterisk", "*"},
        {"BitBtn21", ";;slash", "/"},
        {"BitBtn25", ";;Return", "Enter"},
        {"BitBtn29", ";;Escape", "Esc"},
        {"BitBtn32", ";;BackSpace", "Backspace"},
        {"BitBtn24", "", ""},
        {"BitBtn28", "", ""},
        {"BitBtn30", "", ""},
        {"BitBtn31", "", ""},
        {"BitBtn16", "", ""},
        {"BitBtn17", "", ""},
        {"BitBtn18", "", ""},
        {"BitBtn22", "", ""},
    };
    const auto bound = [](QAccessibleInterface* element, const Row& row) {
      QVERIFY2(element != nullptr, row.name);
      const QStringList bindings = element->actionInterface()->keyBindingsForAction(
          QAccessibleActionInterface::pressAction());
      QCOMPARE(bindings.value(0), QString::fromUtf8(row.binding));
      QCOMPARE(element->text(QAccessible::Accelerator), QString::fromUtf8(row.label));
    };
    for (const Row& row : keys)
      bound(QAccessible::queryAccessibleInterface(form->findChild<QWidget*>(row.name)), row);
    // The items as a reader finds them, through their menus.
    const Row items[] = {
        {"Копировать", ";;<Control>c", "Ctrl+C"},
        {"Вставить", ";;<Control>v", "Ctrl+V"},
        {"Целые", "", ""},
        {"Дробные", "", ""},
        {"О программе", ";;F1", "F1"},
    };
    QHash<QString, QAccessibleInterface*> found;
    for (const char* menu : {"N1", "N4", "N5"}) {
      QAccessibleInterface* list =
          QAccessible::queryAccessibleInterface(form->findChild<QMenu*>(menu));
      for (int i = 0; i < list->childCount(); ++i)
        found.insert(list->child(i)->text(QAccessible::Name), list->child(i));
    }
    QCOMPARE(found.size(), std::size(items));
    for (const Row& row : items) {
      QAccessibleInterface* item = found.value(QString::fromUtf8(row.name));
      QVERIFY2(item != nullptr, row.name);
      QCOMPARE(item->role(), QAccessible::MenuItem);
      bound(item, row);
    }
    // Pressed through its accessible, an item does what it does.
    QGuiApplication::clipboard()->clear();
    found.value(QStringLiteral("Копировать"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral(" 0 "));
  }

  // What is said after each step ("" for nothing), and the status bar's
  // summary at the end.
  void utterances_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QString>("summary");
    const auto row = [](const char* what, const QStringList& steps, const QStringList& said,
                        const char* summary) {
      QTest::newRow(what) << steps << said << QString::fromUtf8(summary);
    };
    row("a sum", {"1", "Сложить", "2", "Равно"}, {"1", "плюс", "2", "3"},
        "3, основание 10, память пуста");
    row("a typed point, in radix 10", {"1", "2", "Точка", "5"},
        {"1", "12", "12 точка", "12 точка 5"}, "12 точка 5, основание 10, память пуста");
    row("binary, digit by digit", {"#2", "1", "0", "1", "Точка", "1"},
        {"основание 2, 0", "1", "1 0", "1 0 1", "1 0 1 точка", "1 0 1 точка 1"},
        "1 0 1 точка 1, основание 2, память пуста");
    row("hexadecimal letters and a minus", {"#16", "A", "F", "Знак числа"},
        {"основание 16, 0", "A", "A F", "минус A F"}, "минус A F, основание 16, память пуста");
    row("a slider step re-expresses the value", {"2", "6", "Точка", "5", "#16"},
        {"2", "26", "26 точка", "26 точка 5", "основание 16, 1 A точка 8"},
        "1 A точка 8, основание 16, память пуста");
    row("a value set by an assistive tool", {"9", "=8"}, {"9", "основание 8, 1 1"},
        "1 1, основание 8, память пуста");
    row("memory stored, then recalled in its own radix",
        {"5", "Установить значение памяти", "#16", "Читать память"},
        {"5", "в памяти 5", "основание 16, 5", "основание 10, из памяти 5"},
        "5, основание 10, в памяти 5");
    row("the memory's radix in the summary", {"2", "6", "Установить значение памяти", "#16"},
        {"2", "26", "в памяти 26", "основание 16, 1 A"},
        "1 A, основание 16, в памяти 26 по основанию 10");
    row("memory added to",
        {"5", "Установить значение памяти", "Просуммировать со значением памяти"},
        {"5", "в памяти 5", "в памяти 10"}, "5, основание 10, в памяти 10");
    row("memory cleared by MC",
        {"5", "Установить значение памяти", "Очистить память", "Очистить память"},
        {"5", "в памяти 5", "память очищена", "память пуста"}, "5, основание 10, память пуста");
    row("memory cleared by C", {"5", "Установить значение памяти", "Очистить"},
        {"5", "в памяти 5", "0, память очищена"}, "0, основание 10, память пуста");
    row("MR on an empty memory", {"5", "Читать память"}, {"5", "память пуста"},
        "5, основание 10, память пуста");
    row("zero stored empties the memory",
        {"5", "Установить значение памяти", "Сбросить число", "Установить значение памяти"},
        {"5", "в памяти 5", "0", "память очищена"}, "0, основание 10, память пуста");
    // Every key is answered, also where the display ends as it started:
    // " 3 " -> " 0 " -> " 3 ", C on zero, "=" with nothing pending.
    row("a new number that looks like the old one", {"3", "Установить значение памяти", "3"},
        {"3", "в памяти 3", "3"}, "3, основание 10, в памяти 3");
    row("C and = that leave zero", {"Очистить", "Равно"}, {"0", "0"},
        "0, основание 10, память пуста");
    row("the same number again",
        {"3", "Сложить", "3", "Очистить", "0", "Знак числа", "0", "Удалить последний символ"},
        {"3", "плюс", "3", "0", "0", "минус 0", "минус 0", "0"}, "0, основание 10, память пуста");
    row("a digit past a full number", {"type:123456789012345", "type:6", "Сбросить число"},
        {"123456789012345", "число заполнено", "0"}, "0, основание 10, память пуста");
    row("number mode, chosen and chosen again", {"1", "menu:N7", "menu:N7", "menu:N8"},
        {"1", "целые числа", "целые числа", "дробные числа"}, "1, основание 10, память пуста");
    row("integer mode in the summary", {"menu:N7", "7"}, {"целые числа", "7"},
        "7, основание 10, целые числа, память пуста");
    row("a point typed in integer mode", {"menu:N7", "1", "type:.", "2"},
        {"целые числа", "1", "точка недоступна", "12"},
        "12, основание 10, целые числа, память пуста");
    row("a second point", {"1", "type:.", "type:.", "Точка"},
        {"1", "1 точка", "точка уже есть", "точка уже есть"},
        "1 точка, основание 10, память пуста");
    row("numbers pasted from another program", {"paste:26.5\n", "#16", "paste:1a.8"},
        {"26 точка 5", "основание 16, 1 A точка 8", "1 A точка 8"},
        "1 A точка 8, основание 16, память пуста");
    row("a paste that is not a number", {"paste:12 кг"}, {"12 кг"},
        "12 кг, основание 10, память пуста");
    row("a word pasted, said as a word", {"paste:hello"}, {"hello"},
        "hello, основание 10, память пуста");
    // The focused slider's new value is said by the reader itself.
    row("a step of the focused slider", {"2", "5", ">+"}, {"2", "25", "2 3"},
        "2 3, основание 11, память пуста");
    // The keys that change nothing shown are answered too.
    row("operators, square and reciprocal",
        {"1", "2", "Сложить", "3", "Сложить", "Квадрат числа", "Обратное число", "Умножить"},
        {"1", "12", "плюс", "3", "15, плюс", "квадрат, по равно", "обратное, по равно", "умножить"},
        "15, умножить, основание 10, память пуста");
    row("a minus said as a word", {"2", "Вычесть", "5", "Равно"}, {"2", "минус", "5", "минус 3"},
        "минус 3, основание 10, память пуста");
    row("digits the radix refuses, typed", {"type:a", "#2", "type:2"},
        {"нет цифры A в основании 10", "основание 2, 0", "нет цифры 2 в основании 2"},
        "0, основание 2, память пуста");
    row("a copy, confirmed", {"2", "Точка", "5", "menu:N2"},
        {"2", "2 точка", "2 точка 5", "скопировано 2 точка 5"},
        "2 точка 5, основание 10, память пуста");
    row("a paste with no text", {"paste:"}, {"в буфере нет текста"},
        "0, основание 10, память пуста");
    row("steps of the slider past its ends", {"#16", ">+", "#2", ">-"},
        {"основание 16, 0", "основание 16, больше нет", "0", "основание 2, больше нет"},
        "0, основание 2, память пуста");
    // Which may rewrite the number in its radix: "F." as "F".
    row("a step at the end that rewrites the number", {"#16", "F", "Точка", ">+"},
        {"основание 16, 0", "F", "F точка", "основание 16, больше нет, F"},
        "F, основание 16, память пуста");
  }

  void utterances() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, said);
    QFETCH(QString, summary);
    auto form = OpenForm();
    QCoreApplication::processEvents();
    heard_ = {};
    QStringList got;
    for (const QString& step : steps) {
      const qsizetype before = heard_.said.size();
      Do(*form, step);
      QVERIFY2(heard_.said.size() - before <= 1, qPrintable(step + QStringLiteral(": told twice")));
      got << (heard_.said.size() > before ? heard_.said.back() : QString());
    }
    QCOMPARE(got, said);
    QCOMPARE(StatusBar(*form)->text(QAccessible::Name), summary);
  }

  // What a reader reads in each field keeps one length while the field
  // changes (a flat review reads it again at the offsets it first found), the
  // shown text at its end or start as the field aligns it; an empty memory
  // reads as such.
  void readings() {
    auto form = OpenForm();
    const auto reading = [&](const char* name) {
      QAccessibleInterface* field = QAccessible::queryAccessibleInterface(Static(*form, name));
      return field->textInterface()->text(0, field->textInterface()->characterCount());
    };
    const QString empty = QStringLiteral("память пуста");
    QCOMPARE(reading("StaticText1"), QStringLiteral(" 0 ").rightJustified(17));
    QCOMPARE(reading("StaticText2"), empty);
    QCOMPARE(reading("StaticText3"), QStringLiteral("10"));
    for (const char* step : {"1", "0", "1", "Установить значение памяти", "#2", "Точка", "1"})
      Do(*form, QString::fromUtf8(step));
    QCOMPARE(reading("StaticText1"), QStringLiteral(" 0.1").rightJustified(17));
    QCOMPARE(reading("StaticText2"), QStringLiteral("M").leftJustified(empty.size()));
    QCOMPARE(reading("StaticText3"), QStringLiteral("2 "));
    Do(*form, QStringLiteral("Очистить память"));
    QCOMPARE(reading("StaticText2"), empty);
  }

  // Every character of every field's reading has the box the field paints
  // it in: a blank of the reading as wide as a blank, each box next to the
  // one before; the character at a box's centre is that
  // character; and every pixel the field paints lies in the boxes of the
  // painted characters.
  void characterGeometry_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("at the start") << QStringList{};
    QTest::newRow("binary with memory")
        << QStringList{"1", "0", "1", "Установить значение памяти", "#2", "Точка", "1"};
    QStringList longest = {QStringLiteral("#16")};
    for (int i = 0; i < 14; ++i)
      longest << QStringLiteral("F");
    longest << QStringLiteral("Точка") << QStringLiteral("F");
    QTest::newRow("17 characters in radix 16") << longest;
    QTest::newRow("a signed fraction") << QStringList{"Знак числа", "9", "Точка", "5"};
    // Drawn as blanks, each where its box is; a tab to its stop would be far wider.
    QTest::newRow("a pasted line end") << QStringList{"paste:12\n34"};
    QTest::newRow("a pasted CR LF and tab") << QStringList{"paste:1\r\n2\t3"};
    QTest::newRow("a pasted line separator") << QStringList{QStringLiteral("paste:12\u202834")};
  }

  void characterGeometry() {
    QFETCH(QStringList, steps);
    auto form = OpenForm();
    for (const QString& step : steps)
      Do(*form, step);
    for (const char* name : {"StaticText1", "StaticText2", "StaticText3"}) {
      const pcalc::ui::StaticField* field = Static(*form, name);
      QAccessibleTextInterface* text =
          QAccessible::queryAccessibleInterface(const_cast<pcalc::ui::StaticField*>(field))
              ->textInterface();
      const QString reading = text->text(0, text->characterCount());
      const QRect inside(field->mapToGlobal(field->contentsRect().topLeft()),
                         field->contentsRect().size());
      const QFontMetrics metrics(field->font());
      const int pad = field->ReadingPad();
      const QString what = QString::fromLatin1(name) + QStringLiteral(" reading \"") + reading +
                           QStringLiteral("\" at ");
      QRect painted;  // the painted characters' boxes, in the field
      QRect previous;
      for (int offset = 0; offset < reading.size(); ++offset) {
        const QByteArray where = (what + QString::number(offset)).toUtf8();
        const QRect box = text->characterRect(offset);
        if (pad < 0) {  // a reading that stands for an empty field
          QVERIFY2(box == inside, where.constData());
          QVERIFY2(text->offsetAtPoint(box.center()) == 0, where.constData());
          continue;
        }
        QVERIFY2(inside.contains(box) || box.isEmpty(), where.constData());
        const bool shown = offset >= pad && offset < pad + field->ShownText().size();
        const bool clipped =
            box.isEmpty() || box.left() == inside.left() || box.right() == inside.right();
        if (!shown && !clipped)
          QVERIFY2(box.width() == metrics.horizontalAdvance(u' '), where.constData());
        if (shown) QVERIFY2(box.width() > 0, where.constData());
        if (!previous.isEmpty() && !box.isEmpty())
          QVERIFY2(box.left() == previous.right() + 1 && box.top() == previous.top(),
                   where.constData());
        previous = box;
        if (shown) {
          QVERIFY2(text->offsetAtPoint(box.center()) == offset, where.constData());
          painted |= QRect(field->mapFromGlobal(box.topLeft()), box.size());
        } else if (!box.isEmpty()) {
          QVERIFY2(text->offsetAtPoint(box.center()) == -1, where.constData());
        }
      }
      QVERIFY2(text->characterRect(static_cast<int>(reading.size())).isNull(), name);
      if (pad < 0) continue;
      // The field's own colour is the one most of its inside shows.
      const QImage image = const_cast<pcalc::ui::StaticField*>(field)->grab().toImage();
      const QRect local = field->contentsRect();
      QHash<QRgb, int> counts;
      for (int y = local.top(); y <= local.bottom(); ++y)
        for (int x = local.left(); x <= local.right(); ++x)
          ++counts[image.pixel(x, y)];
      QRgb ground = 0;
      for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(ground)) ground = it.key();
      // A glyph's edge may stand a pixel past its advance.
      const QRect allowed = painted.adjusted(-1, 0, 1, 0);
      for (int y = local.top(); y <= local.bottom(); ++y)
        for (int x = local.left(); x <= local.right(); ++x)
          if (image.pixel(x, y) != ground)
            QVERIFY2(allowed.contains(x, y),
                     qPrintable(QStringLiteral("%1: painted at %2,%3 outside %4,%5 %6x%7")
                                    .arg(QLatin1String(name))
                                    .arg(x)
                                    .arg(y)
                                    .arg(allowed.x())
                                    .arg(allowed.y())
                                    .arg(allowed.width())
                                    .arg(allowed.height())));
    }
  }

  // The display paints one line whatever was pasted: the rows it paints lie
  // within one line's height, as for the same text with blanks.
  void paintsOneLine_data() {
    QTest::addColumn<QString>("pasted");
    QTest::newRow("line feed") << QStringLiteral("12\n34");
    QTest::newRow("CR LF") << QStringLiteral("12\r\n34");
    QTest::newRow("line separator") << QStringLiteral("12\u202834");
  }

  void paintsOneLine() {
    QFETCH(QString, pasted);
    auto form = OpenForm();
    Do(*form, QStringLiteral("paste:") + pasted);
    pcalc::ui::StaticField* display = Static(*form, "StaticText1");
    QVERIFY2(display->ShownText().contains(pasted.back()), qPrintable(display->ShownText()));
    // The rows that hold anything but the field's ground, inside its frame.
    const QImage image = display->grab().toImage();
    const QRect inside = display->contentsRect();
    const QRgb ground = image.pixel(inside.topLeft());
    int top = inside.bottom() + 1;
    int bottom = -1;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
      for (int x = inside.left(); x <= inside.right(); ++x)
        if (image.pixel(x, y) != ground) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    QVERIFY(bottom >= top);
    const QRect line = display->Line().line;
    QVERIFY2(top >= line.top() && bottom <= line.bottom(),
             qPrintable(QStringLiteral("rows %1-%2 painted, the line is %3-%4")
                            .arg(top)
                            .arg(bottom)
                            .arg(line.top())
                            .arg(line.bottom())));
  }

  // The window describes where the calculator stands, so a reader says it
  // after the window's name when the window becomes active, at start too.
  void windowDescription() {
    auto form = OpenForm();
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(form.get());
    QCOMPARE(frame->role(), QAccessible::Window);
    QCOMPARE(frame->text(QAccessible::Name), QStringLiteral("Интерфейс р-ичного калькулятора"));
    QCOMPARE(frame->text(QAccessible::Description),
             QStringLiteral("0, основание 10, память пуста"));
    Do(*form, QStringLiteral("#16"));
    Do(*form, QStringLiteral("F"));
    QCOMPARE(frame->text(QAccessible::Description),
             QStringLiteral("F, основание 16, память пуста"));
  }

  // At start a listener hears the state once: on Linux from the window's
  // description (no notification), where a notification says it (Windows)
  // from that one notification; a box closed later does not say it again.
  void stateAtStart() {
    auto form = OpenForm();
    QCoreApplication::processEvents();
    QVERIFY2(heard_.said.size() <= 1, qPrintable(heard_.said.join(u'|')));
    if (!heard_.said.isEmpty())
      QCOMPARE(heard_.said.front(), QStringLiteral("0, основание 10, память пуста"));
    heard_ = {};
    BoxCloser closer(Qt::Key_Return);
    Do(*form, QStringLiteral("Разделить"));
    Do(*form, QStringLiteral("Равно"));  // 0 / 0
    QVERIFY(closer.box().seen);
    QCoreApplication::processEvents();
    // The divide, then the "=" that ended on zero: not the state at start.
    QCOMPARE(heard_.said, (QStringList{QStringLiteral("разделить"), QStringLiteral("0")}));
  }

  // The state is said once, at start: the main window made active again
  // (here after the about window had the activation) says nothing, since
  // the event that follows an activation would cut it off. Where a
  // notification says it (Windows) this is the notifier's own rule.
  void stateNotSaidOnActivation() {
    auto form = OpenForm();
    QTRY_VERIFY(form->isActiveWindow());
    QCoreApplication::processEvents();
    heard_ = {};
    form->findChild<QAction*>("N6")->trigger();
    QWidget* about = form->NewestAboutWindow();
    QVERIFY(about != nullptr);
    QTRY_VERIFY(about->isActiveWindow());
    about->close();
    form->activateWindow();
    QTRY_VERIFY(form->isActiveWindow());
    QCoreApplication::processEvents();
    QVERIFY2(heard_.said.isEmpty(), qPrintable(heard_.said.join(u'|')));
  }

  // The display's own text change: the old text removed, the new inserted,
  // once per event, and nothing when an event ended on the text it started
  // from (a new number " 3 " after MS of 3 passes through " 0 ").
  void displayChanges() {
    auto form = OpenForm();
    QCoreApplication::processEvents();
    heard_ = {};
    for (const char* step : {"3", "Установить значение памяти", "3", "1", "Сбросить число"})
      Do(*form, QString::fromUtf8(step));
    const auto read = [](const char* shown) { return QString::fromUtf8(shown).rightJustified(17); };
    const std::vector<std::pair<QString, QString>> expected = {
        {read(" 0 "), read(" 3 ")}, {read(" 3 "), read(" 31 ")}, {read(" 31 "), read(" 0 ")}};
    QCOMPARE(heard_.displayChanges, expected);
  }

  // What an event that raised a box changed is told once the box is closed,
  // not under it: the fields' text changes and the notice alike. A key
  // pressed inside the box, through its accessible action, joins that event:
  // the fields were read where it began, and what the two changed together is
  // told once, after the box (the step goes on once the box is closed, and
  // shows zero over the digit).
  void toldAfterABox_data() {
    QTest::addColumn<bool>("pressInTheBox");
    QTest::newRow("the box closed") << false;
    QTest::newRow("a key pressed in the box") << true;
  }
  void toldAfterABox() {
    QFETCH(bool, pressInTheBox);
    auto form = OpenForm();
    for (int i = 0; i < 8; ++i)
      Do(*form, QStringLiteral("9"));
    heard_ = {};
    BoxCloser closer(Qt::Key_Return, [this, &form, pressInTheBox](QMessageBox&) {
      QCoreApplication::processEvents();
      QVERIFY(heard_.said.isEmpty());
      QVERIFY(heard_.displayChanges.empty());
      if (pressInTheBox) PressByName(*form, "1");
    });
    Do(*form, QStringLiteral("#2"));  // 99999999 has too many binary digits to show
    QVERIFY(closer.box().seen);
    QCOMPARE(heard_.said, QStringList{QStringLiteral("основание 2, 0")});
    const std::vector<std::pair<QString, QString>> changed = {
        {QStringLiteral(" 99999999 ").rightJustified(17),
         QStringLiteral(" 0 ").rightJustified(17)}};
    QCOMPARE(heard_.displayChanges, changed);
  }

  // An event whose readout is still queued when the next one opens a box is
  // told with it once the box is closed, never under the box.
  void queuedToldAfterABox() {
    auto form = OpenForm();
    for (int i = 0; i < 8; ++i)
      Do(*form, QStringLiteral("9"));
    heard_ = {};
    PressByName(*form, QStringLiteral("9"));  // its readout queued, not yet told
    BoxCloser closer(Qt::Key_Return, [this](QMessageBox&) {
      QCoreApplication::processEvents();
      QVERIFY2(heard_.said.isEmpty(), qPrintable(heard_.said.join(u'|')));
    });
    form->findChild<QSlider*>("TrackBar1")->setSliderPosition(2);
    QVERIFY(closer.box().seen);
    QCoreApplication::processEvents();
    QCOMPARE(heard_.said, QStringList{QStringLiteral("основание 2, 0")});
  }

  void spokenNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("radix");
    QTest::addColumn<QString>("spoken");
    const auto row = [](const char* text, int radix, const char* spoken) {
      QTest::newRow(qPrintable(QStringLiteral("%1 in %2").arg(QString::fromUtf8(text)).arg(radix)))
          << QString::fromUtf8(text) << radix << QString::fromUtf8(spoken);
    };
    // In radix 10 the integer part as a number, the fraction digit by digit.
    row(" 37.5", 10, "37 точка 5");
    row("-12 ", 10, "минус 12");
    row("-0.25", 10, "минус 0 точка 2 5");
    row(" 100.000000000000", 10, "100 точка 0 0 0 0 0 0 0 0 0 0 0 0");
    row("12 кг", 10, "12 кг");  // a pasted text, as it stands
    row("1-2", 10, "1-2");
    row(" 12.", 10, "12 точка");
    row(" 0.", 10, "0 точка");
    row(" 100101.1", 2, "1 0 0 1 0 1 точка 1");
    row(" 12.", 8, "1 2 точка");
    row("-1A.8", 16, "минус 1 A точка 8");
    row(" 0 ", 16, "0");
    row("абв 7", 16, "а б в 7");  // a pasted text, character by character
  }

  void spokenNumber() {
    QFETCH(QString, text);
    QFETCH(int, radix);
    QFETCH(QString, spoken);
    QCOMPARE(pcalc::ui::SpokenNumber(text, radix), spoken);
  }

 private:
  Told heard_;
};

QTEST_MAIN(ReadoutTest)
#include "readout_test.moc"
