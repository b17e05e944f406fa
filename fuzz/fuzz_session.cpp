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
    {0, &Calculator::BitBtn0Click},   {1, &Calculator::BitBtn1Click},
    {2, &Calculator::BitBtn2Click},   {3, &Calculator::BitBtn3Click},
    {4, &Calculator::BitBtn4Click},   {5, &Calculator::BitBtn5Click},
    {6, &Calculator::BitBtn6Click},   {7, &Calculator::BitBtn7Click},
    {8, &Calculator::BitBtn8Click},   {9, &Calculator::BitBtn9Click},
    {10, &Calculator::BitBtn10Click}, {11, &Calculator::BitBtn11Click},
    {12, &Calculator::BitBtn12Click}, {13, &Calculator::BitBtn13Click},
    {14, &Calculator::BitBtn14Click}, {15, &Calculator::BitBtn15Click},
    {16, &Calculator::BitBtn16Click}, {17, &Calculator::BitBtn17Click},
    {18, &Calculator::BitBtn18Click}, {19, &Calculator::BitBtn19Click},
    {20, &Calculator::BitBtn20Click}, {21, &Calculator::BitBtn21Click},
    {22, &Calculator::BitBtn22Click}, {24, &Calculator::BitBtn24Click},
    {25, &Calculator::BitBtn25Click}, {26, &Calculator::BitBtn26Click},
    {27, &Calculator::BitBtn27Click}, {28, &Calculator::BitBtn28Click},
    {29, &Calculator::BitBtn29Click}, {30, &Calculator::BitBtn30Click},
    {31, &Calculator::BitBtn31Click}, {32, &Calculator::BitBtn32Click},
}};

// Actions after the keys, in the order the decoder numbers them.
enum Action : unsigned {
  kTypeChar = kKeys.size(),  // FormKeyPress with the next byte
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

// The characters FormKeyPress takes for itself.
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
          unsigned char c = in.Byte();
          const unsigned typed = c;
          what = "FormKeyPress " + std::to_string(typed);
          if (typed == 22) PayForPaste(rig.view, longBudget);
          rig.calc.FormKeyPress(c);
          // Code 0 reads the same consumed or not.
          PCALC_FUZZ_CHECK(typed == 0 || (c == 0) == Consumed(typed),
                           "FormKeyPress consumes exactly the characters it handles", what);
          PCALC_FUZZ_CHECK(c == 0 || c == typed, "an unhandled character passes unchanged", what);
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
          rig.calc.N7Click();
          break;
        case kFractionMode:
          what = "N8";
          rig.calc.N8Click();
          break;
        case kCopy:
          what = "N2 copy";
          rig.calc.N2Click();
          PCALC_FUZZ_CHECK(rig.view.clipboard == rig.view.display,
                           "copy puts the display on the clipboard", what);
          break;
        case kPasteBytes:
          rig.view.clipboard = in.Bytes(in.Byte());
          what = "N3 paste " + Quote(*rig.view.clipboard);
          rig.calc.N3Click();
          break;
        case kPasteNothing:
          what = "N3 paste, no text";
          rig.view.clipboard.reset();
          rig.calc.N3Click();
          break;
        case kPasteAgain:
          what = "N3 paste, clipboard as it is";
          PayForPaste(rig.view, longBudget);
          rig.calc.N3Click();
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
          rig.calc.N3Click();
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
