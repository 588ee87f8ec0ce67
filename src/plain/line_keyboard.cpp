/*
 * Turns the bytes of a descriptor into keys, a line at a time. NextKey hands out queued keys; once
 * they run out, ReadLine cuts the next line from read_, calling Fill while no line end is there,
 * and KeysOfLine makes its keys. Fill sleeps until input or a signal comes.
 */
#include "plain/line_keyboard.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

#include "plain/plain_signals.h"
#include "system/signals.h"

namespace duo::plain {
namespace {

constexpr char kBackspace = '\b';
constexpr char kDelete = '\x7f';

bool OnlyAskTheTable(std::string_view line) {
  const auto first = line.find_first_not_of(' ');
  return first != std::string_view::npos && line[first] == '?' &&
         line.find_first_not_of(' ', first + 1) == std::string_view::npos;
}

}  // namespace

std::vector<Key> KeysOfLine(std::string_view line) {
  std::vector<Key> keys;
  for (char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == kBackspace || c == kDelete) {
      keys.push_back({Key::Kind::Backspace});
    } else if (byte >= 0x20 && byte < 0x7f) {
      // Bytes outside ASCII go to the branch below one by one, so a two-byte UTF-8 letter makes
      // two Other keys.
      keys.push_back({Key::Kind::Character, c});
    } else {
      keys.push_back({Key::Kind::Other});
    }
  }
  keys.push_back({Key::Kind::Enter});
  return keys;
}

// A descriptor open for writing only (as with 0>/dev/tty) never becomes readable, and would hold
// the program at its first question for good.
LineKeyboard::LineKeyboard(int fd, narrator::Narrator& narrator) : fd_(fd), narrator_(narrator) {
  const int access = fcntl(fd, F_GETFL);
  atEnd_ = access < 0 || (access & O_ACCMODE) == O_WRONLY;
}

Key LineKeyboard::NextKey() {
  while (keys_.empty()) {
    std::optional<std::string> line = ReadLine();
    if (!line) {
      ended_ = true;
      return {Key::Kind::End};
    }
    if (narrator_.Waiting() && OnlyAskTheTable(*line)) {
      narrator_.ReadTable();
      continue;
    }
    // Even an empty line queues ENTER, so it counts as an answer and ends the loop.
    for (const Key& key : KeysOfLine(*line)) {
      keys_.push_back(key);
    }
  }
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

std::optional<std::string> LineKeyboard::ReadLine() {
  for (;;) {
    // The CR may end one read and its LF start the next, so the flag stays set until another byte
    // arrives.
    if (afterReturn_ && !read_.empty()) {
      afterReturn_ = false;
      if (read_.front() == '\n') {
        read_.erase(0, 1);  // CR LF ends one line, not two
        continue;
      }
    }
    if (const auto end = read_.find_first_of("\r\n"); end != std::string::npos) {
      std::string line = read_.substr(0, end);
      afterReturn_ = read_[end] == '\r';
      read_.erase(0, end + 1);
      return line;
    }
    // No line end is in read_ here. At 4097 bytes the first 4096 stay, and Fill drops what
    // follows.
    if (read_.size() > kLongestLine) {
      read_.resize(kLongestLine);
      dropping_ = true;
    }
    if (atEnd_ || !Fill()) {
      atEnd_ = true;
      if (read_.empty()) {
        return std::nullopt;
      }
      // Hands over the unended last line and empties read_, so the next call reports the end.
      return std::exchange(read_, {});
    }
  }
}

void LineKeyboard::DropTypedKeys() {
  if (isatty(fd_) != 1) {
    return;
  }
  // Typed lines may wait in the terminal's queue, in keys_ or in read_; any left behind would
  // answer the next question.
  tcflush(fd_, TCIFLUSH);
  keys_.clear();
  read_.clear();
  dropping_ = false;
}

// Reads what is there; false at the end of input, or when input cannot be read (which would
// fail again at once: the end rather than a loop).
bool LineKeyboard::Fill() {
  for (;;) {
    ActOnSignals();
    std::array<pollfd, 2> watched{{{fd_, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}}};
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    // Looked at before the input, so that a signal is acted on at the loop's top before more is
    // read.
    if (watched[1].revents != 0) {
      DrainSignalWake();
      continue;
    }
    if ((watched[0].revents & POLLNVAL) != 0) {
      return false;
    }
    std::array<char, 4096> bytes{};
    const ssize_t got = read(fd_, bytes.data(), bytes.size());
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
      continue;
    }
    if (got <= 0) {
      return false;
    }
    std::string_view taken(bytes.data(), static_cast<std::size_t>(got));
    if (dropping_) {
      const auto end = taken.find_first_of("\r\n");
      dropping_ = end == std::string_view::npos;
      // The line end itself is kept, so ReadLine can close the shortened line: "xyz\nno" leaves
      // "\nno".
      taken.remove_prefix(dropping_ ? taken.size() : end);
    }
    read_.append(taken);
    return true;
  }
}

}  // namespace duo::plain
