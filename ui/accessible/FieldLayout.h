// Where a field's text is painted, and where each character of its reading
// lies: one layout, which the painting and the assistive tools' geometry
// (a character's box, the character at a point) both use.
#pragma once

#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QString>

namespace pcalc::ui {

struct FieldLine {
  QRect area;       // where the text is drawn, aligned by `flags`
  int flags = 0;    // QPainter::drawText's flags
  QRect line;       // what the drawn text covers
  QString painted;  // the shown text as drawn and measured, one character for each of it
};

// The shown text on one line: each character that would end a line or jump
// to a tab stop (a pasted "12\n34") is a blank in what is drawn and measured.
FieldLine LayOutField(const QRect& contents, Qt::Alignment alignment, const QFontMetrics& metrics,
                      const QString& shown);

// A reading is the shown text with `pad` blanks before it and more after it,
// `count` characters in all; `pad` is -1 for a reading that stands for an
// empty field, which covers the whole area.
struct FieldReading {
  const QString& shown;
  int pad;
  int count;
};

// The box of the reading's character at `offset`, inside the area; empty for
// an offset outside the reading.
QRect ReadingCharacterBox(const FieldLine& line, const QFontMetrics& metrics,
                          const FieldReading& reading, int offset);

// The offset of the reading's character painted at `point`; -1 where none is.
int ReadingOffsetAt(const FieldLine& line, const QFontMetrics& metrics, const FieldReading& reading,
                    QPoint point);

}  // namespace pcalc::ui
