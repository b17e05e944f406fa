// The character, word and line pieces of a one-line text, by offset.
#include "ui/accessible/TextSegments.h"

namespace pcalc::ui {

namespace {

enum class Kind { kBlank, kLetter, kMark };

// A character in the text's own sense: a surrogate pair is one.
int Width(const QString& text, int i) {
  return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

int CharStart(const QString& text, int i) {
  return i > 0 && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate() ? i - 1 : i;
}

Kind KindAt(const QString& text, int i) {
  const char32_t c = Width(text, i) == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1])
                                         : char32_t{text[i].unicode()};
  if (QChar::isSpace(c)) return Kind::kBlank;
  // A combining mark stays with the letter it marks.
  if (QChar::isLetterOrNumber(c) || QChar::isMark(c)) return Kind::kLetter;
  return Kind::kMark;
}

// The word that holds position p (0 <= p < size), found in one pass from the
// text's start, so it costs the same wherever p lies and never stalls.
TextSegment WordHolding(const QString& text, int p) {
  const int size = static_cast<int>(text.size());
  int start = 0;
  bool wordSeen = false;  // the first word's start is the text's
  Kind previous = Kind::kBlank;
  for (int i = 0; i < size; i += Width(text, i)) {
    const Kind kind = KindAt(text, i);
    const bool startsWord =
        kind != Kind::kBlank && (kind == Kind::kMark || previous != Kind::kLetter);
    previous = kind;
    if (!startsWord) continue;
    if (wordSeen) {
      if (i > p) return {start, i};
      start = i;
    }
    wordSeen = true;
  }
  return {start, size};
}

TextSegment Holding(const QString& text, int p, QAccessible::TextBoundaryType type) {
  if (type == QAccessible::CharBoundary) {
    const int start = CharStart(text, p);
    return {start, start + Width(text, start)};
  }
  return WordHolding(text, p);
}

}  // namespace

TextSegment FindSegment(const QString& text, int offset, QAccessible::TextBoundaryType type,
                        Relative where) {
  const int size = static_cast<int>(text.size());
  if (offset < 0 || offset > size || size == 0) return {};
  if (type != QAccessible::CharBoundary && type != QAccessible::WordBoundary) {
    // One line, and no sentence inside it: a point is a radix point here.
    return where == Relative::kAt ? TextSegment{0, size} : TextSegment{};
  }
  switch (where) {
    case Relative::kAt:
      return offset < size ? Holding(text, offset, type) : TextSegment{};
    case Relative::kBefore: {
      const int start = offset < size ? Holding(text, offset, type).start : size;
      return start > 0 ? Holding(text, start - 1, type) : TextSegment{};
    }
    case Relative::kAfter: {
      if (offset == size) return {};
      const int end = Holding(text, offset, type).end;
      return end < size ? Holding(text, end, type) : TextSegment{};
    }
  }
  return {};
}

QString CutSegment(const QString& text, TextSegment piece, int* start, int* end) {
  *start = piece.start;
  *end = piece.end;
  if (piece.start < 0) return {};
  return text.mid(piece.start, piece.end - piece.start);
}

}  // namespace pcalc::ui
