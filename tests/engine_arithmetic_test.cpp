// The operator keys, "=", square and reciprocal.
#include <gtest/gtest.h>

#include "tests/KeyScript.h"

namespace pcalc::testing {
namespace {

// Initializers must follow the order in which SequenceCase declares its fields. A row that leaves
// out pending or saved still demands Op::kNone, and one without messages demands that none was
// shown. In 2 + 3 Sqr =, the square gives 9 and the saved add becomes pending; a second = gives 2
// + 9 = 11. Typing 4 after Sqr makes 3 the left operand instead, so = = gives 3 + 16 = 19. The
// count is the stored one: 1.00000000000000 + 99 keeps 14, though the sign, 100 and the point
// leave room for 12 of the 17 characters.
const SequenceCase kArithmeticCases[] = {
    // The four operations, and which operand is which.
    {.name = "Add", .keys = "2 + 3 =", .display = " 5 ", .value = 5, .entry = true, .operand = 2},
    {.name = "SubtractLeftMinusRight", .keys = "9 - 2 =", .display = " 7 ", .value = 7},
    {.name = "DivideLeftByRight", .keys = "8 / 2 =", .display = " 4 ", .value = 4},
    {.name = "NegativeDifference", .keys = "2 - 5 =", .display = "-3 ", .value = -3},
    {.name = "NegativeFraction",
     .keys = "0.5 - 0.75 =",
     .display = "-0.25",
     .value = -0.25,
     .count = 2},
    {.name = "FractionSum", .keys = "0.5 + 0.25 =", .display = " 0.75", .value = 0.75, .count = 2},
    {.name = "Binary", .radix = 2, .keys = "101 + 11 =", .display = " 1000 ", .value = 8},
    {.name = "Hexadecimal", .radix = 16, .keys = "FF + 1 =", .display = " 100 ", .value = 256},

    // Chaining and replacing operators.
    {.name = "OperatorRunsEquals",
     .keys = "2 + 3 +",
     .display = " 5 ",
     .value = 5,
     .entry = false,
     .pending = Op::kAdd,
     .operand = 5},
    {.name = "Chain", .keys = "2 + 3 + 4 =", .display = " 9 ", .value = 9, .operand = 5},
    {.name = "OperatorReplacesOperator",
     .keys = "2 + - 3 =",
     .display = "-1 ",
     .value = -1,
     .operand = 2},
    {.name = "OperatorAfterEqualsRunsNoEquals",
     .keys = "2 + 3 = + 4 =",
     .display = " 9 ",
     .value = 9,
     .operand = 5},
    {.name = "OperandIsItsOwnRight", .keys = "2 + =", .display = " 4 ", .value = 4, .entry = false},
    {.name = "SubtractFromItself", .keys = "2 - =", .display = " 0 ", .value = 0},
    {.name = "DivideByItself", .keys = "2 / =", .display = " 1 ", .value = 1},
    {.name = "EqualsWithNothingPending",
     .keys = "= =",
     .display = " 0 ",
     .value = 0,
     .entry = true},
    {.name = "EqualsAfterEqualsDoesNothing", .keys = "2 + 3 = =", .display = " 5 ", .value = 5},

    // Square and reciprocal, deferred to the next "=".
    {.name = "SquarePending",
     .keys = "2 + 3 Sqr",
     .display = " 3 ",
     .value = 3,
     .entry = false,
     .pending = Op::kSquare,
     .saved = Op::kAdd},
    {.name = "SquareThenSavedOp",
     .keys = "2 + 3 Sqr =",
     .display = " 9 ",
     .value = 9,
     .pending = Op::kAdd,
     .saved = Op::kAdd},
    {.name = "SquareThenAdd",
     .keys = "2 + 3 Sqr = =",
     .display = " 11 ",
     .value = 11,
     .saved = Op::kAdd},
    {.name = "SquareThenAddThenNothing",
     .keys = "2 + 3 Sqr = = =",
     .display = " 11 ",
     .value = 11,
     .saved = Op::kAdd},
    {.name = "SquareOfNextNumber",
     .keys = "3 Sqr 4 =",
     .display = " 16 ",
     .value = 16,
     .operand = 3},
    {.name = "SquareOfNextWithSavedAdd",
     .keys = "2 + 3 Sqr 4 = =",
     .display = " 19 ",
     .value = 19,
     .saved = Op::kAdd,
     .operand = 3},
    {.name = "RepeatedSquareFirst",
     .keys = "5 Sqr Sqr =",
     .display = " 25 ",
     .value = 25,
     .pending = Op::kSquare,
     .saved = Op::kSquare},
    {.name = "RepeatedSquare",
     .keys = "5 Sqr Sqr = = =",
     .display = " 390625 ",
     .value = 390625,
     .pending = Op::kSquare,
     .saved = Op::kSquare},
    {.name = "OperatorAfterSquareDropsBoth",
     .keys = "2 + 3 Sqr + 4 =",
     .display = " 7 ",
     .value = 7,
     .saved = Op::kAdd,
     .operand = 3},
    {.name = "SquareKeepsCount", .keys = "1.5 Sqr =", .display = " 2.2", .value = 2.25, .count = 1},
    {.name = "ReciprocalNoDigits", .keys = "4 1/x =", .display = " 0 ", .value = 0.25},
    {.name = "ReciprocalTwoDigits",
     .keys = "4.00 1/x =",
     .display = " 0.25",
     .value = 0.25,
     .count = 2},
    {.name = "ReciprocalNegativeNoDigits",
     .keys = "8 +/- 1/x =",
     .display = "-0 ",
     .value = -0.125},
    {.name = "ReciprocalKeepsCountCutByText",
     .keys = "0.01000000000000 1/x =",
     .display = " 100.000000000000",
     .value = 100,
     .count = 14},
    {.name = "SquareKeepsCountCutByText",
     .keys = "10.0000000000000 Sqr =",
     .display = " 100.000000000000",
     .value = 100,
     .count = 13},
    {.name = "ReciprocalThenSavedOp",
     .keys = "1 + 4.00 1/x = =",
     .display = " 1.25",
     .value = 1.25,
     .count = 2,
     .saved = Op::kAdd},

    // The value keeps its precision; the text is cut, not rounded.
    {.name = "ThirdShownAsZero", .keys = "1 / 3 =", .display = " 0 ", .value = 1.0 / 3},
    {.name = "ThirdTimesThree",
     .keys = "1 / 3 = * 3 =",
     .display = " 1 ",
     .value = 1,
     .operand = 1.0 / 3},
    {.name = "QuotientCut",
     .keys = "1.000 / 3 =",
     .display = " 0.333",
     .value = 1.0 / 3,
     .count = 3},
    {.name = "QuotientCutNotRounded",
     .keys = "2.00 / 3 =",
     .display = " 0.66",
     .value = 2.0 / 3,
     .count = 2},
    {.name = "ProductKeepsLargerCount",
     .keys = "0.5 * 0.5 =",
     .display = " 0.2",
     .value = 0.25,
     .count = 1},

    // Where the 17 characters cut the fraction, only "*" stores the shorter count.
    {.name = "CutSumKeepsCount",
     .keys = "1.00000000000000 + 99 =",
     .display = " 100.000000000000",
     .value = 100,
     .count = 14},
    {.name = "CutDifferenceKeepsCount",
     .keys = "101 - 1.00000000000000 =",
     .display = " 100.000000000000",
     .value = 100,
     .count = 14},
    {.name = "CutQuotientKeepsCount",
     .keys = "100 / 1.00000000000000 =",
     .display = " 100.000000000000",
     .value = 100,
     .count = 14},
    {.name = "CutProductStoresCount",
     .keys = "1.00000000000000 * 100 =",
     .display = " 100.000000000000",
     .value = 100,
     .count = 12},

    // Division by zero.
    {.name = "DivideByZero",
     .keys = "5 / 0 =",
     .display = " 0 ",
     .value = 0,
     .messages = {kMsgDivide},
     .entry = true,
     .operand = 5},
    {.name = "DivideByZeroThenEquals",
     .keys = "5 / 0 = =",
     .display = " 0 ",
     .value = 0,
     .messages = {kMsgDivide},
     .operand = 5},
    {.name = "DivideByNegativeZero",
     .keys = "5 / +/- =",
     .display = " 0 ",
     .value = 0,
     .messages = {kMsgDivide}},
    {.name = "ReciprocalOfZeroDropsSavedOp",
     .keys = "2 + 0 1/x =",
     .display = " 0 ",
     .value = 0,
     .messages = {kMsgDivide},
     .saved = Op::kAdd},
    {.name = "ReciprocalOfNegativeZero",
     .keys = "+/- 1/x =",
     .display = " 0 ",
     .value = 0,
     .messages = {kMsgDivide}},
    {.name = "ReciprocalOfZeroThenEquals",
     .keys = "2 + 0 1/x = =",
     .display = " 0 ",
     .value = 0,
     .messages = {kMsgDivide},
     .saved = Op::kAdd},
    {.name = "ChainedDivideByZero",
     .keys = "5 / 0 + 3 =",
     .display = " 3 ",
     .value = 3,
     .messages = {kMsgDivide},
     .operand = 0},

    // Results too large to show.
    {.name = "ProductBeyondMaxInt",
     .keys = "46341 * 46341 =",
     .display = " 0 ",
     .value = 0,
     .messages = {kMsgMagnitude}},
    {.name = "SumBeyondMaxIntCount",
     .keys = "0.5 + 2147483648 =",
     .display = " 0 ",
     .value = 0,
     .messages = {kMsgMagnitude}},
    {.name = "ChainedOverflow",
     .keys = "46341 * 46341 + 1 =",
     .display = " 1 ",
     .value = 1,
     .messages = {kMsgMagnitude},
     .operand = 0},
    {.name = "BinaryProductTooLong",
     .radix = 2,
     .keys = "11111111 * 11111111 =",
     .display = " 0 ",
     .value = 0,
     .messages = {kMsgDigits}},
    {.name = "SquareOverflowRestoresSavedOp",
     .keys = "2 + 46341 Sqr =",
     .display = " 0 ",
     .value = 0,
     .messages = {kMsgMagnitude},
     .pending = Op::kAdd,
     .saved = Op::kAdd},
    {.name = "SquareOverflowThenAdd",
     .keys = "2 + 46341 Sqr = =",
     .display = " 2 ",
     .value = 2,
     .messages = {kMsgMagnitude},
     .saved = Op::kAdd},
    {.name = "LargestShown",
     .keys = "2147483646 + 1 =",
     .display = " 2147483647 ",
     .value = 2147483647},
};

// CaseName makes each row's name part of a gtest name, so the names in the table must be unique
// and hold only letters, digits and underscores; gtest aborts on a repeated one.
INSTANTIATE_TEST_SUITE_P(Arithmetic, KeySequence, ::testing::ValuesIn(kArithmeticCases), CaseName);

// Compares the whole state, where the row EqualsWithNothingPending sees only the fields a row can
// name. Values go by their bits, so a zero that turned into -0 would fail, and the key states,
// clipboard and message list must match too.
TEST(Equals, AtStartChangesNothing) {
  Rig rig;
  // The snapshot owns copies of the numbers and strings, so the keys that follow cannot change it.
  const Snapshot before = Snapshot::Of(rig);
  rig.Run(Command::kEquals);
  rig.Run(Command::kEquals);
  EXPECT_EQ(Snapshot::Of(rig), before);
}

// The box of a chained division by zero comes before the operator's own steps.
TEST(Equals, DivisionByZeroReportsAfterReset) {
  Rig rig;
  // The + first runs the waiting division, as in the row OperatorRunsEquals, and only then stores
  // itself. So 5 / 0 fails in the middle of handling one key, and the add still goes on from the
  // result, reset to 0.
  RunScript(rig, "5 / 0 +");
  // Fatal, because the next line indexes the list. A failed ASSERT inside RunScript leaves only
  // the function it stands in, so this test would go on even with an empty list.
  ASSERT_EQ(rig.view.shown.size(), 1U);
  // The entry in shown keeps the state as it was when the message appeared, while rig.calc.state()
  // below gives the state once the key is finished. None here and add there prove the order:
  // clear, report, store the new operator.
  EXPECT_EQ(rig.view.shown[0].pendingOp, Op::kNone) << "pendingOp is cleared before the message";
  EXPECT_EQ(rig.calc.state().pendingOp, Op::kAdd);
  // This is the zero that replaced the failed quotient, not the 5 typed first; in the row
  // ChainedDivideByZero a following 3 = therefore gives 0 + 3 = 3.
  EXPECT_EQ(rig.calc.state().operand.Text.str(), " 0 ");
  EXPECT_FALSE(rig.calc.state().entryStarted);
}

// "=" leaves Operand, entryStarted and the radix alone, also when it fails.
TEST(Equals, LeavesOperandAndRadix) {
  Rig rig;
  // The slider moves first, since a script that clicks a disabled digit key fails and F needs
  // radix 16. The 10 is then sixteen, so the product is 255 * 16 = 4080, or FF0.
  RunScript(rig, "r16 FF * 10 =");
  // A copy, because the next script changes the calculator's operand. Here it is still the left
  // side of the product, 255 in radix 16, and not the result.
  const PNumber operand = rig.calc.state().operand;
  EXPECT_EQ(rig.view.display, " FF0 ");
  // Nothing is pending after =, so * calculates nothing and takes FF0 as the left operand. FFFFFF
  // is 16777215, and 4080 times that is 68451037200, far above the largest value shown,
  // 2147483647, so this = fails.
  RunScript(rig, "* FFFFFF =");
  EXPECT_EQ(rig.view.messages.size(), 1U);
  EXPECT_EQ(rig.calc.state().current.Base, 16);
  EXPECT_TRUE(rig.calc.state().entryStarted);
  EXPECT_EQ(rig.calc.state().operand.Value, 0xFF0);
  // Only the radix is compared with the saved copy, as * has replaced the value 255 with 4080.
  EXPECT_EQ(rig.calc.state().operand.Base, operand.Base);
}

}  // namespace
}  // namespace pcalc::testing
