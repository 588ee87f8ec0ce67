#include "terminal/terminal.h"

namespace duo {

std::optional<std::string> CheckTerminal() { return "the terminal is not done yet"; }

struct Terminal::Parts {};
Terminal::Terminal(const TerminalOptions&) : parts_(std::make_unique<Parts>()) {}
Terminal::~Terminal() = default;
Clock& Terminal::clock() { throw SessionEnd{1}; }
Display& Terminal::display() { throw SessionEnd{1}; }
Keyboard& Terminal::keyboard() { throw SessionEnd{1}; }
void Terminal::Open() {}
void Terminal::Close() {}

}  // namespace duo
