// Well-formed UTF-8 by the table of the Unicode standard, kept apart from the
// calculator's own check so that one cannot hide a fault of the other. Built
// without coverage tracing: it scans megabytes and should guide nothing.
#pragma once

#include <string_view>

namespace pcalc::testing {

bool WellFormed(std::string_view s);

}  // namespace pcalc::testing
