/*
 * Holds the constant table from which the main window builds, wires, colours and orders its keys.
 * BuildControls turns each row into a Key whose click passes the row's command and heard value to
 * Press, and files the button under its command for KeyFor. Later passes over the same rows chain
 * the tab order and collect the red captions. Each command may stand in one row only, because a
 * second row would replace the first button in that lookup. The sixteen digits, the point and
 * kFirstTabStop all need a row, since the window reaches their buttons through KeyFor.
 */
#include "ui/KeyTable.h"

namespace pcalc::ui {

namespace {

// Hints as designed, spelling included ("Удалисть", "отобажаемое"); what is
// said is spelled right.
// clang-format off
constexpr KeyDesign kKeys[] = {
    {Command::kDigit8,       "BitBtn8",  {72, 80, 33, 33},   false, "8",                                  "",                                             nullptr,                                         Heard::kValue},
    {Command::kDigit9,       "BitBtn9",  {104, 80, 33, 33},  false, "9",                                  "",                                             nullptr,                                         Heard::kValue},
    {Command::kDigit4,       "BitBtn4",  {40, 112, 33, 33},  false, "4",                                  "",                                             nullptr,                                         Heard::kValue},
    {Command::kDigit5,       "BitBtn5",  {72, 112, 33, 33},  false, "5",                                  "",                                             nullptr,                                         Heard::kValue},
    {Command::kDigit6,       "BitBtn6",  {104, 112, 33, 33}, false, "6",                                  "",                                             nullptr,                                         Heard::kValue},
    {Command::kDigit3,       "BitBtn3",  {104, 144, 33, 33}, false, "3",                                  "",                                             nullptr,                                         Heard::kValue},
    {Command::kDigit2,       "BitBtn2",  {72, 144, 33, 33},  false, "2",                                  "",                                             nullptr,                                         Heard::kValue},
    {Command::kDigit1,       "BitBtn1",  {40, 144, 33, 33},  false, "1",                                  "",                                             nullptr,                                         Heard::kValue},
    {Command::kDigit0,       "BitBtn0",  {40, 176, 33, 33},  false, "0",                                  "",                                             nullptr,                                         Heard::kValue},
    {Command::kDigit7,       "BitBtn7",  {40, 80, 33, 33},   false, "7",                                  "",                                             nullptr,                                         Heard::kValue},
    {Command::kDigitB,       "BitBtn11", {32, 216, 33, 33},  false, "B",                                  "B=11",                                         "B=11",                                          Heard::kValue},
    {Command::kDigitC,       "BitBtn12", {64, 216, 33, 33},  false, "C",                                  "C=12",                                         "C=12",                                          Heard::kValue},
    {Command::kDigitD,       "BitBtn13", {96, 216, 33, 33},  false, "D",                                  "D=13",                                         "D=13",                                          Heard::kValue},
    {Command::kDigitA,       "BitBtn10", {0, 216, 33, 33},   false, "A",                                  "A=10",                                         "A=10",                                          Heard::kValue},
    {Command::kMemoryAdd,    "BitBtn22", {0, 176, 33, 33},   true,  "Просуммировать со значением памяти", "Просуммировать со значением памяти",           nullptr,                                         Heard::kMemory},
    {Command::kMemoryStore,  "BitBtn16", {0, 144, 33, 33},   true,  "Установить значение памяти",         "Установить значение памяти",                   nullptr,                                         Heard::kMemory},
    {Command::kMemoryRecall, "BitBtn17", {0, 112, 33, 33},   true,  "Читать память",                      "Читать память",                                nullptr,                                         Heard::kMemoryRecall},
    {Command::kMemoryClear,  "BitBtn18", {0, 80, 33, 33},    true,  "Очистить память",                    "Очистить память",                              nullptr,                                         Heard::kMemory},
    {Command::kSubtract,     "BitBtn19", {136, 144, 33, 33}, true,  "Вычесть",                            "",                                             nullptr,                                         Heard::kValue},
    {Command::kMultiply,     "BitBtn20", {136, 112, 33, 33}, true,  "Умножить",                           "",                                             nullptr,                                         Heard::kValue},
    {Command::kDivide,       "BitBtn21", {136, 80, 33, 33},  true,  "Разделить",                          "",                                             nullptr,                                         Heard::kValue},
    {Command::kDigitE,       "BitBtn14", {128, 216, 33, 33}, false, "E",                                  "E=14",                                         "E=14",                                          Heard::kValue},
    {Command::kDigitF,       "BitBtn15", {160, 216, 33, 33}, false, "F",                                  "F=15",                                         "F=15",                                          Heard::kValue},
    {Command::kToggleSign,   "BitBtn24", {72, 176, 33, 33},  false, "Знак числа",                         "Знак числа",                                   nullptr,                                         Heard::kValue},
    {Command::kEquals,       "BitBtn25", {168, 144, 25, 65}, true,  "Равно",                              "",                                             nullptr,                                         Heard::kValue},
    {Command::kAdd,          "BitBtn26", {136, 176, 33, 33}, true,  "Сложить",                            "",                                             nullptr,                                         Heard::kValue},
    {Command::kPoint,        "BitBtn27", {104, 176, 33, 33}, false, "Точка",                              "",                                             nullptr,                                         Heard::kValue},
    {Command::kClearEntry,   "BitBtn28", {88, 40, 49, 33},   true,  "Сбросить число",                     "Заменить отобажаемое число нулевым значением", "Заменить отображаемое число нулевым значением", Heard::kValue},
    {Command::kClearAll,     "BitBtn29", {144, 40, 49, 33},  true,  "Очистить",                           "Очистить",                                     nullptr,                                         Heard::kValue},
    {Command::kSquare,       "BitBtn30", {168, 80, 25, 33},  false, "Квадрат числа",                      "Квадрат числа",                                nullptr,                                         Heard::kValue},
    {Command::kReciprocal,   "BitBtn31", {168, 112, 25, 33}, false, "Обратное число",                     "",                                             nullptr,                                         Heard::kValue},
    {Command::kBackspace,    "BitBtn32", {0, 40, 81, 33},    true,  "Удалить последний символ",           "Удалисть последний символ",                    nullptr,                                         Heard::kValue},
};
// clang-format on

}  // namespace

// Callers rely on the form of the text fields. A key without a tool tip has an empty hint, not
// null, because BuildControls reads the hint's first character unchecked; a description may be
// null and is tested for it. The heard value serves clicks only: a typed character goes through
// MainWindow::Type, which picks its own, so a typed point is told as Heard::kPoint although the
// point's row says kValue. Row order shows on screen too: key 8 covers x 72 to 104 and key 9
// starts at 104, so the later row, 9, is drawn over the shared column.
std::span<const KeyDesign> Keys() {
  // The span takes its length from the array, so an added row reaches the loops over it with no
  // count to change here. It points into static storage and stays valid for the whole run, and the
  // rows are constant-initialized, so they can be read at any time. Moving a row changes the tab
  // order: focus starts at kEquals, goes on to 8, 9 and 4, and ends with kBackspace before the
  // slider. The row of kEquals is skipped when the loop meets it, so kToggleSign is followed
  // directly by kAdd.
  return kKeys;
}

}  // namespace pcalc::ui
