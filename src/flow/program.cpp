/*
 * Runs the program from title screen to cleared last screen. The widest RunProgram copies the plan
 * and the listeners into one Game, which the later steps share, and the two shorter overloads end
 * in it. A SessionEnd is not caught here, so it leaves at once and skips the closing clear.
 */
#include "flow/program.h"

#include <string>

#include "cards/deck.h"
#include "cards/rank_names.h"
#include "flow/reset.h"
#include "flow/screens.h"
#include "play/deal.h"
#include "play/game.h"

namespace duo {
namespace {

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return text;
}

void PlayOneGame(Game& game) {
  ResetGameState(game);
  game.console.ClearScreen();
  // Comes after the reset, which rewinds the list position passed here.
  cards::LoadRankNames(game.values.rankNames, game.values.rankListPosition);
  cards::InitDeck(game.values.deck);
  PlayGame(game);
}

// Games until the player declines another; the reply is compared as typed, not upper-cased.
void PlayGames(Game& game) {
  do {
    PlayOneGame(game);
    game.console.MoveCursor(17, 1);
    game.console.SetColour(14, 0);
    game.console.DropTypedKeys();  // ENTERs typed ahead to pass cards must not end the run
    EventsOf(game).QuestionAsked(Question::AnotherGame, kAnotherGameQuestion);
    // A whole-reply comparison: "yes" ends the run just as "N" does.
    game.values.answer = game.console.AskText(kAnotherGameQuestion);
  } while (game.values.answer == "Y" || game.values.answer == "y");
}

}  // namespace

int RunProgram(Console& console, Clock& clock, const DealPlan& plan, DealLog& log,
               GameRecorder* recorder, GameEvents* events) {
  Game game(console, clock, log);
  game.firstDeal = plan.firstDeal;
  game.dayOfDeal = plan.dayOfDeal;
  game.winnableOnly = plan.winnableOnly;
  game.recorder = recorder;
  game.events = events;
  console.TellLineEvents(events);
  game.values.answer = UpperCase(ShowTitleScreen(console, EventsOf(game)));
  bool play = true;
  // Any answer but Y skips the instructions and goes straight to play; once they are shown, only Y
  // starts a game.
  if (game.values.answer == "Y") {
    game.values.answer = UpperCase(ShowInstructions(console, EventsOf(game)));
    play = game.values.answer == "Y";
  }
  if (play) {
    PlayGames(game);
  }
  console.ClearScreen();
  console.SetColour(7, 0);
  console.Flush();  // the last screen is shown, also where the terminal keeps it after the end
  return 0;
}

int RunProgram(Console& console, Clock& clock, std::optional<std::uint32_t> firstDeal, DealLog& log,
               GameRecorder* recorder, GameEvents* events) {
  return RunProgram(console, clock, DealPlan{.firstDeal = firstDeal}, log, recorder, events);
}

int RunProgram(Console& console, Clock& clock) {
  // This log lives only for the call, so its entries are gone when the run returns.
  DealLog log;
  return RunProgram(console, clock, std::nullopt, log);
}

}  // namespace duo
