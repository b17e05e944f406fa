// The calculator's main window: every control, the menu, and the wiring from
// each control's event to the engine's command. It holds no calculator logic
// and no calculator state; it realises pcalc::View, which only shows. Each
// control keeps its design name as its object name, so tests and tools find
// it by that name.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Calculator.h"
#include "engine/View.h"
#include "ui/accessible/Accessibility.h"

QT_BEGIN_NAMESPACE
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QSlider;
QT_END_NAMESPACE

namespace pcalc::ui {

class StaticField;
class RadixSlider;
class AboutWindow;
class Readout;

class MainWindow : public QMainWindow, public View, public DescribedWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The engine with its state, for tests.
  const Calculator& Engine() const { return calculator_; }

  // The newest about window, while it is open.
  AboutWindow* NewestAboutWindow() const;

  // The whole state as a screen reader says it; empty until the window has
  // started.
  QString Summary() const;
  // The window's description for assistive tools: the summary.
  QString Description() const override;

  // "О программе" (F1): opens a new about window.
  void OpenAboutWindow();

  // The display's caption as it stands, for tests.
  std::string DisplayText() const;

  // View.
  void SetDisplayText(std::string_view text) override;
  void SetMemoryIndicator(std::string_view text) override;
  void SetRadixIndicator(std::string_view text) override;
  void SetSliderPosition(int radix) override;
  void SetDigitKeyEnabled(int digit, bool enabled) override;
  void SetPointKeyEnabled(bool enabled) override;
  void SetIntegerModeChecked(bool checked) override;
  void SetFractionModeChecked(bool checked) override;
  void ShowMessage(std::string_view text) override;
  void SetClipboardText(std::string_view text) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Each runs one event's step in the engine; an exception that escapes it
  // ends that step only and is shown in an error box. What a screen reader
  // is told afterwards depends on the event (HeardAfter).
  // A key, a menu item or a typed character's command, with the
  // clipboard's text for a paste.
  void Press(Command command, Origin origin = Origin::kControl) noexcept;
  // A movement report of the slider, the user's or an assistive tool's.
  void SliderStepped() noexcept;
  // Any other step (start-up, the about window).
  template <class Step>
  void Run(Step&& step) noexcept;
  // Inside a catch: the escaped exception in an error box.
  void ReportEscaped() noexcept;
  // A modal box: the message of the engine or an error's text.
  void ShowModal(int icon, const QString& text);
  // F10: the menu bar takes the keyboard, or gives it back.
  void ToggleMenuKeyboard();
  // A typed character offered to the engine; true when it took it.
  bool Type(unsigned char character);
  // The system clipboard as plain UTF-8 text; nullopt when it holds no text.
  std::optional<std::string> ClipboardText() const;
  QPushButton* KeyFor(Command command) const;
  void BuildControls();
  void BuildMenu();
  void PaintRedCaptions();

  // Controls, in the order of the design.
  StaticField* display_ = nullptr;
  StaticField* memoryIndicator_ = nullptr;          // "M" or empty
  std::array<QPushButton*, kCommandCount> keys_{};  // by command; none for the menu's
  RadixSlider* radixSlider_ = nullptr;
  QLabel* radixLabel_ = nullptr;  // "Основание"
  StaticField* radixIndicator_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QMenu* editMenu_ = nullptr;              // "Правка"
  QAction* copyAction_ = nullptr;          // "Копировать"
  QAction* pasteAction_ = nullptr;         // "Вставить"
  QMenu* settingsMenu_ = nullptr;          // "Настройка"
  QMenu* helpMenu_ = nullptr;              // "Справка"
  QAction* aboutAction_ = nullptr;         // "О программе"
  QAction* integerModeAction_ = nullptr;   // "Целые"
  QAction* fractionModeAction_ = nullptr;  // "Дробные"

  QPointer<AboutWindow> aboutWindow_;  // the newest
  Readout* readout_ = nullptr;         // a child of the display
  Calculator calculator_{*this};
};

}  // namespace pcalc::ui
