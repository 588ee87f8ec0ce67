#pragma once

// The plain front: the game in plain text, for screen readers, braille displays, terminals that
// cannot move the cursor, pipes and scripts. The narrator's lines go to standard output, one
// event a line, with no escape sequence and no cursor movement; the answers come from standard
// input, one a line. Only the program's entry uses it; no other front includes anything of it.

#include <memory>

#include "console/ports.h"
#include "console/settings.h"
#include "play/events.h"

namespace duo {

class PlainFront {
 public:
  // Installs the signal handling; reads lines from `input` and writes them to `output`.
  PlainFront(int input, int output);
  ~PlainFront();
  PlainFront(const PlainFront&) = delete;
  PlainFront& operator=(const PlainFront&) = delete;

  Clock& clock();
  Display& display();
  Keyboard& keyboard();
  // The narrator, to be told of what happens in the game.
  GameEvents& events();
  // The speakers of `maker` as the game is to use them, the narrator told of every bell.
  SpeakerMaker Narrated(SpeakerMaker maker);
  // Whether the input ended before the program did.
  bool InputEnded() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace duo
