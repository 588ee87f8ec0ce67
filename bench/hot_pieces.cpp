// Google Benchmark figures for the pieces the program runs most: writing text into the cell
// model, the terminal display's row diff, rendering audio, and deciding whether a deal can be
// won. Each is printed as a row of the
// table against its reference.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "console/console.h"
#include "figure.h"
#include "game_script.h"
#include "play/deal_log.h"
#include "play/winnable.h"
#include "sound/tone_renderer.h"
#include "support/fakes.h"
#include "terminal/cell_writer.h"
#include "terminal/row_diff.h"

namespace {

constexpr int kRate = 48000;
constexpr std::size_t kBlockFrames = 512;
const std::string kLine(duo::kScreenColumns, 'x');

// A whole text area written line by line through the Console, as the instructions screen is.
void WriteScreenThroughConsole(benchmark::State& state) {
  duo::test::Rig rig;
  for (auto _ : state) {
    for (int row = 1; row <= duo::kTextRows; ++row) {
      rig.console.MoveCursor(row, 1);
      rig.console.PrintText(kLine, duo::EndLine::No);
    }
    benchmark::DoNotOptimize(rig.console.View());
  }
}
BENCHMARK(WriteScreenThroughConsole);

// The same cells stored straight into a Screen: the least that writing them can cost.
void WriteScreenDirectly(benchmark::State& state) {
  duo::Screen screen;
  for (auto _ : state) {
    for (int row = 1; row <= duo::kTextRows; ++row) {
      for (int column = 1; column <= duo::kScreenColumns; ++column) {
        screen.At(row, column) = duo::Cell{static_cast<std::uint8_t>(kLine[column - 1]), 7, 0};
      }
    }
    benchmark::DoNotOptimize(screen);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(WriteScreenDirectly);

// The table after three cards and after four, as the game shows them.
struct CardPlaced {
  CardPlaced() {
    const std::vector<duo::Screen> screens = duo::bench::FirstScreens();
    before = screens.at(2);
    after = screens.at(3);
  }
  duo::Screen before;
  duo::Screen after;
};

// An ANSI terminal of 80 x 25 in sixteen colours: what the writer needs to place and colour cells.
duo::CellWriter AnsiWriter() {
  duo::TerminalStrings strings;
  strings.cursorAddress = "\033[%i%p1%d;%p2%dH";
  strings.foreground = "\033[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m";
  strings.background = "\033[%?%p1%{8}%<%t4%p1%d%e10%p1%{8}%-%d%;m";
  strings.plain = "\033[m";
  strings.bold = "\033[1m";
  strings.reverse = "\033[7m";
  strings.rows = duo::kScreenRows;
  strings.columns = duo::kScreenColumns;
  duo::CellWriter writer(strings);
  writer.Resize(duo::kScreenRows, duo::kScreenColumns, false);
  return writer;
}

constexpr duo::RowPlace kPlace{.endsTheLine = true, .mode = duo::ColourMode::Sixteen};

// The display's diff for a card placed: every row looked at, the changed cells written.
void DiffACardPlaced(benchmark::State& state) {
  const CardPlaced screens;
  duo::CellWriter writer = AnsiWriter();
  for (auto _ : state) {
    for (int row = 1; row <= duo::kScreenRows; ++row) {
      duo::DrawRowDiff(screens.after, screens.before, row, kPlace, writer);
    }
    benchmark::DoNotOptimize(writer.Take());
  }
}
BENCHMARK(DiffACardPlaced);

// The same screen written whole, cell by cell, through the same writer: what the diff saves.
void WriteEveryCell(benchmark::State& state) {
  const CardPlaced screens;
  duo::CellWriter writer = AnsiWriter();
  for (auto _ : state) {
    for (int row = 1; row <= duo::kScreenRows; ++row) {
      for (int column = 1; column <= duo::kScreenColumns; ++column) {
        writer.Put(row - 1, column - 1, duo::DrawnOf(screens.after.At(row, column), kPlace));
      }
    }
    benchmark::DoNotOptimize(writer.Take());
  }
}
BENCHMARK(WriteEveryCell);

// One second of a sweep (tones of 0.1 tick, rising in steps of 2 Hz), in device-sized blocks.
void RenderOneSecond(benchmark::State& state) {
  std::vector<std::int16_t> block(kBlockFrames);
  for (auto _ : state) {
    duo::ToneRenderer renderer(kRate);
    const double toneSeconds = 0.1 / 18.2;
    for (int i = 0; i * toneSeconds < 1.0; ++i) {
      renderer.Add({200 + 2 * i, duo::SampleAt(i * toneSeconds, kRate),
                    duo::SampleAt((i + 1) * toneSeconds, kRate)});
    }
    for (std::size_t done = 0; done < kRate; done += kBlockFrames) {
      renderer.Render(block.data(), block.size());
      benchmark::DoNotOptimize(block.data());
    }
  }
}
BENCHMARK(RenderOneSecond);

// Whether a deal can be won, from its number: the shuffle and the search over the rows, as the
// record does at the end of every game. A new deal each time, so nothing is cached.
void DecideWinnability(benchmark::State& state) {
  std::uint32_t deal = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(duo::DealWinnable(deal));
    deal = (deal + 40503) & duo::kLargestDeal;
  }
}
BENCHMARK(DecideWinnability);

// Keeps each benchmark's CPU time per iteration, in nanoseconds, instead of printing them.
class Collector : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      nanoseconds[run.benchmark_name()] =
          run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
    }
  }
  std::map<std::string, double> nanoseconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  auto& ns = collector.nanoseconds;
  duo::bench::PrintFigure({"Writing 24x80 cells: Console::PrintText vs plain cell stores",
                           ns["WriteScreenThroughConsole"] / 1e3, ns["WriteScreenDirectly"] / 1e3,
                           "us", "a small factor"});
  duo::bench::PrintFigure({"Rendering 1 s of a sweep at 48 kHz: CPU time vs 1 s",
                           ns["RenderOneSecond"] / 1e6, 1e3, "ms", "far below 1"});
  duo::bench::PrintFigure({"Deciding whether a deal can be won: CPU time per deal vs 1 ms",
                           ns["DecideWinnability"] / 1e3, 1e3, "us", "far below 1"});
  duo::bench::PrintFigure(
      {"Display diff, a card placed: changed cells found and written vs every cell written",
       ns["DiffACardPlaced"] / 1e3, ns["WriteEveryCell"] / 1e3, "us", "a fraction"});
  return 0;
}
