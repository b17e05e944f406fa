#include "number/Utf8.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace pcalc::utf8 {

namespace {

// Length of the well-formed sequence that starts at s[i], or 0 if none does.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return 1;
  std::size_t n;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    if (b0 == 0xE0) lo = 0xA0;  // overlong
    if (b0 == 0xED) hi = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    if (b0 == 0xF0) lo = 0x90;  // overlong
    if (b0 == 0xF4) hi = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  const auto b1 = static_cast<unsigned char>(s[i + 1]);
  if (b1 < lo || b1 > hi) return 0;
  for (std::size_t k = 2; k < n; ++k) {
    if (!IsContinuation(s[i + k])) return 0;
  }
  return n;
}

}  // namespace

std::size_t Length(std::string_view s, std::size_t limit) {
  std::size_t n = 0;
  for (char c : s) {
    if (!IsContinuation(c) && n++ == limit) return limit;
  }
  return n;
}

std::string_view Prefix(std::string_view s, std::size_t n) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!IsContinuation(s[i]) && seen++ == n) return s.substr(0, i);
  }
  return s;
}

std::string_view DropLast(std::string_view s) {
  std::size_t i = s.size();
  while (i > 0 && IsContinuation(s[i - 1]))
    --i;
  return s.substr(0, i > 0 ? i - 1 : 0);
}

std::string_view First(std::string_view s) {
  if (s.empty()) return s;
  std::size_t i = 1;
  while (i < s.size() && IsContinuation(s[i]))
    ++i;
  return s.substr(0, i);
}

std::string_view DropFirst(std::string_view s) {
  return s.substr(First(s).size());
}

std::string Sanitize(std::string_view s) {
  if (IsValid(s)) return std::string(s);
  // A paste can be megabytes long: write into room for the worst case (every
  // byte replaced by three) and cut to size once. With a 32-bit size that
  // room would wrap around for a text of over 1.4 GB: fail as allocation does.
  if (s.size() > std::string().max_size() / 3) throw std::length_error("paste too long");
  std::string out(s.size() * 3, '\0');
  char* w = out.data();
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = SequenceLength(s, i);
    if (n == 0) {
      *w++ = '\xEF';  // U+FFFD
      *w++ = '\xBF';
      *w++ = '\xBD';
      ++i;
    } else {
      s.copy(w, n, i);
      w += n;
      i += n;
    }
  }
  out.resize(static_cast<std::size_t>(w - out.data()));
  return out;
}

bool IsValid(std::string_view s) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  for (std::size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      // ASCII, what nearly every paste is: its run eight bytes at a time.
      ++i;
      for (std::uint64_t word = 0; i + sizeof word <= s.size(); i += sizeof word) {
        std::memcpy(&word, s.data() + i, sizeof word);
        if ((word & kHighBits) != 0) break;
      }
      continue;
    }
    const std::size_t n = SequenceLength(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

}  // namespace pcalc::utf8
