// A session of the calculator decoded from the input: key clicks, typed
// characters 0..255, slider reports 2..16 (repeats included), mode switches,
// copy, and pastes of any bytes of any length. After every action the state
// must keep the invariants that the window relies on.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Command.h"
#include "engine/KeyChars.h"
#include "fuzz/Check.h"
#include "tests/FakeView.h"
#include "tests/Invariants.h"

namespace {

using pcalc::Command;
using pcalc::testing::Quote;
using pcalc::testing::Rig;

// The 32 keys, in the order the seed corpus was written for.
constexpr std::array<Command, 32> kKeys = {
    Command::kDigit0,      Command::kDigit1,       Command::kDigit2,      Command::kDigit3,
    Command::kDigit4,      Command::kDigit5,       Command::kDigit6,      Command::kDigit7,
    Command::kDigit8,      Command::kDigit9,       Command::kDigitA,      Command::kDigitB,
    Command::kDigitC,      Command::kDigitD,       Command::kDigitE,      Command::kDigitF,
    Command::kMemoryStore, Command::kMemoryRecall, Command::kMemoryClear, Command::kSubtract,
    Command::kMultiply,    Command::kDivide,       Command::kMemoryAdd,   Command::kToggleSign,
    Command::kEquals,      Command::kAdd,          Command::kPoint,       Command::kClearEntry,
    Command::kClearAll,    Command::kSquare,       Command::kReciprocal,  Command::kBackspace,
};

// Actions after the keys, in the order the decoder numbers them.
enum Action : unsigned {
  kTypeChar = kKeys.size(),  // a character typed: the next byte
  kMoveSlider,               // the user moves the slider (or it reports again)
  kIntegerMode,              // the menu's "Целые"
  kFractionMode,             // the menu's "Дробные"
  kCopy,                     // the menu's copy
  kPasteBytes,               // the menu's paste with a clipboard of the next bytes
  kPasteNothing,             // the menu's paste with no text on the clipboard
  kPasteAgain,               // the menu's paste with the clipboard as it is
  kPasteLong,                // the menu's paste of a long text built from a repeated pattern
  kActionCount,
};

// How a key prints in a reproduction: by its caption, a digit as such ("C"
// is also the clear key).
std::string Named(Command command) {
  return (DigitOf(command) ? "digit " : "key ") + std::string(Caption(command));
}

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

// The characters the calculator takes for itself.
bool Consumed(unsigned c) {
  switch (c) {
    case pcalc::chars::kCopy:
    case pcalc::chars::kBackspace:
    case pcalc::chars::kEnter:
    case pcalc::chars::kPaste:
    case pcalc::chars::kEscape:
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

// A broken rule ends the run, naming the step.
pcalc::testing::BrokenRule FailAt(const std::string& where) {
  return [where](const char* rule, const std::string& detail) {
    pcalc::fuzz::Fail(rule, where + " | " + detail);
  };
}

void CheckState(const Rig& rig, std::size_t messagesBefore, bool pasted, const std::string& where) {
  pcalc::testing::CheckInvariants(rig.calc, rig.view, messagesBefore, pasted, FailAt(where));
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
  CheckState(rig, 0, false, "after start-up");
  // Whether every text pasted so far was one of pcalc's own copies, and
  // whether the clipboard holds one.
  bool ownTexts = true;
  bool ownClipboard = false;
  for (std::size_t step = 0; !in.empty(); ++step) {
    const unsigned action = in.Byte() % kActionCount;
    std::string what;
    const std::size_t messagesBefore = rig.view.messages.size();
    bool pasted = false;
    bool copied = false;
    if (action < kKeys.size()) {
      const Command key = kKeys[action];
      what = Named(key);
      // A disabled key cannot be clicked.
      const std::optional<unsigned> digit = DigitOf(key);
      const bool enabled = digit                    ? rig.view.digitEnabled[*digit]
                           : key == Command::kPoint ? rig.view.pointEnabled
                                                    : true;
      if (enabled)
        rig.Run(key);
      else
        what += " (disabled)";
    } else {
      switch (action) {
        case kTypeChar: {
          const unsigned char typed = in.Byte();
          what = "typed " + std::to_string(typed);
          if (typed == pcalc::chars::kPaste) PayForPaste(rig.view, longBudget);
          pasted = typed == pcalc::chars::kPaste;
          copied = typed == pcalc::chars::kCopy;
          const bool consumed = rig.Type(typed);
          PCALC_FUZZ_CHECK(consumed == Consumed(typed),
                           "a typed character is taken exactly when the key table lists it", what);
          break;
        }
        case kMoveSlider: {
          const int position = 2 + in.Byte() % 15;
          what = "slider " + std::to_string(position);
          rig.view.MoveSlider(position);
          break;
        }
        case kIntegerMode:
          what = Named(Command::kIntegerMode);
          rig.Run(Command::kIntegerMode);
          break;
        case kFractionMode:
          what = Named(Command::kFractionMode);
          rig.Run(Command::kFractionMode);
          break;
        case kCopy:
          what = Named(Command::kCopy);
          rig.Run(Command::kCopy);
          PCALC_FUZZ_CHECK(rig.view.clipboard == rig.view.display,
                           "copy puts the display on the clipboard", what);
          copied = true;
          break;
        case kPasteBytes:
          rig.view.clipboard = in.Bytes(in.Byte());
          ownClipboard = false;
          what = Named(Command::kPaste) + " " + Quote(*rig.view.clipboard);
          rig.Run(Command::kPaste);
          pasted = true;
          break;
        case kPasteNothing:
          what = Named(Command::kPaste) + ", no text";
          rig.view.clipboard.reset();
          ownClipboard = false;
          rig.Run(Command::kPaste);
          pasted = true;
          break;
        case kPasteAgain:
          what = Named(Command::kPaste) + ", clipboard as it is";
          PayForPaste(rig.view, longBudget);
          rig.Run(Command::kPaste);
          pasted = true;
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
          what = Named(Command::kPaste) + " of " + std::to_string(length) + " bytes of " +
                 Quote(pattern);
          rig.view.clipboard = std::move(text);
          ownClipboard = false;
          rig.Run(Command::kPaste);
          pasted = true;
          break;
        }
        default:
          break;
      }
    }
    const std::string where = "step " + std::to_string(step) + ": " + what;
    CheckState(rig, messagesBefore, pasted, where);
    if (pasted && rig.view.clipboard && !rig.view.clipboard->empty())
      ownTexts = ownTexts && ownClipboard;
    if (copied) {
      ownClipboard = ownTexts;
      if (ownTexts) pcalc::testing::CheckCopyPastesBack(rig.calc, rig.view, FailAt(where));
    }
  }
  return 0;
}
