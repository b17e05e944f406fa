// Code-point helpers for the UTF-8 texts the calculator holds. Number texts are
// ASCII, but a pasted text may hold anything; every length and cut rule counts
// code points so that no cut ever splits a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pcalc::utf8 {

// True for the bytes that continue a multi-byte sequence (10xxxxxx).
constexpr bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Number of code points in a valid UTF-8 text, counting no further than limit.
std::size_t Length(std::string_view s, std::size_t limit = static_cast<std::size_t>(-1));

// The first n code points of s (all of s when it has fewer).
std::string_view Prefix(std::string_view s, std::size_t n);

// s without its last code point (empty stays empty).
std::string_view DropLast(std::string_view s);

// s without its first code point (empty stays empty).
std::string_view DropFirst(std::string_view s);

// The first code point of s, as its bytes (empty for an empty s).
std::string_view First(std::string_view s);

// Bytes of s that do not form well-formed UTF-8 (stray, overlong, surrogate,
// truncated) become U+FFFD, so everything downstream may assume valid text.
std::string Sanitize(std::string_view s);

bool IsValid(std::string_view s);

}  // namespace pcalc::utf8
