#include "ui/KeyTable.h"

namespace pcalc::ui {

namespace {

// Hints as designed, spelling included ("Удалисть", "отобажаемое"); what is
// said is spelled right.
// clang-format off
constexpr KeyDesign kKeys[] = {
    {8,  {72, 80, 33, 33},   "8",         false, "8",                                  "",                                             nullptr, 3,  &Calculator::DigitKey<8>,  Heard::kValue},
    {9,  {104, 80, 33, 33},  "9",         false, "9",                                  "",                                             nullptr, 4,  &Calculator::DigitKey<9>,  Heard::kValue},
    {4,  {40, 112, 33, 33},  "4",         false, "4",                                  "",                                             nullptr, 5,  &Calculator::DigitKey<4>,  Heard::kValue},
    {5,  {72, 112, 33, 33},  "5",         false, "5",                                  "",                                             nullptr, 6,  &Calculator::DigitKey<5>,  Heard::kValue},
    {6,  {104, 112, 33, 33}, "6",         false, "6",                                  "",                                             nullptr, 7,  &Calculator::DigitKey<6>,  Heard::kValue},
    {3,  {104, 144, 33, 33}, "3",         false, "3",                                  "",                                             nullptr, 8,  &Calculator::DigitKey<3>,  Heard::kValue},
    {2,  {72, 144, 33, 33},  "2",         false, "2",                                  "",                                             nullptr, 9,  &Calculator::DigitKey<2>,  Heard::kValue},
    {1,  {40, 144, 33, 33},  "1",         false, "1",                                  "",                                             nullptr, 10, &Calculator::DigitKey<1>,  Heard::kValue},
    {0,  {40, 176, 33, 33},  "0",         false, "0",                                  "",                                             nullptr, 11, &Calculator::DigitKey<0>,  Heard::kValue},
    {7,  {40, 80, 33, 33},   "7",         false, "7",                                  "",                                             nullptr, 12, &Calculator::DigitKey<7>,  Heard::kValue},
    {11, {32, 216, 33, 33},  "B",         false, "B",                                  "B=11",                                         "B=11",  13, &Calculator::DigitKey<11>, Heard::kValue},
    {12, {64, 216, 33, 33},  "C",         false, "C",                                  "C=12",                                         "C=12",  14, &Calculator::DigitKey<12>, Heard::kValue},
    {13, {96, 216, 33, 33},  "D",         false, "D",                                  "D=13",                                         "D=13",  15, &Calculator::DigitKey<13>, Heard::kValue},
    {10, {0, 216, 33, 33},   "A",         false, "A",                                  "A=10",                                         "A=10",  16, &Calculator::DigitKey<10>, Heard::kValue},
    {22, {0, 176, 33, 33},   "М+",        true,  "Просуммировать со значением памяти", "Просуммировать со значением памяти",           nullptr, 17, &Calculator::MemoryAdd,    Heard::kMemoryAdd},
    {16, {0, 144, 33, 33},   "MS",        true,  "Установить значение памяти",         "Установить значение памяти",                   nullptr, 18, &Calculator::MemoryStore,  Heard::kMemoryStore},
    {17, {0, 112, 33, 33},   "MR",        true,  "Читать память",                      "Читать память",                                nullptr, 19, &Calculator::MemoryRecall, Heard::kMemoryRecall},
    {18, {0, 80, 33, 33},    "MC",        true,  "Очистить память",                    "Очистить память",                              nullptr, 20, &Calculator::MemoryClear,  Heard::kMemoryClear},
    {19, {136, 144, 33, 33}, "---",       true,  "Вычесть",                            "",                                             nullptr, 21, &Calculator::Subtract,     Heard::kValue},
    {20, {136, 112, 33, 33}, "*",         true,  "Умножить",                           "",                                             nullptr, 22, &Calculator::Multiply,     Heard::kValue},
    {21, {136, 80, 33, 33},  "/",         true,  "Разделить",                          "",                                             nullptr, 23, &Calculator::Divide,       Heard::kValue},
    {14, {128, 216, 33, 33}, "E",         false, "E",                                  "E=14",                                         "E=14",  24, &Calculator::DigitKey<14>, Heard::kValue},
    {15, {160, 216, 33, 33}, "F",         false, "F",                                  "F=15",                                         "F=15",  25, &Calculator::DigitKey<15>, Heard::kValue},
    {24, {72, 176, 33, 33},  "+/-",       false, "Знак числа",                         "Знак числа",                                   nullptr, 26, &Calculator::ToggleSign,   Heard::kValue},
    {25, {168, 144, 25, 65}, "=",         true,  "Равно",                              "",                                             nullptr, 2,  &Calculator::Equals,       Heard::kValue},
    {26, {136, 176, 33, 33}, "+",         true,  "Сложить",                            "",                                             nullptr, 27, &Calculator::Add,          Heard::kValue},
    {27, {104, 176, 33, 33}, ".",         false, "Точка",                              "",                                             nullptr, 28, &Calculator::Point,        Heard::kValue},
    {28, {88, 40, 49, 33},   "CE",        true,  "Сбросить число",                     "Заменить отобажаемое число нулевым значением", "Заменить отображаемое число нулевым значением",  29, &Calculator::ClearEntry,   Heard::kValue},
    {29, {144, 40, 49, 33},  "C",         true,  "Очистить",                           "Очистить",                                     nullptr, 30, &Calculator::ClearAll,     Heard::kValue},
    {30, {168, 80, 25, 33},  "Sqr",       false, "Квадрат числа",                      "Квадрат числа",                                nullptr, 31, &Calculator::Square,       Heard::kValue},
    {31, {168, 112, 25, 33}, "1/x",       false, "Обратное число",                     "",                                             nullptr, 32, &Calculator::Reciprocal,   Heard::kValue},
    {32, {0, 40, 81, 33},    "BackSpace", true,  "Удалить последний символ",           "Удалисть последний символ",                    nullptr, 33, &Calculator::Backspace,    Heard::kValue},
};
// clang-format on

}  // namespace

std::span<const KeyDesign> Keys() {
  return kKeys;
}

}  // namespace pcalc::ui
