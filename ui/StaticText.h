// A static text field in the manner of the toolkit the calculator was designed
// for: a fixed-size frame that shows one caption, kept whole, painted plainly.
// The caption can be very long (a pasted text of a mebibyte); the field keeps
// it for reading back but lays out and paints only a bounded part of it.
#pragma once

#include <QFrame>
#include <QString>
#include <string>
#include <string_view>

QT_BEGIN_NAMESPACE
class QAccessibleInterface;
QT_END_NAMESPACE

namespace pcalc::ui {

class TStaticText : public QFrame {
  Q_OBJECT

 public:
  // Only this many trailing code points of a right-aligned caption (leading
  // ones of any other) are laid out: far more than the field can show.
  static constexpr std::size_t kShownChars = 256;
  // A caption at least this long (in bytes) has its buffer released when a
  // shorter one replaces it.
  static constexpr std::size_t kLongCaption = 64 * 1024;

  explicit TStaticText(Qt::Alignment alignment, QWidget* parent = nullptr);
  ~TStaticText() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view text);

  // The part of the caption that is painted (and reported to assistive tools).
  const QString& ShownText() const { return shown_; }
  Qt::Alignment Alignment() const { return alignment_; }

  // A spoken field tells a screen reader each new text as a notification,
  // which it speaks wherever the focus is.
  void SetSpoken(bool spoken) { spoken_ = spoken; }
  // The notification's accessible interface; null unless spoken.
  QAccessibleInterface* NoticeInterface();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Announce();

  std::string caption_;
  QString shown_;
  QString announced_;  // while an announcement is pending: what tools last heard
  bool announcing_ = false;
  bool spoken_ = false;
  unsigned notice_ = 0;  // QAccessible::Id of the notification, 0 before it exists
  Qt::Alignment alignment_;
};

}  // namespace pcalc::ui
