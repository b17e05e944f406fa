// Prints everything the engine does in many seeded random sessions: every
// write it makes on its view, with the arguments, and after every action the
// engine's whole state (its display text, radix and number mode included) and
// what the view was last told. Reads are not printed, so that an engine which
// holds what it once read back from its view prints the same. Two builds that
// print the same bytes behave the same, so a refactoring of the engine is
// checked by running this before and after it and comparing the output:
//
//   build/<dir>/tests/session_trace > /tmp/before.txt   (on the old commit)
//   build/<dir>/tests/session_trace > /tmp/after.txt
//   cmp /tmp/before.txt /tmp/after.txt   (or compare their sha256sum)
//
// Arguments: [sessions, default 20000] [seed, default 1]. A refactoring that
// renames the engine's interface changes only the lines between the two
// "engine interface" rulers below; the random choices and the format stay.
// It uses nothing of the tests' support code (hence its own generator and
// view), so that the same file builds on the commit before a change too.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Calculator.h"
#include "engine/View.h"
#include "number/PNumber.h"

namespace {

using pcalc::Calculator;
using pcalc::Op;

// SplitMix64, so that the choices do not depend on the standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Bits() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }
  unsigned Below(unsigned n) { return static_cast<unsigned>(Bits() % n); }
  bool Chance(unsigned percent) { return Below(100) < percent; }

 private:
  std::uint64_t state_;
};

std::string out;  // flushed to stdout now and then

void Flush() {
  std::fwrite(out.data(), 1, out.size(), stdout);
  out.clear();
}

std::uint64_t Fnv(std::string_view s) {
  std::uint64_t h = 0xCBF29CE484222325;
  for (unsigned char c : s)
    h = (h ^ c) * 0x100000001B3;
  return h;
}

// A text between brackets, odd bytes escaped; a long one by its start, its
// length and a hash of all of it.
void Text(std::string_view s) {
  constexpr std::size_t kShown = 40;
  out += '[';
  for (unsigned char c : s.substr(0, kShown)) {
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != ']') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%02X", c);
      out += buf;
    }
  }
  out += ']';
  if (s.size() > kShown) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "...%zu#%016llX", s.size(),
                  static_cast<unsigned long long>(Fnv(s)));
    out += buf;
  }
}

void Int(long long v) {
  out += std::to_string(v);
}

// A double by its bits, so that -0, NaNs and the last bit all show.
void Double(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(bits));
  out += buf;
}

void Number(const pcalc::PNumber& n) {
  out += '{';
  Text(n.Text.str());
  out += ' ';
  Double(n.Value);
  out += ' ';
  Int(n.Base);
  out += ' ';
  Int(n.FracDigits);
  out += '}';
}

// The window as the engine sees it, printing each call.
class RecordingView : public pcalc::View {
 public:
  std::string display;
  std::string memoryIndicator;
  std::string baseIndicator = "10";
  int slider = 10;
  std::array<bool, 16> digitEnabled = {true, true, true,  true,  true,  true,  true,  true,
                                       true, true, false, false, false, false, false, false};
  bool pointEnabled = true;
  bool integerChecked = false;
  bool fractionChecked = true;
  std::optional<std::string> clipboard;
  int messages = 0;

  void SetDisplayText(std::string_view text) override {
    out += "  display= ";
    Text(text);
    out += '\n';
    display = text;
  }
  void SetMemoryIndicator(std::string_view text) override {
    out += "  memory= ";
    Text(text);
    out += '\n';
    memoryIndicator = text;
  }
  void SetRadixIndicator(std::string_view text) override {
    out += "  base= ";
    Text(text);
    out += '\n';
    baseIndicator = text;
  }
  void SetSliderPosition(int position) override {
    out += "  slider= ";
    Int(position);
    out += '\n';
    slider = position;
  }
  void SetDigitKeyEnabled(int digit, bool enabled) override {
    out += "  digit= ";
    Int(digit);
    out += enabled ? " on\n" : " off\n";
    digitEnabled.at(static_cast<std::size_t>(digit)) = enabled;
  }
  void SetPointKeyEnabled(bool enabled) override {
    out += enabled ? "  point= on\n" : "  point= off\n";
    pointEnabled = enabled;
  }
  void SetIntegerModeChecked(bool checked) override {
    out += checked ? "  integer= on\n" : "  integer= off\n";
    integerChecked = checked;
  }
  void SetFractionModeChecked(bool checked) override {
    out += checked ? "  fraction= on\n" : "  fraction= off\n";
    fractionChecked = checked;
  }
  void ShowMessage(std::string_view text) override {
    out += "  message ";
    Text(text);
    out += '\n';
    ++messages;
  }
  void SetClipboardText(std::string_view text) override {
    out += "  clipboard= ";
    Text(text);
    out += '\n';
    clipboard = std::string(text);
  }
};

// ---- engine interface ------------------------------------------------------

using EngineState = Calculator::State;
using pcalc::Command;

EngineState StateOf(const Calculator& c) {
  return c.state();
}

// What the engine holds of the display, the radix and the number mode.
std::string DisplayOf(const Calculator& c, const RecordingView&) {
  return c.state().display;
}
int RadixOf(const Calculator& c, const RecordingView&) {
  return c.state().radix;
}
bool FractionModeOf(const Calculator& c, const RecordingView&) {
  return c.state().fractionMode;
}

void Start(Calculator& c) {
  c.Start();
}

// The user moves the slider to `position` (or it reports the same again).
void MoveSlider(Calculator& c, RecordingView& v, int position) {
  v.slider = position;
  c.RadixChanged(position);
}

// A digit key clicked, by its caption; a key that is disabled in the radix
// cannot be clicked.
std::string_view DigitCaption(int digit) {
  return pcalc::Caption(pcalc::DigitCommand(static_cast<unsigned>(digit)));
}
void ClickDigit(Calculator& c, RecordingView&, int digit) {
  c.Run(pcalc::DigitCommand(static_cast<unsigned>(digit)));
}

// The other keys and menu commands: the list after the digits, by caption.
constexpr unsigned kCommandCount = pcalc::kCommandCount - pcalc::kDigitCount;
Command CommandOf(unsigned i) {
  return pcalc::CommandAt(pcalc::kDigitCount + i);
}
std::string_view CommandName(unsigned i) {
  return pcalc::Caption(CommandOf(i));
}
bool IsPaste(unsigned i) {
  return CommandOf(i) == Command::kPaste;
}
// The clipboard the user has is on the view.
void RunCommand(Calculator& c, RecordingView& v, unsigned i) {
  c.Run(CommandOf(i), pcalc::Origin::kControl, v.clipboard);
}

// A character typed; true when the calculator took it.
bool Type(Calculator& c, RecordingView& v, unsigned char code) {
  const std::optional<Command> command = pcalc::CommandForChar(code);
  if (command) c.Run(*command, pcalc::Origin::kTyped, v.clipboard);
  return command.has_value();
}

void EnterDigit(Calculator& c, char key) {
  c.EnterDigit(key);
}
std::string EditEntry(Calculator& c, char key, std::string_view text) {
  return c.EditEntry(key, text);
}
std::string ToggleEntrySign(Calculator& c, std::string_view text) {
  return c.ToggleEntrySign(text);
}
std::string ValueToText(Calculator& c, const pcalc::PNumber& n, std::uint8_t& count) {
  return c.ValueToText(n, count);
}

// ---- engine interface ------------------------------------------------------

void PrintState(const Calculator& c, const RecordingView& v) {
  const EngineState s = StateOf(c);
  out += " = display ";
  Text(DisplayOf(c, v));
  out += " radix ";
  Int(RadixOf(c, v));
  out += FractionModeOf(c, v) ? " frac" : " int";
  out += "\n = current ";
  Number(s.current);
  out += " operand ";
  Number(s.operand);
  out += " memory ";
  Number(s.memory);
  out += s.entryStarted ? " entry" : " done";
  out += s.memoryEmpty ? " empty" : " held";
  out += " pending ";
  Int(static_cast<int>(s.pendingOp));
  out += " saved ";
  Int(static_cast<int>(s.savedOp));
  out += "\n = shown ";
  Text(v.display);
  out += " memory ";
  Text(v.memoryIndicator);
  out += " base ";
  Text(v.baseIndicator);
  out += " slider ";
  Int(v.slider);
  out += " keys ";
  for (bool e : v.digitEnabled)
    out += e ? '1' : '0';
  out += v.pointEnabled ? " point" : " nopoint";
  out += v.integerChecked ? " int" : " noint";
  out += v.fractionChecked ? " frac" : " nofrac";
  out += " clipboard ";
  if (v.clipboard)
    Text(*v.clipboard);
  else
    out += "none";
  out += " messages ";
  Int(v.messages);
  out += '\n';
}

// Characters a number text is made of, and some that it is not.
constexpr std::string_view kNumberChars = " -.0123456789ABCDEFabcdef";
const char* const kOddTexts[] = {"\xD0\x96", "\xFF", "\x80", "\xC3", "\xE2\x82",
                                 "\x00",     "+",    ",",    "\t",   "\xF0\x9F\x98\x80"};

std::string RandomText(Random& r, std::size_t maxLength) {
  std::string s;
  const std::size_t length = r.Below(static_cast<unsigned>(maxLength) + 1);
  while (s.size() < length) {
    const unsigned kind = r.Below(10);
    if (kind < 7) {
      s += kNumberChars[r.Below(kNumberChars.size())];
    } else if (kind < 9) {
      const char* odd = kOddTexts[r.Below(std::size(kOddTexts))];
      s.append(odd, *odd == '\0' ? 1 : std::strlen(odd));
    } else {
      s += static_cast<char>(r.Below(256));
    }
  }
  return s;
}

// A clipboard: mostly number-like texts, sometimes long, garbage or none.
std::optional<std::string> RandomClipboard(Random& r, const Calculator& c, const RecordingView& v) {
  const unsigned kind = r.Below(20);
  if (kind == 0) return std::nullopt;
  if (kind == 1) return std::string();
  if (kind == 2) return DisplayOf(c, v);
  if (kind == 3) {
    std::string pattern = RandomText(r, 6);
    if (pattern.empty()) pattern.push_back('7');
    std::string s;
    const std::size_t length = 18 + r.Below(3000);
    while (s.size() < length)
      s += pattern;
    return s;
  }
  if (kind < 8) {
    std::string s(1, r.Chance(50) ? ' ' : '-');
    const unsigned digits = 1 + r.Below(20);
    for (unsigned i = 0; i < digits; ++i)
      s += kNumberChars[5 + r.Below(16)];
    if (r.Chance(60)) {
      s += '.';
      for (unsigned i = r.Below(8); i > 0; --i)
        s += kNumberChars[5 + r.Below(10)];
    } else {
      s += ' ';
    }
    return s;
  }
  return RandomText(r, 24);
}

unsigned char RandomChar(Random& r) {
  static constexpr unsigned char kControls[] = {3, 8, 13, 22, 27, 0, 127, 9};
  const unsigned kind = r.Below(10);
  if (kind < 6) return static_cast<unsigned char>(kNumberChars[r.Below(kNumberChars.size())]);
  if (kind < 7) return static_cast<unsigned char>("*+-./"[r.Below(5)]);
  if (kind < 8) return kControls[r.Below(std::size(kControls))];
  return static_cast<unsigned char>(r.Below(256));
}

pcalc::PNumber RandomNumber(Random& r) {
  static const double kValues[] = {
      0.0,          -0.0,         1.0,    -1.0,     0.1,         1.0 / 3, 1e300, -1e300,
      2147483647.0, 2147483648.0, 1e-300, 4.9e-324, 65535.99999, -0.5,    1e15,  1e16};
  pcalc::PNumber n;
  n.Text = RandomText(r, 20);
  if (r.Chance(50)) {
    n.Value = kValues[r.Below(std::size(kValues))];
  } else {
    const std::uint64_t bits = r.Bits();
    std::memcpy(&n.Value, &bits, sizeof bits);
    if (r.Chance(70))
      n.Value = static_cast<double>(static_cast<std::int64_t>(r.Bits() % 2000000) - 1000000) /
                static_cast<double>(1 + r.Below(4096));
  }
  n.Base = static_cast<std::uint8_t>(2 + r.Below(15));
  n.FracDigits = static_cast<std::uint8_t>(r.Chance(90) ? r.Below(18) : r.Below(256));
  return n;
}

void Session(Random& r, int index) {
  RecordingView view;
  Calculator calc(view);
  out += "session ";
  Int(index);
  out += "\nStart\n";
  Start(calc);
  PrintState(calc, view);
  const unsigned actions = 1 + r.Below(50);
  for (unsigned a = 0; a < actions; ++a) {
    const unsigned kind = r.Below(100);
    if (kind < 30) {
      const int radix = RadixOf(calc, view);
      const int digit =
          static_cast<int>(r.Chance(80) ? r.Below(radix < 2 ? 2 : radix) : r.Below(16));
      out += "Digit ";
      out += DigitCaption(digit);
      out += '\n';
      ClickDigit(calc, view, digit);
    } else if (kind < 60) {
      const unsigned command = r.Below(kCommandCount);
      if (IsPaste(command) && r.Chance(80)) view.clipboard = RandomClipboard(r, calc, view);
      out += CommandName(command);
      out += '\n';
      RunCommand(calc, view, command);
    } else if (kind < 78) {
      const unsigned char code = RandomChar(r);
      if (code == 22 && r.Chance(80)) view.clipboard = RandomClipboard(r, calc, view);
      out += "KeyPress ";
      Int(code);
      out += '\n';
      const bool consumed = Type(calc, view, code);
      out += consumed ? "  consumed\n" : "  passed\n";
    } else if (kind < 86) {
      // The user's slider move, or a report that repeats the position.
      const int position = r.Chance(15) ? RadixOf(calc, view) : static_cast<int>(2 + r.Below(15));
      out += "Slider ";
      Int(position);
      out += '\n';
      MoveSlider(calc, view, position);
    } else if (kind < 89) {
      const char key = static_cast<char>(RandomChar(r));
      out += "EnterDigit ";
      Int(static_cast<unsigned char>(key));
      out += '\n';
      EnterDigit(calc, key);
    } else if (kind < 93) {
      const char key = static_cast<char>(RandomChar(r));
      const std::string text = r.Chance(50) ? DisplayOf(calc, view) : RandomText(r, 20);
      out += "EditEntry ";
      Int(static_cast<unsigned char>(key));
      out += ' ';
      Text(text);
      out += "\n  -> ";
      Text(EditEntry(calc, key, text));
      out += '\n';
    } else if (kind < 95) {
      const std::string text = r.Chance(50) ? DisplayOf(calc, view) : RandomText(r, 20);
      out += "ToggleEntrySign ";
      Text(text);
      out += "\n  -> ";
      Text(ToggleEntrySign(calc, text));
      out += '\n';
    } else if (kind < 99) {
      const pcalc::PNumber n = RandomNumber(r);
      out += "ValueToText ";
      Number(n);
      out += '\n';
      std::uint8_t count = 99;
      const std::string text = ValueToText(calc, n, count);
      out += "  -> ";
      Text(text);
      out += ' ';
      Int(count);
      out += '\n';
    } else {
      out += "Start\n";
      Start(calc);
    }
    PrintState(calc, view);
    if (out.size() > (1U << 20)) Flush();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int sessions = argc > 1 ? std::atoi(argv[1]) : 20000;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 0) : 1;
  Random random(seed);
  for (int s = 0; s < sessions; ++s)
    Session(random, s);
  Flush();
  return 0;
}
