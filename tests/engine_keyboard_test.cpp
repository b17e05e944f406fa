// The keyboard handler, copy and paste.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/KeyScript.h"

namespace pcalc::testing {
namespace {

// What a typed character must do, written from the key table rather than
// from the handler: the on-screen key it stands for, or nothing.
struct KeyAction {
  // A key can be consumed and still do nothing, as '2' is in radix 2, so this flag is kept apart
  // from apply and compared with what Type returns.
  bool consumed;
  std::function<void(Rig&)> apply;  // empty: the state does not change
};

// The returned action runs later on a second rig that is never typed into, so its closures must
// not refer to this call's locals. They hold copies of the command or the digit. A radix from 2 to
// 16 is expected, since '0' and '1' below are taken without a check.
KeyAction ExpectedAction(int code, int radix, bool fractionMode) {
  auto click = [](Command command) {
    return KeyAction{true, [command](Rig& r) { r.Run(command); }};
  };
  // The helper itself captures by reference because it needs radix, which is fine while it runs
  // inside this call. The closure it returns outlives the call and therefore copies d.
  auto digit = [&](char d, int value) {
    // A digit the radix lacks is swallowed without effect. In radix 8, '8' and '9' stop here
    // because 8 >= 8 and 9 >= 8, while '7' is entered.
    if (value >= radix) return KeyAction{true, {}};
    return KeyAction{true, [d](Rig& r) { r.calc.EnterDigit(d); }};
  };
  switch (code) {
    // The display is copied by hand instead of running the copy command, because the two differ:
    // the command ends the entry, while the character keeps it. "12 k^C 3" shows 123, but "12 copy
    // 3" shows 3.
    case 3:
      return {true, [](Rig& r) { r.view.clipboard = r.view.display; }};
    case 8:
      return click(Command::kBackspace);
    case 13:
      return click(Command::kEquals);
    case 22:
      // The rig's clipboard holds " 7 " for this test.
      return {true, [](Rig& r) {
                // The expected state is written field by field, so the paste code is not used to
                // check itself. entryStarted is left out on purpose: a paste from the keyboard
                // keeps the entry open, and "k^V 4" on " 3 " gives 34.
                r.view.display = " 7 ";
                MutableState(r.calc).display = " 7 ";
                MutableState(r.calc).current.Text = " 7 ";
                // The value is 7 in each radix tested. From radix 8 up the text is a plain number
                // whose own form is again " 7 ". Below that 7 is no digit of the radix, so the
                // text is pasted as it stands and its digit still counts at face value.
                MutableState(r.calc).current.Value = 7;
                MutableState(r.calc).current.FracDigits = 0;
              }};
    case 27:
      return click(Command::kClearAll);
    case '*':
      return click(Command::kMultiply);
    case '+':
      return click(Command::kAdd);
    case '-':
      return click(Command::kSubtract);
    case '/':
      return click(Command::kDivide);
    case '.':
      // In integer mode the point is consumed but ignored, so "int k1 k. k5" gives 15 and not 1.5.
      return fractionMode ? click(Command::kPoint) : KeyAction{true, {}};
    // 0 and 1 exist from radix 2 upwards, so these two skip the radix check that the ranges after
    // the switch go through.
    case '0':
      return {true, [](Rig& r) { r.calc.EnterDigit('0'); }};
    case '1':
      return {true, [](Rig& r) { r.calc.EnterDigit('1'); }};
    default:
      break;
  }
  if (code >= '2' && code <= '9') return digit(static_cast<char>(code), code - '0');
  // The letter's distance from 'A' plus 10 is its digit value, so 'C' is 12 and 'F' is 15. 'C' is
  // therefore a digit from radix 13 up and never the clear key, which is Escape here.
  if (code >= 'A' && code <= 'F') return digit(static_cast<char>(code), code - 'A' + 10);
  // Subtracting 32 turns an ASCII lower case letter into its capital, 'a' (97) into 'A' (65), so
  // both cases enter the same digit and the display shows capitals.
  if (code >= 'a' && code <= 'f') return digit(static_cast<char>(code - 32), code - 'a' + 10);
  // Whatever is left, such as ',', '=', 'G' or a code above 127, must be reported as not consumed
  // and must leave the state alone.
  return {false, {}};
}

struct KeyTableCase {
  int radix;
  bool fractionMode;
};

// GoogleTest finds this overload through the namespace of KeyTableCase, so it has to stay in that
// namespace. It makes a failing case print as words and not as raw bytes.
void PrintTo(const KeyTableCase& c, std::ostream* os) {
  *os << "radix " << c.radix << (c.fractionMode ? " fraction" : " integer") << " mode";
}

class KeyTable : public ::testing::TestWithParam<KeyTableCase> {};

// Every character code, typed in the middle of "1 + 1" so that each action
// shows: it must be consumed exactly when the table lists it and do what the
// key it stands for does.
TEST_P(KeyTable, EveryCharacter) {
  const KeyTableCase& c = GetParam();
  // Both rigs go through the same preparation, so a difference between them afterwards can come
  // only from the key under test.
  auto prepare = [&](Rig& r) {
    r.view.clipboard = " 7 ";
    // A new rig already stands at radix 10. The slider moves before the script because a base
    // change ends the entry, and the digits tested here must land in the middle of one. The script
    // uses only the digit 1, which is valid in each radix.
    if (c.radix != 10) r.view.MoveSlider(c.radix);
    // A new rig starts in fraction mode, so only the integer cases need the extra token.
    RunScript(r, c.fractionMode ? "1 + 1" : "1 + 1 int");
  };
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
  // never end.
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE("character code " + std::to_string(code));
    // New rigs for each code keep the effect of one character, such as Escape, from reaching the
    // next.
    Rig typed;
    Rig clicked;
    prepare(typed);
    prepare(clicked);
    const KeyAction want = ExpectedAction(code, c.radix, c.fractionMode);
    // The cast keeps codes 128 to 255 positive; as a signed char, 200 would become -56.
    EXPECT_EQ(Type(typed, static_cast<unsigned char>(code)), want.consumed) << "consumed";
    // Calling an empty std::function throws, so the "nothing changes" case has to be skipped here.
    // The second rig then stays as prepared.
    if (want.apply) want.apply(clicked);
    // The comparison also runs for characters that are not consumed, so a key that returns false
    // but still alters something fails. The clipboard is part of the snapshot, which is what makes
    // the copy character visible.
    EXPECT_EQ(Snapshot::Of(typed), Snapshot::Of(clicked));
  }
}

// Fifteen radixes in two modes make 30 cases, and each of them goes through 256 characters.
std::vector<KeyTableCase> AllRadixesAndModes() {
  std::vector<KeyTableCase> cases;
  for (int radix = 2; radix <= 16; ++radix) {
    for (bool fraction : {true, false})
      cases.push_back({radix, fraction});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Radixes, KeyTable, ::testing::ValuesIn(AllRadixesAndModes()),
                         [](const auto& info) {
                           // GoogleTest needs unique names made of letters and digits. Radix and
                           // mode together identify a case, as in "Radix16Integer".
                           return "Radix" + std::to_string(info.param.radix) +
                                  (info.param.fractionMode ? "Fraction" : "Integer");
                         });

// The same keys as scripts, with the results written out.
const SequenceCase kKeyboardCases[] = {
    {.name = "LettersNotInDecimal", .keys = "ka kA kf kF", .display = " 0 ", .value = 0},
    {.name = "LowerCaseHex",
     .radix = 16,
     .keys = "ka kA kf kF",
     .display = " AAFF ",
     .value = 0xAAFF},
    {.name = "LetterCIsDigitTwelve",
     .radix = 13,
     .keys = "kc kC",
     .display = " CC ",
     .value = 12 * 13 + 12},
    {.name = "EOnlyFromFifteen",
     .radix = 15,
     .keys = "ke kE kf kF",
     .display = " EE ",
     .value = 14 * 15 + 14},
    {.name = "ENotInFourteen", .radix = 14, .keys = "k1 ke kE kD", .display = " 1D ", .value = 27},
    {.name = "BinaryRefusesTwoToNine",
     .radix = 2,
     .keys = "k1 k2 k5 k9 k0 k1",
     .display = " 101 ",
     .value = 5},
    {.name = "Add", .keys = "k1 k+ k2 kEnter", .display = " 3 ", .value = 3},
    {.name = "MinusSubtracts", .keys = "k1 k- k2 kEnter", .display = "-1 ", .value = -1},
    {.name = "Multiply", .keys = "k6 k* k7 kEnter", .display = " 42 ", .value = 42},
    {.name = "Divide", .keys = "k8 k/ k2 kEnter", .display = " 4 ", .value = 4},
    {.name = "Backspace", .keys = "k1 k2 kBS", .display = " 1 ", .value = 1},
    {.name = "EscapeClears",
     .keys = "k5 MS k3 k+ kEsc",
     .display = " 0 ",
     .value = 0,
     .entry = false},
    {.name = "Point", .keys = "k1 k. k5", .display = " 1.5", .value = 1.5, .count = 1},
    {.name = "PointIgnoredInIntegerMode", .keys = "int k1 k. k5", .display = " 15 ", .value = 15},
    {.name = "OthersIgnored", .keys = "k1 k, k= kx kG k% k2", .display = " 12 ", .value = 12},

    // Copy and paste.
    {.name = "CopiedTextPastesBack",
     .keys = "12.5 copy 3 paste",
     .display = " 12.5",
     .value = 12.5,
     .count = 1,
     .entry = false,
     .operand = 12.5},
    {.name = "CopyPasteHalf",
     .keys = ".5 copy 3 paste",
     .display = " 0.5",
     .value = 0.5,
     .count = 1},
    {.name = "PasteRestoresOnlyShownDigits",
     .keys = "1.000 / 3 = copy paste",
     .display = " 0.333",
     .value = 0.333,
     .count = 3},
    {.name = "CopyEndsEntry",
     .keys = "12 copy 3",
     .display = " 3 ",
     .value = 3,
     .entry = true,
     .operand = 12},
    {.name = "KeyboardCopyKeepsEntry", .keys = "12 k^C 3", .display = " 123 ", .value = 123},
    {.name = "PasteEndsEntry",
     .keys = "12 paste 4",
     .display = " 4 ",
     .value = 4,
     .operand = 3,
     .clipboard = " 3 "},
    {.name = "KeyboardPasteKeepsEntry",
     .keys = "k^V 4",
     .display = " 34 ",
     .value = 34,
     .clipboard = " 3 "},
    {.name = "PasteIsRightOperand",
     .keys = "2 + paste =",
     .display = " 5 ",
     .value = 5,
     .clipboard = " 3 "},
    {.name = "PasteKeepsPendingAndMemory",
     .keys = "6 MS 2 + paste",
     .display = "-1.5",
     .value = -1.5,
     .count = 1,
     .memory = "M",
     .entry = false,
     .pending = Op::kAdd,
     .operand = 2,
     .clipboard = "-1.5"},
    // Texts that are not plain numbers (their last character is no digit),
    // so they are pasted whole.
    {.name = "PasteTwentyCharacters",
     .keys = "paste",
     .display = " 123456789012345678x",
     .value = 123456789012345,
     .text = " 1234567890123456",
     .clipboard = " 123456789012345678x"},
    {.name = "LongPasteRefusesEditing",
     .keys = "k^V 5 BS +/- .",
     .display = " 123456789012345678x",
     .value = 123456789012345,
     .text = " 1234567890123456",
     .entry = true,
     .clipboard = " 123456789012345678x"},
    {.name = "PasteTwentyOneWithFraction",
     .keys = "paste",
     .display = " 0.50000000000000000x",
     .value = 0.5,
     .count = 14,
     .text = " 0.50000000000000",
     .clipboard = " 0.50000000000000000x"},
    {.name = "PasteHexDigitsInDecimal",
     .keys = "paste",
     .display = " FF ",
     .value = 165,
     .clipboard = " FF "},
    {.name = "PasteLowerHex",
     .radix = 16,
     .keys = "paste",
     .display = "~ff ",
     .value = 255,
     .clipboard = "~ff "},
    {.name = "PasteBareSign", .keys = "paste", .display = "-", .value = -0.0, .clipboard = "-"},
    {.name = "PasteNothing", .keys = "12 paste", .display = " 12 ", .value = 12, .entry = false},
    {.name = "PasteNothingThenDigit",
     .keys = "12 paste 3",
     .display = " 3 ",
     .value = 3,
     .operand = 12},
    {.name = "PasteEmptyText",
     .keys = "1.5 paste",
     .display = " 1.5",
     .value = 1.5,
     .count = 1,
     .entry = false,
     .clipboard = ""},

    // Pasted texts are UTF-8; a character is a code point and never a digit
    // unless it is one of "0".."9", "A".."F", "a".."f".
    {.name = "PasteCyrillicCountsZero",
     .keys = "paste",
     .display = " 1Ж2 ",
     .value = 102,
     .clipboard = " 1Ж2 "},
    {.name = "PasteCutKeepsWholeCharacter",
     .keys = "paste",
     .display = " 123456789012345Ж5",
     .value = 123456789012345,
     .text = " 123456789012345Ж",
     .clipboard = " 123456789012345Ж5"},
    {.name = "PasteFourByteCharacterAtCut",
     .keys = "paste",
     .display = " 0.5000000000000😀9",
     .value = 0.5,
     .count = 14,
     .text = " 0.5000000000000😀",
     .clipboard = " 0.5000000000000😀9"},
    {.name = "PasteSeventeenCyrillic",
     .keys = "paste",
     .display = "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ",
     .value = 0,
     .text = "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ",
     .clipboard = "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ"},
    {.name = "PasteThenBackspaceByCharacter",
     .keys = "k^V kBS",
     .display = " 1 ",
     .value = 1,
     .clipboard = " 12Ж"},
    {.name = "PasteThenSignOnCyrillic",
     .keys = "k^V +/-",
     .display = " 5 ",
     .value = -5,
     .clipboard = "Ж5 "},
    {.name = "PasteStrayContinuationByte",
     .keys = "paste",
     .display = " 1\uFFFD2 ",
     .value = 102,
     .clipboard = " 1\x80"
                  "2 "},
    {.name = "PasteTruncatedSequenceAtEnd",
     .keys = "paste",
     .display = " 5\uFFFD",
     .value = 5,
     .clipboard = " 5\xC3"},
    {.name = "PasteTruncatedSequenceAtCut",
     .keys = "paste",
     .display = " 123456789012345\uFFFD\uFFFD9",
     .value = 123456789012345,
     .text = " 123456789012345\uFFFD",
     .clipboard = " 123456789012345\xE2\x82"
                  "9"},
    {.name = "PasteOverlongAndSurrogate",
     .keys = "paste",
     .display = " \uFFFD\uFFFD1\uFFFD\uFFFD\uFFFD ",
     .value = 1000,
     .clipboard = " \xC0\xAF"
                  "1\xED\xA0\x80 "},
};

// The KeySequence suite is instantiated elsewhere too, for the memory cases, so this prefix has to
// differ from theirs.
INSTANTIATE_TEST_SUITE_P(Keyboard, KeySequence, ::testing::ValuesIn(kKeyboardCases), CaseName);

// Copy puts the display on the clipboard exactly and changes nothing else.
TEST(Copy, DisplayExactly) {
  Rig rig;
  // An older text on the clipboard shows that copying replaces it, rather than adding to it or
  // leaving it.
  rig.view.clipboard = "old";
  // The text ends in an open point and starts with the blank sign place. Both must reach the
  // clipboard, and a copy that trimmed or reformatted the number would lose them.
  RunScript(rig, "12.");
  // The snapshot is taken before the key and only its clipboard is edited, so the final comparison
  // also proves that the entry stays open.
  Snapshot want = Snapshot::Of(rig);
  want.clipboard = " 12.";
  EXPECT_TRUE(Type(rig, chars::kCopy));
  EXPECT_EQ(Snapshot::Of(rig), want);
}

// A paste of no text leaves everything but entryStarted, which Paste ends.
TEST(Paste, NoTextChangesNothing) {
  // No text at all and an empty text are different clipboard states, and both have to take the
  // same path.
  for (const std::optional<std::string>& clip :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    Rig rig;
    rig.view.clipboard = clip;
    // This leaves a pending addition, a left operand, a fraction and an open entry, so a paste
    // that wrongly reset one of them would show.
    RunScript(rig, "2 + 1.5");
    Snapshot want = Snapshot::Of(rig);
    want.entryStarted = false;
    // The command is run here and not the paste character, because it is the command that ends the
    // entry.
    rig.Run(Command::kPaste);
    EXPECT_EQ(Snapshot::Of(rig), want) << (clip ? "empty text" : "no text");
  }
}

// The calculator lets go of a pasted megabyte once a short text replaces it:
// a short string moved into a long one keeps the long one's buffer.
TEST(Paste, ClearedLongTextKeepsNoBuffer) {
  // The digit works as a clearing key here because the paste command has ended the entry: 7 starts
  // a new number and does not extend the long text.
  for (const Command clear : {Command::kClearAll, Command::kClearEntry, Command::kDigit7}) {
    Rig rig;
    // A shift by 20 gives 1,048,576 characters. Left as sevens only, they would be a number with
    // too many integer digits and the paste would be refused.
    rig.view.clipboard = std::string(std::size_t{1} << 20, '7');
    rig.view.clipboard->front() = 'x';  // not a plain number, so pasted whole
    rig.Run(Command::kPaste);
    // If the long text had not arrived whole, the capacity check below would pass without proving
    // anything, so the test stops here in that case.
    ASSERT_EQ(rig.calc.state().display.size(), std::size_t{1} << 20);
    rig.Run(clear);
    // The new text is a few characters long. The bound of 64 leaves room for the small buffer a
    // string may hold inside itself, yet is far below the megabyte.
    EXPECT_LT(rig.calc.state().display.capacity(), std::size_t{64}) << Caption(clear);
  }
}

}  // namespace
}  // namespace pcalc::testing
