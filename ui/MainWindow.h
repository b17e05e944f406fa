// The calculator's main window (Form1 in the design): every control, the menu,
// and the wiring from each control's event to the engine's handler. It holds
// no calculator logic; it realises pcalc::View. Each control keeps its design
// name as its object name (BitBtn25, TrackBar1, N7), so tests and tools find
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
#include "ui/Narration.h"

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

class MainWindow : public QMainWindow, public View {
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

  // "О программе" (N6, F1): opens a new about window.
  void OpenAboutWindow();

  // View.
  std::string DisplayText() const override;
  void SetDisplayText(std::string_view text) override;
  void SetMemoryIndicator(std::string_view text) override;
  void SetBaseIndicator(std::string_view text) override;
  int SliderPosition() const override;
  void SetSliderPosition(int position) override;
  void SetDigitKeyEnabled(int digit, bool enabled) override;
  void SetPointKeyEnabled(bool enabled) override;
  void SetIntegerModeChecked(bool checked) override;
  void SetFractionModeChecked(bool checked) override;
  bool FractionMode() const override;
  void ShowMessage(std::string_view text) override;
  std::optional<std::string> ClipboardText() override;
  void SetClipboardText(std::string_view text) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Runs one engine handler; an exception that escapes it ends that handler
  // only and is shown in an error box. Returns false when one escaped.
  // What a screen reader is told afterwards depends on `heard`.
  template <class Handler>
  bool Run(Handler&& handler, Heard heard = Heard::kValue) noexcept;
  // What the user can now perceive, for the readout.
  Scene Now() const;
  // A modal box: the message of the engine or an error's text.
  void ShowModal(int icon, const QString& text);
  // A typed character offered to the engine; true when it was consumed.
  bool KeyPress(unsigned char code);
  void BuildControls();
  void BuildMenu();
  void PaintRedCaptions();

  // Controls, in the order of the design, with their object names.
  StaticField* display_ = nullptr;          // StaticText1
  StaticField* memoryIndicator_ = nullptr;  // StaticText2, "M" or empty
  std::array<QPushButton*, 33> keys_{};     // BitBtn0 .. BitBtn32; no key 23
  RadixSlider* radixSlider_ = nullptr;      // TrackBar1
  QLabel* radixLabel_ = nullptr;            // Label1, "Основание"
  StaticField* radixIndicator_ = nullptr;   // StaticText3
  QMenuBar* menuBar_ = nullptr;             // MainMenu1
  QMenu* editMenu_ = nullptr;               // N1, "Правка"
  QAction* copyAction_ = nullptr;           // N2, "Копировать"
  QAction* pasteAction_ = nullptr;          // N3, "Вставить"
  QMenu* settingsMenu_ = nullptr;           // N4, "Настройка"
  QMenu* helpMenu_ = nullptr;               // N5, "Справка"
  QAction* aboutAction_ = nullptr;          // N6, "О программе"
  QAction* integerModeAction_ = nullptr;    // N7, "Целые"
  QAction* fractionModeAction_ = nullptr;   // N8, "Дробные"

  QPointer<AboutWindow> aboutWindow_;  // the newest
  Readout* readout_ = nullptr;         // a child of the display
  Calculator calculator_{*this};
};

}  // namespace pcalc::ui
