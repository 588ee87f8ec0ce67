// The least a curses program does to show the title prompt and wait for a key: the reference
// for the game's start-up.
#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  mvaddstr(9, 25, "The Solitaire Game of DUO-DROP");
  mvaddstr(19, 0, "Need Instructions (Y/N) ? ");
  refresh();
  getch();
  endwin();
  return 0;
}
