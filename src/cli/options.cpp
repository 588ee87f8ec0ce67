#include "cli/options.h"

#include <optional>
#include <string_view>

#include "cli/option_table.h"
#include "cli/usage.h"
#include "console/exit_status.h"
#include "console/outside_text.h"
#include "play/deal_log.h"

namespace duo {
namespace {

CommandLine Failure(const std::string& problem) {
  CommandLine line;
  line.action = CommandLine::Action::Fail;
  line.message = "duo-drop: " + problem + "; see 'duo-drop --help'\n";
  line.status = kUsageStatus;
  return line;
}

std::string ProblemWithOption(std::string_view argument) {
  std::string_view name = argument.substr(0, argument.find('='));
  const OptionSpec* option = FindOption(name);
  if (name.size() < argument.size() && option != nullptr && option->value == OptionValue::None) {
    return "option '" + ShownSafely(name) + "' takes no value";
  }
  return "unknown option '" + ShownSafely(argument) + "'";
}

// Decimal digits only: no sign, no blanks, no base prefix, so that a number means one deal.
std::optional<std::uint32_t> ParseDeal(std::string_view text) {
  if (text.empty()) {
    return std::nullopt;
  }
  std::uint32_t deal = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    deal = deal * 10 + static_cast<std::uint32_t>(c - '0');
    if (deal > kLargestDeal) {
      return std::nullopt;
    }
  }
  return deal;
}

struct ValueOption {
  const OptionSpec* option;
  std::string_view value;
};

// The option with a value that the argument names, with the text after "--name=", or the next
// argument after "--name" (taken, so `i` moves on; empty when there is none); nothing when the
// argument is no option that takes a value.
std::optional<ValueOption> TakeValue(std::span<const char* const> arguments, std::size_t& i) {
  std::string_view argument = arguments[i];
  const std::size_t equals = argument.find('=');
  const OptionSpec* option = FindOption(argument.substr(0, equals));
  if (option == nullptr || option->value == OptionValue::None) {
    return std::nullopt;
  }
  if (equals != std::string_view::npos) {
    return ValueOption{option, argument.substr(equals + 1)};
  }
  return ValueOption{option, i + 1 < arguments.size() ? std::string_view(arguments[++i]) : ""};
}

CommandLine BadValue(const OptionSpec& option, std::string_view argument) {
  CommandLine line = Failure("option '" + std::string(option.name) +
                             "' takes a deal number from 0 to " + std::to_string(kLargestDeal));
  line.refused = std::string(argument);
  return line;
}

bool IsOption(std::string_view argument) {
  return argument.size() > 1 && argument[0] == '-';
}

struct Requests {
  bool help = false;
  bool version = false;
  bool stats = false;
};

// A flag's effect (an option with a value has its own, in ParseCommandLine).
void Apply(OptionKey key, Options& options, Requests& requests) {
  switch (key) {
    case OptionKey::Quiet:
      options.quiet = true;
      break;
    case OptionKey::Ascii:
      options.ascii = true;
      break;
    case OptionKey::NoColour:
      options.colour = false;
      break;
    case OptionKey::Window:
      options.window = true;
      break;
    case OptionKey::Plain:
      options.plain = true;
      break;
    case OptionKey::Winnable:
      options.winnable = true;
      break;
    case OptionKey::Daily:
      options.daily = true;
      break;
    case OptionKey::NoRecord:
      options.record = false;
      break;
    case OptionKey::Stats:
      requests.stats = true;
      break;
    case OptionKey::Help:
      requests.help = true;
      break;
    case OptionKey::Version:
      requests.version = true;
      break;
    case OptionKey::Deal:
      break;
  }
}

}  // namespace

// The whole command line is checked before anything is acted on, so a bad argument anywhere
// fails even next to --help; then --help goes before --version.
CommandLine ParseCommandLine(std::span<const char* const> arguments, const char* noColor) {
  CommandLine line;
  line.options.colour = noColor == nullptr || *noColor == '\0';
  Requests requests;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const std::optional<ValueOption> valued = optionsEnded ? std::nullopt : TakeValue(arguments, i);
    if (valued) {
      line.options.deal = ParseDeal(valued->value);  // OptionValue::DealNumber, the only kind
      if (!line.options.deal) {
        return BadValue(*valued->option, argument);
      }
    } else if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (optionsEnded || !IsOption(argument)) {
      return Failure("unexpected argument '" + ShownSafely(argument) + "'");
    } else if (const OptionSpec* option = FindOption(argument)) {
      Apply(option->key, line.options, requests);
    } else {
      return Failure(ProblemWithOption(argument));
    }
  }
  if (line.options.window && line.options.plain) {
    return Failure("options '--window' and '--plain' exclude each other");
  }
  if (line.options.daily && line.options.deal) {
    return Failure("options '--daily' and '--deal' exclude each other");
  }
  if (requests.stats && !line.options.record) {
    return Failure("options '--stats' and '--no-record' exclude each other");
  }
  if (requests.help) {
    line.action = CommandLine::Action::Help;
    line.message = UsageText();
  } else if (requests.version) {
    line.action = CommandLine::Action::Version;
    line.message = VersionText();
  } else if (requests.stats) {
    line.action = CommandLine::Action::Stats;
  }
  return line;
}

}  // namespace duo
