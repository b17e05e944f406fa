// A session of the calculator decoded from the input: key clicks, typed
// characters 0..255, slider reports 2..16 (repeats included), mode switches,
// copy, and pastes of any bytes of any length. After every action the state
// must keep the invariants that the window relies on.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/Check.h"
#include "tests/FakeView.h"
#include "tests/Invariants.h"

namespace {

using pcalc::Calculator;
using pcalc::testing::Quote;
using pcalc::testing::Rig;

// The 32 push buttons, by the number in their name.
struct Key {
  int number;
  void (Calculator::*click)();
};
constexpr std::array<Key, 32> kKeys = {{
    {0, &Calculator::DigitKey<0>},   {1, &Calculator::DigitKey<1>},
    {2, &Calculator::DigitKey<2>},   {3, &Calculator::DigitKey<3>},
    {4, &Calculator::DigitKey<4>},   {5, &Calculator::DigitKey<5>},
    {6, &Calculator::DigitKey<6>},   {7, &Calculator::DigitKey<7>},
    {8, &Calculator::DigitKey<8>},   {9, &Calculator::DigitKey<9>},
    {10, &Calculator::DigitKey<10>}, {11, &Calculator::DigitKey<11>},
    {12, &Calculator::DigitKey<12>}, {13, &Calculator::DigitKey<13>},
    {14, &Calculator::DigitKey<14>}, {15, &Calculator::DigitKey<15>},
    {16, &Calculator::MemoryStore},  {17, &Calculator::MemoryRecall},
    {18, &Calculator::MemoryClear},  {19, &Calculator::Subtract},
    {20, &Calculator::Multiply},     {21, &Calculator::Divide},
    {22, &Calculator::MemoryAdd},    {24, &Calculator::ToggleSign},
    {25, &Calculator::Equals},       {26, &Calculator::Add},
    {27, &Calculator::Point},        {28, &Calculator::ClearEntry},
    {29, &Calculator::ClearAll},     {30, &Calculator::Square},
    {31, &Calculator::Reciprocal},   {32, &Calculator::Backspace},
}};

// Actions after the keys, in the order the decoder numbers them.
enum Action : unsigned {
  kTypeChar = kKeys.size(),  // KeyPress with the next byte
  kMoveSlider,               // the user moves the slider (or it reports again)
  kIntegerMode,              // N7
  kFractionMode,             // N8
  kCopy,                     // N2
  kPasteBytes,               // N3 with a clipboard of the next bytes
  kPasteNothing,             // N3 with no text on the clipboard
  kPasteAgain,               // N3 with the clipboard as it is
  kPasteLong,                // N3 with a long text built from a repeated pattern
  kActionCount,
};

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return pos_ == size_; }
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::string Bytes(std::size_t n) {
    n = std::min(n, size_ - pos_);
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// The characters KeyPress takes for itself.
bool Consumed(unsigned c) {
  switch (c) {
    case 3:
    case 8:
    case 13:
    case 22:
    case 27:
    case '*':
    case '+':
    case '-':
    case '.':
    case '/':
      return true;
    default:
      return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
  }
}

void CheckState(const Rig& rig, std::size_t messagesBefore, const std::string& where) {
  pcalc::testing::CheckInvariants(rig.calc, rig.view, messagesBefore,
                                  [&](const char* rule, const std::string& detail) {
                                    pcalc::fuzz::Fail(rule, where + " | " + detail);
                                  });
}

// Long texts pasted in one session are paid for from one budget, about a
// megabyte: under the sanitizers a megabyte costs a tenth of a second, and a
// session that pasted the same megabyte a hundred times would test nothing
// more, only slower. A clipboard the budget cannot pay for is cut short first,
// as if another program had put a shorter text there.
constexpr std::size_t kShortPaste = 4096 + 255;

void PayForPaste(pcalc::testing::FakeView& view, std::size_t& budget) {
  if (!view.clipboard || view.clipboard->size() <= kShortPaste) return;
  if (view.clipboard->size() > budget)
    view.clipboard->resize(kShortPaste);
  else
    budget -= view.clipboard->size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  Rig rig;
  std::size_t longBudget = std::size_t{1} << 20;
  CheckState(rig, 0, "after start-up");
  for (std::size_t step = 0; !in.empty(); ++step) {
    const unsigned action = in.Byte() % kActionCount;
    std::string what;
    const std::size_t messagesBefore = rig.view.messages.size();
    if (action < kKeys.size()) {
      const Key& key = kKeys[action];
      what = "BitBtn" + std::to_string(key.number);
      // A disabled key cannot be clicked.
      const bool enabled = key.number >= 16 ? key.number != 27 || rig.view.pointEnabled
                                            : rig.view.digitEnabled[key.number];
      if (enabled)
        (rig.calc.*key.click)();
      else
        what += " (disabled)";
    } else {
      switch (action) {
        case kTypeChar: {
          const unsigned char typed = in.Byte();
          what = "KeyPress " + std::to_string(typed);
          if (typed == 22) PayForPaste(rig.view, longBudget);
          const bool consumed = rig.calc.KeyPress(typed);
          PCALC_FUZZ_CHECK(consumed == Consumed(typed),
                           "KeyPress consumes exactly the characters it handles", what);
          break;
        }
        case kMoveSlider: {
          const int position = 2 + in.Byte() % 15;
          what = "slider " + std::to_string(position);
          rig.view.MoveSlider(position);
          break;
        }
        case kIntegerMode:
          what = "N7";
          rig.calc.IntegerMode();
          break;
        case kFractionMode:
          what = "N8";
          rig.calc.FractionMode();
          break;
        case kCopy:
          what = "N2 copy";
          rig.calc.Copy();
          PCALC_FUZZ_CHECK(rig.view.clipboard == rig.view.display,
                           "copy puts the display on the clipboard", what);
          break;
        case kPasteBytes:
          rig.view.clipboard = in.Bytes(in.Byte());
          what = "N3 paste " + Quote(*rig.view.clipboard);
          rig.calc.Paste();
          break;
        case kPasteNothing:
          what = "N3 paste, no text";
          rig.view.clipboard.reset();
          rig.calc.Paste();
          break;
        case kPasteAgain:
          what = "N3 paste, clipboard as it is";
          PayForPaste(rig.view, longBudget);
          rig.calc.Paste();
          break;
        case kPasteLong: {
          // 1 byte to 1 MiB and a little more, mostly within 4 KiB.
          const unsigned scale = in.Byte();
          unsigned exponent = scale < 248 ? scale % 13 : 13 + scale % 8;
          if ((std::size_t{1} << exponent) > longBudget) exponent = scale % 13;
          const std::size_t length = (std::size_t{1} << exponent) + in.Byte();
          if (length > kShortPaste) longBudget -= std::min(longBudget, length);
          std::string pattern = in.Bytes(1 + in.Byte() % 16);
          if (pattern.empty()) pattern = "1";
          std::string text = pattern;
          text.reserve(2 * length);
          while (text.size() < length)
            text += text;  // doubling keeps the loop short
          text.resize(length);
          what = "N3 paste of " + std::to_string(length) + " bytes of " + Quote(pattern);
          rig.view.clipboard = std::move(text);
          rig.calc.Paste();
          break;
        }
        default:
          break;
      }
    }
    CheckState(rig, messagesBefore, "step " + std::to_string(step) + ": " + what);
  }
  return 0;
}
