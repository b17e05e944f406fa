#include "ui/UClcPnl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <exception>

#include "ui/About.h"
#include "ui/Design.h"
#include "ui/Key.h"
#include "ui/KeyRouting.h"
#include "ui/Presentation.h"
#include "ui/Readout.h"
#include "ui/StaticText.h"

namespace pcalc::ui {

namespace {

// The keys of the design: positions and sizes in the 198 x 292 client area.
struct KeyDesign {
  int number;  // BitBtn<number>
  QRect geometry;
  const char* caption;  // UTF-8
  bool red;
  const char* hint;  // UTF-8; empty for none
  // The hint tells a listener more than the key's spoken name, so it is the
  // key's accessible description too; other keys have none.
  bool described;
  int tab;  // place in the tab order
  void (Calculator::*click)();
  Heard heard;  // what a screen reader is told after the key
};

// In the order of the window's declaration.
// clang-format off
const KeyDesign kKeys[] = {
    {8,  {72, 80, 33, 33},   "8",         false, "",                                   false, 3,  &Calculator::DigitKey<8>,  Heard::kValue},
    {9,  {104, 80, 33, 33},  "9",         false, "",                                   false, 4,  &Calculator::DigitKey<9>,  Heard::kValue},
    {4,  {40, 112, 33, 33},  "4",         false, "",                                   false, 5,  &Calculator::DigitKey<4>,  Heard::kValue},
    {5,  {72, 112, 33, 33},  "5",         false, "",                                   false, 6,  &Calculator::DigitKey<5>,  Heard::kValue},
    {6,  {104, 112, 33, 33}, "6",         false, "",                                   false, 7,  &Calculator::DigitKey<6>,  Heard::kValue},
    {3,  {104, 144, 33, 33}, "3",         false, "",                                   false, 8,  &Calculator::DigitKey<3>,  Heard::kValue},
    {2,  {72, 144, 33, 33},  "2",         false, "",                                   false, 9,  &Calculator::DigitKey<2>,  Heard::kValue},
    {1,  {40, 144, 33, 33},  "1",         false, "",                                   false, 10, &Calculator::DigitKey<1>,  Heard::kValue},
    {0,  {40, 176, 33, 33},  "0",         false, "",                                   false, 11, &Calculator::DigitKey<0>,  Heard::kValue},
    {7,  {40, 80, 33, 33},   "7",         false, "",                                   false, 12, &Calculator::DigitKey<7>,  Heard::kValue},
    {11, {32, 216, 33, 33},  "B",         false, "B=11",                               true,  13, &Calculator::DigitKey<11>, Heard::kValue},
    {12, {64, 216, 33, 33},  "C",         false, "C=12",                               true,  14, &Calculator::DigitKey<12>, Heard::kValue},
    {13, {96, 216, 33, 33},  "D",         false, "D=13",                               true,  15, &Calculator::DigitKey<13>, Heard::kValue},
    {10, {0, 216, 33, 33},   "A",         false, "A=10",                               true,  16, &Calculator::DigitKey<10>, Heard::kValue},
    {22, {0, 176, 33, 33},   "М+",        true,  "Просуммировать со значением памяти", false, 17, &Calculator::MemoryAdd,    Heard::kMemoryAdd},
    {16, {0, 144, 33, 33},   "MS",        true,  "Установить значение памяти",         false, 18, &Calculator::MemoryStore,  Heard::kMemoryStore},
    {17, {0, 112, 33, 33},   "MR",        true,  "Читать память",                      false, 19, &Calculator::MemoryRecall, Heard::kMemoryRecall},
    {18, {0, 80, 33, 33},    "MC",        true,  "Очистить память",                    false, 20, &Calculator::MemoryClear,  Heard::kMemoryClear},
    {19, {136, 144, 33, 33}, "---",       true,  "",                                   false, 21, &Calculator::Subtract,     Heard::kValue},
    {20, {136, 112, 33, 33}, "*",         true,  "",                                   false, 22, &Calculator::Multiply,     Heard::kValue},
    {21, {136, 80, 33, 33},  "/",         true,  "",                                   false, 23, &Calculator::Divide,       Heard::kValue},
    {14, {128, 216, 33, 33}, "E",         false, "E=14",                               true,  24, &Calculator::DigitKey<14>, Heard::kValue},
    {15, {160, 216, 33, 33}, "F",         false, "F=15",                               true,  25, &Calculator::DigitKey<15>, Heard::kValue},
    {24, {72, 176, 33, 33},  "+/-",       false, "Знак числа",                         false, 26, &Calculator::ToggleSign,   Heard::kValue},
    {25, {168, 144, 25, 65}, "=",         true,  "",                                   false, 2,  &Calculator::Equals,       Heard::kValue},
    {26, {136, 176, 33, 33}, "+",         true,  "",                                   false, 27, &Calculator::Add,          Heard::kValue},
    {27, {104, 176, 33, 33}, ".",         false, "",                                   false, 28, &Calculator::Point,        Heard::kValue},
    {28, {88, 40, 49, 33},   "CE",        true,  "Заменить отобажаемое число нулевым значением", true, 29, &Calculator::ClearEntry,   Heard::kValue},
    {29, {144, 40, 49, 33},  "C",         true,  "Очистить",                           false, 30, &Calculator::ClearAll,     Heard::kValue},
    {30, {168, 80, 25, 33},  "Sqr",       false, "Квадрат числа",                      false, 31, &Calculator::Square,       Heard::kValue},
    {31, {168, 112, 25, 33}, "1/x",       false, "",                                   false, 32, &Calculator::Reciprocal,   Heard::kValue},
    {32, {0, 40, 81, 33},    "BackSpace", true,  "Удалисть последний символ",          false, 33, &Calculator::Backspace,    Heard::kValue},
};
// clang-format on
constexpr int kSliderTab = 34;

QString Utf8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

// The slider, with a way to end a mouse interaction that a modal box cuts off:
// the box takes the button's release, and a slider that still thought itself
// pressed would go on paging, or dragging under a mouse with no button down.
class TTrackBar final : public QSlider {
 public:
  explicit TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    static const bool factoryInstalled = [] {
      QAccessible::installFactory(Accessible);
      return true;
    }();
    (void)factoryInstalled;
  }
  // Called before a box opens. A repeat that is running stops at once, or it
  // would step on under the box. Inside one of the slider's own events the
  // rest waits until that event is handled: a groove press arms its repeat
  // only after its step (so after the box), and a release in the middle of a
  // drag would report the step a second time.
  void CancelMode() {
    setRepeatAction(SliderNoAction);
    if (depth_ > 0)
      cut_ = true;
    else
      EndMouseMode();
  }

 protected:
  bool event(QEvent* event) override {
    ++depth_;
    const bool handled = QSlider::event(event);
    if (--depth_ == 0 && cut_) {
      cut_ = false;
      EndMouseMode();
    }
    return handled;
  }

 private:
  void EndMouseMode() {
    setRepeatAction(SliderNoAction);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &release);  // ignored unless pressed
  }

  static QAccessibleInterface* Accessible(const QString& className, QObject* object);

  int depth_ = 0;     // the slider's own events being handled, nested
  bool cut_ = false;  // a box opened during them
};

// The toolkit's own slider accessible sets a value with setValue, which sends
// no movement report, so a value set by an assistive tool moved the slider and
// left the radix behind. Here it moves as a user's step does, once the tool's
// call has returned (a box that the base change raises must not hold the
// reply), and not while a box is open, when the window takes no input.
class TrackBarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit TrackBarAccessible(QSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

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

QAccessibleInterface* TTrackBar::Accessible(const QString& className, QObject* object) {
  auto* slider = className == QLatin1String("QSlider") ? dynamic_cast<TTrackBar*>(object) : nullptr;
  return slider != nullptr ? new TrackBarAccessible(slider) : nullptr;
}

template <class Handler>
bool TForm1::Run(Handler&& handler, Heard heard) noexcept {
  if (readout_ != nullptr) readout_->Begin(heard);
  const auto told = qScopeGuard([this] {
    if (readout_ != nullptr) readout_->End();
  });
  QString error;
  try {
    handler();
    return true;
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  } catch (...) {
    error = QStringLiteral("Неизвестная ошибка");
  }
  try {
    ShowModal(QMessageBox::Critical, error);
  } catch (...) {  // nothing more can be reported
  }
  return false;
}

// A modal box centred on the screen with one "OK" that Enter and Esc both
// press, captioned with the application's title (the program file's name).
void TForm1::ShowModal(int icon, const QString& text) {
  TrackBar1->CancelMode();
  QMessageBox box(static_cast<QMessageBox::Icon>(icon), QGuiApplication::applicationDisplayName(),
                  text, QMessageBox::NoButton);
  box.setTextFormat(Qt::PlainText);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Интерфейс р-ичного калькулятора"));
  setFont(design::Font());
  BuildControls();
  BuildMenu();
  layout()->setSizeConstraint(QLayout::SetFixedSize);  // a fixed single frame
  move(design::kWindowPosition);
  BitBtn[25]->setFocus();  // the first tab stop, "="
  Run([this] { calculator_.Start(); });
  // From here on a screen reader is told what each event changed.
  readout_ = new Readout(StaticText1, [this] { return Now(); });
  StaticText1->SetAccessibleChild(readout_->StatusBarId());
}

Scene TForm1::Now() const {
  const std::string_view memory =
      TStaticText::ShownPart(calculator_.state().memory.Text, StaticText1->Alignment());
  return {StaticText1->ShownText(), Utf8(StaticText3->Caption()).toInt(),
          calculator_.state().memoryEmpty, Utf8(memory), calculator_.state().memory.Base};
}

TForm1::~TForm1() = default;

TForm2* TForm1::Form2() const {
  return form2_.data();
}

void TForm1::BuildControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setFixedSize(design::kClientSize);
  client->setBackgroundRole(QPalette::Button);
  client->setAutoFillBackground(true);
  setCentralWidget(client);

  const auto makeStatic = [client](const char* name, Qt::Alignment alignment, QRect geometry) {
    auto* text = new TStaticText(alignment, client);
    text->setObjectName(QLatin1String(name));
    text->setGeometry(geometry);
    return text;
  };
  const auto sunken = [](TStaticText* text, int fontPixels, const char* name,
                         const char* hiddenHint) {
    text->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    text->setLineWidth(1);
    text->setBackgroundRole(QPalette::Light);  // the button-highlight colour
    text->setAutoFillBackground(true);
    text->setFont(design::Font(fontPixels));
    text->setAccessibleName(QString::fromUtf8(name));
    text->setAccessibleDescription(QString::fromUtf8(hiddenHint));  // never a tool tip
  };
  StaticText1 = makeStatic("StaticText1", Qt::AlignRight, {36, 0, 157, 25});
  sunken(StaticText1, design::kDisplayFontPixels, "Дисплей", "Отображает строку р-ичного числа");
  StaticText2 = makeStatic("StaticText2", Qt::AlignHCenter, {8, 0, 25, 25});
  sunken(StaticText2, design::kMemoryFontPixels, "Индикатор памяти", "Отображает состояние памяти");

  for (const KeyDesign& key : kKeys) {
    auto* button = new Key(QString::fromUtf8(key.caption), client);
    button->setObjectName(QStringLiteral("BitBtn%1").arg(key.number));
    button->setGeometry(key.geometry);
    button->setAutoDefault(false);
    button->setAccessibleName(SpokenKeyName(key.number, button->text()));
    if (*key.hint != '\0') button->setToolTip(QString::fromUtf8(key.hint));
    if (key.described) button->setAccessibleDescription(QString::fromUtf8(key.hint));
    if (key.number >= 10 && key.number <= 15) button->setEnabled(false);
    button->installEventFilter(this);
    connect(button, &QPushButton::clicked, this, [this, click = key.click, heard = key.heard] {
      Run([&] { (calculator_.*click)(); }, heard);
    });
    BitBtn[static_cast<std::size_t>(key.number)] = button;
  }

  TrackBar1 = new TTrackBar(client);
  TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
  TrackBar1->setGeometry(56, 256, 137, 33);
  TrackBar1->setRange(2, 16);
  TrackBar1->setValue(10);
  TrackBar1->setPageStep(1);
  TrackBar1->setSingleStep(1);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  TrackBar1->setTickInterval(1);
  TrackBar1->setAccessibleName(QStringLiteral("Основание"));
  TrackBar1->installEventFilter(this);
  // Every movement report of the user, also one that repeats the position (an
  // arrow at an end stop); the engine's writes go through SetSliderPosition.
  connect(TrackBar1, &QSlider::actionTriggered, this,
          [this] { Run([this] { calculator_.RadixChanged(); }); });

  Label1 = new QLabel(QStringLiteral("Основание"), client);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setTextFormat(Qt::PlainText);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label1->setGeometry(0, 256, 56, 13);
  // The designed width is the caption's in "MS Sans Serif"; a wider fallback
  // font is set closer to fit it (same font engine) rather than run under the slider.
  if (const int width = Label1->fontMetrics().horizontalAdvance(Label1->text()); width > 56) {
    QFont tight = Label1->font();
    tight.setLetterSpacing(QFont::AbsoluteSpacing,
                           (56.0 - width) / static_cast<double>(Label1->text().size()));
    Label1->setFont(tight);
  }

  StaticText3 = makeStatic("StaticText3", Qt::AlignHCenter, {8, 272, 25, 17});
  StaticText3->setFrameStyle(QFrame::Box | QFrame::Plain);
  StaticText3->setLineWidth(1);
  StaticText3->setAccessibleName(QStringLiteral("Индикатор основания"));
  StaticText3->SetCaption("10");

  // Tab order: the keys by their Tab column, then the slider.
  std::array<QWidget*, kSliderTab - 1> order{};
  for (const KeyDesign& key : kKeys)
    order[static_cast<std::size_t>(key.tab - 2)] = BitBtn[static_cast<std::size_t>(key.number)];
  order.back() = TrackBar1;
  for (std::size_t i = 1; i < order.size(); ++i)
    setTabOrder(order[i - 1], order[i]);

  PaintRedCaptions();
  installEventFilter(this);  // keys typed while no control has the focus
}

void TForm1::PaintRedCaptions() {
  QList<QPushButton*> red;
  for (const KeyDesign& key : kKeys)
    if (key.red) red << BitBtn[static_cast<std::size_t>(key.number)];
  PaintCaptionsRed(palette(), red);
}

// A theme switched while the program runs: the red follows the new key face.
void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) PaintRedCaptions();
}

void TForm1::BuildMenu() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  MainMenu1->setNativeMenuBar(false);  // in the window, above the client area, as designed
  const QFont menuFont = design::Font();
  const auto addMenu = [&](const char* name, const QString& caption) {
    QMenu* menu = MainMenu1->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->setFont(menuFont);
    return menu;
  };
  const auto addItem = [](QMenu* menu, const char* name, const QString& caption,
                          const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty()) {
      action->setShortcut(shortcut);
      // In force in every window of the program, the about windows included.
      action->setShortcutContext(Qt::ApplicationShortcut);
    }
    return action;
  };
  N1 = addMenu("N1", QStringLiteral("Правка"));
  N2 = addItem(N1, "N2", QStringLiteral("Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C));
  N3 = addItem(N1, "N3", QStringLiteral("Вставить"), QKeySequence(Qt::CTRL | Qt::Key_V));
  N4 = addMenu("N4", QStringLiteral("Настройка"));
  N7 = addItem(N4, "N7", QStringLiteral("Целые"), {});
  N8 = addItem(N4, "N8", QStringLiteral("Дробные"), {});
  N7->setCheckable(true);
  N8->setCheckable(true);
  N8->setChecked(true);
  N5 = addMenu("N5", QStringLiteral("Справка"));
  N6 = addItem(N5, "N6", QStringLiteral("О программе"), QKeySequence(Qt::Key_F1));

  const auto wire = [this](QAction* item, void (Calculator::*click)()) {
    connect(item, &QAction::triggered, this,
            [this, click] { Run([&] { (calculator_.*click)(); }); });
  };
  wire(N2, &Calculator::Copy);
  wire(N3, &Calculator::Paste);
  wire(N7, &Calculator::IntegerMode);
  wire(N8, &Calculator::FractionMode);
  connect(N6, &QAction::triggered, this, &TForm1::N6Click);
}

void TForm1::N6Click() {
  Run([this] {
    auto* form = new TForm2({N2->shortcut(), N3->shortcut(), N6->shortcut()}, this);
    form2_ = form;
    form->show();
    form->raise();
    form->activateWindow();
  });
}

void TForm1::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  // The program ends with its main window, however many about windows are open.
  if (event->isAccepted()) QCoreApplication::quit();
}

// ---- Keyboard -------------------------------------------

bool TForm1::KeyPress(unsigned char code) {
  bool consumed = false;
  const bool completed = Run([&] { consumed = calculator_.KeyPress(code); });
  // A failed handler takes the character too; NUL (Ctrl+Space, Ctrl+@) does
  // nothing, and is not passed on either.
  return !completed || consumed || code == 0;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, event);
  // The window itself sees a key only when no control has the focus; otherwise
  // it is a key that a control passed on, already seen here.
  if (watched == this && focusWidget() != nullptr) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  auto* button = qobject_cast<QPushButton*>(watched);
  const Focus focus = watched == TrackBar1 ? Focus::kSlider
                      : button != nullptr  ? Focus::kKey
                                           : Focus::kNothing;
  const KeyRoute route = RouteKey(key->key(), key->modifiers(), key->text(), focus);
  switch (route.action) {
    case KeyRoute::Action::kPressFocused:
      button->click();
      return true;
    case KeyRoute::Action::kType:
      return KeyPress(route.character);
    case KeyRoute::Action::kStepSlider:
      TrackBar1->triggerAction(route.step);
      return true;
    case KeyRoute::Action::kMoveFocus:
      focusNextPrevChild(route.forward);
      return true;
    case KeyRoute::Action::kPass:
      break;
  }
  return false;
}

// ---- View ------------------------------------------------------------------

std::string TForm1::DisplayText() const {
  return StaticText1->Caption();
}

void TForm1::SetDisplayText(std::string_view text) {
  StaticText1->SetCaption(text);
}

void TForm1::SetMemoryIndicator(std::string_view text) {
  StaticText2->SetCaption(text);
}

void TForm1::SetBaseIndicator(std::string_view text) {
  StaticText3->SetCaption(text);
}

// The position that the last movement report gave: inside actionTriggered the
// slider's value has not caught up yet.
int TForm1::SliderPosition() const {
  return TrackBar1->sliderPosition();
}

void TForm1::SetSliderPosition(int position) {
  TrackBar1->setValue(position);  // no movement report: the engine runs its own change
}

void TForm1::SetDigitKeyEnabled(int digit, bool enabled) {
  if (digit < 0 || digit > 15) return;
  BitBtn[static_cast<std::size_t>(digit)]->setEnabled(enabled);
}

void TForm1::SetPointKeyEnabled(bool enabled) {
  BitBtn[27]->setEnabled(enabled);
}

void TForm1::SetIntegerModeChecked(bool checked) {
  N7->setChecked(checked);
}

void TForm1::SetFractionModeChecked(bool checked) {
  N8->setChecked(checked);
}

bool TForm1::FractionMode() const {
  return N8->isChecked();
}

void TForm1::ShowMessage(std::string_view text) {
  ShowModal(QMessageBox::NoIcon, Utf8(text));
}

std::optional<std::string> TForm1::ClipboardText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasText()) return std::nullopt;
  return data->text().toStdString();
}

void TForm1::SetClipboardText(std::string_view text) {
  QGuiApplication::clipboard()->setText(Utf8(text));
}

}  // namespace pcalc::ui
