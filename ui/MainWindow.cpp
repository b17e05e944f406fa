#include "ui/MainWindow.h"

#include <QAction>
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
#include <QPushButton>
#include <QScopeGuard>
#include <exception>

#include "ui/AboutWindow.h"
#include "ui/Accessibility.h"
#include "ui/Design.h"
#include "ui/Key.h"
#include "ui/KeyRouting.h"
#include "ui/KeyTable.h"
#include "ui/Presentation.h"
#include "ui/RadixSlider.h"
#include "ui/Readout.h"
#include "ui/StaticField.h"

namespace pcalc::ui {

namespace {

QString Utf8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

template <class Handler>
bool MainWindow::Run(Handler&& handler, Heard heard) noexcept {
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
void MainWindow::ShowModal(int icon, const QString& text) {
  radixSlider_->CancelMode();
  QMessageBox box(static_cast<QMessageBox::Icon>(icon), QGuiApplication::applicationDisplayName(),
                  text, QMessageBox::NoButton);
  box.setTextFormat(Qt::PlainText);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  InstallAccessibility();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Интерфейс р-ичного калькулятора"));
  setFont(design::Font());
  BuildControls();
  BuildMenu();
  layout()->setSizeConstraint(QLayout::SetFixedSize);  // a fixed single frame
  move(design::kWindowPosition);
  keys_[25]->setFocus();  // the first tab stop, "="
  Run([this] { calculator_.Start(); });
  // From here on a screen reader is told what each event changed.
  readout_ = new Readout(display_, [this] { return Now(); });
  display_->SetAccessibleChild(readout_->StatusBarId());
}

Scene MainWindow::Now() const {
  const std::string_view memory =
      StaticField::ShownPart(calculator_.state().memory.Text, display_->Alignment());
  return {display_->ShownText(),           Utf8(radixIndicator_->Caption()).toInt(),
          calculator_.state().memoryEmpty, Utf8(memory),
          calculator_.state().memory.Base, !FractionMode()};
}

QString MainWindow::Summary() const {
  return readout_ != nullptr ? ui::Summary(Now()) : QString();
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
    text->setBackgroundRole(QPalette::Light);  // the button-highlight colour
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

  for (const KeyDesign& key : Keys()) {
    auto* button = new Key(QString::fromUtf8(key.caption), client);
    button->setObjectName(QStringLiteral("BitBtn%1").arg(key.number));
    button->setGeometry(key.geometry);
    button->setAutoDefault(false);
    button->setAccessibleName(QString::fromUtf8(key.spoken));
    if (*key.hint != '\0') button->setToolTip(QString::fromUtf8(key.hint));
    if (key.description != nullptr)
      button->setAccessibleDescription(QString::fromUtf8(key.description));
    if (key.number >= 10 && key.number <= 15) button->setEnabled(false);
    button->installEventFilter(this);
    connect(button, &QPushButton::clicked, this, [this, click = key.click, heard = key.heard] {
      Run([&] { (calculator_.*click)(); }, heard);
    });
    keys_[static_cast<std::size_t>(key.number)] = button;
  }

  radixSlider_ = new RadixSlider(client);
  radixSlider_->setObjectName(QStringLiteral("TrackBar1"));
  radixSlider_->setGeometry(56, 256, 137, 33);
  radixSlider_->setAccessibleName(QStringLiteral("Основание"));
  radixSlider_->installEventFilter(this);
  // Every movement report of the user, also one that repeats the position (an
  // arrow at an end stop); the engine's writes go through SetSliderPosition.
  connect(radixSlider_, &QSlider::actionTriggered, this, [this] {
    Run([this] { calculator_.RadixChanged(); },
        radixSlider_->hasFocus() ? Heard::kFocusedSliderStep : Heard::kValue);
  });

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
  radixIndicator_->SetCaption("10");

  // Tab order: the keys by their Tab column, then the slider.
  std::array<QWidget*, kSliderTab - 1> order{};
  for (const KeyDesign& key : Keys())
    order[static_cast<std::size_t>(key.tab - 2)] = keys_[static_cast<std::size_t>(key.number)];
  order.back() = radixSlider_;
  for (std::size_t i = 1; i < order.size(); ++i)
    setTabOrder(order[i - 1], order[i]);

  PaintRedCaptions();
  installEventFilter(this);  // keys typed while no control has the focus
}

void MainWindow::PaintRedCaptions() {
  QList<QPushButton*> red;
  for (const KeyDesign& key : Keys())
    if (key.red) red << keys_[static_cast<std::size_t>(key.number)];
  PaintCaptionsRed(palette(), red);
}

// A theme switched while the program runs: the red follows the new key face.
void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) PaintRedCaptions();
}

void MainWindow::BuildMenu() {
  menuBar_ = menuBar();
  menuBar_->setObjectName(QStringLiteral("MainMenu1"));
  menuBar_->setNativeMenuBar(false);  // in the window, above the client area, as designed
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
  copyAction_ =
      addItem(editMenu_, "N2", QStringLiteral("Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C));
  pasteAction_ =
      addItem(editMenu_, "N3", QStringLiteral("Вставить"), QKeySequence(Qt::CTRL | Qt::Key_V));
  settingsMenu_ = addMenu("N4", QStringLiteral("Настройка"));
  integerModeAction_ = addItem(settingsMenu_, "N7", QStringLiteral("Целые"), {});
  fractionModeAction_ = addItem(settingsMenu_, "N8", QStringLiteral("Дробные"), {});
  integerModeAction_->setCheckable(true);
  fractionModeAction_->setCheckable(true);
  fractionModeAction_->setChecked(true);
  helpMenu_ = addMenu("N5", QStringLiteral("Справка"));
  aboutAction_ = addItem(helpMenu_, "N6", QStringLiteral("О программе"), QKeySequence(Qt::Key_F1));

  const auto wire = [this](QAction* item, void (Calculator::*click)(), Heard heard) {
    connect(item, &QAction::triggered, this,
            [this, click, heard] { Run([&] { (calculator_.*click)(); }, heard); });
  };
  wire(copyAction_, &Calculator::Copy, Heard::kValue);
  wire(pasteAction_, &Calculator::Paste, Heard::kValue);
  wire(integerModeAction_, &Calculator::IntegerMode, Heard::kMode);
  wire(fractionModeAction_, &Calculator::FractionMode, Heard::kMode);
  connect(aboutAction_, &QAction::triggered, this, &MainWindow::OpenAboutWindow);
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

bool MainWindow::KeyPress(unsigned char code) {
  bool consumed = false;
  const bool completed = Run([&] { consumed = calculator_.KeyPress(code); },
                             code == '.' ? Heard::kPoint : Heard::kValue);
  // A failed handler takes the character too; NUL (Ctrl+Space, Ctrl+@) does
  // nothing, and is not passed on either.
  return !completed || consumed || code == 0;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, event);
  // The window itself sees a key only when no control has the focus; otherwise
  // it is a key that a control passed on, already seen here.
  if (watched == this && focusWidget() != nullptr) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  auto* button = qobject_cast<QPushButton*>(watched);
  const Focus focus = watched == radixSlider_ ? Focus::kSlider
                      : button != nullptr     ? Focus::kKey
                                              : Focus::kNothing;
  const KeyRoute route = RouteKey(key->key(), key->modifiers(), key->text(), focus);
  switch (route.action) {
    case KeyRoute::Action::kPressFocused:
      button->click();
      return true;
    case KeyRoute::Action::kType:
      return KeyPress(route.character);
    case KeyRoute::Action::kStepSlider:
      radixSlider_->triggerAction(route.step);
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

std::string MainWindow::DisplayText() const {
  return display_->Caption();
}

void MainWindow::SetDisplayText(std::string_view text) {
  display_->SetCaption(text);
}

void MainWindow::SetMemoryIndicator(std::string_view text) {
  memoryIndicator_->SetCaption(text);
}

void MainWindow::SetBaseIndicator(std::string_view text) {
  radixIndicator_->SetCaption(text);
}

// The position that the last movement report gave: inside actionTriggered the
// slider's value has not caught up yet.
int MainWindow::SliderPosition() const {
  return radixSlider_->sliderPosition();
}

void MainWindow::SetSliderPosition(int position) {
  radixSlider_->setValue(position);  // no movement report: the engine runs its own change
}

void MainWindow::SetDigitKeyEnabled(int digit, bool enabled) {
  if (digit < 0 || digit > 15) return;
  keys_[static_cast<std::size_t>(digit)]->setEnabled(enabled);
}

void MainWindow::SetPointKeyEnabled(bool enabled) {
  keys_[27]->setEnabled(enabled);
}

void MainWindow::SetIntegerModeChecked(bool checked) {
  integerModeAction_->setChecked(checked);
}

void MainWindow::SetFractionModeChecked(bool checked) {
  fractionModeAction_->setChecked(checked);
}

bool MainWindow::FractionMode() const {
  return fractionModeAction_->isChecked();
}

void MainWindow::ShowMessage(std::string_view text) {
  ShowModal(QMessageBox::NoIcon, Utf8(text));
}

std::optional<std::string> MainWindow::ClipboardText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasText()) return std::nullopt;
  return data->text().toStdString();
}

void MainWindow::SetClipboardText(std::string_view text) {
  QGuiApplication::clipboard()->setText(Utf8(text));
}

}  // namespace pcalc::ui
