// Every key string of the terminal types that the program is known to meet, read from their
// terminfo entries: alone, and in one write with a following digit and ENTER.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/typed_text.h"
#include "terminal/input_filter.h"
#include "terminal/key_decoder.h"
#include "terminal/terminfo.h"

// After the program's headers, whose names term.h's macros would rewrite.
#include <curses.h>
#include <term.h>

namespace duo {
namespace {

constexpr const char* kTypes[] = {"xterm",  "xterm-256color", "screen", "tmux-256color", "linux",
                                  "vt100",  "vt102",          "vt220",  "ansi",          "sun",
                                  "cons25", "wy50",           "vt52",   "adm3a",         "rxvt",
                                  "putty"};

std::optional<std::vector<std::string>> EntryKeys(const char* type) {
  int error = 0;
  if (setupterm(type, STDOUT_FILENO, &error) != OK) {
    return std::nullopt;
  }
  std::vector<std::string> keys = KeyStrings();
  del_curterm(cur_term);
  cur_term = nullptr;
  return keys;
}

// What a claim can see: the characters, ENTER and BACKSPACE typed; other keys count for nothing.
std::string Claimed(const std::string& bytes, const std::vector<std::string>& keys) {
  InputFilter filter(true, keys);
  for (char c : bytes) {
    filter.Push(static_cast<unsigned char>(c));
  }
  filter.Interrupt();  // the end of the write: nothing more comes at once
  std::vector<Key> typed;
  while (const std::optional<unsigned> input = filter.Pop()) {
    typed.push_back(DecodeKey(*input));
  }
  return test::TypedText(typed);
}

TEST(TerminalEntryKeys, EveryKeyStringTypesNothingAndLeavesTheClaim) {
  for (const char* type : kTypes) {
    const std::optional<std::vector<std::string>> keys = EntryKeys(type);
    ASSERT_TRUE(keys) << type << ": no terminfo entry";
    EXPECT_GT(keys->size(), 3u) << type;
    for (const std::string& key : *keys) {
      // A key that sends one ENTER or BACKSPACE byte (adm3a's down and left) is that key.
      if (key.size() == 1 &&
          DecodeKey(static_cast<unsigned char>(key[0])).kind != Key::Kind::Other) {
        continue;
      }
      SCOPED_TRACE(testing::Message() << type << " " << testing::PrintToString(key));
      EXPECT_EQ(Claimed(key, *keys), "");
      EXPECT_EQ(Claimed(key + "4\r", *keys), "4\r");
      EXPECT_EQ(Claimed(key + key + "13\r", *keys), "13\r");
    }
  }
}

// The keys an entry names among its extended capabilities count too: Ctrl with the arrows, in
// xterm's entry and in tmux's; and, in an entry of the test's own with an extended flag and
// number before its extended strings, the last of them.
TEST(TerminalEntryKeys, TheExtendedKeysAreAmongThem) {
  for (const char* type : {"xterm", "tmux-256color"}) {
    const std::optional<std::vector<std::string>> keys = EntryKeys(type);
    ASSERT_TRUE(keys) << type;
    for (const char* key : {"\033[1;5A", "\033[1;5B"}) {
      EXPECT_NE(std::find(keys->begin(), keys->end(), key), keys->end()) << type << key + 1;
    }
  }
  const std::string directory = test::MakeTempDirectory("duo-terminfo");
  const std::string source = directory + "/entry.src";
  std::ofstream(source) << "duo-test|an entry with extended capabilities,\n"
                        << "\tcup=\\E[%i%p1%d;%p2%dH, AX, U8#1, kUP5=\\E[1;5A, kzz9=\\E[99~,\n";
  const std::string compile = "tic -x -o '" + directory + "' '" + source + "' 2>/dev/null";
  ASSERT_EQ(std::system(compile.c_str()), 0);
  const char* before = std::getenv("TERMINFO");
  const std::string saved = before != nullptr ? before : "";
  setenv("TERMINFO", directory.c_str(), 1);
  const std::optional<std::vector<std::string>> keys = EntryKeys("duo-test");
  before != nullptr ? setenv("TERMINFO", saved.c_str(), 1) : unsetenv("TERMINFO");
  std::filesystem::remove_all(directory);
  ASSERT_TRUE(keys);
  for (const char* key : {"\033[1;5A", "\033[99~"}) {
    EXPECT_NE(std::find(keys->begin(), keys->end(), key), keys->end()) << key + 1;
  }
}

}  // namespace
}  // namespace duo
