// The about window, Form2: a fixed text in an editable memo and a
// button that closes the window. Each opening makes a new, modeless one.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QPlainTextEdit;
class QPushButton;
QT_END_NAMESPACE

namespace pcalc::ui {

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  // ownerShortcuts: the main window's menu shortcuts, which stay in force here
  // even where the memo has a binding of its own (Ctrl+C, Ctrl+V).
  TForm2(QList<QKeySequence> ownerShortcuts, QWidget* owner);

  // The 24 lines of the memo, joined by line feeds.
  static const QString& AboutText();

  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* Button1 = nullptr;  // "OK;)"

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Button1Click();  // closes this window only

  QList<QKeySequence> ownerShortcuts_;
};

}  // namespace pcalc::ui
