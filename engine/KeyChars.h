// The one-byte character codes of the keys and menu commands without a
// printable character: the keyboard's character table (CommandForChar) takes
// them, and the window's key routing produces the same codes.
#pragma once

namespace pcalc::chars {

inline constexpr unsigned char kCopy = 3;       // Ctrl+C, the menu's copy
inline constexpr unsigned char kBackspace = 8;  // Backspace, Ctrl+H
inline constexpr unsigned char kEnter = 13;
inline constexpr unsigned char kPaste = 22;  // Ctrl+V, the menu's paste
inline constexpr unsigned char kEscape = 27;

}  // namespace pcalc::chars
