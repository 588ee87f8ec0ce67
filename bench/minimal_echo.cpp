// The least a curses program does to echo the keys typed at a prompt, Backspace included: the
// reference for the game's echo.
#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  mvaddstr(19, 0, "READY> ");
  refresh();
  for (int key = getch(); key != '\n' && key != '\r' && key != ERR; key = getch()) {
    if (key == KEY_BACKSPACE || key == 127 || key == '\b') {
      int y = 0;
      int x = 0;
      getyx(stdscr, y, x);
      if (x > 7) {
        mvaddch(y, x - 1, ' ');
        move(y, x - 1);
      }
    } else {
      addch(static_cast<chtype>(key));
    }
    refresh();
  }
  endwin();
  return 0;
}
