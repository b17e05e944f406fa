// Breaking an invariant must stop the fuzzer the way a crash does, with the
// broken rule named, so the saved input explains itself.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace pcalc::fuzz {

[[noreturn]] inline void Fail(const char* rule, const std::string& detail) {
  std::fprintf(stderr, "\n*** invariant broken: %s\n    %s\n", rule, detail.c_str());
  std::abort();
}

// Printable form of a text with control and non-ASCII bytes escaped; long
// texts are shown by their start and length.
inline std::string Quote(const std::string& s) {
  constexpr std::size_t kShown = 120;
  std::string out = "\"";
  for (unsigned char c : std::string_view(s).substr(0, kShown)) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  out += '"';
  if (s.size() > kShown) out += "... (" + std::to_string(s.size()) + " bytes)";
  return out;
}

}  // namespace pcalc::fuzz

#define PCALC_FUZZ_CHECK(cond, rule, detail)        \
  do {                                              \
    if (!(cond)) ::pcalc::fuzz::Fail(rule, detail); \
  } while (0)
