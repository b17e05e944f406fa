// Every text the calculator shows in a message box.
#pragma once

#include <string_view>

namespace pcalc::messages {

inline constexpr std::string_view kMagnitude = "Превышение разрядности обрабатываемых чисел";
inline constexpr std::string_view kIntegerDigits = "Превышение разрядности целой части числа";
inline constexpr std::string_view kDivisionByZero = "Деление на 0!";

}  // namespace pcalc::messages
