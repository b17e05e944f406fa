// A static text field in the manner of the toolkit the calculator was designed
// for: a fixed-size frame that shows one caption, kept whole, painted plainly.
// The caption can be very long (a pasted text of a mebibyte); the field keeps
// it for reading back but lays out and paints only a bounded part of it.
#pragma once

#include <QAccessible>
#include <QFrame>
#include <QString>
#include <string>
#include <string_view>

#include "ui/accessible/FieldLayout.h"
#include "ui/accessible/ShownText.h"

namespace pcalc::ui {

class StaticField : public QFrame {
  Q_OBJECT

 public:
  // Only this many trailing code points of a right-aligned caption (leading
  // ones of any other) are laid out: far more than the field can show.
  static constexpr std::size_t kShownChars = ui::kShownChars;
  // A caption at least this long (in bytes) has its buffer released when a
  // shorter one replaces it.
  static constexpr std::size_t kLongCaption = 64 * 1024;

  explicit StaticField(Qt::Alignment alignment, QWidget* parent = nullptr);
  ~StaticField() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view text);

  // The part of the caption that is painted.
  const QString& ShownText() const { return shown_; }

  // What assistive tools read: the painted text set in blanks to at least
  // `width` characters, on the side away from its alignment, as the field
  // shows it; `whenEmpty` for an empty field. Orca's flat review reads a text
  // again at the offsets it first found, until the focus moves, so a reading
  // of one fixed length stays current as the caption changes.
  void SetReading(int width, const QString& whenEmpty = {});
  const QString& Reading() const { return reading_; }
  // How many blanks come before the painted text in the reading; -1 when the
  // reading stands for an empty field.
  int ReadingPad() const { return readingPad_; }
  Qt::Alignment Alignment() const { return alignment_; }
  FieldReading ReadingLayout() const {
    return {shown_, readingPad_, static_cast<int>(reading_.size())};
  }

  // Where the shown text is painted, by the one layout that assistive tools
  // measure its characters with.
  FieldLine Line() const;

  // One accessible without an object of its own that assistive tools find
  // under the field (the display's spoken readout); null for none.
  void SetAccessibleChild(QAccessible::Id child) { child_ = child; }
  QAccessibleInterface* AccessibleChild() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Reread();

  std::string caption_;
  QString shown_;
  QString reading_;
  QString whenEmpty_;
  int readingWidth_ = 0;
  int readingPad_ = 0;
  QAccessible::Id child_ = 0;  // 0 for none; gone once it is unregistered
  Qt::Alignment alignment_;
};

}  // namespace pcalc::ui
