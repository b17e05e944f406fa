// Start-up, the radix slider, the digit keys of a radix and the number mode.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/KeyScript.h"

namespace pcalc::testing {
namespace {

// SameNumber compares the value by its bits, so a start at -0 would fail here although -0 == 0.
// The final check passes 0 as the earlier message count, so that a message shown during start-up
// would be judged too.
TEST(StartUp, InitialState) {
  Rig rig;
  const Calculator& c = rig.calc;
  for (const PNumber* n : {&c.state().current, &c.state().operand, &c.state().memory}) {
    EXPECT_TRUE(SameNumber(*n, PNumber{" 0 ", 0, 10, 0})) << ::testing::PrintToString(*n);
  }
  EXPECT_TRUE(c.state().entryStarted);
  EXPECT_TRUE(c.state().memoryEmpty);
  EXPECT_EQ(c.state().pendingOp, Op::kNone);
  EXPECT_EQ(c.state().savedOp, Op::kNone);
  EXPECT_EQ(rig.view.display, " 0 ");
  EXPECT_EQ(rig.view.memoryIndicator, "");
  EXPECT_EQ(rig.view.radixIndicator, "10");
  EXPECT_EQ(rig.view.slider, 10);
  EXPECT_TRUE(rig.view.pointEnabled);
  EXPECT_TRUE(rig.view.fractionChecked);
  EXPECT_FALSE(rig.view.integerChecked);
  EXPECT_TRUE(rig.view.messages.empty());
  CheckInvariants(rig, 0);
}

// Start enables the radix-10 keys itself, whatever the window showed.
TEST(StartUp, EnablesDecimalKeys) {
  // The view is built by hand instead of through a Rig, because its keys must be set before Start
  // runs.
  FakeView view;
  view.digitEnabled.fill(false);
  view.digitEnabled[0] = view.digitEnabled[1] = true;
  // Key 12 is wrongly on and keys 2..9 are wrongly off, so Start has to switch keys both ways to
  // pass. Keys 0 and 1 are outside the loop below.
  view.digitEnabled[12] = true;
  Calculator calc(view);
  view.calculator = &calc;
  calc.Start();
  for (int d = 2; d < 16; ++d)
    EXPECT_EQ(view.digitEnabled[d], d < 10) << d;
}

// `changes` is true for a radix in 2..16, where the call must act. The radix is an int so that it
// prints as a number; a std::uint8_t would stream as a character.
struct DigitKeysCase {
  int radix;
  bool changes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DigitKeysCase.
void PrintTo(const DigitKeysCase& c, std::ostream* os) {
  *os << "radix " << c.radix;
}

class EnableDigitKeys : public ::testing::TestWithParam<DigitKeysCase> {};

// From both all-on and all-off keys: keys 2..15 follow the radix, keys 0 and 1
// are never touched, a radix outside 2..16 changes nothing, and a second call
// changes nothing more.
TEST_P(EnableDigitKeys, KeysOfRadix) {
  const DigitKeysCase& c = GetParam();
  // One start alone would miss half the faults: code that only switches keys on passes from all
  // off, and code that only switches them off passes from all on.
  for (bool start : {true, false}) {
    Rig rig;
    rig.view.digitEnabled.fill(start);
    rig.calc.EnableDigitKeys(static_cast<std::uint8_t>(c.radix));
    std::array<bool, 16> want;
    want.fill(start);
    // For radix 11 from all off, keys 2..10 are expected on and 11..15 off, while 0 and 1 stay off
    // as they started. Without `changes` the expected keys are simply the starting ones.
    if (c.changes) {
      for (int d = 2; d < 16; ++d)
        want[d] = d < c.radix;
    }
    EXPECT_EQ(rig.view.digitEnabled, want) << "from all " << (start ? "on" : "off");
    rig.calc.EnableDigitKeys(static_cast<std::uint8_t>(c.radix));
    EXPECT_EQ(rig.view.digitEnabled, want) << "second call";
  }
}

// The values sit on both sides of each limit: 1 and 2, 16 and 17, with 0 and 255 as the ends of
// the byte. The radix makes each test name unique, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Radixes, EnableDigitKeys,
    ::testing::Values(DigitKeysCase{0, false}, DigitKeysCase{1, false}, DigitKeysCase{2, true},
                      DigitKeysCase{3, true}, DigitKeysCase{4, true}, DigitKeysCase{7, true},
                      DigitKeysCase{9, true}, DigitKeysCase{10, true}, DigitKeysCase{11, true},
                      DigitKeysCase{12, true}, DigitKeysCase{15, true}, DigitKeysCase{16, true},
                      DigitKeysCase{17, false}, DigitKeysCase{255, false}),
    [](const auto& info) { return "Radix" + std::to_string(info.param.radix); });

// A reset keeps the radix: the zero is a zero of radix 2.
TEST(ResetCurrent, KeepsBase) {
  Rig rig;
  RunScript(rig, "r2 101.1");
  // Called directly, not through a script, because the invariants do not hold at this point:
  // Current.Text is already " 0 " while the display still shows the old number.
  rig.calc.ResetCurrent();
  EXPECT_TRUE(SameNumber(rig.calc.state().current, PNumber{" 0 ", 0, 2, 0}))
      << ::testing::PrintToString(rig.calc.state().current);
  EXPECT_EQ(rig.view.display, " 101.1") << "the display is the caller's to reset";
}

// A slider move rewrites Current's text but keeps its value and at most its count of fraction
// digits. So 0.1 shows one binary digit, " 0.0", and returns as " 0.1". 30000.5 has 15 binary
// integer digits; with the sign place and the point that fills all 17 characters, so the count
// drops to 0 and decimal then shows " 30000 ". 40000 needs 16 digits and is refused with a
// message. A move also ends the entry: in "2 + 3 r16 + 4 =" the second plus does not add, 3
// becomes the operand, and the result is 7, not 9.
const SequenceCase kBaseCases[] = {
    {.name = "ZeroToHex", .keys = "r16", .display = " 0 ", .value = 0, .entry = false, .base = 16},
    {.name = "ToHex",
     .keys = "255 r16",
     .display = " FF ",
     .value = 255,
     .entry = false,
     .base = 16},
    {.name = "HexToBinary", .keys = "255 r16 r2", .display = " 11111111 ", .value = 255, .base = 2},
    {.name = "BackToDecimal", .keys = "255 r16 r2 r10", .display = " 255 ", .value = 255},
    {.name = "SamePositionAgain",
     .keys = "255 r16 r16",
     .display = " FF ",
     .value = 255,
     .base = 16},
    {.name = "CountNotPrecision",
     .keys = "0.1 r2",
     .display = " 0.0",
     .value = 0.1,
     .count = 1,
     .base = 2},
    {.name = "CountNotPrecisionBack",
     .keys = "0.1 r2 r10",
     .display = " 0.1",
     .value = 0.1,
     .count = 1},
    {.name = "BarePointDropped", .keys = "5. r16", .display = " 5 ", .value = 5, .base = 16},
    {.name = "NegativeToBinary", .keys = "5 +/- r2", .display = "-101 ", .value = -5, .base = 2},
    {.name = "NegativeFractionToBinary",
     .keys = "0.25 +/- r2",
     .display = "-0.01",
     .value = -0.25,
     .count = 2,
     .base = 2},
    {.name = "CutShrinksCount",
     .keys = "30000.5 r2",
     .display = " 111010100110000.",
     .value = 30000.5,
     .count = 0,
     .base = 2},
    {.name = "CutShrinksCountBack",
     .keys = "30000.5 r2 r10",
     .display = " 30000 ",
     .value = 30000.5,
     .count = 0},
    {.name = "DigitEqualToRadix",
     .keys = "1.000 / 3 = r3",
     .display = " 0.030",
     .value = 1.0 / 3,
     .count = 3,
     .base = 3},
    {.name = "TooLongForBinary",
     .keys = "40000 r2",
     .display = " 0 ",
     .value = 0,
     .messages = {kMsgDigits},
     .entry = false,
     .base = 2},
    {.name = "TooLargeForAnyRadix",
     .keys = "paste r16",
     .display = " 0 ",
     .value = 0,
     .messages = {kMsgMagnitude},
     .base = 16,
     .clipboard = " 9999999999999999x"},  // not a plain number, so not refused
    {.name = "DigitAfterChangeStartsNumber",
     .keys = "12 r16 3",
     .display = " 3 ",
     .value = 3,
     .entry = true,
     .operand = 12,
     .base = 16},
    {.name = "ChangeBetweenOperands",
     .keys = "2 + r16 A =",
     .display = " C ",
     .value = 12,
     .operand = 2,
     .base = 16},
    {.name = "OperatorAfterChangeRunsNoEquals",
     .keys = "2 + 3 r16 + 4 =",
     .display = " 7 ",
     .value = 7,
     .operand = 3,
     .base = 16},

    // The number mode only governs the point.
    {.name = "IntegerModeKeepsResult",
     .keys = "1.000 / 3 = int",
     .display = " 0.333",
     .value = 1.0 / 3,
     .count = 3,
     .entry = true},
    {.name = "IntegerModeKeyboardPoint", .keys = "int 5 k. 2", .display = " 52 ", .value = 52},
    {.name = "IntegerModeRecallsFraction",
     .keys = "2.5 MS int 7 MR",
     .display = " 2.5",
     .value = 2.5,
     .count = 1,
     .memory = "M"},
    {.name = "FractionModeAgainTakesPoint",
     .keys = "int frac 5.",
     .display = " 5.",
     .value = 5,
     .text = " 5 "},
};

// The names in the table become test names, so each must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Base, KeySequence, ::testing::ValuesIn(kBaseCases), CaseName);

// A change of radix touches only Current: Operand and Memory keep theirs.
TEST(BaseChange, OperandAndMemoryKeepTheirRadix) {
  Rig rig;
  // MS fills Memory and the plus fills Operand while the radix is still 10. The texts " 2 " and "
  // 6 " read the same in radix 16, so it is the Base checks that would reveal a conversion.
  RunScript(rig, "6 MS 2 + r16");
  EXPECT_EQ(rig.calc.state().operand.Base, 10);
  EXPECT_EQ(rig.calc.state().operand.Text.str(), " 2 ");
  EXPECT_EQ(rig.calc.state().memory.Base, 10);
  EXPECT_EQ(rig.calc.state().memory.Text.str(), " 6 ");
}

// The mode items touch nothing but the check marks and the point key, and
// choosing the checked item again changes nothing.
TEST(NumberMode, MenuItemsTouchOnlyMarksAndPointKey) {
  Rig rig;
  // Leaves an addition pending, an operand held and a fraction in Current, so that a stray reset
  // or rounding by a mode item would show in the snapshot.
  RunScript(rig, "2 + 1.25");
  Snapshot before = Snapshot::Of(rig);
  RunScript(rig, "int");
  // The expected state is the earlier snapshot with three fields changed, so the comparison also
  // proves that the rest stayed put, down to the clipboard and the messages.
  Snapshot integer = before;
  integer.integerChecked = true;
  integer.fractionChecked = false;
  integer.pointEnabled = false;
  EXPECT_EQ(Snapshot::Of(rig), integer);
  RunScript(rig, "int");
  EXPECT_EQ(Snapshot::Of(rig), integer);
  // Going back must restore the first snapshot exactly: 1.25 keeps its fraction digits through
  // integer mode.
  RunScript(rig, "frac");
  EXPECT_EQ(Snapshot::Of(rig), before);
  RunScript(rig, "frac");
  EXPECT_EQ(Snapshot::Of(rig), before);
}

}  // namespace
}  // namespace pcalc::testing
