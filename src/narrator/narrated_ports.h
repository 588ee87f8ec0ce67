#pragma once

// A front's ports with the narrator listening in: each passes everything on to the front's own
// port and tells the narrator what the game showed, took or rang.

#include <memory>
#include <utility>

#include "console/ports.h"
#include "narrator/narrator.h"

namespace duo::narrator {

class NarratedDisplay : public Display {
 public:
  NarratedDisplay(Display& inner, Narrator& narrator) : inner_(inner), narrator_(narrator) {}
  void Show(const Screen& screen) override {
    inner_.Show(screen);
    narrator_.Shown(screen);
  }
  void ShowRows(const Screen& screen, std::uint32_t changedRows) override {
    inner_.ShowRows(screen, changedRows);
    narrator_.Shown(screen);
  }
  void Bell() override { inner_.Bell(); }  // the speaker, whose bell this may be, tells
  void ShowDealNumber(std::uint32_t deal) override { inner_.ShowDealNumber(deal); }

 private:
  Display& inner_;
  Narrator& narrator_;
};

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
