// Timings of the core on the recording fake view: the two conversions on texts
// of the full 17 characters, one key through each kind of handler, a base
// change and pastes. Targets on a desktop of today: a conversion under 150 ns,
// a key under 300 ns, a paste of 1 MiB under 5 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/KeyChars.h"
#include "number/PNumber.h"
#include "tests/FakeView.h"

namespace {

using pcalc::Command;
using pcalc::PNumber;
using pcalc::testing::MutableState;
using pcalc::testing::Rig;

// A value whose text fills all 17 characters in every radix.
constexpr double kValue = 100.7;
constexpr std::uint8_t kWanted = 15;

PNumber FullText(std::uint8_t base) {
  PNumber n{"", kValue, base, kWanted};
  const pcalc::Conversion c = pcalc::ConvertValueToText(n);
  n.Text = c.text;
  n.FracDigits = c.count;
  return n;
}

void BM_ValueToText(benchmark::State& state) {
  const PNumber n = FullText(static_cast<std::uint8_t>(state.range(0)));
  if (n.Text.str().size() != 17) state.SkipWithError("the text is not 17 characters long");
  for (auto _ : state) {
    pcalc::Conversion c = pcalc::ConvertValueToText(n);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_ValueToText)->ArgName("radix")->Arg(2)->Arg(3)->Arg(10)->Arg(16);

void BM_TextToValue(benchmark::State& state) {
  const PNumber n = FullText(static_cast<std::uint8_t>(state.range(0)));
  if (n.Text.str().size() != 17) state.SkipWithError("the text is not 17 characters long");
  for (auto _ : state) {
    double v = pcalc::TextToValue(n);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_TextToValue)->ArgName("radix")->Arg(2)->Arg(3)->Arg(10)->Arg(16);

void CheckQuiet(benchmark::State& state, const Rig& rig) {
  if (!rig.view.messages.empty()) state.SkipWithError("a message was shown: not the path meant");
}

// One digit key on a number being typed. Every 15th key also clears the entry,
// so the number never reaches the length at which digits are ignored.
void BM_EnterDigit(benchmark::State& state) {
  Rig rig;
  int typed = 0;
  for (auto _ : state) {
    rig.calc.EnterDigit('7');
    if (++typed == 15) {
      rig.Run(Command::kClearEntry);
      typed = 0;
    }
  }
  CheckQuiet(state, rig);
}
BENCHMARK(BM_EnterDigit);

// "=" with each operation code; only the operands are put back each time.
void BM_Equals(benchmark::State& state) {
  static const char* const kNames[] = {"",       "add",        "subtract", "multiply",
                                       "divide", "reciprocal", "square"};
  const auto op = static_cast<pcalc::Op>(state.range(0));
  state.SetLabel(kNames[state.range(0)]);
  Rig rig;
  auto& calc = rig.calc;
  auto& set = MutableState(calc);
  set.operand = {" 1234.5", 1234.5, 10, 1};
  set.current = {" 3.25", 3.25, 10, 2};
  for (auto _ : state) {
    set.pendingOp = op;
    set.savedOp = pcalc::Op::kNone;
    set.current.Value = 3.25;
    set.current.FracDigits = 2;
    calc.Run(Command::kEquals);
  }
  CheckQuiet(state, rig);
}
BENCHMARK(BM_Equals)->ArgName("op")->DenseRange(1, 6);

// The slider moved between 10 and 16: conversion of the current number included.
void BM_BaseChange(benchmark::State& state) {
  Rig rig;
  MutableState(rig.calc).current = {" 1234.5678", 1234.5678, 10, 4};
  int position = 16;
  for (auto _ : state) {
    rig.view.MoveSlider(position);
    position = 26 - position;
  }
  CheckQuiet(state, rig);
}
BENCHMARK(BM_BaseChange);

// Keys whose handler leaves a state in which the same key costs the same again.
struct KeyCase {
  const char* name;
  std::function<void(Rig&)> press;
};

void BM_Key(benchmark::State& state, const KeyCase& key) {
  Rig rig;
  for (const char c : std::string("12.5"))
    rig.calc.EnterDigit(c == '.' ? '0' : c);
  rig.view.SetDisplayText(" 125.5");
  MutableState(rig.calc).display = " 125.5";
  MutableState(rig.calc).current = {" 125.5", 125.5, 10, 1};
  rig.Run(Command::kMemoryStore);  // memory holds a number for MR and M+
  for (auto _ : state)
    key.press(rig);
  CheckQuiet(state, rig);
}

const KeyCase kKeys[] = {
    {"plus", [](Rig& r) { r.Run(Command::kAdd); }},
    {"sign", [](Rig& r) { r.Run(Command::kToggleSign); }},
    {"point", [](Rig& r) { r.Run(Command::kPoint); }},
    {"CE", [](Rig& r) { r.Run(Command::kClearEntry); }},
    {"C", [](Rig& r) { r.Run(Command::kClearAll); }},
    {"square", [](Rig& r) { r.Run(Command::kSquare); }},
    {"MS", [](Rig& r) { r.Run(Command::kMemoryStore); }},
    {"MR", [](Rig& r) { r.Run(Command::kMemoryRecall); }},
    {"M+",
     [](Rig& r) {
       MutableState(r.calc).memory.Value = 125.5;
       r.Run(Command::kMemoryAdd);
     }},
    {"keypress-digit",
     [](Rig& r) {
       r.Type('7');
       if (r.view.display.size() >= 17) r.Run(Command::kClearEntry);
     }},
    {"keypress-unhandled", [](Rig& r) { r.Type('x'); }},
    {"copy", [](Rig& r) { r.Run(Command::kCopy); }},
};

void RegisterKeys() {
  for (const KeyCase& k : kKeys) {
    benchmark::RegisterBenchmark((std::string("BM_Key/") + k.name).c_str(), BM_Key, k);
  }
}

// Paste through the menu command, the clipboard text read each time.
void BM_Paste(benchmark::State& state, std::string text) {
  Rig rig;
  rig.view.clipboard = std::move(text);
  for (auto _ : state)
    rig.Run(Command::kPaste);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(rig.view.clipboard->size()));
  CheckQuiet(state, rig);
}

// A digit key while the display holds a pasted megabyte: the key changes
// nothing, but the display is still read and written whole.
void BM_DigitOnLongDisplay(benchmark::State& state, std::string text) {
  Rig rig;
  rig.view.clipboard = std::move(text);
  rig.Type(pcalc::chars::kPaste);  // a paste by key leaves the entry open for editing
  if (rig.view.display.size() < 17) state.SkipWithError("the display is not long");
  for (auto _ : state)
    rig.calc.EnterDigit('7');
  CheckQuiet(state, rig);
}

std::string Repeat(const std::string& unit, std::size_t size) {
  std::string s;
  while (s.size() < size)
    s += unit;
  s.resize(size);
  return s;
}

void RegisterPastes() {
  constexpr std::size_t kMiB = 1 << 20;
  benchmark::RegisterBenchmark("BM_Paste/20 chars", BM_Paste, std::string(" 123456789.01234567 "));
  std::string number = " ";
  number += Repeat("1234567.89", kMiB - 1);
  benchmark::RegisterBenchmark("BM_DigitOnLongDisplay/1 MiB", BM_DigitOnLongDisplay, number)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_Paste/1 MiB", BM_Paste, std::move(number))
      ->Unit(benchmark::kMicrosecond);
  // Cyrillic, two bytes a character: valid, but nothing like a number.
  benchmark::RegisterBenchmark("BM_Paste/1 MiB Cyrillic", BM_Paste, Repeat("Число", kMiB))
      ->Unit(benchmark::kMicrosecond);
  // Every other byte is a stray continuation byte, each replaced on the way in.
  benchmark::RegisterBenchmark("BM_Paste/1 MiB invalid UTF-8", BM_Paste, Repeat("1\x80", kMiB))
      ->Unit(benchmark::kMicrosecond);
  // The longest a text can look like a number: 16 MiB of digits and a letter
  // at the end, read to the letter, then pasted as it stands.
  std::string digits = Repeat("1234567890", 16 * kMiB - 1) + "x";
  benchmark::RegisterBenchmark("BM_Paste/16 MiB digits, then a letter", BM_Paste, std::move(digits))
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  RegisterKeys();
  RegisterPastes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
