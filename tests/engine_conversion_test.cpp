// The calculator's ValueToText: the conversion with its failure steps.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>

#include "tests/KeyScript.h"

namespace pcalc::testing {
namespace {

// Checks how the calculator's ValueToText turns the value of a number record into text in that
// record's radix, and what it leaves behind when it cannot. Each FailureCase gives a value, a
// radix and a wanted digit count; the test compares the returned text, the count written back and
// a Snapshot of the whole rig. An empty message marks a row that converts, where the snapshot must
// stay as it was.
struct FailureCase {
  const char* name;
  double value;
  int base;
  int fracDigits;
  std::string_view message;  // empty: the conversion succeeds
  const char* text;
  int count;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name << ": " << c.value << " radix " << c.base;
}

class CalculatorValueToText : public ::testing::TestWithParam<FailureCase> {};

// Converting another record (here one like the memory) on failure resets
// Current and the display, not that record; on success it changes nothing.
TEST_P(CalculatorValueToText, FailureSteps) {
  const FailureCase& c = GetParam();
  Rig rig;
  // Current becomes 1.8 in radix 16, that is 1.5 with one fraction digit, so a reset shows in its
  // text, value and count.
  RunScript(rig, "r16 1.8 MS");
  const Snapshot before = Snapshot::Of(rig);
  const PNumber number{" 5 ", c.value, static_cast<std::uint8_t>(c.base),
                       static_cast<std::uint8_t>(c.fracDigits)};
  // No row expects 99, so a call that leaves the count unwritten is noticed, on failure too.
  std::uint8_t count = 99;
  const std::string text = rig.calc.ValueToText(number, count);
  EXPECT_EQ(text, c.text);
  EXPECT_EQ(count, c.count);
  Snapshot want = before;
  if (!c.message.empty()) {
    // The zero takes the radix of Current, not of the converted record: a failing radix 2 row
    // still leaves a zero of radix 16.
    want.current = {" 0 ", 0, 16, 0};
    want.display = " 0 ";
    want.messages.emplace_back(c.message);
  }
  EXPECT_EQ(Snapshot::Of(rig), want);
  // The entries must already hold the zero, so the reset has to come before the message.
  for (const auto& shown : rig.view.shown) {
    EXPECT_EQ(shown.display, " 0 ");
    EXPECT_TRUE(SameNumber(shown.current, PNumber{" 0 ", 0, 16, 0}));
  }
}

// Fifteen digits is the limit. 3^15 is 14348907 and needs sixteen ternary digits; one less is
// fifteen twos, which leave no room for the wanted fraction digit, so the count falls from 1 to 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, CalculatorValueToText,
    ::testing::Values(
        FailureCase{"Shown", -26.5, 16, 3, "", "-1A.800", 3},
        FailureCase{"NaN", std::numeric_limits<double>::quiet_NaN(), 10, 2, kMsgMagnitude, " 0 ",
                    0},
        FailureCase{"NegativeNaN", -std::numeric_limits<double>::quiet_NaN(), 16, 0, kMsgMagnitude,
                    " 0 ", 0},
        FailureCase{"Infinite", std::numeric_limits<double>::infinity(), 10, 0, kMsgMagnitude,
                    " 0 ", 0},
        FailureCase{"BeyondMaxInt", -2147483648.0, 16, 1, kMsgMagnitude, " 0 ", 0},
        FailureCase{"SixteenBinaryDigits", 32768, 2, 0, kMsgDigits, " 0 ", 0},
        FailureCase{"SixteenTernaryDigits", 14348907, 3, 0, kMsgDigits, " 0 ", 0},
        FailureCase{"FifteenTernaryDigits", 14348906, 3, 1, "", " 222222222222222.", 0},
        FailureCase{"SixteenQuaternaryDigits", 1073741824, 4, 0, kMsgDigits, " 0 ", 0},
        FailureCase{"LargeInQuinary", 2147483647, 5, 0, "", " 13344223434042 ", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pcalc::testing
