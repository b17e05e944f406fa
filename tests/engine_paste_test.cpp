// Paste: a number as other programs write it is pasted in the calculator's
// own form; any other text as it stands; pcalc's own copies come back byte for
// byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/PlainNumber.h"
#include "number/PNumber.h"
#include "tests/KeyScript.h"

namespace pcalc::testing {
namespace {

// A clipboard text pasted through the menu after `before`, what the display
// and Current hold then, and the display after the keys that follow.
struct PasteCase {
  const char* name;
  // The slider is moved to this radix before the keys in before are run, so those keys are read in
  // it as well.
  int radix = 10;
  // Left unset, the clipboard holds no text at all, which is a different case from an empty
  // string.
  std::optional<std::string> clipboard = std::nullopt;
  const char* before = "";
  const char* display = "";
  std::optional<double> value = std::nullopt;  // Current.Value where it is exactly known
  // Compared with FracDigits, which counts the characters after the first point. "1.2.3" therefore
  // expects 3, for "2.3".
  int count = 0;
  const char* text = nullptr;  // Current.Text where it differs from the display
  bool refused = false;        // the magnitude message, and nothing else changes
  // These keys show whether the pasted number really is the operand: after "26.5", the keys "* 2
  // =" must give " 53.0".
  const char* next = "";
  const char* after = "";
};

// Prints a failing case by its name; without it GoogleTest would dump the bytes of the struct.
void PrintTo(const PasteCase& c, std::ostream* os) {
  *os << c.name;
}

// The name becomes part of the test's name, so it must be unique in the table and use letters and
// digits only.
std::string PasteName(const ::testing::TestParamInfo<PasteCase>& info) {
  return info.param.name;
}

// The calculator's own form is a sign place, the digits and a closing blank or point, 17
// characters at most. Fifteen integer digits just fit (1 + 15 + 1), sixteen are refused, and
// 3.14159... keeps 14 fraction digits (1 + 2 + 14). Text pasted as it stands is read by the same
// places: the first character is the sign place, and without a point the last one closes the
// number. "1 234" thus reads as blank, 2, 3, which is 23, and "1e5" as the single digit e, which
// is 14.
const PasteCase kPasteCases[] = {
    // Numbers as other programs write them.
    {.name = "Integer",
     .clipboard = "12",
     .display = " 12 ",
     .value = 12,
     .next = "+ 1 =",
     .after = " 13 "},
    {.name = "Fraction",
     .clipboard = "26.5",
     .display = " 26.5",
     .value = 26.5,
     .count = 1,
     .next = "* 2 =",
     .after = " 53.0"},
    {.name = "Hexadecimal",
     .radix = 16,
     .clipboard = "1A.8",
     .display = " 1A.8",
     .value = 26.5,
     .count = 1,
     .next = "+ 1 =",
     .after = " 1B.8"},
    {.name = "LowerCaseDigits",
     .radix = 16,
     .clipboard = "ff",
     .display = " FF ",
     .value = 255,
     .next = "+ 1 =",
     .after = " 100 "},
    {.name = "LineEnd",
     .clipboard = "26.5\n",
     .display = " 26.5",
     .value = 26.5,
     .count = 1,
     .next = "* 2 =",
     .after = " 53.0"},
    {.name = "BlanksAtBothEnds",
     .clipboard = " \t\v\f26.5\r\n",
     .display = " 26.5",
     .value = 26.5,
     .count = 1,
     .next = "* 2 =",
     .after = " 53.0"},
    {.name = "NoBreakSpaces",
     .clipboard = "\u00A0\u202F12\u00A0",
     .display = " 12 ",
     .value = 12,
     .next = "+ 1 =",
     .after = " 13 "},
    {.name = "Comma",
     .clipboard = "1,5",
     .display = " 1.5",
     .value = 1.5,
     .count = 1,
     .next = "+ 1 =",
     .after = " 2.5"},
    {.name = "Minus",
     .clipboard = "-3",
     .display = "-3 ",
     .value = -3,
     .next = "+ 1 =",
     .after = "-2 "},
    {.name = "Plus",
     .clipboard = "+7",
     .display = " 7 ",
     .value = 7,
     .next = "+ 1 =",
     .after = " 8 "},
    {.name = "ClosingPoint",
     .clipboard = "12.",
     .display = " 12.",
     .value = 12,
     .next = "5",
     .after = " 5 "},
    {.name = "NegativeZero",
     .clipboard = "-0",
     .display = "-0 ",
     .value = -0.0,
     .next = "+ 1 =",
     .after = " 1 "},
    {.name = "LeadingZerosStay",
     .clipboard = "007",
     .display = " 007 ",
     .value = 7,
     .next = "+ 1 =",
     .after = " 8 "},
    {.name = "IsTheRightOperand",
     .clipboard = "12",
     .before = "2 +",
     .display = " 12 ",
     .value = 12,
     .next = "=",
     .after = " 14 "},
    {.name = "FractionCutToSeventeen",
     .clipboard = "3.14159265358979323846",
     .display = " 3.14159265358979",
     .count = 14,
     .next = "=",
     .after = " 3.14159265358979"},
    {.name = "FractionCutExactly",
     .clipboard = "0.500000000000000000001",
     .display = " 0.50000000000000",
     .value = 0.5,
     .count = 14,
     .next = "+ 1 =",
     .after = " 1.50000000000000"},
    {.name = "FifteenIntegerDigits",
     .clipboard = "123456789012345",
     .display = " 123456789012345 ",
     .value = 123456789012345,
     .next = "MS MR",
     .after = " 123456789012345 "},
    {.name = "FifteenIntegerDigitsLoseTheFraction",
     .clipboard = "-123456789012345.67",
     .display = "-123456789012345.",
     .value = -123456789012345,
     .next = "MS MR",
     .after = "-123456789012345."},
    {.name = "SixteenIntegerDigitsRefused",
     .clipboard = "1234567890123456",
     .before = "2 + 7",
     .display = " 7 ",
     .value = 7,
     .refused = true,
     .next = "8 =",
     .after = " 80 "},
    {.name = "LongFractionOfTooManyDigitsRefused",
     .radix = 2,
     .clipboard = "-1111111111111111.1",
     .before = "1.1",
     .display = " 1.1",
     .value = 1.5,
     .count = 1,
     .refused = true,
     .next = "1",
     .after = " 1.11"},

    // Every other text as it stands, read as the calculator reads a number text.
    {.name = "OwnFormWithOtherDigits",
     .clipboard = " FF ",
     .display = " FF ",
     .value = 165,
     .next = "+ 1 =",
     .after = " 166 "},
    {.name = "Word",
     .clipboard = "hello",
     .display = "hello",
     .value = 1400,  // "e" is the digit fourteen, "l" counts 0
     .next = "+ 1 =",
     .after = " 1401 "},
    {.name = "InnerBlank",
     .clipboard = "1 234",
     .display = "1 234",
     .value = 23,
     .next = "+ 1 =",
     .after = " 24 "},
    {.name = "NoIntegerDigit",
     .clipboard = ".5",
     .display = ".5",
     .value = 0.5,
     .count = 1,
     .next = "+ 1 =",
     .after = " 1.5"},
    {.name = "Prefix",
     .radix = 16,
     .clipboard = "0x1A",
     .display = "0x1A",
     .value = 1,
     .next = "+ 1 =",
     .after = " 2 "},
    {.name = "DigitsBeyondTheRadix",
     .radix = 2,
     .clipboard = "129",
     .display = "129",
     .value = 2,
     .next = "+ 1 =",
     .after = " 11 "},
    {.name = "Exponent",
     .clipboard = "1e5",
     .display = "1e5",
     .value = 14,
     .next = "+ 1 =",
     .after = " 15 "},
    {.name = "SecondPoint",
     .clipboard = "1.2.3",
     .display = "1.2.3",
     .count = 3,
     .next = "=",
     .after = "1.2.3"},
    {.name = "LineEndAlone",
     .clipboard = "\n",
     .display = "\n",
     .value = 0,
     .next = "5",
     .after = " 5 "},
    {.name = "SignAlone",
     .clipboard = "-",
     .display = "-",
     .value = -0.0,
     .next = "5",
     .after = " 5 "},

    // Nothing to paste: nothing changes but the end of the entry.
    {.name = "EmptyText",
     .clipboard = "",
     .before = "1.5",
     .display = " 1.5",
     .value = 1.5,
     .count = 1,
     .next = "3",
     .after = " 3 "},
    {.name = "NoText",
     .before = "1.5",
     .display = " 1.5",
     .value = 1.5,
     .count = 1,
     .next = "3",
     .after = " 3 "},
};

class PasteTable : public ::testing::TestWithParam<PasteCase> {};

// Each row gets its own rig and goes through radix, earlier keys, paste and following keys in that
// order. The state is checked between the paste and the following keys, which change it again.
TEST_P(PasteTable, DisplayCurrentAndNextKey) {
  const PasteCase& c = GetParam();
  Rig rig;
  // The slider comes first so that the earlier keys are typed in the row's radix: "1.1" is worth
  // 1.5 only in radix 2.
  if (c.radix != 10) rig.view.MoveSlider(c.radix);
  RunScript(rig, c.before);
  // Taken before the clipboard is filled, so the refused branch has to put the clipboard into its
  // expected snapshot itself.
  const Snapshot before = Snapshot::Of(rig);
  rig.view.clipboard = c.clipboard;
  RunScript(rig, "paste");

  // This refers to the live state and is not a copy, so the checks on it must stay ahead of the
  // keys in next.
  const PNumber& current = rig.calc.state().current;
  EXPECT_EQ(rig.view.display, c.display);
  // A row without its own text expects Current.Text to equal the display.
  EXPECT_EQ(current.Text.str(), c.text != nullptr ? c.text : c.display);
  // Rows such as the shortened 3.14159265358979 give no value, since an exact comparison of
  // doubles would depend on rounding. They are checked through the text and the count.
  if (c.value) {
    EXPECT_EQ(current.Value, *c.value);
    // -0.0 == 0.0 is true, so the comparison above cannot tell them apart. The sign bit makes "-0"
    // and a lone "-" keep their minus.
    EXPECT_EQ(std::signbit(current.Value), std::signbit(*c.value)) << "sign of the value";
  }
  EXPECT_EQ(current.FracDigits, c.count);
  if (c.refused) {
    // Exactly one message is expected, so a refusal reported twice fails as well.
    EXPECT_EQ(rig.view.messages, std::vector<std::string>{std::string(kMsgMagnitude)});
    Snapshot want = before;
    // The test's own clipboard text and the message are the two permitted differences. The entry
    // must stay open: after "2 + 7" and a refused paste, "8 =" still extends 7 to 78 and gives 80.
    want.clipboard = c.clipboard;
    want.messages = rig.view.messages;
    EXPECT_EQ(Snapshot::Of(rig), want) << "a refused paste changes nothing else";
  } else {
    EXPECT_TRUE(rig.view.messages.empty());
    // The end of the entry is why a digit after the paste starts a new number: " 12." followed by
    // 5 shows " 5 " and not 12.5.
    EXPECT_FALSE(rig.calc.state().entryStarted) << "the menu's paste ends the entry";
  }

  RunScript(rig, c.next);
  EXPECT_EQ(rig.view.display, c.after) << "after " << c.next;
}

INSTANTIATE_TEST_SUITE_P(Paste, PasteTable, ::testing::ValuesIn(kPasteCases), PasteName);

// The reading on its own: where a plain number ends, and that a text of many
// megabytes is read in one pass that stops at its first stray character.
TEST(ReadPlainNumber, Forms) {
  struct Row {
    const char* text;
    int radix;
    PlainNumber::Fit fit;
    // Expected to be empty unless the text fits, so a rejected text must not leave a partly built
    // form behind.
    const char* form;
  };
  using Fit = PlainNumber::Fit;
  // The pairs mark the limits. C is 12, a digit in radix 13 but not in 12. Fifteen ones fit and
  // sixteen do not. Sixteen ones followed by x are not plain rather than too long, so a stray
  // character outranks the length.
  const Row rows[] = {
      {"12", 10, Fit::kFits, " 12 "},
      {"-12,", 10, Fit::kFits, "-12."},
      {"AbC", 13, Fit::kFits, " ABC "},
      {"AbC", 12, Fit::kNotPlain, ""},
      {"10", 2, Fit::kFits, " 10 "},
      {"12", 2, Fit::kNotPlain, ""},
      {"+-1", 10, Fit::kNotPlain, ""},
      {"1-", 10, Fit::kNotPlain, ""},
      {"1 2", 10, Fit::kNotPlain, ""},
      {"1.2,3", 10, Fit::kNotPlain, ""},
      {"", 10, Fit::kNotPlain, ""},
      {" \n ", 10, Fit::kNotPlain, ""},
      {"+", 10, Fit::kNotPlain, ""},
      {"\xC2", 10, Fit::kNotPlain, ""},     // half a no-break space
      {"1\xA0", 10, Fit::kNotPlain, ""},    // its second half
      {"\u20071", 10, Fit::kNotPlain, ""},  // a figure space is not among the blanks
      {"111111111111111", 2, Fit::kFits, " 111111111111111 "},
      {"1111111111111111", 2, Fit::kTooLong, ""},
      {"1111111111111111x", 2, Fit::kNotPlain, ""},
  };
  for (const Row& row : rows) {
    const PlainNumber plain = ReadPlainNumber(row.text, row.radix);
    EXPECT_EQ(plain.fit, row.fit) << Quote(row.text) << " in radix " << row.radix;
    EXPECT_EQ(plain.text, row.form) << Quote(row.text) << " in radix " << row.radix;
  }

  // About 16.8 million sevens. Being too long may be reported only once the whole text has proved
  // to be digits, so the reader has to reach the end.
  std::string digits(std::size_t{16} << 20, '7');
  EXPECT_EQ(ReadPlainNumber(digits, 10).fit, PlainNumber::Fit::kTooLong);
  // The one stray character is the last, which changes the answer from too long to not plain. A
  // reader that gave up at the sixteenth digit would miss it.
  digits.back() = 'x';
  EXPECT_EQ(ReadPlainNumber(digits, 10).fit, PlainNumber::Fit::kNotPlain);
  std::string fraction = "1." + std::string(std::size_t{16} << 20, '0');
  const PlainNumber cut = ReadPlainNumber(fraction, 10);
  // Sign place, 1 and point take three characters, which leaves 14 of the 17 for zeros.
  EXPECT_EQ(cut.text, " 1.00000000000000");
  // The result has 17 characters, and 32 allows for a string's rounding of its capacity. A form
  // built in full and then shortened could keep a buffer of millions.
  EXPECT_LE(cut.text.capacity(), std::size_t{32}) << "the cut is made as the digits are read";
}

// Every text the calculator makes itself, copied in a random session of keys,
// the slider, the memory, results and pastes of its own copies, pastes back
// as it was copied, into the display and Current.Text.
TEST(Paste, OwnCopiesPasteBackByteForByte) {
  // "=" is listed twice to be drawn twice as often, so that more of the copied texts are results.
  static const char* const kKeys[] = {"C",  "CE", "BS",  "+/-",  "=",      "=",  "+",
                                      "-",  "*",  "/",   "Sqr",  "1/x",    "MC", "MR",
                                      "MS", "M+", "int", "frac", "kEnter", "k."};
  // A fixed seed makes each run play the same keys, so a failure can be repeated. The seed runs on
  // from one session to the next, so a later session depends on the draws before it.
  std::uint64_t seed = 7;
  // A linear congruential generator; its unsigned arithmetic wraps modulo 2^64 by definition. The
  // low bits of such a generator repeat quickly, so the shift keeps the upper 31. n must not be 0.
  const auto below = [&seed](std::uint64_t n) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    return (seed >> 33) % n;
  };
  for (int session = 0; session < 400; ++session) {
    // The rig lives for the 80 actions of a session, so radix, memory, pending operation and
    // clipboard build on one another. A new session starts clean.
    Rig rig;
    for (int action = 0; action < 80; ++action) {
      // Of 100 draws, 45 give digits, 5 a point, 7 a new radix, 10 a copy, 8 a paste and 25 a key
      // from the table.
      const std::uint64_t r = below(100);
      std::string token;
      if (r < 45) {
        // The slider is read anew for each digit because MR can move it as well as the "r" tokens.
        // Drawing below its position gives 0 to radix - 1, all of them valid digits.
        const auto d = static_cast<unsigned>(below(static_cast<unsigned>(rig.view.slider)));
        // Digit twelve would be written "C", which a script reads as the clear key. The "#" in
        // front marks it as the digit.
        token = std::string(d == 12 ? "#" : "") + DigitChar(d);
      } else if (r < 50) {
        token = ".";
      } else if (r < 57) {
        // below(15) gives 0 to 14, so the radix runs from 2 to 16.
        token = "r" + std::to_string(2 + below(15));
      } else if (r < 67) {
        // Both ways of copying are drawn because one ends the entry and the other leaves it open,
        // which leads to different states afterwards.
        token = below(2) == 0 ? "copy" : "k^C";
      } else if (r < 75) {
        token = below(2) == 0 ? "paste" : "k^V";  // whatever was copied last, if anything
      } else {
        token = kKeys[below(std::size(kKeys))];
      }
      SCOPED_TRACE("session " + std::to_string(session) + ", action " + token);
      RunScript(rig, token);
      // Only a copy puts a new text on the clipboard, so the other actions merely prepare states
      // and need no check.
      if (token != "copy" && token != "k^C") continue;

      bool pastedBack = true;
      // Failures come back through the callback, and ADD_FAILURE records one without stopping. The
      // flag carries the result out of the lambda.
      CheckCopyPastesBack(rig.calc, rig.view, [&](const char* rule, const std::string& detail) {
        ADD_FAILURE() << rule << "\n  " << detail;
        pastedBack = false;
      });
      // Ends the test at the first copy that does not come back, so that one fault is not reported
      // again in the thousands of actions that follow.
      ASSERT_TRUE(pastedBack);
    }
  }
}

}  // namespace
}  // namespace pcalc::testing
