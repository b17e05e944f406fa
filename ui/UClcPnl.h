// The calculator's main window, Form1: every control of the design,
// the menu, and the wiring from each control event to the engine's handler of
// the same name. It holds no calculator logic; it realises pcalc::View.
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

class TStaticText;
class TTrackBar;
class TForm2;
class Readout;

class TForm1 : public QMainWindow, public View {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The engine with its state, for tests.
  const Calculator& Engine() const { return calculator_; }

  // The newest about window, while it is open.
  TForm2* Form2() const;

  // "О программе" (N6, F1): opens a new about window.
  void N6Click();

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
  // A typed character through FormKeyPress; true when it was consumed.
  bool KeyPress(unsigned char code);
  void BuildControls();
  void BuildMenu();
  void PaintRedCaptions();

  // Controls, in the order of the design.
  TStaticText* StaticText1 = nullptr;     // display
  TStaticText* StaticText2 = nullptr;     // memory indicator
  std::array<QPushButton*, 33> BitBtn{};  // BitBtn0 .. BitBtn32; no key 23
  TTrackBar* TrackBar1 = nullptr;
  QLabel* Label1 = nullptr;
  TStaticText* StaticText3 = nullptr;  // base indicator
  QMenuBar* MainMenu1 = nullptr;
  QMenu* N1 = nullptr;    // "Правка"
  QAction* N2 = nullptr;  // "Копировать"
  QAction* N3 = nullptr;  // "Вставить"
  QMenu* N4 = nullptr;    // "Настройка"
  QMenu* N5 = nullptr;    // "Справка"
  QAction* N6 = nullptr;  // "О программе"
  QAction* N7 = nullptr;  // "Целые"
  QAction* N8 = nullptr;  // "Дробные"

  QPointer<TForm2> form2_;
  Readout* readout_ = nullptr;  // a child of the display
  Calculator calculator_{*this};
};

}  // namespace pcalc::ui
