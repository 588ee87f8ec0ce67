// The program on a pseudo-terminal under each terminal type it is known to meet: every byte it
// writes must be one of the entry's capabilities with its parameters, or text, and the screen an
// emulator that knows only the entry builds from those bytes must be the game's, cell for cell as
// far as the entry can show it. The keys the entry sends are typed on the way, and must type
// nothing: neither on the screen nor in the claim typed after them.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "entry_emulator.h"
#include "game_terminal.h"
#include "model_screen.h"
#include "pty_game.h"

// After the program's own headers: term.h's macros rewrite common names.
#include <curses.h>
#include <term.h>

namespace duo::e2e {
namespace {

struct EntryCase {
  const char* term;
  bool oscTitle;  // the program sets the title with xterm's OSC 2 and title stack there
};

// Keys of the entry typed at a pair question: its function and cursor keys, as far as it has
// them, but for those that are one ENTER or BACKSPACE byte, which are those keys.
std::vector<std::string> SomeKeys(const std::string& term) {
  std::vector<std::string> keys;
  int error = 0;
  TERMINAL* before = cur_term;
  if (setupterm(term.c_str(), -1, &error) != OK) {
    return keys;
  }
  for (const char* name : {"kf1", "kf2", "kf5", "kf10", "kf12", "kcuu1", "kcud1", "kcub1", "kcuf1",
                           "khome", "kdch1", "kich1", "knp", "ka1", "kent"}) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1) || *value == '\0') {
      continue;
    }
    const std::string key = value;
    if (key == "\r" || key == "\n" || key == "\b" || key == "\177") {
      continue;
    }
    keys.push_back(key);
  }
  del_curterm(cur_term);
  set_curterm(before);
  return keys;
}

// One entry's game: the program on a pseudo-terminal under the entry, and the emulator that knows
// only the entry reading what it writes.
class EntryGame {
 public:
  // The entry's tables and keys are read here, on the test's thread: curses keeps the entry it
  // reads in one global.
  explicit EntryGame(const EntryCase& entry) : entry_(entry), keys_(SomeKeys(entry.term)) {
    EntryEmulator::TitleProtocol title;
    if (entry.oscTitle) {
      title = {{"\033[22;0t", "\033[23;0t"}, "\033]2;", "\007"};
    }
    emulator_.emplace(entry.term, 25, 80, title);
    expectation_.colours = emulator_->HasColours();
  }

  void Start() { game_.emplace(entry_.term); }

  // The whole run, on a thread of its own: the first screens, each of the entry's keys alone, a
  // claim after them all (which a key that typed anything unseen would change), and the game to
  // its end by passing every card.
  void Play() {
    SCOPED_TRACE(entry_.term);
    std::string keys;
    ASSERT_TRUE(Reaches(keys));
    Send("n\r");
    keys += "n\r";
    ASSERT_TRUE(Reaches(keys));
    for (const std::string& key : keys_) {
      SCOPED_TRACE(testing::Message() << "key " << testing::PrintToString(key));
      Send(key);
      // Longer than the keyboard's wait for the rest of a sequence.
      game_->Read(60, [&](std::string_view out) { Take(out); });
      ASSERT_TRUE(Reaches(keys));
    }
    Send("4\r");
    keys += "4\r";
    ASSERT_TRUE(Reaches(keys));
    constexpr int kMostQuestions = 60;  // a game asks at most 39 pair questions
    for (int i = 0; i < kMostQuestions && !ModelShows(Model(keys).screen, 17, 1, "Another game");
         ++i) {
      Send("\r");
      keys += "\r";
      ASSERT_TRUE(Reaches(keys));
    }
    emulator_->SessionEnds();
    Send("n\r");
    EXPECT_EQ(game_->Wait(10), 0);
    // What it wrote on its way out, up to a moment of quiet.
    for (bool more = true; more;) {
      more = false;
      game_->Read(100, [&](std::string_view out) {
        Take(out);
        more = true;
      });
    }
    emulator_->Flush();
    CheckBytes();
  }

  // The capabilities used and the bytes written, for the test's record.
  std::string Used() const {
    std::string used;
    for (const auto& [name, count] : emulator_->Used()) {
      used += " " + name + "x" + std::to_string(count);
    }
    return used;
  }
  int Bytes() const { return static_cast<int>(raw_.size()); }
  const char* Term() const { return entry_.term; }

 private:
  // The model's run after `keys`; the model is the same game whatever the entry.
  static ModelRun Model(const std::string& keys) {
    static std::mutex mutex;
    static std::map<std::string, ModelRun> runs;
    const std::lock_guard lock(mutex);
    auto found = runs.find(keys);
    if (found == runs.end()) {
      found = runs.emplace(keys, RunModel(keys)).first;
    }
    return found->second;
  }

  void Take(std::string_view bytes) {
    raw_ += bytes;
    emulator_->Feed(bytes);
  }

  // Feeds the emulator until its screen is the model's after `keys` (with the cursor at the
  // model's place at a question), or the deadline passes.
  testing::AssertionResult Reaches(const std::string& keys) {
    const ModelRun model = Model(keys);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<std::string> differences;
    for (;;) {
      bool quiet = true;
      game_->Read(30, [&](std::string_view bytes) {
        Take(bytes);
        quiet = false;
      });
      if (quiet) {
        emulator_->Flush();
      }
      differences = Differences(model.screen, emulator_->Grid(), expectation_);
      if (!emulator_->HasReverse()) {
        // An entry without reverse video cannot show the card faces apart: their text counts.
        std::erase_if(differences, [](const std::string& difference) {
          return difference.find("reverse") != std::string::npos;
        });
      }
      if (model.waiting && (emulator_->CursorRow() != model.screen.cursorRow ||
                            emulator_->CursorColumn() != model.screen.cursorColumn)) {
        differences.push_back("cursor at " + std::to_string(emulator_->CursorRow()) + "," +
                              std::to_string(emulator_->CursorColumn()) + ", want " +
                              std::to_string(model.screen.cursorRow) + "," +
                              std::to_string(model.screen.cursorColumn));
      }
      if (differences.empty() && quiet) {
        return testing::AssertionSuccess();
      }
      if (std::chrono::steady_clock::now() > deadline) {
        break;
      }
    }
    auto failure = testing::AssertionFailure();
    failure << "after " << testing::PrintToString(keys) << ", " << differences.size()
            << " differences:\n";
    for (std::size_t i = 0; i < differences.size() && i < 20; ++i) {
      failure << "  " << differences[i] << "\n";
    }
    for (std::size_t i = 0; i < emulator_->Unmatched().size() && i < 10; ++i) {
      failure << "  unmatched " << emulator_->Unmatched()[i] << "\n";
    }
    return failure << "model:\n"
                   << DescribeScreen(model.screen) << "emulated:\n"
                   << DescribeGrid(emulator_->Grid());
  }

  // Types `bytes` in one write and waits until the program has read them and written what it
  // does for them.
  void Send(const std::string& bytes) {
    game_->Write(bytes);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!game_->InputTaken() && std::chrono::steady_clock::now() < deadline) {
      game_->Read(5, [&](std::string_view out) { Take(out); });
    }
  }

  void CheckBytes() {
    EXPECT_EQ(raw_.find("$<"), std::string::npos) << "a delay marker written as text";
    std::string unmatched;
    for (std::size_t i = 0; i < emulator_->Unmatched().size() && i < 20; ++i) {
      unmatched += "  " + emulator_->Unmatched()[i] + "\n";
    }
    EXPECT_TRUE(emulator_->Unmatched().empty())
        << emulator_->Unmatched().size() << " pieces match no capability:\n"
        << unmatched;
  }

  EntryCase entry_;
  std::vector<std::string> keys_;
  std::optional<PtyGame> game_;
  std::optional<EntryEmulator> emulator_;
  Expectation expectation_;
  std::string raw_;
};

const EntryCase kEntries[] = {
    {"xterm", true},  {"xterm-256color", true}, {"screen", true},  {"tmux-256color", true},
    {"linux", false}, {"vt100", false},         {"vt102", false},  {"vt220", false},
    {"ansi", false},  {"sun", false},           {"cons25", false}, {"wy50", false},
    {"vt52", false},  {"adm3a", false},         {"rxvt", true},    {"putty", true},
};

// Every entry's game at once: each waits on the game's own pace (its tones and beeps) nearly all
// the time, so together they take the time of one.
TEST(TerminfoConformance, EveryByteIsTheEntrysAndEveryScreenTheGames) {
  std::vector<std::unique_ptr<EntryGame>> games;
  for (const EntryCase& entry : kEntries) {
    games.push_back(std::make_unique<EntryGame>(entry));
  }
  // Every program is started before any thread, so that none is forked beside a running one.
  for (auto& game : games) {
    game->Start();
  }
  std::vector<std::thread> threads;
  for (auto& game : games) {
    threads.emplace_back([&game] { game->Play(); });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (const auto& game : games) {
    RecordProperty(std::string(game->Term()) + " capabilities", game->Used());
    RecordProperty(std::string(game->Term()) + " bytes", game->Bytes());
  }
}

}  // namespace
}  // namespace duo::e2e
