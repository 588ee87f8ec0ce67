/*
 * Turns the arguments in the page's address into game options through the command line's parser.
 * When the parser does not answer with a game to play, the page shows a message and the arguments
 * are parsed again without the deal, so the other options still count.
 */
#include "web/page_options.h"

#include <string>
#include <vector>

#include "play/deal_log.h"
#include "web/page.h"

namespace duo::web {

namespace {

std::vector<std::string> AddressArguments() {
  std::vector<std::string> arguments;
  for (int i = 0, count = duo_web_argument_count(); i < count; ++i) {
    // The copy also writes a NUL just past these bytes, which lands on the string's own
    // terminator.
    std::string argument(static_cast<std::size_t>(duo_web_argument_length(i)), '\0');
    duo_web_argument(i, argument.data(), static_cast<int>(argument.size()));
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

CommandLine Parse(const std::vector<std::string>& arguments, bool withDeals) {
  // These pointers borrow the strings' storage, so `arguments` must stay unchanged until the parse
  // is done.
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) {
    if (withDeals || !argument.starts_with("--deal")) {
      pointers.push_back(argument.c_str());
    }
  }
  return ParseCommandLine(pointers, nullptr);
}

}  // namespace

Options PageOptions() {
  const std::vector<std::string> arguments = AddressArguments();
  CommandLine line = Parse(arguments, true);
  if (line.action == CommandLine::Action::Play) {
    return line.options;
  }
  // Only a deal can be refused: the page passes no other value.
  const std::string message =
      "The address asks for a deal that does not exist: deal= takes a "
      "number from 0 to " +
      std::to_string(kLargestDeal) + ". This game's deal comes from the clock.";
  duo_web_message(message.data(), static_cast<int>(message.size()));
  return Parse(arguments, false).options;
}

}  // namespace duo::web
