/*
 * Builds Russian phrases from scenes by comparing fields before and after, collecting the parts
 * that apply and joining them with commas. Nothing is kept between calls, so the caller must hold
 * the earlier scene. The utterance and the summary share the helpers for numbers, mode and memory,
 * so both word them alike.
 */
#include "ui/Narration.h"

#include <QStringList>

namespace pcalc::ui {

namespace {

QString MemoryState(const Scene& now, bool cleared) {
  if (now.memoryEmpty)
    return cleared ? QStringLiteral("память очищена") : QStringLiteral("память пуста");
  return QStringLiteral("в памяти ") + SpokenNumber(now.memory, now.memoryRadix);
}

// Text and radix count only while the memory holds a number; between two empty scenes they are
// ignored.
bool MemoryChanged(const Scene& before, const Scene& after) {
  if (before.memoryEmpty != after.memoryEmpty) return true;
  return !after.memoryEmpty &&
         (before.memory != after.memory || before.memoryRadix != after.memoryRadix);
}

QString Mode(bool integer) {
  return integer ? QStringLiteral("целые числа") : QStringLiteral("дробные числа");
}

}  // namespace

QString SpokenNumber(const QString& text, int radix) {
  const QString number = text.trimmed();
  if (radix == 10) {
    // "12." and "12" would sound the same, and the point just typed unheard.
    if (number.size() > 1 && number.endsWith(u'.'))
      return number.chopped(1) + QStringLiteral(" точка");
    return number;
  }
  // For example, "-1.1" in radix 2 becomes "минус 1 точка 1".
  QStringList spoken;
  for (const QChar c : number) {
    if (c == u'.')
      spoken << QStringLiteral("точка");
    else if (c == u'-')
      spoken << QStringLiteral("минус");
    else if (!c.isSpace())
      spoken << QString(c);
  }
  return spoken.join(u' ');
}

QString Utterance(const Scene& before, const Scene& after, Heard heard) {
  QStringList parts;
  // A new radix has the display said again even if its text is the same, as "1" is in radix 10 and
  // 2.
  const bool rebased = before.radix != after.radix;
  // A new radix is said first: the value that follows is in it.
  if (rebased && heard != Heard::kFocusedSliderStep)
    parts << QStringLiteral("основание ") + QString::number(after.radix);
  if (heard == Heard::kMode || before.integerMode != after.integerMode)
    parts << Mode(after.integerMode);
  // A successful recall is said even when the display did not change, and it replaces the memory's
  // state below.
  const bool recalled = heard == Heard::kMemoryRecall && !after.memoryEmpty;
  if (recalled)
    parts << QStringLiteral("из памяти ") + SpokenNumber(after.display, after.radix);
  else if (rebased || before.display != after.display)
    parts << SpokenNumber(after.display, after.radix);
  if (heard == Heard::kPoint && after.integerMode && before.display == after.display)
    parts << QStringLiteral("точка недоступна");
  const bool memoryKey = heard == Heard::kMemory || heard == Heard::kMemoryRecall;
  // "Очищена" needs a full memory before; MC on an empty one gives "память пуста".
  if (!recalled && (memoryKey || MemoryChanged(before, after)))
    parts << MemoryState(after, !before.memoryEmpty && after.memoryEmpty);
  return parts.join(QStringLiteral(", "));
}

QString Summary(const Scene& now) {
  QString memory = MemoryState(now, false);
  // The memory's radix is named only where it differs from the current one.
  if (!now.memoryEmpty && now.memoryRadix != now.radix)
    memory += QStringLiteral(" по основанию ") + QString::number(now.memoryRadix);
  QString summary = SpokenNumber(now.display, now.radix) + QStringLiteral(", основание ") +
                    QString::number(now.radix);
  if (now.integerMode) summary += QStringLiteral(", ") + Mode(true);
  return summary + QStringLiteral(", ") + memory;
}

}  // namespace pcalc::ui
