// The runner of the key-sequence tables; the tables are in the engine_*_test
// files, one per area of the calculator.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/KeyScript.h"

namespace pcalc::testing {
namespace {

TEST_P(KeySequence, Run) {
  const SequenceCase& c = GetParam();
  Rig rig;
  if (c.clipboard != nullptr) rig.view.clipboard = std::string(c.clipboard);
  // A row with radix 16 starts there through a slider move made before any key, so its digits are
  // read in that radix.
  if (c.radix != 10) rig.view.MoveSlider(c.radix);
  // Stops here if the setup already reported something, since the message list compared below must
  // come from the keys alone.
  ASSERT_TRUE(rig.view.messages.empty());
  RunScript(rig, c.keys);

  const Calculator& calc = rig.calc;
  EXPECT_EQ(rig.view.display, c.display);
  EXPECT_EQ(calc.state().current.Text.str(), c.text != nullptr ? c.text : c.display);
  EXPECT_EQ(calc.state().current.Value, c.value);
  // -0.0 == 0.0 holds, so the value check above cannot tell them apart; StoreNegativeZeroEmpties
  // relies on this line.
  EXPECT_EQ(std::signbit(calc.state().current.Value), std::signbit(c.value)) << "sign of the value";
  EXPECT_EQ(calc.state().current.FracDigits, c.count);
  // A base of 0 means the row expects to end in its starting radix.
  EXPECT_EQ(calc.state().current.Base, c.base != 0 ? c.base : c.radix);
  EXPECT_EQ(rig.view.messages, std::vector<std::string>(c.messages.begin(), c.messages.end()));
  EXPECT_EQ(rig.view.memoryIndicator, c.memory);
  EXPECT_EQ(calc.state().pendingOp, c.pending);
  EXPECT_EQ(calc.state().savedOp, c.saved);
  // An unset optional skips its check, so a row states only what it is about.
  if (c.entry) {
    EXPECT_EQ(calc.state().entryStarted, *c.entry);
  }
  if (c.operand) {
    EXPECT_EQ(calc.state().operand.Value, *c.operand);
  }
  if (c.mem) {
    EXPECT_EQ(calc.state().memory.Text.str(), c.mem->text);
    EXPECT_EQ(calc.state().memory.Value, c.mem->value);
    EXPECT_EQ(calc.state().memory.Base, c.mem->base);
    EXPECT_EQ(calc.state().memory.FracDigits, c.mem->count);
  }
  // Every failure resets the number and the display before it reports.
  for (const auto& shown : rig.view.shown) {
    // Looks at the recorded states, not the final one: AddTooLongThenRecall ends on 32767 yet must
    // have passed through zero.
    EXPECT_EQ(shown.display, " 0 ");
    EXPECT_EQ(shown.current.Text.str(), " 0 ");
    EXPECT_EQ(shown.current.Value, 0);
    EXPECT_EQ(shown.current.FracDigits, 0);
  }
}

}  // namespace
}  // namespace pcalc::testing
