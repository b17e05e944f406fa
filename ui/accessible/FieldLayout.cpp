// The one layout of a field's text, for its painting and for the boxes
// assistive tools ask for.
#include "ui/accessible/FieldLayout.h"

#include <QStyle>

namespace pcalc::ui {

namespace {

// The painter draws a line end or tab of a single line as a blank, but the
// metrics measure a line end as nothing and a tab to its stop; and it breaks
// the line at a line separator whatever the flags say.
bool DrawnAsBlank(QChar c) {
  return c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator;
}

}  // namespace

FieldLine LayOutField(const QRect& contents, Qt::Alignment alignment, const QFontMetrics& metrics,
                      const QString& shown) {
  FieldLine laid;
  laid.area = contents;
  laid.flags = static_cast<int>(alignment | Qt::TextSingleLine);
  laid.painted = shown;  // shared, unless a character is replaced
  for (qsizetype i = 0; i < shown.size(); ++i)
    if (DrawnAsBlank(shown[i])) laid.painted[i] = u' ';
  laid.line = QStyle::alignedRect(Qt::LeftToRight, alignment,
                                  QSize(metrics.horizontalAdvance(laid.painted), metrics.height()),
                                  contents);
  return laid;
}

// The blanks of the reading lie before the painted text, one blank's width
// each, or after it for a text that is not right-aligned.
QRect ReadingCharacterBox(const FieldLine& line, const QFontMetrics& metrics,
                          const FieldReading& reading, int offset) {
  if (offset < 0 || offset >= reading.count) return {};
  if (reading.pad < 0) return line.area;
  const QRect& text = line.line;
  const QString& shown = line.painted;
  const int blank = metrics.horizontalAdvance(u' ');
  const int index = offset - reading.pad;  // into the shown text
  QRect box;
  if (index < 0) {
    box = QRect(text.left() + index * blank, text.top(), blank, text.height());
  } else if (index < shown.size()) {
    // From where the text before it ends to where the text with it ends, as
    // the line is laid out (kerned), so the boxes tile the painted line.
    const int x = text.left() + metrics.horizontalAdvance(shown.left(index));
    const int next = text.left() + metrics.horizontalAdvance(shown.left(index + 1));
    box = QRect(x, text.top(), next - x, text.height());
  } else {
    box = QRect(text.right() + 1 + (index - static_cast<int>(shown.size())) * blank, text.top(),
                blank, text.height());
  }
  return box & line.area;
}

int ReadingOffsetAt(const FieldLine& line, const QFontMetrics& metrics, const FieldReading& reading,
                    QPoint point) {
  if (reading.pad < 0) return line.area.contains(point) && reading.count > 0 ? 0 : -1;
  if (!line.line.contains(point)) return -1;
  // The painted characters' own boxes, so that a box's centre is its character.
  for (int i = 0; i < reading.shown.size(); ++i)
    if (point.x() <= ReadingCharacterBox(line, metrics, reading, reading.pad + i).right())
      return reading.pad + i;
  return -1;
}

}  // namespace pcalc::ui
