// The time from the clock's draw to the first card on the table: with --winnable (deals that
// cannot be won passed over, each decided by the search) and with --daily (the day's deal
// counted up to), each against a run that deals whatever the clock gives. Measured in this
// process on the test fakes, from the key that starts the game to the first card shown.
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "figure.h"
#include "flow/program.h"
#include "support/fakes.h"

namespace {

constexpr int kGames = 2000;

struct FirstCardShown {};

// Shows the table once the deal is told, and ends the run there.
class FirstCardDisplay : public duo::test::MemoryDisplay {
 public:
  void ShowDealNumber(std::uint32_t) override { dealt_ = true; }
  void ShowRows(const duo::Screen& screen, std::uint32_t changedRows) override {
    MemoryDisplay::ShowRows(screen, changedRows);
    if (dealt_) {
      shownAt = std::chrono::steady_clock::now();
      throw FirstCardShown{};
    }
  }
  std::chrono::steady_clock::time_point shownAt;

 private:
  bool dealt_ = false;
};

// Microseconds from the ENTER that starts game `game` to its first card.
double FirstCard(const std::function<duo::DealPlan(int)>& planOf, int game) {
  duo::test::FakeClock clock;
  // Another time of day for every game, so that the seeds, and the deals passed over, vary.
  clock.timeOfDay = {game / 3600 % 24, game / 60 % 60, game % 60, (game * 37) % 100};
  FirstCardDisplay display;
  duo::test::ScriptedKeyboard keyboard;
  duo::test::RecordingSpeaker speaker{clock};
  duo::Console console{display, keyboard, speaker};
  keyboard.Type("n\r");
  std::chrono::steady_clock::time_point started;
  keyboard.beforeKey = [&] {
    if (keyboard.taken == 1) {
      started = std::chrono::steady_clock::now();
    }
  };
  duo::DealLog log;
  try {
    duo::RunProgram(console, clock, planOf(game), log);
  } catch (const FirstCardShown&) {
  }
  return std::chrono::duration<double, std::micro>(display.shownAt - started).count();
}

double Median(const std::function<duo::DealPlan(int)>& planOf) {
  std::vector<double> times;
  for (int game = 0; game < kGames; ++game) {
    times.push_back(FirstCard(planOf, game));
  }
  return duo::bench::Median(times);
}

}  // namespace

int main() {
  const double plain = Median([](int) { return duo::DealPlan{}; });
  const double winnable = Median([](int) { return duo::DealPlan{.winnableOnly = true}; });
  const double daily =
      Median([](int game) { return duo::DealPlan{.dayOfDeal = std::int64_t{20000} + game}; });
  duo::bench::PrintFigure({"Clock draw to first card, median of 2000 games: --winnable vs without",
                           winnable, plain, "us", "far below a 16.7 ms frame"});
  duo::bench::PrintFigure({"Clock draw to first card, median of 2000 games: --daily vs without",
                           daily, plain, "us", "far below a 16.7 ms frame"});
  return 0;
}
