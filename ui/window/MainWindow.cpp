// The main window: its controls, menu, message boxes and the wiring of
// every event to the engine.
#include "ui/window/MainWindow.h"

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
#include <QPointer>
#include <QPushButton>
#include <exception>

#include "ui/accessible/Accessibility.h"
#include "ui/accessible/Readout.h"
#include "ui/keyboard/KeyBinding.h"
#include "ui/keyboard/KeyRouting.h"
#include "ui/keyboard/KeyTable.h"
#include "ui/platform/Platform.h"
#include "ui/window/AboutWindow.h"
#include "ui/window/Design.h"
#include "ui/window/Key.h"
#include "ui/window/Presentation.h"
#include "ui/window/RadixSlider.h"
#include "ui/window/StaticField.h"
#include "ui/window/WindowPlace.h"

namespace pcalc::ui {

namespace {

// A message box centred on the screen that holds its owner, as it is finally
// sized: the box works its size out as it is shown, after Qt has placed it by
// the size it had. Until the box's own frame is known its owner's stands in.
class OwnedBox final : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    const QWidget* owner = parentWidget()->window();
    PlaceFrame(
        *this,
        [this, owner](const QMargins& frame) {
          return CentredIn(size().grownBy(frame), AvailableArea(*owner));
        },
        platform::DrawnFrame(*owner));
  }
};

QString Utf8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

namespace {

// What a screen reader is told of one event: begun before the engine's step,
// ended however the step ends.
class Telling {
 public:
  Telling(Readout* readout, Heard heard) : readout_(readout) {
    if (readout_ != nullptr) readout_->Begin(heard);
  }
  Telling(const Telling&) = delete;
  Telling& operator=(const Telling&) = delete;
  ~Telling() {
    if (readout_ != nullptr) readout_->End();
  }

 private:
  Readout* readout_;
};

}  // namespace

void MainWindow::Press(Command command, Origin origin) noexcept {
  std::optional<std::string> clipboard;
  try {
    // Only a paste reads the clipboard: another program may hold it a while.
    if (command == Command::kPaste) clipboard = ClipboardText();
  } catch (...) {
    ReportEscaped();
    return;
  }
  const Telling told(readout_, HeardAfter(command, clipboard));
  try {
    calculator_.Run(command, origin, clipboard);
  } catch (...) {
    ReportEscaped();
  }
}

// Inside the report the slider's value has not caught up yet; its position is
// where the step went.
void MainWindow::SliderStepped() noexcept {
  const Telling told(readout_, HeardAfterSliderStep(radixSlider_->hasFocus()));
  try {
    calculator_.RadixChanged(radixSlider_->sliderPosition());
  } catch (...) {
    ReportEscaped();
  }
}

template <class Step>
void MainWindow::Run(Step&& step) noexcept {
  const Telling told(readout_, Heard{});
  try {
    step();
  } catch (...) {
    ReportEscaped();
  }
}

void MainWindow::ReportEscaped() noexcept {
  QString error;
  try {
    throw;
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  } catch (...) {
    error = QStringLiteral("Неизвестная ошибка");
  }
  try {
    ShowModal(QMessageBox::Critical, error);
  } catch (...) {  // nothing more can be reported
  }
}

// A modal box with one "OK" that Enter and Esc both press, captioned with the
// application's title (the program file's name), centred on the screen. Owned
// by this window: transient for it, with no taskbar button of its own. Once it
// has gone, the window that was active before it (an about window) is again:
// the system would give the keyboard to the owner.
void MainWindow::ShowModal(int icon, const QString& text) {
  radixSlider_->CancelMode();
  const QPointer<QWidget> active = QApplication::activeWindow();
  OwnedBox box(static_cast<QMessageBox::Icon>(icon), QGuiApplication::applicationDisplayName(),
               text, QMessageBox::NoButton, this);
  box.setTextFormat(Qt::PlainText);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
  if (active != nullptr && active != this) {
    active->raise();
    active->activateWindow();
  }
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  InstallAccessibility();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Интерфейс р-ичного калькулятора"));
  setFont(design::Font());
  BuildControls();
  BuildMenu();
  layout()->setSizeConstraint(QLayout::SetFixedSize);  // a fixed single frame
  // The size settled before the window exists: resized once it exists, Qt
  // would take its position for the client area's instead of the frame's.
  layout()->activate();
  PlaceFrame(
      *this,
      [this](const QMargins& frame) {
        return KeptInside(QRect(design::kWindowPosition, size().grownBy(frame)),
                          AvailableArea(*this));
      },
      std::nullopt);
  KeyFor(kFirstTabStop)->setFocus();
  Run([this] { calculator_.Start(); });
  // From here on a screen reader is told what each event changed.
  readout_ = new Readout(calculator_, *this, {display_, memoryIndicator_, radixIndicator_});
}

QString MainWindow::Summary() const {
  return readout_ != nullptr ? readout_->Summary() : QString();
}

QString MainWindow::Description() const {
  return Summary();
}

MainWindow::~MainWindow() = default;

AboutWindow* MainWindow::NewestAboutWindow() const {
  return aboutWindow_.data();
}

void MainWindow::BuildControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setFixedSize(design::kClientSize);
  client->setBackgroundRole(QPalette::Button);
  client->setAutoFillBackground(true);
  setCentralWidget(client);

  const auto makeStatic = [client](const char* name, Qt::Alignment alignment, QRect geometry) {
    auto* text = new StaticField(alignment, client);
    text->setObjectName(QLatin1String(name));
    text->setGeometry(geometry);
    return text;
  };
  const auto sunken = [](StaticField* text, int fontPixels, const char* name,
                         const char* hiddenHint) {
    text->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    text->setLineWidth(1);
    text->setBackgroundRole(QPalette::Light);  // Qt's name for the button-highlight colour
    text->setAutoFillBackground(true);
    text->setFont(design::Font(fontPixels));
    text->setAccessibleName(QString::fromUtf8(name));
    text->setAccessibleDescription(QString::fromUtf8(hiddenHint));  // never a tool tip
  };
  display_ = makeStatic("StaticText1", Qt::AlignRight, {36, 0, 157, 25});
  sunken(display_, design::kDisplayFontPixels, "Дисплей", "Отображает строку р-ичного числа");
  memoryIndicator_ = makeStatic("StaticText2", Qt::AlignHCenter, {8, 0, 25, 25});
  sunken(memoryIndicator_, design::kMemoryFontPixels, "Индикатор памяти",
         "Отображает состояние памяти");
  // Readings of one length whatever the field shows (see StaticField): the
  // longest number, two digits of radix, and the memory in words when empty.
  display_->SetReading(static_cast<int>(NumberText::kCapacity));
  memoryIndicator_->SetReading(1, QStringLiteral("память пуста"));

  for (const KeyDesign& key : Keys()) {
    const std::string_view caption = Caption(key.command);
    auto* button = new Key(Utf8(caption), client);
    button->setObjectName(QLatin1String(key.objectName));
    button->setGeometry(key.geometry);
    button->setAutoDefault(false);
    button->setAccessibleName(QString::fromUtf8(key.spoken));
    button->SetTypedKey(ToldKey(key.command));
    if (*key.hint != '\0') button->setToolTip(QString::fromUtf8(key.hint));
    if (key.description != nullptr)
      button->setAccessibleDescription(QString::fromUtf8(key.description));
    button->installEventFilter(this);
    connect(button, &QPushButton::clicked, this, [this, command = key.command] { Press(command); });
    keys_[static_cast<std::size_t>(key.command)] = button;
  }

  radixSlider_ = new RadixSlider(client);
  radixSlider_->setObjectName(QStringLiteral("TrackBar1"));
  radixSlider_->setGeometry(56, 256, 137, 33);
  radixSlider_->setAccessibleName(QStringLiteral("Основание"));
  radixSlider_->installEventFilter(this);
  // Every movement report of the user, also one that repeats the position (an
  // arrow at an end stop); the engine's writes go through SetSliderPosition.
  connect(radixSlider_, &QSlider::actionTriggered, this, &MainWindow::SliderStepped);

  radixLabel_ = new QLabel(QStringLiteral("Основание"), client);
  radixLabel_->setObjectName(QStringLiteral("Label1"));
  radixLabel_->setTextFormat(Qt::PlainText);
  radixLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  radixLabel_->setGeometry(0, 256, 56, 13);
  // The designed width is the caption's in "MS Sans Serif"; a wider fallback
  // font is set closer to fit it (same font engine) rather than run under the slider.
  if (const int width = radixLabel_->fontMetrics().horizontalAdvance(radixLabel_->text());
      width > 56) {
    QFont tight = radixLabel_->font();
    tight.setLetterSpacing(QFont::AbsoluteSpacing,
                           (56.0 - width) / static_cast<double>(radixLabel_->text().size()));
    radixLabel_->setFont(tight);
  }

  radixIndicator_ = makeStatic("StaticText3", Qt::AlignHCenter, {8, 272, 25, 17});
  radixIndicator_->setFrameStyle(QFrame::Box | QFrame::Plain);
  radixIndicator_->setLineWidth(1);
  radixIndicator_->setAccessibleName(QStringLiteral("Индикатор основания"));
  radixIndicator_->SetReading(2);
  radixIndicator_->SetCaption("10");

  QWidget* previous = KeyFor(kFirstTabStop);
  for (const KeyDesign& key : Keys()) {
    if (key.command == kFirstTabStop) continue;
    setTabOrder(previous, KeyFor(key.command));
    previous = KeyFor(key.command);
  }
  setTabOrder(previous, radixSlider_);

  PaintRedCaptions();
  installEventFilter(this);  // keys typed while no control has the focus
}

void MainWindow::PaintRedCaptions() {
  QList<QPushButton*> red;
  for (const KeyDesign& key : Keys())
    if (key.red) red << KeyFor(key.command);
  PaintCaptionsRed(palette(), red);
}

// A theme switched while the program runs: the red follows the new key face.
void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) PaintRedCaptions();
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && readout_ != nullptr)
    readout_->Activated();
}

void MainWindow::BuildMenu() {
  menuBar_ = menuBar();
  menuBar_->setObjectName(QStringLiteral("MainMenu1"));
  menuBar_->setNativeMenuBar(false);  // in the window, above the client area, as designed
  platform::StyleMenuBar(*menuBar_);
  const QFont menuFont = design::Font();
  const auto addMenu = [&](const char* name, const QString& caption) {
    QMenu* menu = menuBar_->addMenu(caption);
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
  editMenu_ = addMenu("N1", QStringLiteral("Правка"));
  const auto addCommand = [&](QMenu* menu, const char* name, Command command,
                              const QKeySequence& shortcut) {
    QAction* action = addItem(menu, name, Utf8(Caption(command)), shortcut);
    connect(action, &QAction::triggered, this, [this, command] { Press(command); });
    return action;
  };
  copyAction_ = addCommand(editMenu_, "N2", Command::kCopy, QKeySequence(Qt::CTRL | Qt::Key_C));
  pasteAction_ = addCommand(editMenu_, "N3", Command::kPaste, QKeySequence(Qt::CTRL | Qt::Key_V));
  settingsMenu_ = addMenu("N4", QStringLiteral("Настройка"));
  integerModeAction_ = addCommand(settingsMenu_, "N7", Command::kIntegerMode, {});
  fractionModeAction_ = addCommand(settingsMenu_, "N8", Command::kFractionMode, {});
  integerModeAction_->setCheckable(true);
  fractionModeAction_->setCheckable(true);
  fractionModeAction_->setChecked(true);
  helpMenu_ = addMenu("N5", QStringLiteral("Справка"));
  aboutAction_ = addItem(helpMenu_, "N6", QStringLiteral("О программе"), QKeySequence(Qt::Key_F1));
  connect(aboutAction_, &QAction::triggered, this, &MainWindow::OpenAboutWindow);
}

// F10 does what Alt pressed and let go alone does: the menu bar takes the
// keyboard with its first menu marked, or gives it back. The menu bar learns
// of Alt only from the key events themselves, so it is handed them (a press
// sent from here reaches it as the shortcut check that precedes a press).
void MainWindow::ToggleMenuKeyboard() {
  QWidget* target = focusWidget() != nullptr ? focusWidget() : this;
  QKeyEvent pressed(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  QCoreApplication::sendEvent(target, &pressed);
  QKeyEvent released(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &released);
}

void MainWindow::OpenAboutWindow() {
  Run([this] {
    auto* form = new AboutWindow(
        {copyAction_->shortcut(), pasteAction_->shortcut(), aboutAction_->shortcut()}, this);
    aboutWindow_ = form;
    form->show();
    form->raise();
    form->activateWindow();
  });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  // The program ends with its main window, however many about windows are open.
  if (event->isAccepted()) QCoreApplication::quit();
}

// ---- Keyboard -------------------------------------------

bool MainWindow::Type(unsigned char character) {
  const std::optional<Command> command = CommandForChar(character);
  // NUL (Ctrl+Space, Ctrl+@) does nothing, and is not passed on either.
  if (!command) return character == 0;
  Press(*command, Origin::kTyped);
  return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  auto* button = qobject_cast<QPushButton*>(watched);
  const Focus focus = watched == radixSlider_ ? Focus::kSlider
                      : button != nullptr     ? Focus::kKey
                                              : Focus::kNothing;
  const KeyRoute route =
      RouteKey(key->key(), key->modifiers(), key->text(), key->nativeVirtualKey(), focus);
  // The window itself sees a key that no control had, or one that a control
  // passed on (already seen here) or that the menu bar left while it has the
  // keyboard: of those only the key that gives the keyboard back is ours.
  if (watched == this && focusWidget() != nullptr && route.action != KeyRoute::Action::kMenuBar)
    return false;
  switch (route.action) {
    case KeyRoute::Action::kPressFocused:
      button->click();
      return true;
    case KeyRoute::Action::kType:
      return Type(route.character);
    case KeyRoute::Action::kStepSlider:
      radixSlider_->triggerAction(route.step);
      return true;
    case KeyRoute::Action::kMoveFocus:
      focusNextPrevChild(route.forward);
      return true;
    case KeyRoute::Action::kMenuBar:
      ToggleMenuKeyboard();
      return true;
    case KeyRoute::Action::kPass:
      break;
  }
  return false;
}

// ---- View ------------------------------------------------------------------

std::string MainWindow::DisplayText() const {
  return display_->Caption();
}

QPushButton* MainWindow::KeyFor(Command command) const {
  return keys_.at(static_cast<std::size_t>(command));
}

void MainWindow::SetDisplayText(std::string_view text) {
  display_->SetCaption(text);
}

void MainWindow::SetMemoryIndicator(std::string_view text) {
  memoryIndicator_->SetCaption(text);
}

void MainWindow::SetRadixIndicator(std::string_view text) {
  radixIndicator_->SetCaption(text);
}

void MainWindow::SetSliderPosition(int radix) {
  radixSlider_->setValue(radix);  // no movement report: the engine has the radix
}

void MainWindow::SetDigitKeyEnabled(int digit, bool enabled) {
  if (digit < 0 || digit >= static_cast<int>(kDigitCount)) return;
  KeyFor(DigitCommand(static_cast<unsigned>(digit)))->setEnabled(enabled);
}

void MainWindow::SetPointKeyEnabled(bool enabled) {
  KeyFor(Command::kPoint)->setEnabled(enabled);
}

void MainWindow::SetIntegerModeChecked(bool checked) {
  integerModeAction_->setChecked(checked);
}

void MainWindow::SetFractionModeChecked(bool checked) {
  fractionModeAction_->setChecked(checked);
}

void MainWindow::ShowMessage(std::string_view text) {
  ShowModal(QMessageBox::NoIcon, Utf8(text));
}

std::optional<std::string> MainWindow::ClipboardText() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasText()) return std::nullopt;
  return data->text().toStdString();
}

void MainWindow::SetClipboardText(std::string_view text) {
  QGuiApplication::clipboard()->setText(Utf8(text));
}

}  // namespace pcalc::ui
