/*
 * Drives the whole program through scripted keyboard lines and checks what the player would see. A
 * ProgramRun types the script into a GameRig, copies the screen before a key is read, and runs
 * RunProgram until it returns or the input runs out. The tests then pick out the screen at a given
 * question with AtLine, or the final one with View. They cover the title, the instructions, the
 * replies to the three yes/no questions and the exit colours, and the last test calls
 * ResetGameState directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/program.h"
#include "flow/reset.h"
#include "support/game_rig.h"

namespace duo {
namespace {

using test::AreaIs;
using test::RowText;
using test::TextAt;

// RowText gives a full row, so expected text has to be 80 characters wide as well. A longer string
// would be cut at 80.
std::string Padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

// Runs the program on scripted lines, keeping the screen as it was when each line was begun.
struct ProgramRun {
  // Everything happens in the constructor: the script is typed, the hook is set, and the program
  // runs to its end, so a finished ProgramRun only needs to be inspected.
  explicit ProgramRun(const std::vector<std::string>& lines) {
    int keys = 0;
    for (const std::string& line : lines) {
      lineStarts.push_back(keys);
      // The extra one is the Enter key that ends each line. For {"y", "N"} the starts are 0 and 2,
      // and the script runs out at 4.
      keys += static_cast<int>(line.size()) + 1;
      rig.keyboard.TypeLine(line);
    }
    lineStarts.push_back(keys);  // where the script runs out
    // The hook must be in place before RunProgram starts, or the indexes in lineStarts would no
    // longer match atKey. It captures this, so the run has to happen while the object stays where
    // it is.
    rig.keyboard.beforeKey = [this] { atKey.push_back(rig.console.View()); };
    try {
      status = RunProgram(rig.console, rig.clock);
    } catch (const SessionEnd&) {
      // Reaching the end of the script is a normal way for a test to stop the program at a
      // question. status then keeps its -1, which tells this case apart from a return value of 0.
      inputEnded = true;
    }
  }
  // The screen at the question answered by line `line` (0-based); lines.size() gives the
  // question at which the script ran out.
  const Screen& AtLine(std::size_t line) const { return atKey.at(lineStarts.at(line)); }
  const Screen& View() const { return rig.console.View(); }

  test::GameRig rig;
  std::vector<Screen> atKey;
  std::vector<int> lineStarts;
  int status = -1;
  bool inputEnded = false;
};

// The first card brings no prompt, so seven empty answers pass on cards two to eight, and the
// ninth card ends the game without asking.
const std::vector<std::string> kPassSeven(7, "");  // nine cards dealt: over the edge

std::vector<std::string> Script(std::vector<std::string> head,
                                const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(TitleScreen, ShowsTitleCreditsAndAsksOnRowTwenty) {
  // With an empty script lineStarts holds just the 0 for running out, so AtLine(0) is the title
  // screen at the moment the first key is wanted.
  ProgramRun run({});
  const Screen& title = run.AtLine(0);
  EXPECT_EQ(RowText(title, 10), Padded("                         The Solitaire Game of DUO-DROP"));
  // find_first_not_of counts from 0 while screen columns count from 1, so 31 here means column 32.
  EXPECT_EQ(RowText(title, 11).find_first_not_of(' '), 31u);
  EXPECT_EQ(RowText(title, 12).find_first_not_of(' '), 35u);
  EXPECT_EQ(RowText(title, 20), Padded("Need Instructions (Y/N) ? "));
  EXPECT_EQ(title.cursorRow, 20);
  EXPECT_EQ(title.cursorColumn, 27);
  EXPECT_TRUE(AreaIs(title, 1, 1, 9, 80, Cell{' ', 7, 0}));
  EXPECT_TRUE(AreaIs(title, 21, 1, 25, 80, Cell{' ', 7, 0}));
  for (int row : {10, 11, 12, 20}) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(title.At(row, column).foreground, 7) << row << "," << column;
    }
  }
}

TEST(InstructionsScreen, FillsRowsOneToNineteenAndAsksOnRowTwentyThree) {
  // The "N" makes the program leave after the instructions; AtLine(1) is the screen before that
  // key is read.
  ProgramRun run({"y", "N"});
  const Screen& screen = run.AtLine(1);
  const char* rows[] = {
      "",
      "",
      "    This game of Solitaire uses one stripped deck of cards in which the picture",
      "cards have been removed.  The computer deals the cards, one at a time, in a row",
      "which has a possible length of eight cards.  As each card is dealt, it is up to",
      "the player to determine whether the card just dealt and the one to its immediate",
      "left add up to an EVEN NUMBER  (ACES count as 1, the other cards count as their",
      "face value).  If that be the case, when asked for the 'EVEN PAIR (last number)'",
      "type in the number under the right hand card of the pair.   The computer will ",
      "check to see if the sum of the two cards add up to an even number and if they",
      "do, will remove both cards of the pair.  The computer will deal the next card.",
      "",
      "",
      "    You can only pair up the two adjacent right hand cards.  The game will not",
      "allow you to take a pair out of the middle of a row.  If you have no play with",
      "the card that was last dealt, at the 'EVEN PAIR (last number)'prompt, press the",
      "ENTER key for the next card.  If you get over eight cards on the screen, the",
      "game is lost. If any cards are left on the screen when the deal is completed",
      "(40 Cards), the game is lost.  To win, you must clear the screen of cards.",
      "",
      "",
      "",
      "READY TO PLAY (Y/N) ? ",
  };
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(RowText(screen, row), Padded(rows[row - 1])) << row;
  }
  EXPECT_EQ(screen.cursorRow, 23);
  EXPECT_EQ(screen.cursorColumn, 23);
  for (const Cell& cell : screen.cells) {
    ASSERT_EQ(cell.foreground, 7);
    ASSERT_EQ(cell.background, 0);
  }
}

TEST(InstructionsScreen, ReadyAnswerLeavesTheCursorOnRowTwentyFourWithoutScrolling) {
  ProgramRun run({"y", "y"});
  // The first game's reset stops the tones before anything is cleared.
  ASSERT_FALSE(run.rig.speaker.screensAtStop.empty());
  const Screen& answered = run.rig.speaker.screensAtStop.front();
  EXPECT_EQ(TextAt(answered, 23, 1, 23), "READY TO PLAY (Y/N) ? y");
  EXPECT_EQ(TextAt(answered, 3, 1, 8), "    This");
  // Enter after the reply on row 23 moves the cursor to row 24. Row 3 still holding the start of
  // the text shows that nothing scrolled.
  EXPECT_EQ(answered.cursorRow, 24);
  EXPECT_EQ(answered.cursorColumn, 1);
}

struct YesNo {
  const char* reply;
  bool yes;
};

TEST(Questions, InstructionsAreShownOnlyForAYAfterUpperCasing) {
  // Spaces around the letter do not matter and either case will do, but the reply must be that one
  // letter: "yes" counts as a no.
  for (YesNo c : {YesNo{"y", true}, YesNo{"Y", true}, YesNo{"  y  ", true}, YesNo{"yes", false},
                  YesNo{"N", false}, YesNo{"", false}}) {
    SCOPED_TRACE(c.reply);
    ProgramRun run({c.reply});
    // Both branches run out of input: a yes waits at the ready question, and a no waits at the
    // first pair prompt.
    ASSERT_TRUE(run.inputEnded);
    if (c.yes) {
      EXPECT_EQ(TextAt(run.View(), 23, 1, 22), "READY TO PLAY (Y/N) ? ");
    } else {  // straight into the first game, at its first pair prompt
      EXPECT_EQ(TextAt(run.View(), 14, 1, 26), "EVEN PAIR (Last number) ? ");
      EXPECT_EQ(TextAt(run.View(), 19, 15, 5), "IIII ");
    }
  }
}

TEST(Questions, ReadyStartsTheGameOnlyForAYAndOtherwiseExits) {
  for (YesNo c : {YesNo{"y", true}, YesNo{" Y", true}, YesNo{"yes", false}, YesNo{"N", false},
                  YesNo{"", false}}) {
    SCOPED_TRACE(c.reply);
    // The instructions have to be asked for first, because the ready question comes only after
    // them.
    ProgramRun run({"Y", c.reply});
    if (c.yes) {
      EXPECT_TRUE(run.inputEnded);
      EXPECT_EQ(TextAt(run.View(), 14, 1, 26), "EVEN PAIR (Last number) ? ");
    } else {
      EXPECT_EQ(run.status, 0);
      EXPECT_TRUE(AreaIs(run.View(), 1, 1, 25, 80, Cell{' ', 7, 0}));
      EXPECT_EQ(run.View().cursorRow, 1);
      EXPECT_EQ(run.View().cursorColumn, 1);
    }
  }
}

TEST(Questions, AnotherGameComparesTheReplyAsTyped) {
  for (YesNo c : {YesNo{"Y", true}, YesNo{"y", true}, YesNo{" y ", true}, YesNo{"yes", false},
                  YesNo{"n", false}, YesNo{"", false}}) {
    SCOPED_TRACE(c.reply);
    ProgramRun run(Script(Script({"N"}, kPassSeven), {c.reply}));
    const Screen& asked = run.AtLine(8);
    EXPECT_EQ(TextAt(asked, 15, 1, 25), "OVER THE EDGE -- LOSER --");
    EXPECT_EQ(TextAt(asked, 17, 1, 21), "Another game (Y/N) ? ");
    EXPECT_EQ(asked.At(17, 1), (Cell{'A', 14, 0}));
    EXPECT_EQ(asked.cursorColumn, 22);
    if (c.yes) {
      ASSERT_TRUE(run.inputEnded);
      // A new table on a black screen, although it was cleared in yellow on black.
      EXPECT_EQ(RowText(run.View(), 17), Padded(""));
      EXPECT_EQ(RowText(run.View(), 15), Padded(""));
      EXPECT_EQ(run.View().At(1, 1), (Cell{' ', 14, 0}));
    } else {
      EXPECT_EQ(run.status, 0);
      // Leaving after a game blanks the screen in colour 14, whereas leaving from the ready
      // question blanks it in 7.
      EXPECT_TRUE(AreaIs(run.View(), 1, 1, 25, 80, Cell{' ', 14, 0}));
      EXPECT_EQ(run.View().cursorRow, 1);
    }
  }
}

TEST(Exit, LeavesLightGreyOnBlackInForce) {
  ProgramRun run(Script(Script({"N"}, kPassSeven), {"N"}));
  ASSERT_EQ(run.status, 0);
  // The cleared cells still carry 14, so only newly printed text can show which colour is in
  // force. The cursor was left at the top left, so the x lands in row 1, column 1.
  run.rig.console.PrintText("x", EndLine::No);
  EXPECT_EQ(run.View().At(1, 1), (Cell{'x', 7, 0}));
}

TEST(ResetGameState, EmptiesTheGameButKeepsTheRandomSourceAndStopsTheTone) {
  test::GameRig rig;
  // Each field gets a value unlike its empty one first, so that a reset that skipped it would be
  // noticed.
  rig.game.values.dealtCount = 17;
  rig.game.values.row.At(3) = Slot{1, 9};
  rig.game.values.answer = "Y";
  rig.game.values.deck.At(5) = 44;
  rig.game.random.bits = 0xA72174;
  rig.console.PlayTone(50, 25);
  ResetGameState(rig.game);
  EXPECT_EQ(rig.game.values.dealtCount, 0.0f);
  EXPECT_EQ(rig.game.values.row.At(3).value, 0.0f);
  EXPECT_EQ(rig.game.values.answer, "");
  EXPECT_EQ(rig.game.values.deck.At(5), 0);
  EXPECT_EQ(rig.game.values.rankNames.At(1), "");
  EXPECT_EQ(rig.game.values.rankListPosition, 0u);
  // The random state must survive the reset, since the next game's shuffle carries on from it.
  EXPECT_EQ(rig.game.random.bits, 0xA72174u);
  EXPECT_EQ(rig.speaker.stops.size(), 1u);
}

}  // namespace
}  // namespace duo
