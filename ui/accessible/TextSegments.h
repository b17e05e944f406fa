// The pieces of a one-line text that an assistive tool asks for by offset:
// a character, a word, or the whole line (a sentence, a line, a paragraph).
// A word is a run of letters and digits, or one other mark on its own, so a
// number's sign and point stand apart from its digits; it runs on to the
// next word's start, and the blanks before the first word belong to it.
// Every query answers at once, whatever the offset: one outside the text
// gets an empty piece.
#pragma once

#include <QAccessible>
#include <QString>

namespace pcalc::ui {

struct TextSegment {
  int start = -1;  // -1 for none
  int end = -1;

  friend bool operator==(const TextSegment&, const TextSegment&) = default;
};

enum class Relative { kAt, kBefore, kAfter };

TextSegment FindSegment(const QString& text, int offset, QAccessible::TextBoundaryType type,
                        Relative where);

// The piece's text, with its offsets written to `start` and `end`.
QString CutSegment(const QString& text, TextSegment piece, int* start, int* end);

}  // namespace pcalc::ui
