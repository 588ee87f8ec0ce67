#include "web/page_options.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "play/deal_choice.h"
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

CommandLine Parse(const std::vector<std::string>& arguments) {
  std::vector<const char*> pointers;
  pointers.reserve(arguments.size());
  for (const std::string& argument : arguments) {
    pointers.push_back(argument.c_str());
  }
  return ParseCommandLine(pointers, nullptr);
}

// "?deal=abc" for the refused argument "--deal=abc", as the address had it.
std::string AsInAddress(const std::string& argument) {
  return "?" + argument.substr(argument.find_first_not_of('-'));
}

// "--deal" of "--deal=abc".
std::string_view OptionName(std::string_view argument) {
  return argument.substr(0, argument.find('='));
}

void Tell(const std::string& message) {
  duo_web_message(message.data(), static_cast<int>(message.size()));
}

// The options of the address, less those refused.
Options ParsedOptions() {
  std::vector<std::string> arguments = AddressArguments();
  // A value refused is said, and its option left out (every time the address gives it, as a
  // refused deal on the command line leaves no deal); the other options stay.
  for (;;) {
    const CommandLine line = Parse(arguments);
    if (line.action == CommandLine::Action::Play) {
      return line.options;
    }
    const auto refused = std::find(arguments.begin(), arguments.end(), line.refused);
    if (line.refused.empty() || refused == arguments.end()) {
      // The page passes only what the command line takes; nothing else can be refused.
      Tell("The address asks for options the game does not take; it plays without them.");
      return Options{};
    }
    Tell("The address asks for " + AsInAddress(*refused) +
         ", which does not exist: deal= takes a number from 0 to " + std::to_string(kLargestDeal) +
         ". This game's deal comes from the clock.");
    const std::string name(OptionName(line.refused));
    std::erase_if(arguments,
                  [&](const std::string& argument) { return OptionName(argument) == name; });
  }
}

}  // namespace

Options PageOptions() {
  Options options = ParsedOptions();
  options.today = DayOf(static_cast<std::int64_t>(std::floor(duo_web_utc_seconds())));
  return options;
}

}  // namespace duo::web
