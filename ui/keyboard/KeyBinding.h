// How a key or a menu item is reached from the keyboard, as assistive tools
// are told it: a key by the character that types its command (the engine's
// keyboard table), a menu item by its shortcut.
#pragma once

#include <QKeySequence>
#include <QString>

#include "engine/Command.h"

namespace pcalc::ui {

// The keyboard key whose character runs the command: "7", "+", Enter for
// "=", Esc for the clear key; empty for a command that no character runs
// (the sign key, CE, Sqr, 1/x, the memory keys).
QKeySequence TypedKey(Command command);

// The key a reader is told for a key of the calculator: its typed key, but
// none where a reader would say the name again: a digit key is named by its
// digit and the point by its character, so "8" or "Точка" need no "8" or
// "period" after them.
QKeySequence ToldKey(Command command);

// The binding as AT-SPI tools read it, "<mnemonic>;<full path>;<accelerator>"
// with the accelerator in GTK's notation (";;plus", ";;<Control>c"); a
// reader says the accelerator after the name. Empty for an empty sequence.
QString AtspiKeyBinding(const QKeySequence& key);

// The key as a reader says it to a user: "Ctrl+C", "+", "Enter".
QString KeyLabel(const QKeySequence& key);

}  // namespace pcalc::ui
