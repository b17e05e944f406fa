// A key of the calculator: a push button of a class of its own, so that
// assistive tools get its accessible description only where one is given,
// never its tool tip, and the keyboard key that types it (ui/accessible/Accessibility.cpp),
// and its caption has the room the design gives it.
#pragma once

#include <QKeySequence>
#include <QPushButton>
#include <QRect>

namespace pcalc::ui {

class Key final : public QPushButton {
  Q_OBJECT

 public:
  Key(const QString& caption, QWidget* parent);

  // Where the caption is drawn, and clipped.
  QRect CaptionRect() const;

  // The keyboard key that does what a click does, told to assistive tools;
  // not a shortcut of the button (the window's keyboard table routes it).
  void SetTypedKey(const QKeySequence& key) { typedKey_ = key; }
  const QKeySequence& TypedKey() const { return typedKey_; }

 protected:
  // The style's own push button, but with the caption where the platform
  // puts it (ui/platform/Platform.h), if it does.
  void paintEvent(QPaintEvent* event) override;

 private:
  QKeySequence typedKey_;
};

}  // namespace pcalc::ui
