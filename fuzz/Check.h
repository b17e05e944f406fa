// Breaking an invariant must stop the fuzzer the way a crash does, with the
// broken rule named, so the saved input explains itself.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/Invariants.h"

namespace pcalc::fuzz {

[[noreturn]] inline void Fail(const char* rule, const std::string& detail) {
  std::fprintf(stderr, "\n*** invariant broken: %s\n    %s\n", rule, detail.c_str());
  std::abort();
}

using testing::Quote;

}  // namespace pcalc::fuzz

#define PCALC_FUZZ_CHECK(cond, rule, detail)        \
  do {                                              \
    if (!(cond)) ::pcalc::fuzz::Fail(rule, detail); \
  } while (0)
