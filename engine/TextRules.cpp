/*
 * Edits a number's text as keys arrive: a sign position, digits, then a closing blank or a point
 * with fraction digits; the edits look for the point to tell whether that blank has to be put
 * back.
 */
#include "engine/TextRules.h"

#include "number/PNumber.h"
#include "number/Utf8.h"

namespace pcalc {

namespace {

bool HasPoint(std::string_view text) {
  return text.find('.') != std::string_view::npos;
}

std::string Join(std::string_view head, std::string_view tail) {
  std::string out;
  out.reserve(head.size() + tail.size());
  out.append(head);
  out.append(tail);
  return out;
}

}  // namespace

bool IsZeroText(std::string_view text) {
  return utf8::Length(text, 4) == 3 && utf8::DropFirst(text).front() == '0';
}

std::string AppendZero(std::string_view text) {
  // " 0 " stays as it is, but " 0." also passes IsZeroText and must go on to become " 0.0".
  if (IsZeroText(text) && text.back() != '.') return std::string(text);
  if (HasPoint(text)) return Join(text, "0");
  return Join(utf8::DropLast(text), "0 ");
}

std::string AppendDigit(char key, std::string_view text) {
  const char tail[] = {key, ' '};
  // Tested before the zero case, so that 5 after " 0." gives " 0.5", not " 5 ".
  if (HasPoint(text)) return Join(text, std::string_view(tail, 1));
  if (IsZeroText(text)) return Join(utf8::First(text), std::string_view(tail, 2));
  return Join(utf8::DropLast(text), std::string_view(tail, 2));
}

std::string DeleteLastChar(std::string_view text) {
  if (utf8::Length(text, 4) == 3) return std::string(kZeroText);
  // A closing point gives the closing blank back: the text is an integer again.
  if (!text.empty() && text.find('.') == text.size() - 1) return Join(utf8::DropLast(text), " ");
  // Both the blank and the last digit go, then the blank returns: " 12 " becomes " 1 ".
  if (!HasPoint(text)) return Join(utf8::DropLast(utf8::DropLast(text)), " ");
  return std::string(utf8::DropLast(text));
}

}  // namespace pcalc
