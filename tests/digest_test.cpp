// The same output on every CPU. A fixed pseudo-random set of conversions both
// ways and of key sessions on the engine is run, and its exact output bytes
// are folded into 64-bit FNV-1a digests committed below: one changed bit in
// any text, value, count or state gives another digest. The cases come from a
// generator of this file's own (the standard distributions differ from one
// library to the next) and the bytes are hashed in an order of their own
// (never the machine's), so the digests depend on nothing but the calculator.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "number/PNumber.h"
#include "tests/KeyScript.h"

namespace pcalc::testing {
namespace {

// What the committed digests were made from: change any of these, or the
// generator, and the digests must be made again (they print on failure).
constexpr std::uint64_t kSeed = 0x70CA1C0DE5EED001;
constexpr int kTextCases = 120000;
constexpr int kValueCases = 120000;
constexpr int kSessions = 2000;
constexpr int kActionsPerSession = 80;

constexpr std::uint64_t kTextDigest = 0xB9FF009ED6C75168;
constexpr std::uint64_t kValueDigest = 0x4C7867D804112B32;
constexpr std::uint64_t kSessionDigest = 0x54000DF58B9DB6B5;

// SplitMix64: fixed output for a fixed seed, on any CPU and library.
class Random {
 public:
  explicit Random(std::uint64_t salt) : state_(kSeed ^ salt) {}

  std::uint64_t Bits() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }
  unsigned Below(unsigned n) { return static_cast<unsigned>(Bits() % n); }
  bool Chance(unsigned percent) { return Below(100) < percent; }

  template <std::size_t N>
  const char* Pick(const char* const (&choices)[N]) {
    return choices[Below(N)];
  }

 private:
  std::uint64_t state_;
};

class Digest {
 public:
  void Byte(std::uint8_t b) {
    hash_ ^= b;
    hash_ *= 0x100000001B3;
  }
  // Least significant byte first, whatever the machine's order.
  void Word(std::uint64_t w) {
    for (int k = 0; k < 8; ++k)
      Byte(static_cast<std::uint8_t>(w >> (8 * k)));
  }
  // Every NaN as one: the sign and payload of a NaN that an operation makes
  // differ between CPUs (0 / 0 is negative on x86, positive on Arm), and
  // nothing the calculator shows depends on them.
  void Value(double x) { Word(std::isnan(x) ? kNaN : std::bit_cast<std::uint64_t>(x)); }
  // The length first, so that no two lists of texts hash alike.
  void Text(std::string_view s) {
    Word(s.size());
    for (const char c : s)
      Byte(static_cast<std::uint8_t>(c));
  }
  void Number(const PNumber& n) {
    Text(n.Text.str());
    Value(n.Value);
    Byte(n.Base);
    Byte(n.FracDigits);
  }

  std::uint64_t Result() const { return hash_; }

 private:
  static constexpr std::uint64_t kNaN = 0x7FF8000000000000;
  std::uint64_t hash_ = 0xCBF29CE484222325;
};

// A number text of up to 17 characters: mostly digits of the radix in either
// case, with the stray characters the reading rules give a meaning to, and
// now and then a Cyrillic letter (two bytes, one character).
std::string RandomText(Random& random, unsigned base) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  static constexpr char kLower[] = "0123456789abcdef";
  static const char* const kOther[] = {" ", "-", ".", "x", "Z", "!", "Ж", "F"};
  const unsigned length = random.Chance(70) ? 10 + random.Below(8) : random.Below(18);
  std::string t;
  for (unsigned k = 0; k < length; ++k) {
    const unsigned r = random.Below(100);
    if (r < 88) {
      const unsigned d = random.Below(base);
      t += random.Chance(50) ? kDigits[d] : kLower[d];
    } else {
      t += random.Pick(kOther);
    }
  }
  if (!t.empty()) {
    const unsigned r = random.Below(100);
    if (r < 90) t[0] = r < 45 ? ' ' : '-';
    if (random.Chance(65)) t[random.Below(static_cast<unsigned>(t.size()))] = '.';
    if (random.Chance(35)) t.back() = ' ';
  }
  return t;
}

// A count of fraction digits: each of 0..17 in turn, and now and then any.
std::uint8_t FractionCount(Random& random, int k) {
  if (random.Chance(5)) return static_cast<std::uint8_t>(random.Below(256));
  return static_cast<std::uint8_t>((k / 15) % 18);
}

// A double built from its bits, with a binary exponent in [lo, hi]; below
// -1022 it is subnormal, above 1023 infinite.
double FromBits(Random& random, int lo, int hi) {
  const int e = lo + static_cast<int>(random.Below(static_cast<unsigned>(hi - lo + 1)));
  const std::uint64_t fraction = random.Bits() >> 12;
  if (e > 1023) return std::numeric_limits<double>::infinity();
  if (e >= -1022)
    return std::bit_cast<double>((static_cast<std::uint64_t>(e + 1023) << 52) | fraction);
  return std::bit_cast<double>(fraction >> (-1022 - e));
}

double TypedValue(Random& random) {
  const unsigned base = 2 + random.Below(15);
  const std::string text = RandomText(random, base);
  return TextToValue(PNumber{text, 0, static_cast<std::uint8_t>(base), FractionDigitCount(text)});
}

// The values the calculator writes: typed numbers and the results of the four
// operations on them, ratios of integers to powers of a radix, anything in
// the range of the integer part or beyond it, the tiny and the subnormal.
double RandomValue(Random& random) {
  const unsigned r = random.Below(100);
  double v = 0;
  if (r < 25) {
    v = TypedValue(random);
  } else if (r < 45) {
    const double a = TypedValue(random), b = TypedValue(random);
    const double results[] = {a + b, a - b, a * b, a / b};
    v = results[random.Below(4)];
  } else if (r < 55) {
    const unsigned base = 2 + random.Below(15);
    double power = 1;
    for (unsigned k = 1 + random.Below(12); k > 0; --k)
      power *= base;  // exact: at most 16^12
    v = static_cast<double>(1 + random.Below(100000)) / power;
  } else if (r < 85) {
    v = FromBits(random, -70, 31);
  } else if (r < 95) {
    v = FromBits(random, -1074, -70);
  } else {
    v = FromBits(random, 31, 1024);  // too large to show, infinity included
  }
  return random.Chance(50) ? -v : v;
}

std::string Hex(std::uint64_t x) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%016llX", static_cast<unsigned long long>(x));
  return buf;
}

void CheckDigest(const char* what, const Digest& digest, std::uint64_t committed) {
  std::printf("[  digest  ] %s %s\n", what, Hex(digest.Result()).c_str());
  EXPECT_EQ(Hex(digest.Result()), Hex(committed))
      << what << ": this CPU, compiler or change gives other output than the one committed";
}

TEST(Digest, TextToValue) {
  Random random(1);
  Digest digest;
  for (int k = 0; k < kTextCases; ++k) {
    const auto base = static_cast<std::uint8_t>(2 + k % 15);  // every radix in turn
    const PNumber n{RandomText(random, base), 0, base, FractionCount(random, k)};
    digest.Number(n);
    digest.Value(TextToValue(n));
  }
  CheckDigest("texts to values", digest, kTextDigest);
}

TEST(Digest, ValueToText) {
  Random random(2);
  Digest digest;
  for (int k = 0; k < kValueCases; ++k) {
    const auto base = static_cast<std::uint8_t>(2 + k % 15);
    const PNumber n{"", RandomValue(random), base, FractionCount(random, k)};
    const Conversion c = ConvertValueToText(n);
    digest.Number(n);
    digest.Text(c.text);
    digest.Byte(c.count);
    digest.Byte(static_cast<std::uint8_t>(c.failure));
  }
  CheckDigest("values to texts", digest, kValueDigest);
}

// What the clipboard may hold when a session pastes.
std::string ClipboardText(Random& random) {
  static const char* const kOdd[] = {"", " ", "-", "Ж", "12,5", "\xFF\xFE", "0.0.0"};
  if (random.Chance(20)) return random.Pick(kOdd);
  return RandomText(random, 2 + random.Below(15));
}

// One user action of a session, as a KeyScript token. Digit keys are clicked
// only where they are enabled; typed digits may be any.
std::string RandomAction(Random& random, const Rig& rig) {
  static const char* const kKeys[] = {
      "C",    "CE",  "BS",  "+/-", "=",  "=",   "+",    "-",    "*",    "/",     "Sqr",
      "1/x",  "MC",  "MR",  "MS",  "M+", "int", "frac", "frac", "copy", "paste", "kEnter",
      "kEsc", "kBS", "k^C", "k^V", "k.", "k+",  "k-",   "k*",   "k/"};
  static constexpr char kTyped[] = "0123456789ABCDEFabcdefxZ";
  const unsigned r = random.Below(100);
  std::string token;
  if (r < 45) {
    const unsigned d = random.Below(static_cast<unsigned>(rig.view.slider));
    if (d == 12) token = "#";  // "C" alone would be the clear key
    token += DigitChar(d);
    return token;
  }
  if (r < 50) return ".";
  if (r < 58) return {'k', kTyped[random.Below(sizeof kTyped - 1)]};
  if (r < 64) return token.append("r").append(std::to_string(2 + random.Below(15)));
  return random.Pick(kKeys);
}

// An action of a session that mostly calculates: pasted numbers carry all the
// digits a text can hold, so that nearly every result is rounded (on x87 it
// would be rounded twice, and now and then differ).
std::string RandomArithmetic(Random& random) {
  static const char* const kKeys[] = {"+",  "-",  "*",  "/",   "=",      "=",   "=",   "Sqr", "1/x",
                                      "M+", "MR", "MS", "+/-", "kEnter", "r10", "r16", "r3",  "1"};
  if (random.Chance(40)) return random.Chance(50) ? "paste" : "k^V";
  return random.Pick(kKeys);
}
void HashState(Digest& digest, const Rig& rig) {
  const Calculator& c = rig.calc;
  const FakeView& v = rig.view;
  digest.Text(v.display);
  digest.Number(c.state().current);
  digest.Number(c.state().operand);
  digest.Number(c.state().memory);
  digest.Byte(static_cast<std::uint8_t>(c.state().pendingOp));
  digest.Byte(static_cast<std::uint8_t>(c.state().savedOp));
  digest.Byte(static_cast<std::uint8_t>(c.state().entryStarted << 1 | c.state().memoryEmpty));
  digest.Text(v.memoryIndicator);
  digest.Text(v.clipboard.value_or(""));
  digest.Word(v.messages.size());
}

TEST(Digest, KeySessions) {
  Random random(3);
  Digest digest;
  for (int s = 0; s < kSessions; ++s) {
    Rig rig;
    for (int a = 0; a < kActionsPerSession; ++a) {
      const std::string action = s % 2 == 0 ? RandomAction(random, rig) : RandomArithmetic(random);
      if (action == "paste" || action == "k^V") rig.view.clipboard = ClipboardText(random);
      SCOPED_TRACE("session " + std::to_string(s) + ", action " + action);
      RunToken(rig, action);
      ASSERT_FALSE(::testing::Test::HasFatalFailure());
      digest.Text(action);
      HashState(digest, rig);
    }
    for (const auto& m : rig.view.messages)
      digest.Text(m);
  }
  CheckDigest("key sessions", digest, kSessionDigest);
}

}  // namespace
}  // namespace pcalc::testing
