#pragma once

// A front's ports with the narrator listening in: each passes everything on to the front's own
// port and tells the narrator what the game took or rang. What the game does it hears from the
// game itself (play/events.h); the screen it never reads.

#include <memory>
#include <utility>

#include "console/ports.h"
#include "narrator/narrator.h"

namespace duo::narrator {

class NarratedKeyboard : public Keyboard {
 public:
  NarratedKeyboard(Keyboard& inner, Narrator& narrator) : inner_(inner), narrator_(narrator) {}
  Key NextKey() override {
    const Key key = inner_.NextKey();
    narrator_.KeyTaken(key.kind);
    return key;
  }
  void DropTypedKeys() override { inner_.DropTypedKeys(); }

 private:
  Keyboard& inner_;
  Narrator& narrator_;
};

// Every bell the game rings goes through the speaker, whether it sounds there or not.
class NarratedSpeaker : public Speaker {
 public:
  NarratedSpeaker(Speaker& inner, Narrator& narrator) : inner_(inner), narrator_(narrator) {}
  // Keeps `inner` for as long as it lives itself.
  NarratedSpeaker(std::unique_ptr<Speaker> inner, Narrator& narrator)
      : owned_(std::move(inner)), inner_(*owned_), narrator_(narrator) {}
  double Now() override { return inner_.Now(); }
  void WaitUntil(double t) override { inner_.WaitUntil(t); }
  double Lead() const override { return inner_.Lead(); }
  void Start(const Tone& tone) override { inner_.Start(tone); }
  void Stop() override { inner_.Stop(); }
  void Bell() override {
    narrator_.Bell();
    inner_.Bell();
  }
  bool TonesHeard() override { return inner_.TonesHeard(); }
  // A run of bells is said once, at its first, which the screen shown before it times.
  bool BellHeard() override { return inner_.BellHeard(); }

 private:
  std::unique_ptr<Speaker> owned_;
  Speaker& inner_;
  Narrator& narrator_;
};

}  // namespace duo::narrator
