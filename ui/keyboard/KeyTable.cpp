// The 32 keys' rows, and what kind of answer each command gets.
#include "ui/keyboard/KeyTable.h"

namespace pcalc::ui {

namespace {

// Hints as designed, spelling included ("Удалисть", "отобажаемое"); what is
// said is spelled right.
// clang-format off
constexpr KeyDesign kKeys[] = {
    {Command::kDigit8,       "BitBtn8",  {72, 80, 33, 33},   false, "8",                                  "",                                             nullptr},
    {Command::kDigit9,       "BitBtn9",  {104, 80, 33, 33},  false, "9",                                  "",                                             nullptr},
    {Command::kDigit4,       "BitBtn4",  {40, 112, 33, 33},  false, "4",                                  "",                                             nullptr},
    {Command::kDigit5,       "BitBtn5",  {72, 112, 33, 33},  false, "5",                                  "",                                             nullptr},
    {Command::kDigit6,       "BitBtn6",  {104, 112, 33, 33}, false, "6",                                  "",                                             nullptr},
    {Command::kDigit3,       "BitBtn3",  {104, 144, 33, 33}, false, "3",                                  "",                                             nullptr},
    {Command::kDigit2,       "BitBtn2",  {72, 144, 33, 33},  false, "2",                                  "",                                             nullptr},
    {Command::kDigit1,       "BitBtn1",  {40, 144, 33, 33},  false, "1",                                  "",                                             nullptr},
    {Command::kDigit0,       "BitBtn0",  {40, 176, 33, 33},  false, "0",                                  "",                                             nullptr},
    {Command::kDigit7,       "BitBtn7",  {40, 80, 33, 33},   false, "7",                                  "",                                             nullptr},
    {Command::kDigitB,       "BitBtn11", {32, 216, 33, 33},  false, "B",                                  "B=11",                                         "B=11"},
    {Command::kDigitC,       "BitBtn12", {64, 216, 33, 33},  false, "C",                                  "C=12",                                         "C=12"},
    {Command::kDigitD,       "BitBtn13", {96, 216, 33, 33},  false, "D",                                  "D=13",                                         "D=13"},
    {Command::kDigitA,       "BitBtn10", {0, 216, 33, 33},   false, "A",                                  "A=10",                                         "A=10"},
    {Command::kMemoryAdd,    "BitBtn22", {0, 176, 33, 33},   true,  "Просуммировать со значением памяти", "Просуммировать со значением памяти",           nullptr},
    {Command::kMemoryStore,  "BitBtn16", {0, 144, 33, 33},   true,  "Установить значение памяти",         "Установить значение памяти",                   nullptr},
    {Command::kMemoryRecall, "BitBtn17", {0, 112, 33, 33},   true,  "Читать память",                      "Читать память",                                nullptr},
    {Command::kMemoryClear,  "BitBtn18", {0, 80, 33, 33},    true,  "Очистить память",                    "Очистить память",                              nullptr},
    {Command::kSubtract,     "BitBtn19", {136, 144, 33, 33}, true,  "Вычесть",                            "",                                             nullptr},
    {Command::kMultiply,     "BitBtn20", {136, 112, 33, 33}, true,  "Умножить",                           "",                                             nullptr},
    {Command::kDivide,       "BitBtn21", {136, 80, 33, 33},  true,  "Разделить",                          "",                                             nullptr},
    {Command::kDigitE,       "BitBtn14", {128, 216, 33, 33}, false, "E",                                  "E=14",                                         "E=14"},
    {Command::kDigitF,       "BitBtn15", {160, 216, 33, 33}, false, "F",                                  "F=15",                                         "F=15"},
    {Command::kToggleSign,   "BitBtn24", {72, 176, 33, 33},  false, "Знак числа",                         "Знак числа",                                   nullptr},
    {Command::kEquals,       "BitBtn25", {168, 144, 25, 65}, true,  "Равно",                              "",                                             nullptr},
    {Command::kAdd,          "BitBtn26", {136, 176, 33, 33}, true,  "Сложить",                            "",                                             nullptr},
    {Command::kPoint,        "BitBtn27", {104, 176, 33, 33}, false, "Точка",                              "",                                             nullptr},
    {Command::kClearEntry,   "BitBtn28", {88, 40, 49, 33},   true,  "Сбросить число",                     "Заменить отобажаемое число нулевым значением", "Заменить отображаемое число нулевым значением"},
    {Command::kClearAll,     "BitBtn29", {144, 40, 49, 33},  true,  "Очистить",                           "Очистить",                                     nullptr},
    {Command::kSquare,       "BitBtn30", {168, 80, 25, 33},  false, "Квадрат числа",                      "Квадрат числа",                                nullptr},
    {Command::kReciprocal,   "BitBtn31", {168, 112, 25, 33}, false, "Обратное число",                     "",                                             nullptr},
    {Command::kBackspace,    "BitBtn32", {0, 40, 81, 33},    true,  "Удалить последний символ",           "Удалисть последний символ",                    nullptr},
};
// clang-format on

// What a screen reader is told after a command beyond what changed: every
// command is answered. A digit is told by its value, and a paste by what the
// clipboard holds (HeardAfter).
using Kind = Heard::Kind;
// One row per command, looked up by HeardAfter with a search from the top. The digit commands have
// no rows because HeardAfter answers them before it gets here. Several commands may share a kind:
// the four arithmetic commands, the square and the reciprocal all give kOperation. A command added
// to the engine needs a row here, or HeardAfter falls through to a default Heard for it, and the
// compiler will not point that out.
constexpr struct {
  // The search key. It must stay unique in the table: the first matching row wins, so a second row
  // for the same command would never be reached.
  Command command;
  // Becomes the whole answer for the command; a row has no place for a value, which is why digits
  // cannot be handled from this table.
  Kind kind;
} kHeard[] = {
    {Command::kPoint, Kind::kPoint},
    {Command::kBackspace, Kind::kEdit},
    {Command::kToggleSign, Kind::kEdit},
    {Command::kClearEntry, Kind::kNumber},
    {Command::kClearAll, Kind::kNumber},
    {Command::kEquals, Kind::kNumber},
    {Command::kPaste, Kind::kNumber},
    {Command::kMemoryStore, Kind::kMemory},
    {Command::kMemoryAdd, Kind::kMemory},
    {Command::kMemoryClear, Kind::kMemory},
    {Command::kMemoryRecall, Kind::kMemoryRecall},
    {Command::kIntegerMode, Kind::kMode},
    {Command::kFractionMode, Kind::kMode},
    {Command::kAdd, Kind::kOperation},
    {Command::kSubtract, Kind::kOperation},
    {Command::kMultiply, Kind::kOperation},
    {Command::kDivide, Kind::kOperation},
    {Command::kSquare, Kind::kOperation},
    {Command::kReciprocal, Kind::kOperation},
    {Command::kCopy, Kind::kCopy},
};

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run and callers may
// keep it or pointers to its rows. Nothing is copied, and a caller cannot change a row through it.
std::span<const KeyDesign> Keys() {
  // The span takes its length from the array, so adding or removing a row needs no count changed
  // here.
  return kKeys;
}

// Goes from the special cases to the general one: a digit, then a paste with nothing to paste,
// then the table. The clipboard is looked at for kPaste alone, so callers with another command can
// leave it out. Its text is only tested during the call and no view of it goes into the result.
Heard HeardAfter(Command command, std::optional<std::string_view> clipboard) {
  // The condition asks whether the command has a digit, not whether the digit is nonzero, so a
  // digit of value 0 is answered here too.
  if (const auto digit = DigitOf(command)) return {Kind::kDigit, static_cast<int>(*digit)};
  // Has to come before the table, whose kPaste row would answer kNumber even with nothing to
  // paste. No text and an empty text count alike, and the missing one is tested first because an
  // empty optional must not be dereferenced. Only emptiness matters: a clipboard holding a single
  // blank goes on to the table and gets kNumber.
  if (command == Command::kPaste && (!clipboard || clipboard->empty()))
    return {Kind::kEmptyClipboard};
  // With each command listed once, the order of the rows does not affect the answer. For example,
  // kDivide passes over sixteen rows, matches the seventeenth and returns kOperation.
  for (const auto& row : kHeard)
    if (row.command == command) return {row.kind};
  // Reached by a command that is neither a digit nor in the table; the result is a Heard with its
  // default values.
  return {};
}

// The focused slider's new value is said by the reader itself.
Heard HeardAfterSliderStep(bool sliderFocused) {
  // The focus is carried by the kind alone and the slider's new value is not part of the result.
  // The caller has to pass the focus as it was for this step, since nothing here can check it.
  return {sliderFocused ? Kind::kFocusedSliderStep : Kind::kSliderStep};
}

}  // namespace pcalc::ui
