/*
 * Builds a table from byte strings to capabilities and their parameters out of one terminfo entry,
 * and reads a program's output by it. The constructor makes the entry curses' current terminal,
 * expands its output strings over ranges of parameters, sorts the results and gives curses its
 * former terminal back. Feed then collects bytes, and Step takes one piece at a time from the
 * front: title text, a capability, a pad, a character or an unmatched byte. Matched capabilities
 * go to Apply, which changes the cells, cursor and pen. Bytes that could still become something
 * longer wait for the next Feed, or are settled by Flush.
 */
#include "entry_emulator.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <utility>

// After the program's own headers: term.h's macros rewrite common names.
#include <curses.h>
#include <term.h>

namespace duo::e2e {
namespace {

bool Printable(unsigned char byte) {
  // 0x80 to 0x9F are the C1 controls, so a string starting with one counts as a control sequence.
  // UTF-8 lead bytes lie above them and pass as text.
  return byte >= 0x20 && byte != 0x7F && (byte < 0x80 || byte > 0x9F);
}

int Parameters(const std::string& value) {
  int most = 0;
  for (std::size_t at = value.find("%p"); at != std::string::npos; at = value.find("%p", at + 1)) {
    if (at + 2 < value.size() && value[at + 2] >= '1' && value[at + 2] <= '9') {
      // The highest parameter number counts, not how often parameters occur: "\033[%i%p1%d;%p2%dH"
      // gives 2, and a string using %p1 twice gives 1.
      most = std::max(most, value[at + 2] - '0');
    }
  }
  return most;
}

// Capabilities that are no output: the keys' strings, the keypad's labels, the character set
// table, the replies' formats.
bool NoOutput(const std::string& name) {
  return name.starts_with("k") || name.starts_with("lf") || name == "acsc" || name == "pad" ||
         name == "u6" || name == "u8" || name == "u9" || name == "pfkey" || name == "pfloc" ||
         name == "pfx" || name == "pln";
}

std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) {
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    return 2;
  }
  if ((lead & 0xF0) == 0xE0) {
    return 3;
  }
  if ((lead & 0xF8) == 0xF0) {
    return 4;
  }
  // A stray continuation byte counts as one, so that reading still moves on.
  return 1;
}

}  // namespace

// `height` and `width`: term.h makes macros of the usual names.
EntryEmulator::EntryEmulator(const std::string& term, int height, int width, TitleProtocol title)
    : rows_(height), columns_(width), title_(std::move(title)) {
  const int null = open("/dev/null", O_WRONLY);
  int error = 0;
  // curses keeps the current terminal in a global; it is put back once the entry has been read.
  TERMINAL* before = cur_term;
  // With an error pointer setupterm returns on failure; without one it would print a message and
  // exit the process.
  if (setupterm(term.c_str(), null, &error) != OK) {
    close(null);
    throw std::runtime_error("no terminfo entry for " + term);
  }
  close(null);
  // tigetflag gives -1 for a name that is no boolean and 0 for an absent one, hence the test for
  // more than 0.
  autoMargin_ = tigetflag("am") > 0;
  lateWrap_ = tigetflag("xenl") > 0;
  backColourErase_ = tigetflag("bce") > 0;
  colours_ = tigetnum("colors") >= 8 && tigetnum("pairs") > 0;
  // tigetstr has two failures: null for an absent string and (char*)-1 for a name that is no
  // string capability. Both must be excluded before the pointer is read.
  if (const char* pad = tigetstr("pad");
      pad != nullptr && pad != reinterpret_cast<const char*>(-1)) {
    padCharacter_ = pad[0];
  }
  for (const char* name : {"rev", "smso", "sgr"}) {
    const char* value = tigetstr(name);
    reverse_ = reverse_ || (value != nullptr && value != reinterpret_cast<const char*>(-1));
  }
  if (const char* fsl = tigetstr("fsl");
      fsl != nullptr && fsl != reinterpret_cast<const char*>(-1)) {
    statusEnd_ = fsl;
  }
  std::vector<std::string> names;
  for (int i = 0; strnames[i] != nullptr; ++i) {
    names.emplace_back(strnames[i]);
  }
  const TERMTYPE& type = cur_term->type;
  for (int i = 0; i < type.ext_Strings; ++i) {
    // ext_Names lists the extended booleans first, then numbers, then strings: with 2 booleans and
    // 1 number the first string's name is at index 3. These names follow the standard ones, which
    // therefore win where the bytes are the same.
    names.emplace_back(type.ext_Names[type.ext_Booleans + type.ext_Numbers + i]);
  }
  for (const std::string& name : names) {
    const char* value = tigetstr(name.c_str());
    if (value != nullptr && value != reinterpret_cast<const char*>(-1) && !NoOutput(name)) {
      Expand(name, value);
    }
  }
  // This still asks curses for setaf and setab, so it must run before del_curterm.
  JoinColours();
  del_curterm(cur_term);
  set_curterm(before);
  for (const auto& [bytes, expansion] : expansions_) {
    sorted_.push_back(bytes);
    longest_ = std::max(longest_, bytes.size());
  }
  std::sort(sorted_.begin(), sorted_.end());
  const PaneGrid blank{height, width,
                       std::vector<PaneCell>(static_cast<std::size_t>(height * width))};
  main_ = blank;
  alternate_ = blank;
  bottom_ = height - 1;
}

void EntryEmulator::Expand(const std::string& name, const std::string& value) {
  Expansion e{name};
  if (value.find("%s") != std::string::npos || value.find("%l") != std::string::npos) {
    return;  // a string parameter: nothing the program sends
  }
  const int count = Parameters(value);
  if (count == 0) {
    Add(value, e);
  } else if (count == 1) {
    for (int p = 0; p < 256; ++p) {
      e.params[0] = p;
      const char* out = tiparm(value.c_str(), p);
      Add(out != nullptr ? out : "", e);
    }
  } else if (count == 2) {
    const bool repeat = name == "rep";
    // The ranges decide what will be recognised. For rep they are the printable ASCII characters
    // and counts of 1 to 80; for others, such as cup, 0 to 79 and 0 to 80.
    for (int p = repeat ? 0x20 : 0; p < (repeat ? 0x7F : 80); ++p) {
      for (int q = repeat ? 1 : 0; q <= 80; ++q) {
        e.params[0] = p;
        e.params[1] = q;
        const char* out = tiparm(value.c_str(), p, q);
        Add(out != nullptr ? out : "", e);
      }
    }
  } else if (name == "sgr") {
    // Each of the nine parameters is on or off, so 512 values cover them: bits = 33 sets params[0]
    // and params[5], standout with bold.
    for (int bits = 0; bits < 512; ++bits) {
      for (int i = 0; i < 9; ++i) {
        e.params[i] = (bits >> i) & 1;
      }
      const int* p = e.params;
      const char* out = tiparm(value.c_str(), p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
      Add(out != nullptr ? out : "", e);
    }
  }
}

// The one way the program puts two capabilities together: a foreground and a background that
// both have ECMA-48's SGR form go as one SGR sequence with both parameters.
void EntryEmulator::JoinColours() {
  const char* foreground = tigetstr("setaf");
  const char* background = tigetstr("setab");
  if (foreground == nullptr || background == nullptr ||
      foreground == reinterpret_cast<const char*>(-1) ||
      background == reinterpret_cast<const char*>(-1)) {
    return;
  }
  auto plain = [](const std::string& sgr) {
    // The first character that is neither digit nor semicolon must be the closing m, so a string
    // with a second sequence behind the first is refused.
    return sgr.size() > 3 && sgr.starts_with("\033[") && sgr.back() == 'm' &&
           sgr.find_first_not_of("0123456789;", 2) == sgr.size() - 1;
  };
  for (int f = 0; f < 16; ++f) {
    // The result is copied into a string at once, because the next tiparm call may reuse its
    // buffer.
    const std::string first = tiparm(foreground, f);
    for (int b = 0; b < 8; ++b) {
      const std::string second = tiparm(background, b);
      if (plain(first) && plain(second)) {
        Expansion e{"setaf+setab"};
        e.params[0] = f;
        e.params[1] = b;
        // The first loses its m and the second its "\033[": "\033[31m" and "\033[44m" join as
        // "\033[31;44m", with parameters 1 and 4.
        Add(first.substr(0, first.size() - 1) + ";" + second.substr(2), e);
      }
    }
  }
}

// The entry's delays, which every terminal of the table takes without (they all have flow
// control or no padding baud rate): what goes out is the string without them.
static std::string WithoutDelays(const std::string& bytes) {
  std::string out;
  for (std::size_t at = 0; at < bytes.size();) {
    if (bytes.compare(at, 2, "$<") == 0) {
      std::size_t end = at + 2;
      while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) != 0 ||
                                    bytes[end] == '.' || bytes[end] == '*' || bytes[end] == '/')) {
        ++end;
      }
      // Only a closed "$<...>" with something inside is dropped, so "\033[K$<3>" becomes "\033[K";
      // any other "$<" is kept as it stands.
      if (end < bytes.size() && bytes[end] == '>' && end > at + 2) {
        at = end + 1;
        continue;
      }
    }
    out += bytes[at++];
  }
  return out;
}

void EntryEmulator::Add(const std::string& padded, const Expansion& expansion) {
  const std::string bytes = WithoutDelays(padded);
  // rep is let through because its string may begin with the repeated character itself.
  if (bytes.empty() ||
      (Printable(static_cast<unsigned char>(bytes[0])) && expansion.name != "rep")) {
    return;  // text is text
  }
  expansions_.emplace(bytes, expansion);  // the first name for the same bytes stays
}

void EntryEmulator::Feed(std::string_view bytes) {
  pending_ += bytes;
  while (!pending_.empty() && Step(false)) {
  }
}

void EntryEmulator::Flush() {
  while (!pending_.empty() && Step(true)) {
  }
}

// Takes one capability, one character or one unmatched byte from the front of pending_; false
// where what waits may still become more (unless `final`).
bool EntryEmulator::Step(bool final) {
  const std::string& p = pending_;
  // `p` refers to pending_, so taking bytes changes it: what is needed afterwards must be copied
  // first.
  auto take = [&](std::size_t length) {
    pending_.erase(0, length);
    offset_ += length;
  };
  if (inTitle_) {
    // Title text stays in the buffer until its end arrives, so an end split over two Feeds is
    // still found. If Flush drops the text first, inTitle_ stays set and what follows still
    // belongs to the title.
    const std::size_t end = stop_.empty() ? std::string::npos : p.find(stop_);
    if (end == std::string::npos) {
      if (!final) {
        return false;
      }
      take(p.size());
      return true;
    }
    ++used_[stop_ == statusEnd_ ? "fsl" : "(title end)"];
    take(end + stop_.size());
    inTitle_ = false;
    return true;
  }
  // A mark must not be empty: it would match without taking a byte, and the loop in Feed would not
  // finish.
  for (const std::string& mark : title_.marks) {
    if (p.starts_with(mark)) {
      ++used_["(title mark)"];
      take(mark.size());
      return true;
    }
    if (!final && mark.starts_with(p)) {
      return false;
    }
  }
  if (!title_.start.empty()) {
    if (p.starts_with(title_.start)) {
      ++used_["(title)"];
      take(title_.start.size());
      inTitle_ = true;
      stop_ = title_.end;
      return true;
    }
    if (!final && title_.start.starts_with(p)) {
      return false;
    }
  }
  // The longest capability the bytes make; while they may still grow into a longer one, they
  // wait.
  if (!final) {
    // Strings that begin with `p` sort directly after it, so looking at the next one is enough:
    // for "\033[3" that could be "\033[30m".
    const auto next = std::upper_bound(sorted_.begin(), sorted_.end(), p);
    if (next != sorted_.end() && next->starts_with(p)) {
      return false;
    }
  }
  for (std::size_t length = std::min(longest_, p.size()); length > 0; --length) {
    const auto found = expansions_.find(p.substr(0, length));
    if (found != expansions_.end()) {
      const std::string bytes = p.substr(0, length);
      take(length);
      ++used_[found->second.name];
      Apply(found->second, bytes);
      return true;
    }
  }
  const unsigned char first = static_cast<unsigned char>(p[0]);
  // A delay made of pad characters, as the padding rules make a mandatory one.
  if (p[0] == padCharacter_) {
    ++used_["(pad)"];
    take(1);
    return true;
  }
  if (sessionEnded_ && p[0] == '\n') {
    ++used_["(line feed after the game)"];
    LineFeed();
    take(1);
    return true;
  }
  if (Printable(first)) {
    const std::size_t length = Utf8Length(first);
    // A character cut off by the end of a Feed waits; Flush takes the bytes there are.
    if (p.size() < length && !final) {
      return false;
    }
    Put(p.substr(0, std::min(length, p.size())));
    take(std::min(length, p.size()));
    return true;
  }
  char place[64];
  std::snprintf(place, sizeof place, "byte %zu: 0x%02x in ", offset_, first);
  std::string context;
  for (unsigned char c : p.substr(0, 12)) {
    char hex[8];
    std::snprintf(hex, sizeof hex, Printable(c) && c < 0x80 ? "%c" : "\\x%02x", c);
    context += hex;
  }
  unmatched_.push_back(place + context);
  // Only one byte is dropped, so the printable rest of an unknown sequence is then read as text
  // and shows on the screen.
  take(1);
  return true;
}

}  // namespace duo::e2e
