#include "cli/options.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "cli/usage.h"
#include "console/exit_status.h"
#include "play/deal_log.h"

namespace duo {
namespace {

enum class Flag { Quiet, Ascii, NoColour, Window, Plain, NoRecord, Stats, Help, Version };

struct KnownOption {
  std::string_view name;
  Flag flag;
};

// Long names only, matched exactly: an abbreviation that works today could become ambiguous when
// an option is added.
constexpr std::array<KnownOption, 9> kKnownOptions{{
    {"--quiet", Flag::Quiet},
    {"--ascii", Flag::Ascii},
    {"--no-color", Flag::NoColour},
    {"--window", Flag::Window},
    {"--plain", Flag::Plain},
    {"--no-record", Flag::NoRecord},
    {"--stats", Flag::Stats},
    {"--help", Flag::Help},
    {"--version", Flag::Version},
}};

std::optional<Flag> FindFlag(std::string_view name) {
  for (const KnownOption& known : kKnownOptions) {
    if (known.name == name) {
      return known.flag;
    }
  }
  return std::nullopt;
}

// The argument goes back to the user's terminal on stderr, so control bytes are shown escaped
// rather than sent as they are.
std::string Shown(std::string_view argument) {
  std::string shown;
  for (char c : argument) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      std::array<char, 5> escaped{};
      std::snprintf(escaped.data(), escaped.size(), "\\x%02x", byte);
      shown += escaped.data();
    } else {
      shown += c;
    }
  }
  return shown;
}

CommandLine Failure(const std::string& problem) {
  CommandLine line;
  line.action = CommandLine::Action::Fail;
  line.message = "duo-drop: " + problem + "; see 'duo-drop --help'\n";
  line.status = kUsageStatus;
  return line;
}

std::string ProblemWithOption(std::string_view argument) {
  std::string_view name = argument.substr(0, argument.find('='));
  if (name.size() < argument.size() && FindFlag(name)) {
    return "option '" + Shown(name) + "' takes no value";
  }
  return "unknown option '" + Shown(argument) + "'";
}

constexpr std::string_view kDealOption = "--deal";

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

// The text after "--deal=", or the next argument after "--deal" (taken, so `i` moves on; empty
// when there is none); nothing when the argument is not the deal option.
std::optional<std::string_view> DealValue(std::span<const char* const> arguments, std::size_t& i) {
  std::string_view argument = arguments[i];
  if (argument == kDealOption) {
    return i + 1 < arguments.size() ? std::string_view(arguments[++i]) : std::string_view();
  }
  if (argument.starts_with(kDealOption) && argument.substr(kDealOption.size()).starts_with('=')) {
    return argument.substr(kDealOption.size() + 1);
  }
  return std::nullopt;
}

CommandLine BadDeal() {
  return Failure("option '" + std::string(kDealOption) + "' takes a deal number from 0 to " +
                 std::to_string(kLargestDeal));
}

bool IsOption(std::string_view argument) {
  return argument.size() > 1 && argument[0] == '-';
}

struct Requests {
  bool help = false;
  bool version = false;
  bool stats = false;
};

void Apply(Flag flag, Options& options, Requests& requests) {
  switch (flag) {
    case Flag::Quiet:
      options.quiet = true;
      break;
    case Flag::Ascii:
      options.ascii = true;
      break;
    case Flag::NoColour:
      options.colour = false;
      break;
    case Flag::Window:
      options.window = true;
      break;
    case Flag::Plain:
      options.plain = true;
      break;
    case Flag::NoRecord:
      options.record = false;
      break;
    case Flag::Stats:
      requests.stats = true;
      break;
    case Flag::Help:
      requests.help = true;
      break;
    case Flag::Version:
      requests.version = true;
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
    std::string_view argument = arguments[i];
    std::optional<std::string_view> deal = optionsEnded ? std::nullopt : DealValue(arguments, i);
    if (deal) {
      line.options.deal = ParseDeal(*deal);
      if (!line.options.deal) {
        return BadDeal();
      }
    } else if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (optionsEnded || !IsOption(argument)) {
      return Failure("unexpected argument '" + Shown(argument) + "'");
    } else if (auto flag = FindFlag(argument)) {
      Apply(*flag, line.options, requests);
    } else {
      return Failure(ProblemWithOption(argument));
    }
  }
  if (line.options.window && line.options.plain) {
    return Failure("options '--window' and '--plain' exclude each other");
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
