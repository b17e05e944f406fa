// The memory register: MC, MR, MS and M+, and the indicator.
#include <gtest/gtest.h>

#include "tests/KeyScript.h"

namespace pcalc::testing {
namespace {

// In radix 2 these 16 characters read as 15 nines at face value, 294903,
// which needs 19 binary digits: a number that cannot be shown in radix 2.
constexpr const char* kTooLongForBinary = " 9999999999999999";

const SequenceCase kMemoryCases[] = {
    {.name = "StoreShowsIndicator",
     .keys = "5 MS",
     .display = " 5 ",
     .value = 5,
     .memory = "M",
     .entry = false,
     .mem = MemoryRecord{" 5 ", 5, 10, 0}},
    {.name = "StoreNegative",
     .keys = "5 +/- MS",
     .display = "-5 ",
     .value = -5,
     .memory = "M",
     .mem = MemoryRecord{"-5 ", -5, 10, 0}},
    {.name = "StoreKeepsTextAsTyped",
     .keys = "0.30 MS",
     .display = " 0.30",
     .value = 0.3,
     .count = 2,
     .memory = "M",
     .mem = MemoryRecord{" 0.30", 0.3, 10, 2}},
    {.name = "Recall",
     .keys = "5 MS 8 MR",
     .display = " 5 ",
     .value = 5,
     .memory = "M",
     .entry = false,
     .operand = 5},
    {.name = "RecallThenDigitStartsNumber",
     .keys = "5 MS 3 MR 4",
     .display = " 4 ",
     .value = 4,
     .memory = "M",
     .operand = 5},
    {.name = "RecallAsRightOperand",
     .keys = "7 MS 2 + MR =",
     .display = " 9 ",
     .value = 9,
     .memory = "M",
     .operand = 2},
    {.name = "StoreZeroEmpties",
     .keys = "5 MS 0 MS",
     .display = " 0 ",
     .value = 0,
     .entry = false,
     .mem = MemoryRecord{" 5 ", 0, 10, 0}},
    {.name = "StoreNegativeZeroEmpties",
     .keys = "5 MS +/- MS",
     .display = "-0 ",
     .value = -0.0,
     .mem = MemoryRecord{" 5 ", 0, 10, 0}},
    {.name = "AddAfterEmptied",
     .keys = "5 MS 0 MS 3 M+ MR",
     .display = " 3 ",
     .value = 3,
     .memory = "M",
     .mem = MemoryRecord{" 3 ", 3, 10, 0}},
    {.name = "AddOnEmpty",
     .keys = "5 M+",
     .display = " 5 ",
     .value = 5,
     .memory = "M",
     .entry = false,
     .mem = MemoryRecord{" 5 ", 5, 10, 0}},
    {.name = "AddOnEmptyRecall", .keys = "5 M+ MR", .display = " 5 ", .value = 5, .memory = "M"},
    {.name = "AddTwice",
     .keys = "7 M+ M+ MR",
     .display = " 14 ",
     .value = 14,
     .memory = "M",
     .mem = MemoryRecord{" 14 ", 14, 10, 0}},
    {.name = "AddKeepsDisplay",
     .keys = "5 MS 3 M+",
     .display = " 3 ",
     .value = 3,
     .memory = "M",
     .mem = MemoryRecord{" 8 ", 8, 10, 0}},
    {.name = "AddToZeroEmpties",
     .keys = "5 MS 5 +/- M+",
     .display = "-5 ",
     .value = -5,
     .mem = MemoryRecord{" 0 ", 0, 10, 0}},
    {.name = "AddToZeroThenRecall",
     .keys = "5 MS 5 +/- M+ MR",
     .display = "-5 ",
     .value = -5,
     .entry = false},
    {.name = "AddTakesCurrentCount",
     .keys = "0.25 MS 1 M+",
     .display = " 1 ",
     .value = 1,
     .memory = "M",
     .mem = MemoryRecord{" 1 ", 1.25, 10, 0}},
    {.name = "AddTakesCurrentCountRecall",
     .keys = "0.25 MS 1 M+ MR",
     .display = " 1 ",
     .value = 1.25,
     .memory = "M"},
    {.name = "RecallEmptyEndsEntry", .keys = "1 MR 7", .display = " 7 ", .value = 7, .operand = 1},
    {.name = "ClearEmptyEndsEntry", .keys = "1 MC 7", .display = " 7 ", .value = 7, .operand = 1},
    {.name = "ClearThenRecall",
     .keys = "5 MS MC MR",
     .display = " 5 ",
     .value = 5,
     .entry = false,
     .mem = MemoryRecord{" 5 ", 0, 10, 0}},

    // The memory keeps its radix; MR brings the calculator back to it.
    {.name = "RecallRestoresRadix",
     .keys = "5 MS r2 MR",
     .display = " 5 ",
     .value = 5,
     .memory = "M",
     .base = 10},
    {.name = "AddTakesCurrentRadix",
     .keys = "5 MS r2 11 M+",
     .display = " 11 ",
     .value = 3,
     .memory = "M",
     .mem = MemoryRecord{" 1000 ", 8, 2, 0},
     .base = 2},
    {.name = "RecallMovesToMemoryRadix",
     .keys = "5 MS r2 11 M+ r10 MR",
     .display = " 1000 ",
     .value = 8,
     .memory = "M",
     .base = 2},
    {.name = "RecallFraction",
     .keys = "2.5 MS r2 MR",
     .display = " 2.5",
     .value = 2.5,
     .count = 1,
     .memory = "M",
     .base = 10},
    {.name = "RecallEnablesMemoryDigits",
     .radix = 16,
     .keys = "F MS r10 MR",
     .display = " F ",
     .value = 15,
     .memory = "M",
     .base = 16},
    // The slider write runs the base change on the copy MR has just taken, so
    // the text is converted afresh; without a move it is shown as stored.
    {.name = "RecallAfterMoveConvertsAfresh",
     .keys = "0.30 MS r2 MR",
     .display = " 0.29",
     .value = 0.3,
     .count = 2,
     .memory = "M",
     .entry = false,
     .base = 10},
    {.name = "RecallWithoutMoveShowsStoredText",
     .keys = "0.30 MS 7 MR",
     .display = " 0.30",
     .value = 0.3,
     .count = 2,
     .memory = "M"},
    {.name = "RecallOfPastedText",
     .keys = "paste MS 7 MR",
     .display = "x5y",
     .value = 5,
     .memory = "M",
     .clipboard = "x5y"},
    {.name = "RecallOfPastedNumber",
     .keys = "paste MS 7 MR",
     .display = " 1 2 ",
     .value = 102,
     .memory = "M",
     .clipboard = " 1 2 "},
    {.name = "RecallConversionFails",
     .radix = 2,
     .keys = "paste MS r10 MR",
     .display = " 0 ",
     .value = 0,
     .messages = {kMsgDigits},
     .memory = "M",
     .entry = false,
     .mem = MemoryRecord{kTooLongForBinary, 294903, 2, 0},
     .clipboard = kTooLongForBinary},

    // An M+ whose sum cannot be shown reports it and leaves the memory as it was.
    {.name = "AddTooLongForRadix",
     .radix = 2,
     .keys = "111111111111111 MS M+",
     .display = " 0 ",
     .value = 0,
     .messages = {kMsgDigits},
     .memory = "M",
     .entry = false,
     .mem = MemoryRecord{" 111111111111111 ", 32767, 2, 0}},
    {.name = "AddTooLongThenRecall",
     .radix = 2,
     .keys = "111111111111111 MS M+ MR",
     .display = " 111111111111111 ",
     .value = 32767,
     .messages = {kMsgDigits},
     .memory = "M"},
    {.name = "AddTooLongOnEmpty",
     .radix = 2,
     .keys = "paste M+",
     .display = " 0 ",
     .value = 0,
     .messages = {kMsgDigits},
     .mem = MemoryRecord{" 0 ", 0, 10, 0},
     .clipboard = kTooLongForBinary},
    {.name = "AddTooLongKeepsMemoryRadix",
     .keys = "0.5 MS r2 paste M+ MR",
     .display = " 0.5",
     .value = 0.5,
     .count = 1,
     .messages = {kMsgDigits},
     .memory = "M",
     .mem = MemoryRecord{" 0.5", 0.5, 10, 1},
     .base = 10,
     .clipboard = kTooLongForBinary},
    {.name = "AddBeyondMaxInt",
     .keys = "2147483647 MS 1 M+",
     .display = " 0 ",
     .value = 0,
     .messages = {kMsgMagnitude},
     .memory = "M",
     .mem = MemoryRecord{" 2147483647 ", 2147483647, 10, 0}},
};

INSTANTIATE_TEST_SUITE_P(Memory, KeySequence, ::testing::ValuesIn(kMemoryCases), CaseName);

// A failed M+ leaves every field of the memory, and the indicator, untouched.
TEST(MemoryAdd, FailureKeepsMemoryExactly) {
  Rig rig;
  RunScript(rig, "r2 111111111111111 MS");
  const PNumber before = rig.calc.state().memory;
  const int writes = rig.view.memoryIndicatorWrites;
  RunScript(rig, "M+");
  EXPECT_TRUE(SameNumber(rig.calc.state().memory, before))
      << ::testing::PrintToString(rig.calc.state().memory);
  EXPECT_FALSE(rig.calc.state().memoryEmpty);
  EXPECT_EQ(rig.view.memoryIndicator, "M");
  EXPECT_EQ(rig.view.memoryIndicatorWrites, writes);
  EXPECT_EQ(rig.view.display, " 0 ");
  EXPECT_EQ(rig.calc.state().current.Text.str(), " 0 ");
  EXPECT_EQ(rig.calc.state().current.Base, 2);
}

// ClearMemory writes the indicator only when there is something to clear.
TEST(ClearMemory, WritesIndicatorOnlyWhenHeld) {
  Rig rig;
  EXPECT_EQ(rig.view.memoryIndicatorWrites, 0) << "start-up leaves the indicator alone";
  rig.calc.ClearMemory();
  RunScript(rig, "MC C");
  EXPECT_EQ(rig.view.memoryIndicatorWrites, 0);
  RunScript(rig, "5 MS");
  EXPECT_EQ(rig.view.memoryIndicatorWrites, 1);
  RunScript(rig, "MC");
  EXPECT_EQ(rig.view.memoryIndicatorWrites, 2);
  EXPECT_EQ(rig.view.memoryIndicator, "");
  RunScript(rig, "MC C");
  rig.calc.ClearMemory();
  EXPECT_EQ(rig.view.memoryIndicatorWrites, 2);
  EXPECT_EQ(rig.calc.state().memory.Text.str(), " 5 ") << "only the value is cleared";
}

// MS of a zero empties the memory and writes the indicator, held or not.
TEST(MemoryStore, ZeroAlwaysWritesIndicator) {
  Rig rig;
  RunScript(rig, "MS");
  EXPECT_EQ(rig.view.memoryIndicatorWrites, 1);
  EXPECT_EQ(rig.view.memoryIndicator, "");
}

// MR writes each control once, into another radix too (where the base
// change writes the display, the radix indicator and the digit keys), and
// converts afresh only when the radix moves.
TEST(MemoryRecall, WritesEachControlOnce) {
  struct Case {
    const char* name;
    const char* keys;  // before MR
    int slider;
    const char* display;
  };
  const Case cases[] = {
      {"into another radix", "0.30 MS r2", 10, " 0.29"},
      {"into its own radix", "0.30 MS 7", 10, " 0.30"},
      {"from 16 into 10", "0.30 MS r16 1", 10, " 0.29"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    RunScript(rig, c.keys);
    rig.view.displayWrites = rig.view.radixIndicatorWrites = rig.view.sliderWrites = 0;
    rig.view.memoryIndicatorWrites = 0;
    rig.view.digitKeyWrites = {};
    RunScript(rig, "MR");
    EXPECT_EQ(rig.view.displayWrites, 1);
    EXPECT_EQ(rig.view.radixIndicatorWrites, 1);
    EXPECT_EQ(rig.view.sliderWrites, 1);
    EXPECT_EQ(rig.view.memoryIndicatorWrites, 0);
    for (int digit = 2; digit <= 15; ++digit)
      EXPECT_EQ(rig.view.digitKeyWrites.at(digit), 1) << "digit " << digit;
    EXPECT_EQ(rig.view.slider, c.slider);
    EXPECT_EQ(rig.view.radixIndicator, "10");
    EXPECT_EQ(rig.view.display, c.display);
    EXPECT_EQ(rig.calc.state().current.Text.str(), c.display);
  }
}

// The fake is a plain store, as the window is: a write of the slider runs
// nothing, so the engine's tests see only the base changes the engine runs.
TEST(FakeSlider, WriteOnlyStores) {
  Rig rig;
  RunScript(rig, "12");
  rig.view.SetSliderPosition(16);
  EXPECT_EQ(rig.view.slider, 16);
  EXPECT_EQ(rig.view.display, " 12 ");
  EXPECT_EQ(rig.view.radixIndicator, "10");
  EXPECT_TRUE(rig.calc.state().entryStarted) << "no base change ran";
}

}  // namespace
}  // namespace pcalc::testing
