// Number entry: the digit, point, sign, backspace, CE and C keys, and the text
// rules behind them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/TextRules.h"
#include "tests/KeyScript.h"

namespace pcalc::testing {
namespace {

// Checks how keys build and edit the number being typed, first as whole key scripts through
// KeySequence and then rule by rule on single texts. The flag entryStarted decides what a key
// does: while it is set, keys edit the shown text, and once it is cleared, for example by MS, the
// next digit, point, sign or backspace starts from zero. A typed point shows at once in the
// display but reaches the text of Current only with the first fraction digit. A text of 17
// characters takes no more edits, and only a digit or backspace on a finished value, CE or C
// replaces it.
const SequenceCase kEntryCases[] = {
    // Typing a number.
    {.name = "DigitsPointDigit",
     .keys = "12.5",
     .display = " 12.5",
     .value = 12.5,
     .count = 1,
     .entry = true},
    {.name = "LeadingZerosDropped", .keys = "007", .display = " 7 ", .value = 7},
    {.name = "ZeroAfterDigit", .keys = "50", .display = " 50 ", .value = 50},
    {.name = "PointFirst", .keys = ".25", .display = " 0.25", .value = 0.25, .count = 2},
    {.name = "ZerosAfterPoint", .keys = "0.00", .display = " 0.00", .value = 0, .count = 2},
    {.name = "SecondPointIgnored", .keys = "..5", .display = " 0.5", .value = 0.5, .count = 1},
    {.name = "PointInDisplayOnly",
     .keys = "12.",
     .display = " 12.",
     .value = 12,
     .text = " 12 ",
     .entry = true},
    {.name = "DigitAfterZeroPoint", .keys = "0.05", .display = " 0.05", .value = 0.05, .count = 2},
    {.name = "Hexadecimal",
     .radix = 16,
     .keys = "A1.F",
     .display = " A1.F",
     .value = 161.9375,
     .count = 1},
    {.name = "HexDigitTwelve", .radix = 16, .keys = "#C", .display = " C ", .value = 12},
    {.name = "Binary", .radix = 2, .keys = "101.1", .display = " 101.1", .value = 5.5, .count = 1},

    // Backspace.
    {.name = "BackspaceFractionDigit",
     .keys = "1.27 BS",
     .display = " 1.2",
     .value = 1.2,
     .count = 1},
    {.name = "BackspaceLastFractionDigit", .keys = "12.5 BS", .display = " 12.", .value = 12},
    {.name = "BackspacePoint", .keys = "12.5 BS BS", .display = " 12 ", .value = 12},
    {.name = "BackspaceDigit", .keys = "12.5 BS BS BS", .display = " 1 ", .value = 1},
    {.name = "BackspaceOneDigitWithPoint", .keys = "5. BS", .display = " 0 ", .value = 0},
    {.name = "BackspaceKeepsSign", .keys = "12 +/- BS", .display = "-1 ", .value = -1},
    {.name = "BackspaceNegativeDigit", .keys = "1 +/- BS", .display = " 0 ", .value = 0},
    {.name = "BackspaceNegativeZero", .keys = "+/- BS", .display = " 0 ", .value = 0},
    {.name = "BackspaceAtStart", .keys = "BS", .display = " 0 ", .value = 0, .entry = true},
    {.name = "BackspaceEditsResult",
     .keys = "12 + 34 = BS",
     .display = " 4 ",
     .value = 4,
     .entry = true,
     .operand = 12},

    // The sign key.
    {.name = "SignAtStart", .keys = "+/-", .display = "-0 ", .value = -0.0, .entry = true},
    {.name = "ZeroOnNegativeZero", .keys = "+/- 0", .display = "-0 ", .value = -0.0},
    {.name = "DigitOnNegativeZero", .keys = "+/- 5", .display = "-5 ", .value = -5},
    {.name = "SignTwice", .keys = "+/- +/-", .display = " 0 ", .value = 0},
    {.name = "SignThenPoint", .keys = "7 +/- .2", .display = "-7.2", .value = -7.2, .count = 1},
    {.name = "PointThenSign", .keys = "7. +/-", .display = "-7.", .value = -7},
    {.name = "SignKeepsCount", .keys = "1.5 +/-", .display = "-1.5", .value = -1.5, .count = 1},
    {.name = "SignThenBackspace", .keys = "1.5 +/- BS", .display = "-1.", .value = -1},
    {.name = "NegativeZeroPoint", .keys = "+/- .", .display = "-0.", .value = -0.0, .text = "-0 "},
    {.name = "NegativeZeroPointDigit",
     .keys = "+/- .5",
     .display = "-0.5",
     .value = -0.5,
     .count = 1},

    // The first key after an operator.
    {.name = "PointAfterOperator",
     .keys = "2 + .5",
     .display = " 0.5",
     .value = 0.5,
     .count = 1,
     .entry = true,
     .pending = Op::kAdd,
     .operand = 2},
    {.name = "PointAfterOperatorEquals",
     .keys = "2 + .5 =",
     .display = " 2.5",
     .value = 2.5,
     .count = 1,
     .operand = 2},
    {.name = "PointAfterFractionOperand",
     .keys = "1.25 + .5",
     .display = " 0.5",
     .value = 0.5,
     .count = 1,
     .pending = Op::kAdd,
     .operand = 1.25},
    {.name = "SignAfterOperator",
     .keys = "2 + +/- 3",
     .display = "-3 ",
     .value = -3,
     .pending = Op::kAdd,
     .operand = 2},
    {.name = "CEKeepsEntryFinished",
     .keys = "3 + CE 4 =",
     .display = " 4 ",
     .value = 4,
     .operand = 0},
    {.name = "CEWhileTyping",
     .keys = "12 CE 3",
     .display = " 3 ",
     .value = 3,
     .entry = true,
     .operand = 0},
    {.name = "DigitContinuesResult",
     .keys = "2 + 3 = 4",
     .display = " 54 ",
     .value = 54,
     .entry = true,
     .operand = 2},
    {.name = "DigitAfterEmptyEquals",
     .keys = "2 + = 4",
     .display = " 4 ",
     .value = 4,
     .entry = true,
     .operand = 4},

    // The first key on a finished value (here after MS).
    {.name = "DigitOnFinished",
     .keys = "5 MS 3",
     .display = " 3 ",
     .value = 3,
     .memory = "M",
     .entry = true,
     .operand = 5},
    {.name = "PointOnFinished",
     .keys = "5 MS .",
     .display = " 0.",
     .value = 0,
     .text = " 0 ",
     .memory = "M",
     .entry = true,
     .operand = 0},
    {.name = "PointOnFinishedThenDigit",
     .keys = "5 MS .3",
     .display = " 0.3",
     .value = 0.3,
     .count = 1,
     .memory = "M",
     .entry = true,
     .operand = 0},
    {.name = "BackspaceOnFinished",
     .keys = "5.5 MS BS",
     .display = " 0 ",
     .value = 0,
     .memory = "M",
     .entry = true,
     .operand = 0},
    {.name = "SignOnFinished",
     .keys = "5.5 MS +/-",
     .display = "-0 ",
     .value = -0.0,
     .memory = "M",
     .entry = true,
     .operand = 0},
    {.name = "SignOnFinishedThenDigit",
     .keys = "5 MS +/- 3",
     .display = "-3 ",
     .value = -3,
     .memory = "M",
     .operand = 0},

    // The 17-character limit.
    {.name = "FifteenDigits",
     .keys = "123456789123456",
     .display = " 123456789123456 ",
     .value = 123456789123456},
    {.name = "FullTextRefusesKeys",
     .keys = "123456789123456 7 . BS +/-",
     .display = " 123456789123456 ",
     .value = 123456789123456,
     .entry = true},
    {.name = "FullTextCE",
     .keys = "123456789123456 CE",
     .display = " 0 ",
     .value = 0,
     .entry = true},
    {.name = "FractionFillsText",
     .keys = "1234567891234.56",
     .display = " 1234567891234.56",
     .value = 1234567891234.56,
     .count = 2},
    {.name = "FullFractionRefusesDigit",
     .keys = "1234567891234.56 7",
     .display = " 1234567891234.56",
     .value = 1234567891234.56,
     .count = 2},
    {.name = "FourteenDigitsTakePoint",
     .keys = "12345678912345.",
     .display = " 12345678912345.",
     .value = 12345678912345,
     .text = " 12345678912345 "},
    {.name = "FourteenDigitsPointDigit",
     .keys = "12345678912345.6",
     .display = " 12345678912345.6",
     .value = 12345678912345.6,
     .count = 1},
    {.name = "FinishedFullTextRefusesPointAndSign",
     .keys = "123456789123456 MS . +/-",
     .display = " 123456789123456 ",
     .value = 123456789123456,
     .memory = "M",
     .entry = false},
    {.name = "FinishedFullTextDigit",
     .keys = "123456789123456 MS 7",
     .display = " 7 ",
     .value = 7,
     .memory = "M",
     .operand = 123456789123456},
    {.name = "FinishedFullTextBackspace",
     .keys = "123456789123456 MS BS",
     .display = " 0 ",
     .value = 0,
     .memory = "M",
     .entry = true,
     .operand = 0},

    // Integer mode.
    {.name = "IntegerModeNoPoint", .keys = "int 5. 2", .display = " 52 ", .value = 52},
    {.name = "PointBeforeIntegerMode",
     .keys = "5. int 2",
     .display = " 5.2",
     .value = 5.2,
     .count = 1},
    {.name = "FractionModeAgain",
     .keys = "int frac 5.2",
     .display = " 5.2",
     .value = 5.2,
     .count = 1},

    // C.
    {.name = "ClearAll",
     .keys = "5 MS 3 C",
     .display = " 0 ",
     .value = 0,
     .entry = false,
     .mem = MemoryRecord{" 5 ", 0, 10, 0}},
    {.name = "ClearAllThenDigit", .keys = "5 MS 3 C 7", .display = " 7 ", .value = 7, .operand = 0},
    {.name = "ClearKeepsOperandAndSavedOp",
     .keys = "2 + 3 Sqr C",
     .display = " 0 ",
     .value = 0,
     .entry = false,
     .saved = Op::kAdd,
     .operand = 2},
    {.name = "ClearKeepsRadix", .radix = 2, .keys = "101 C", .display = " 0 ", .value = 0},
};

// The limit counts the sign place and the closing blank, so fifteen digits make 17 characters and
// the entry is full. Fourteen digits make 16; a point takes the place of the blank and keeps it at
// 16, and one fraction digit then fills the text. On a finished value the first key also matters
// for Operand: after "5 MS" the digit 3 moves the 5 there, while a point, a sign or a backspace
// leaves it 0.
INSTANTIATE_TEST_SUITE_P(Entry, KeySequence, ::testing::ValuesIn(kEntryCases), CaseName);

// ---- The text rules on their own, including texts only a paste can make ----

enum class Rule { kIsZero, kAppendZero, kAppendDigit, kDeleteLast, kEditEntry };

// One call of one rule on one text. The outcome is kept as text for every rule, the yes or no of
// IsZeroText included, so a single comparison at the end of the test serves them all.
struct RuleCase {
  const char* name;
  Rule rule;
  char key;  // for kAppendDigit and kEditEntry
  // An ordinary text begins with a blank or a minus and ends with a blank unless it holds a point:
  // " 5 ", "-5 ", " 1.2". Several rows break this form on purpose, as a paste can.
  const char* text;
  const char* result;  // "true"/"false" for kIsZero
};

// The key is printed as a number because it may be 0 or 8, which show nothing readable as
// characters.
void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << c.name << " [" << c.text << "] key " << static_cast<int>(c.key);
}

class TextRule : public ::testing::TestWithParam<RuleCase> {};

// Each row gets a fresh rig, though only EditEntry uses it. The other four rules are free
// functions that work from their arguments alone, so their rows do not depend on any calculator
// state.
TEST_P(TextRule, Result) {
  const RuleCase& c = GetParam();
  Rig rig;  // entryStarted is true, so EditEntry edits the text it is given
  std::string got;
  switch (c.rule) {
    case Rule::kIsZero:
      got = IsZeroText(c.text) ? "true" : "false";
      break;
    case Rule::kAppendZero:
      got = AppendZero(c.text);
      break;
    case Rule::kAppendDigit:
      got = AppendDigit(c.key, c.text);
      break;
    case Rule::kDeleteLast:
      got = DeleteLastChar(c.text);
      break;
    case Rule::kEditEntry:
      // EditEntry takes any entry key and picks the rule itself. It is a method because it also
      // depends on entryStarted, and on a finished value it resets Current.
      got = rig.calc.EditEntry(c.key, c.text);
      break;
  }
  EXPECT_EQ(got, c.result);
  // Editing an entry that is under way must not end it, whether the key was applied, refused or
  // unknown.
  EXPECT_TRUE(rig.calc.state().entryStarted);
}

// Sixteen and seventeen characters, most of them two bytes long.
constexpr const char* k16Cyrillic = " ЖЖЖЖЖЖЖЖЖЖЖЖЖЖ ";
// The limit is counted in characters, not bytes. The sixteen-character text is already 30 bytes
// long and still takes a digit, which brings it to 17 characters; this one has 17 and refuses
// digits, the sign and backspace alike.
constexpr const char* k17Cyrillic = " ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ ";

// The rules look at positions, not at whole numbers. A text is zero when it has three characters
// and the second is "0", so " 0Ж" counts and " 0.0" does not. Without a point the last character
// is a filler that the next digit replaces: " 5Ж" and 7 give " 57 ". With a point the digit goes
// at the end. Deleting from a three-character text gives " 0 " and loses a minus; in longer ones a
// trailing point turns back into a blank, " 12." to " 12 ".
INSTANTIATE_TEST_SUITE_P(
    Rows, TextRule,
    ::testing::Values(
        RuleCase{"ZeroBlank", Rule::kIsZero, 0, " 0 ", "true"},
        RuleCase{"ZeroNegative", Rule::kIsZero, 0, "-0 ", "true"},
        RuleCase{"ZeroPoint", Rule::kIsZero, 0, " 0.", "true"},
        RuleCase{"ZeroNegativePoint", Rule::kIsZero, 0, "-0.", "true"},
        RuleCase{"ZeroShort", Rule::kIsZero, 0, " 0", "false"},
        RuleCase{"ZeroLong", Rule::kIsZero, 0, " 0.0", "false"},
        RuleCase{"ZeroFive", Rule::kIsZero, 0, " 5 ", "false"},
        RuleCase{"ZeroThreeCharsFourBytes", Rule::kIsZero, 0, " 0Ж", "true"},
        RuleCase{"ZeroCyrillicSecond", Rule::kIsZero, 0, " Ж ", "false"},

        RuleCase{"AppendZeroOnZero", Rule::kAppendZero, 0, " 0 ", " 0 "},
        RuleCase{"AppendZeroOnNegativeZero", Rule::kAppendZero, 0, "-0 ", "-0 "},
        RuleCase{"AppendZeroAfterZeroPoint", Rule::kAppendZero, 0, " 0.", " 0.0"},
        RuleCase{"AppendZeroInteger", Rule::kAppendZero, 0, " 5 ", " 50 "},
        RuleCase{"AppendZeroFraction", Rule::kAppendZero, 0, " 1.2", " 1.20"},
        RuleCase{"AppendZeroOnZeroWithCyrillicEnd", Rule::kAppendZero, 0, " 0Ж", " 0Ж"},
        RuleCase{"AppendZeroReplacesCyrillicEnd", Rule::kAppendZero, 0, " 5Ж", " 50 "},

        RuleCase{"DigitOnZero", Rule::kAppendDigit, '7', " 0 ", " 7 "},
        RuleCase{"DigitOnNegativeZero", Rule::kAppendDigit, '7', "-0 ", "-7 "},
        RuleCase{"DigitOnZeroPoint", Rule::kAppendDigit, '7', " 0.", " 0.7"},
        RuleCase{"DigitOnInteger", Rule::kAppendDigit, 'F', " 12 ", " 12F "},
        RuleCase{"DigitOnFraction", Rule::kAppendDigit, '7', " 1.2", " 1.27"},
        RuleCase{"DigitKeepsCyrillicSign", Rule::kAppendDigit, '7', "Ж0 ", "Ж7 "},
        RuleCase{"DigitReplacesCyrillicEnd", Rule::kAppendDigit, '7', " 5Ж", " 57 "},

        RuleCase{"DeleteOneDigit", Rule::kDeleteLast, 0, " 5 ", " 0 "},
        RuleCase{"DeleteNegativeDigit", Rule::kDeleteLast, 0, "-5 ", " 0 "},
        RuleCase{"DeleteDigitWithPoint", Rule::kDeleteLast, 0, " 5.", " 0 "},
        RuleCase{"DeleteTrailingPoint", Rule::kDeleteLast, 0, " 12.", " 12 "},
        RuleCase{"DeleteIntegerDigit", Rule::kDeleteLast, 0, " 12 ", " 1 "},
        RuleCase{"DeleteFractionDigit", Rule::kDeleteLast, 0, " 1.25", " 1.2"},
        RuleCase{"DeleteInOneCharText", Rule::kDeleteLast, 0, "5", " "},
        RuleCase{"DeleteInTwoCharPointText", Rule::kDeleteLast, 0, "5.", "5 "},
        RuleCase{"DeleteLaterPoint", Rule::kDeleteLast, 0, " 1.2.", " 1.2"},
        RuleCase{"DeleteThreeCyrillic", Rule::kDeleteLast, 0, "ЖЖЖ", " 0 "},
        RuleCase{"DeleteCyrillicInteger", Rule::kDeleteLast, 0, " 12Ж", " 1 "},
        RuleCase{"DeleteCyrillicFraction", Rule::kDeleteLast, 0, " 1.Ж", " 1."},

        RuleCase{"EditPoint", Rule::kEditEntry, '.', " 12 ", " 12."},
        RuleCase{"EditSecondPoint", Rule::kEditEntry, '.', " 1.2", " 1.2"},
        RuleCase{"EditPointReplacesCyrillic", Rule::kEditEntry, '.', " 1Ж", " 1."},
        RuleCase{"EditSign", Rule::kEditEntry, '-', " 5 ", "-5 "},
        RuleCase{"EditSignBack", Rule::kEditEntry, '-', "-5 ", " 5 "},
        RuleCase{"EditSignOnCyrillic", Rule::kEditEntry, '-', "Ж5 ", " 5 "},
        RuleCase{"EditSignOnPlus", Rule::kEditEntry, '-', "+5 ", " 5 "},
        RuleCase{"EditBackspace", Rule::kEditEntry, 8, " 12 ", " 1 "},
        RuleCase{"EditZero", Rule::kEditEntry, '0', " 1.", " 1.0"},
        RuleCase{"EditLowerCaseUnknown", Rule::kEditEntry, 'a', " 1 ", " 1 "},
        RuleCase{"EditOtherKeyUnknown", Rule::kEditEntry, 'x', " 1 ", " 1 "},
        RuleCase{"EditSixteenCharsApplies", Rule::kEditEntry, '5', k16Cyrillic,
                 " ЖЖЖЖЖЖЖЖЖЖЖЖЖЖ5 "},
        RuleCase{"EditSeventeenCharsRefusesDigit", Rule::kEditEntry, '5', k17Cyrillic, k17Cyrillic},
        RuleCase{"EditSeventeenCharsRefusesSign", Rule::kEditEntry, '-', k17Cyrillic, k17Cyrillic},
        RuleCase{"EditSeventeenCharsRefusesBackspace", Rule::kEditEntry, 8, k17Cyrillic,
                 k17Cyrillic},
        RuleCase{"EditLongerTextRefused", Rule::kEditEntry, '5', " 12345678901234567890",
                 " 12345678901234567890"}),
    [](const auto& info) { return std::string(info.param.name); });

// The sign and point rules start a new number on a finished value.
TEST(EditEntryOnFinished, SignStartsNegativeZero) {
  Rig rig;
  // The state is written directly, without keys, so that the text, the value and the count are all
  // different from zero before the call.
  MutableState(rig.calc).current = {" 5.5", 5.5, 10, 1};
  // This marks 5.5 as finished. With the flag left set, the sign rule would only flip the first
  // character and give "-5.5".
  MutableState(rig.calc).entryStarted = false;
  // The text passed in is dropped: the answer is a negative zero, ready for the first digit to
  // replace its "0".
  EXPECT_EQ(rig.calc.ToggleEntrySign(" 5.5"), "-0 ");
  // Without the flag set again, the next digit would start another number and the minus would be
  // lost.
  EXPECT_TRUE(rig.calc.state().entryStarted);
  // EXPECT_EQ holds -0.0 and 0 equal, so this line accepts a zero of either sign.
  EXPECT_EQ(rig.calc.state().current.Value, 0);
  EXPECT_EQ(rig.calc.state().current.FracDigits, 0);
  EXPECT_EQ(rig.calc.state().current.Text.str(), " 5.5")
      << "only the value and the count are reset";
}

TEST(EditEntryOnFinished, PointStartsZero) {
  Rig rig;
  // Radix 2 makes a reset to the start-up radix of 10 visible in the last check.
  MutableState(rig.calc).current = {" 5.5", 5.5, 2, 1};
  MutableState(rig.calc).entryStarted = false;
  // The text given already has a point. In a running entry a second point is refused and " 1.5"
  // would come back unchanged; on a finished value the old text is dropped before the point is
  // applied.
  EXPECT_EQ(rig.calc.EditEntry('.', " 1.5"), " 0.");
  EXPECT_TRUE(rig.calc.state().entryStarted);
  // The returned text has the point and the stored one does not. Unlike the sign, a point on a
  // finished value also resets the text of Current, not just its value and count.
  EXPECT_EQ(rig.calc.state().current.Text.str(), " 0 ");
  EXPECT_EQ(rig.calc.state().current.Value, 0);
  EXPECT_EQ(rig.calc.state().current.FracDigits, 0);
  // The new zero stays in the radix the user was working in.
  EXPECT_EQ(rig.calc.state().current.Base, 2);
}

}  // namespace
}  // namespace pcalc::testing
