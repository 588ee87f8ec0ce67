#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/ports.h"
#include "narrator/narrator.h"

namespace duo::plain {

// The keys of one line of input, as if typed and then ENTER: printable ASCII types itself,
// Backspace (BS or DEL) takes a character back, anything else types nothing.
std::vector<Key> KeysOfLine(std::string_view line);

// Answers the game one line at a time from a descriptor (standard input), with no echo of its
// own. A line ends at a line feed, a carriage return, or both (CR LF is one line). At any
// question, a line holding only "?" reads the table again and repeats the question instead of
// answering it. Nothing written ahead into a pipe or a file is ever dropped: each line answers
// the next question, so a whole game can be written ahead. On a terminal, lines typed ahead of
// "Another game" are dropped, as the terminal front drops its keys: the Enters typed to pass
// cards must not end the run. After the last line (one
// without a line feed counts), the end of input. A line keeps its first kLongestLine bytes and
// drops the rest, as a terminal's line discipline does, so that input without line feeds (a
// stream of bytes) never grows without bound.
inline constexpr std::size_t kLongestLine = 4096;

class LineKeyboard : public Keyboard {
 public:
  LineKeyboard(int fd, narrator::Narrator& narrator);

  Key NextKey() override;
  void DropTypedKeys() override;
  bool Ended() const { return ended_; }

 private:
  std::optional<std::string> ReadLine();
  bool Fill();

  int fd_;
  narrator::Narrator& narrator_;
  std::deque<Key> keys_;
  std::string read_;          // read and not yet taken as lines
  bool dropping_ = false;     // the rest of a line past kLongestLine
  bool afterReturn_ = false;  // the last line ended at a CR: a LF next belongs to it
  bool atEnd_ = false;
  bool ended_ = false;
};

}  // namespace duo::plain
