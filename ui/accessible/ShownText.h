// The part of a caption that a field lays out and paints, and that a listener
// is told of: a pasted mebibyte is kept whole, but only its end (or its start)
// can be seen.
#pragma once

#include <cstddef>
#include <string_view>

#include "number/Utf8.h"

namespace pcalc::ui {

// Far more code points than a field can show.
inline constexpr std::size_t kShownChars = 256;

// The last (`tail`) or the first kShownChars code points of a UTF-8 text,
// without scanning the rest.
inline std::string_view ShownPart(std::string_view s, bool tail) {
  if (s.size() <= kShownChars) return s;  // n code points take at least n bytes
  if (!tail) return utf8::Prefix(s, kShownChars);
  std::size_t i = s.size();
  for (std::size_t count = 0; i > 0 && count < kShownChars;) {
    --i;
    if (!utf8::IsContinuation(s[i])) ++count;
  }
  return s.substr(i);
}

}  // namespace pcalc::ui
