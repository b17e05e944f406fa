// The rules that hold between any two events of a session, on a calculator and
// its fake view. One list: the engine tests check it after every key of a
// script, the session fuzzer after every action.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "tests/FakeView.h"

namespace pcalc::testing {

// Called for each rule that does not hold, with the state that breaks it.
using BrokenRule = std::function<void(const char* rule, const std::string& detail)>;

// messagesBefore is the number of messages shown before the last event: the
// rules about a message apply to those shown since. `pasted`: the last event
// was a paste, which refuses a number too long to hold without resetting.
void CheckInvariants(const Calculator& c, const FakeView& v, std::size_t messagesBefore,
                     bool pasted, const BrokenRule& broken);

// The display as copied just now, pasted into the same state, comes back byte
// for byte, into the display and Current.Text, with no message: a text that
// pcalc made itself is a plain number in its own form already, or not a plain
// number and so pasted as it stands.
void CheckCopyPastesBack(const Calculator& c, const FakeView& v, const BrokenRule& broken);

// Printable form of a text with control and non-ASCII bytes escaped; long
// texts are shown by their start and length.
std::string Quote(std::string_view s);

// The message texts, written out here rather than taken from the engine, so
// that a wrong character in the engine's copy shows.
inline constexpr std::string_view kMsgMagnitude = "Превышение разрядности обрабатываемых чисел";
inline constexpr std::string_view kMsgDigits = "Превышение разрядности целой части числа";
inline constexpr std::string_view kMsgDivide = "Деление на 0!";

}  // namespace pcalc::testing
