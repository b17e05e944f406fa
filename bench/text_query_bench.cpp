// How long an assistive tool waits for a piece of a field's text: one query
// by word at the middle offset, and every query a reader can make (each
// boundary type at, before and after each offset), on the longest number the
// display shows and after a pasted mebibyte.
#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <string>

#include "ui/accessible/Accessibility.h"
#include "ui/window/StaticField.h"

namespace {

constexpr QAccessible::TextBoundaryType kTypes[] = {
    QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};

std::string Caption(bool paste) {
  if (!paste) return "-FEDCBA987654.321";
  std::string text;
  while (text.size() < (std::size_t{1} << 20))
    text += "  12 абв\tконец ";
  return text;
}

QAccessibleTextInterface* Reader(pcalc::ui::StaticField& field, bool paste) {
  field.SetReading(17);
  field.SetCaption(Caption(paste));
  return QAccessible::queryAccessibleInterface(&field)->textInterface();
}

void OneWord(benchmark::State& state) {
  pcalc::ui::StaticField field(Qt::AlignRight);
  QAccessibleTextInterface* reader = Reader(field, state.range(0) != 0);
  const int middle = reader->characterCount() / 2;
  int start = 0, end = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(reader->textAtOffset(middle, QAccessible::WordBoundary, &start, &end));
}

void EveryQuery(benchmark::State& state) {
  pcalc::ui::StaticField field(Qt::AlignRight);
  QAccessibleTextInterface* reader = Reader(field, state.range(0) != 0);
  const int size = reader->characterCount();
  int start = 0, end = 0;
  for (auto _ : state) {
    for (const QAccessible::TextBoundaryType type : kTypes) {
      for (int offset = -1; offset <= size + 1; ++offset) {
        benchmark::DoNotOptimize(reader->textAtOffset(offset, type, &start, &end));
        benchmark::DoNotOptimize(reader->textBeforeOffset(offset, type, &start, &end));
        benchmark::DoNotOptimize(reader->textAfterOffset(offset, type, &start, &end));
      }
    }
  }
  state.counters["queries"] = 3.0 * std::size(kTypes) * (size + 3);
}

}  // namespace

// 0: the 17 characters of the longest number; 1: a pasted mebibyte.
BENCHMARK(OneWord)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(EveryQuery)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  pcalc::ui::InstallAccessibility();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
