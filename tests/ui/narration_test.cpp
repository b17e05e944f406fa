// What a listener is told after each event, worked out from the engine's state
// on the recording fake view, without a window: the announcer around each
// action of a script, its kind from the one table (HeardAfter).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/KeyScript.h"
#include "ui/keyboard/KeyTable.h"
#include "ui/speech/Announcer.h"

namespace pcalc::testing {
namespace {

using ui::Announcer;
using ui::Heard;

// The kind of utterance a script's token gets, as the window decides it:
// ">r16" is a step of the slider with the focus on it.
Heard HeardOfToken(const Rig& rig, std::string_view t) {
  if (t.starts_with(">r")) return ui::HeardAfterSliderStep(true);
  if (t.size() > 1 && t[0] == 'r' && t[1] >= '0' && t[1] <= '9')
    return ui::HeardAfterSliderStep(false);
  std::optional<Command> command = CommandOfToken(t);
  if (!command)
    if (const auto typed = CharOfToken(t)) command = CommandForChar(*typed);
  if (!command && t == ".") command = Command::kPoint;
  if (!command && t.size() == 1 && DigitValue(static_cast<unsigned char>(t[0])) >= 0)
    command = DigitCommand(static_cast<unsigned>(DigitValue(static_cast<unsigned char>(t[0]))));
  return command ? ui::HeardAfter(*command, rig.view.ClipboardText()) : Heard{};
}

// Runs each token of `script` as one event and returns what each told.
std::vector<std::string> Told(Rig& rig, Announcer& announcer, std::string_view script) {
  std::vector<std::string> said;
  std::size_t i = 0;
  while (i < script.size()) {
    const std::size_t end = std::min(script.find(' ', i), script.size());
    std::string_view token = script.substr(i, end - i);
    i = end + 1;
    if (token.empty()) continue;
    announcer.Begin(HeardOfToken(rig, token));
    if (token.starts_with('>')) token.remove_prefix(1);
    RunToken(rig, token);
    announcer.End();
    said.push_back(announcer.Take().toStdString());
  }
  return said;
}

struct Case {
  const char* name;
  const char* script;  // one event a token
  std::vector<std::string> said;
  std::string summary;
  std::optional<std::string> clipboard = std::nullopt;  // on the clipboard at start
};

class Narration : public ::testing::TestWithParam<Case> {};

TEST_P(Narration, TellsEachEvent) {
  const Case& c = GetParam();
  Rig rig;
  rig.view.clipboard = c.clipboard;
  Announcer announcer(rig.calc);
  EXPECT_EQ(Told(rig, announcer, c.script), c.said);
  EXPECT_EQ(announcer.Summary().toStdString(), c.summary);
}

const Case kCases[] = {
    {"Sum", "1 2 + 3 =", {"1", "12", "плюс", "3", "15"}, "15, основание 10, память пуста"},
    {"TypedPoint",
     "1 2 k. 5",
     {"1", "12", "12 точка", "12 точка 5"},
     "12 точка 5, основание 10, память пуста"},
    {"BinaryDigitByDigit",
     "r2 1 0 1 . 1",
     {"основание 2, 0", "1", "1 0", "1 0 1", "1 0 1 точка", "1 0 1 точка 1"},
     "1 0 1 точка 1, основание 2, память пуста"},
    {"HexLettersAndMinus",
     "r16 A F +/-",
     {"основание 16, 0", "A", "A F", "минус A F"},
     "минус A F, основание 16, память пуста"},
    {"StepReexpresses",
     "2 6 . 5 r16",
     {"2", "26", "26 точка", "26 точка 5", "основание 16, 1 A точка 8"},
     "1 A точка 8, основание 16, память пуста"},
    {"FocusedSliderStep", "2 5 >r11", {"2", "25", "2 3"}, "2 3, основание 11, память пуста"},
    // A step at an end that rewrites the number says the number too.
    {"SliderEndRewritesTheNumber",
     "r16 F . r16 1 . >r16 r2 1 . >r2",
     {"основание 16, 0", "F", "F точка", "основание 16, больше нет, F", "1", "1 точка",
      "основание 16, больше нет, 1", "основание 2, 1", "1", "1 точка",
      "основание 2, больше нет, 1"},
     "1, основание 2, память пуста"},
    // A step that leaves the slider where it stands went past an end.
    {"SliderEnds",
     "r16 >r16 r16 r2 >r2 r3",
     {"основание 16, 0", "основание 16, больше нет", "основание 16, больше нет", "основание 2, 0",
      "основание 2, больше нет", "основание 3, 0"},
     "0, основание 3, память пуста"},
    {"MemoryStoredThenRecalledInItsRadix",
     "5 MS r16 MR",
     {"5", "в памяти 5", "основание 16, 5", "основание 10, из памяти 5"},
     "5, основание 10, в памяти 5"},
    {"MemoryRadixInSummary",
     "2 6 MS r16",
     {"2", "26", "в памяти 26", "основание 16, 1 A"},
     "1 A, основание 16, в памяти 26 по основанию 10"},
    {"MemoryAdded", "5 MS M+", {"5", "в памяти 5", "в памяти 10"}, "5, основание 10, в памяти 10"},
    {"MemoryClearedTwice",
     "5 MS MC MC",
     {"5", "в памяти 5", "память очищена", "память пуста"},
     "5, основание 10, память пуста"},
    {"MemoryClearedByC",
     "5 MS C",
     {"5", "в памяти 5", "0, память очищена"},
     "0, основание 10, память пуста"},
    {"RecallOfEmptyMemory", "5 MR", {"5", "память пуста"}, "5, основание 10, память пуста"},
    {"ZeroStoredEmptiesMemory",
     "5 MS CE MS",
     {"5", "в памяти 5", "0", "память очищена"},
     "0, основание 10, память пуста"},
    // Every key is answered, also where the display ends as it started:
    // " 3 " -> " 0 " -> " 3 ", a 0 on zero, C on zero, "=" with nothing
    // pending, Backspace on zero.
    {"NewNumberLikeTheOld", "3 MS 3", {"3", "в памяти 3", "3"}, "3, основание 10, в памяти 3"},
    {"SameNumberAnswered",
     "0 3 + 3 C +/- 0",
     {"0", "3", "плюс", "3", "0", "минус 0", "минус 0"},
     "минус 0, основание 10, память пуста"},
    {"NothingPendingAnswered",
     "C = 5 = CE BS",
     {"0", "0", "5", "5", "0", "0"},
     "0, основание 10, память пуста"},
    {"FocusedStepKeepingTheNumber",
     ">r11 1 >r12",
     {"0", "1", "1"},
     "1, основание 12, память пуста"},
    {"ModeChosenAndChosenAgain",
     "1 int int frac",
     {"1", "целые числа", "целые числа", "дробные числа"},
     "1, основание 10, память пуста"},
    {"PointRefusedInIntegerMode",
     "int 1 k. 2",
     {"целые числа", "1", "точка недоступна", "12"},
     "12, основание 10, целые числа, память пуста"},
    {"SecondPointRefused",
     "1 k. k. 5 .",
     {"1", "1 точка", "точка уже есть", "1 точка 5", "точка уже есть"},
     "1 точка 5, основание 10, память пуста"},
    // A number of 17 characters takes no key but CE and C; a digit or
    // Backspace on a finished one starts a new number.
    {"FullNumberRefuses",
     "123456789012345 6 0 . k. +/- BS CE",
     {"123456789012345", "число заполнено", "число заполнено", "число заполнено", "число заполнено",
      "число заполнено", "число заполнено", "0"},
     "0, основание 10, память пуста"},
    // The point on a full number that has one says it has one.
    {"FullFractionRefuses",
     "1234567890123.45 6 . BS",
     {"1234567890123 точка 4 5", "число заполнено", "точка уже есть", "число заполнено"},
     "1234567890123 точка 4 5, основание 10, память пуста"},
    // After "=" the digits go on with the result; after MS its entry is over,
    // and only the point and the sign are refused.
    {"FullResult",
     "1.00000000000000 + 99 = . +/- BS 7 MS . +/- BS 7",
     {"1 точка 0 0 0 0 0 0 0 0 0 0 0 0 0 0", "плюс", "99", "100 точка 0 0 0 0 0 0 0 0 0 0 0 0",
      "точка уже есть", "число заполнено", "число заполнено", "число заполнено",
      "в памяти 100 точка 0 0 0 0 0 0 0 0 0 0 0 0", "число заполнено", "число заполнено", "0", "7"},
     "7, основание 10, в памяти 100 точка 0 0 0 0 0 0 0 0 0 0 0 0"},
    // Each operator is heard, after the result that chaining computes first;
    // an operator that replaces another is heard too.
    {"OperatorsHeard",
     "1 2 + 3 k+ k* k- k/",
     {"1", "12", "плюс", "3", "15, плюс", "умножить", "минус", "разделить"},
     "15, разделить, основание 10, память пуста"},
    // A result is told even when it looks like the number it replaced.
    {"ResultLikeTheNumberBefore",
     "6 * 3 / 4 = C 1 * 1 k+",
     {"6", "умножить", "3", "18, разделить", "4", "4", "0", "1", "умножить", "1", "1, плюс"},
     "1, плюс, основание 10, память пуста"},
    {"DivisionByZeroEndsOnZero",
     "5 / 0 =",
     {"5", "разделить", "0", "0"},
     "0, основание 10, память пуста"},
    {"PendingOperationInSummary",
     "1 2 +",
     {"1", "12", "плюс"},
     "12, плюс, основание 10, память пуста"},
    // Square and reciprocal wait for "="; one pressed while the other waits
    // is kept for the next "=", as is an addition behind them.
    {"SquareAndReciprocalWait",
     "4 1/x Sqr =",
     {"4", "обратное, по равно", "квадрат, по равно", "16"},
     "16, обратное, по равно, основание 10, память пуста"},
    {"BinaryBehindASquare",
     "2 + 3 Sqr",
     {"2", "плюс", "3", "квадрат, по равно"},
     "3, плюс, квадрат, по равно, основание 10, память пуста"},
    // Only a typed digit can be one the radix refuses: its key is disabled.
    {"RefusedDigits",
     "ka kF r2 k2 k1",
     {"нет цифры A в основании 10", "нет цифры F в основании 10", "основание 2, 0",
      "нет цифры 2 в основании 2", "1"},
     "1, основание 2, память пуста"},
    {"MinusAsAWord",
     "2 - 5 = C 1.25 - 4.5 =",
     {"2", "минус", "5", "минус 3", "0", "1 точка 2 5", "минус", "4 точка 5", "минус 3 точка 2 5"},
     "минус 3 точка 2 5, основание 10, память пуста"},
    {"CopyConfirmed",
     "2 6 . 5 copy r2 k^C",
     {"2", "26", "26 точка", "26 точка 5", "скопировано 26 точка 5",
      "основание 2, 1 1 0 1 0 точка 1", "скопировано 1 1 0 1 0 точка 1"},
     "1 1 0 1 0 точка 1, основание 2, память пуста"},
    // Pasting its own copy back changes nothing, and is answered all the same.
    {"PasteOfOwnCopy", "copy paste", {"скопировано 0", "0"}, "0, основание 10, память пуста"},
    {"PasteWithNothingToPaste",
     "7 paste k^V",
     {"7", "в буфере нет текста", "в буфере нет текста"},
     "7, основание 10, память пуста"},
    // Too many digits: the box says so, then the number kept is said.
    {"RefusedPasteSaysTheNumberKept",
     "7 paste",
     {"7", "7"},
     "7, основание 10, память пуста",
     "1234567890123456"},
    // An empty text is no text to paste, as the engine takes it.
    {"PasteOfAnEmptyText",
     "7 paste k^V",
     {"7", "в буфере нет текста", "в буфере нет текста"},
     "7, основание 10, память пуста",
     ""},
    // A long paste is heard by its end, which is what the display shows.
    {"LongPasteHeardByItsEnd",
     "paste",
     {std::string(251, 'x') + "конец"},
     std::string(251, 'x') + "конец, основание 10, память пуста",
     "начало " + std::string(300, 'x') + "конец"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, Narration, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A handler that runs while another one's box is open joins its event: the
// whole is told once, from where the outer one started, after the outer one
// has ended, with the inner one's kind.
TEST(Announcer, NestedHandlerJoinsTheEvent) {
  Rig rig;
  Announcer announcer(rig.calc);
  announcer.Begin(Heard{});
  rig.Run(Command::kDigit5);
  announcer.Begin(ui::HeardAfter(Command::kMemoryStore));
  rig.Run(Command::kMemoryStore);
  announcer.End();
  EXPECT_EQ(announcer.Take().toStdString(), "") << "told while the outer handler runs";
  announcer.End();
  EXPECT_EQ(announcer.Take().toStdString(), "5, в памяти 5");
  EXPECT_EQ(announcer.Take().toStdString(), "") << "told twice";
}

// With nobody listening nothing is worked out, and a listener who comes later
// is told only what follows.
TEST(Announcer, NothingWhileNobodyListens) {
  Rig rig;
  Announcer announcer(rig.calc);
  announcer.Begin(Heard{}, false);
  rig.Run(Command::kDigit7);
  announcer.End();
  EXPECT_EQ(announcer.Take().toStdString(), "");
  announcer.Begin(Heard{});
  rig.Run(Command::kDigit1);
  announcer.End();
  EXPECT_EQ(announcer.Take().toStdString(), "71");
}

}  // namespace
}  // namespace pcalc::testing
