// The rules of what is said: each kind of answer in words, numbers spoken,
// and the summary of the whole state.
#include "ui/speech/Narration.h"

#include <QStringList>

#include "engine/PlainNumber.h"
#include "number/PNumber.h"

namespace pcalc::ui {

namespace {

using Kind = Heard::Kind;

QString MemoryState(const Scene& now, bool cleared) {
  if (now.memoryEmpty)
    return cleared ? QStringLiteral("память очищена") : QStringLiteral("память пуста");
  return QStringLiteral("в памяти ") + SpokenNumber(now.memory, now.memoryRadix);
}

bool MemoryChanged(const Scene& before, const Scene& after) {
  if (before.memoryEmpty != after.memoryEmpty) return true;
  return !after.memoryEmpty &&
         (before.memory != after.memory || before.memoryRadix != after.memoryRadix);
}

QString Mode(bool integer) {
  return integer ? QStringLiteral("целые числа") : QStringLiteral("дробные числа");
}

// A square or a reciprocal waits for "=", and says so.
QString Operation(Op op) {
  switch (op) {
    case Op::kAdd:
      return QStringLiteral("плюс");
    case Op::kSubtract:
      return QStringLiteral("минус");
    case Op::kMultiply:
      return QStringLiteral("умножить");
    case Op::kDivide:
      return QStringLiteral("разделить");
    case Op::kSquare:
      return QStringLiteral("квадрат, по равно");
    case Op::kReciprocal:
      return QStringLiteral("обратное, по равно");
    case Op::kNone:
      break;
  }
  return {};
}

bool Unary(Op op) {
  return op == Op::kSquare || op == Op::kReciprocal;
}

// What "=" will carry out: a square or a reciprocal first, then the binary
// operation it interrupted, which is named first, as it was pressed first.
QString Pending(const Scene& now) {
  if (Unary(now.pending) && now.saved != Op::kNone && !Unary(now.saved))
    return Operation(now.saved) + QStringLiteral(", ") + Operation(now.pending);
  return Operation(now.pending);
}

// A binary operator key carries out what is pending once a number has been
// typed after it: a result that looks like the number it replaced (18 / 4
// shows " 4 " after " 4 ") is a result all the same.
bool Computed(const Scene& before, const Scene& after, Heard heard) {
  return heard.kind == Kind::kOperation && before.pending != Op::kNone && !Unary(after.pending) &&
         before.entryOpen;
}

// An entry key, "=", C, CE, a paste and the focused slider's step say the
// number as it stands after them, also when it looks as it did.
bool SaysNumber(Heard heard) {
  switch (heard.kind) {
    case Kind::kNumber:
    case Kind::kEdit:
    case Kind::kPoint:
    case Kind::kDigit:
    case Kind::kFocusedSliderStep:
      return true;
    default:
      return false;
  }
}

// Why a key the calculator took left everything as it was; empty for a key
// that did what it does. A number of 17 characters takes no key but CE and
// C, and a digit or Backspace that starts a new number.
QString Refusal(const Scene& before, const Scene& after, Heard heard) {
  const bool kept = before.display == after.display;
  if (heard.kind == Kind::kDigit && heard.digit >= after.radix)
    return QStringLiteral("нет цифры ") +
           QChar::fromLatin1(DigitChar(static_cast<unsigned>(heard.digit))) +
           QStringLiteral(" в основании ") + QString::number(after.radix);
  if (heard.kind == Kind::kPoint && after.integerMode && kept)
    return QStringLiteral("точка недоступна");
  if (heard.kind == Kind::kPoint && kept && before.entryOpen && before.display.contains(u'.'))
    return QStringLiteral("точка уже есть");
  const bool entryKey =
      heard.kind == Kind::kDigit || heard.kind == Kind::kPoint || heard.kind == Kind::kEdit;
  if (entryKey && kept && before.full) return QStringLiteral("число заполнено");
  return {};
}

QString Radix(int radix) {
  return QStringLiteral("основание ") + QString::number(radix);
}

}  // namespace

QString SpokenNumber(const QString& text, int radix) {
  const QString number = text.trimmed();
  // A pasted text that is no number is said as it stands, in radix 10.
  if (radix == 10 && ReadPlainNumber(number.toStdString(), 10).fit == PlainNumber::Fit::kNotPlain)
    return number;
  const qsizetype point = number.indexOf(u'.');
  const qsizetype integerEnd = point < 0 ? number.size() : point;
  QStringList spoken;
  for (qsizetype i = 0; i < number.size(); ++i) {
    const QChar c = number[i];
    if (radix == 10 && c.isDigit() && i < integerEnd) {
      // The integer part of a decimal number is read as a number.
      spoken << number.mid(i, integerEnd - i);
      i = integerEnd - 1;
    } else if (c == u'.') {
      spoken << QStringLiteral("точка");
    } else if (c == u'-') {
      spoken << QStringLiteral("минус");
    } else if (!c.isSpace()) {
      spoken << QString(c);
    }
  }
  return spoken.join(u' ');
}

QString Utterance(const Scene& before, const Scene& after, Heard heard) {
  const bool stepped = heard.kind == Kind::kSliderStep || heard.kind == Kind::kFocusedSliderStep;
  const bool rebased = before.radix != after.radix;
  const bool rewritten = before.display != after.display;
  // A step that left the slider where it stood went past one of its ends;
  // it may still have rewritten the number in its radix ("F." as "F").
  if (stepped && !rebased && (after.radix == kLowestRadix || after.radix == kHighestRadix)) {
    QString said = Radix(after.radix) + QStringLiteral(", больше нет");
    if (rewritten) said += QStringLiteral(", ") + SpokenNumber(after.display, after.radix);
    return said;
  }
  if (QString refused = Refusal(before, after, heard); !refused.isEmpty()) return refused;
  QStringList parts;
  // A new radix is said first: the value that follows is in it.
  if (rebased && heard.kind != Kind::kFocusedSliderStep) parts << Radix(after.radix);
  if (heard.kind == Kind::kMode || before.integerMode != after.integerMode)
    parts << Mode(after.integerMode);
  const bool recalled = heard.kind == Kind::kMemoryRecall && !after.memoryEmpty;
  if (recalled)
    parts << QStringLiteral("из памяти ") + SpokenNumber(after.display, after.radix);
  else if (rebased || rewritten || SaysNumber(heard) || Computed(before, after, heard))
    parts << SpokenNumber(after.display, after.radix);
  if (heard.kind == Kind::kOperation) parts << Operation(after.pending);
  if (heard.kind == Kind::kCopy)
    parts << QStringLiteral("скопировано ") + SpokenNumber(after.display, after.radix);
  if (heard.kind == Kind::kEmptyClipboard) parts << QStringLiteral("в буфере нет текста");
  const bool memoryKey = heard.kind == Kind::kMemory || heard.kind == Kind::kMemoryRecall;
  if (!recalled && (memoryKey || MemoryChanged(before, after)))
    parts << MemoryState(after, !before.memoryEmpty && after.memoryEmpty);
  return parts.join(QStringLiteral(", "));
}

QString Summary(const Scene& now) {
  QString memory = MemoryState(now, false);
  if (!now.memoryEmpty && now.memoryRadix != now.radix)
    memory += QStringLiteral(" по основанию ") + QString::number(now.memoryRadix);
  QStringList parts{SpokenNumber(now.display, now.radix), Pending(now), Radix(now.radix)};
  if (now.integerMode) parts << Mode(true);
  parts << memory;
  parts.removeAll(QString());
  return parts.join(QStringLiteral(", "));
}

}  // namespace pcalc::ui
