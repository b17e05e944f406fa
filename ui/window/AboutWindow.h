// The about window (Form2 in the design): a fixed text in an editable memo and a
// button that closes the window. Each opening makes a new, modeless one.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QPlainTextEdit;
class QPushButton;
QT_END_NAMESPACE

namespace pcalc::ui {

class AboutWindow : public QWidget {
  Q_OBJECT

 public:
  // ownerShortcuts: the main window's menu shortcuts, which stay in force here
  // even where the memo has a binding of its own (Ctrl+C, Ctrl+V).
  AboutWindow(QList<QKeySequence> ownerShortcuts, QWidget* owner);

  // The designed size outside, frame and title bar included.
  static constexpr QSize kOuterSize{413, 414};

  // The 24 lines of the memo, joined by line feeds.
  static const QString& AboutText();

  QPlainTextEdit* Memo() const { return memo_; }       // Memo1
  QPushButton* OkButton() const { return okButton_; }  // Button1, "OK;)"

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OkClicked();  // this window; the program ends with the main window only

  QPlainTextEdit* memo_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QList<QKeySequence> ownerShortcuts_;
};

}  // namespace pcalc::ui
