#include "terminal/key_decoder.h"

#include <utility>

namespace duo {
namespace {

constexpr unsigned kEscape = 0x1B;
constexpr unsigned kDelete = 0x7F;
constexpr unsigned kCtrlH = 0x08;
constexpr unsigned kReturn = '\r';
constexpr unsigned kLineFeed = '\n';
constexpr unsigned kBell = 0x07;
constexpr unsigned kCancel = 0x18;  // CAN and SUB abort a string
constexpr unsigned kSubstitute = 0x1A;
constexpr unsigned kC1First = 0x80;
constexpr unsigned kC1Last = 0x9F;
constexpr unsigned kStringTerminator = 0x9C;
constexpr int kX10ReportBytes = 3;  // button, column and row after ESC [ M
// Each of them is 32 and more: a control byte among them ends the report as none.
constexpr unsigned kLeastReportByte = 0x20;

}  // namespace

Key DecodeKey(unsigned c) {
  if (c == kReturn || c == kLineFeed) {
    return {Key::Kind::Enter};
  }
  if (c == kDelete || c == kCtrlH) {
    return {Key::Kind::Backspace};
  }
  if (c >= 0x20 && c < 0x7F) {
    return {Key::Kind::Character, static_cast<char>(c)};
  }
  return {Key::Kind::Other};
}

SequenceFilter::Outcome SequenceFilter::Take(unsigned byte) {
  if (rawLeft_ > 0) {
    raw_ += static_cast<char>(byte);
    if (byte < kLeastReportByte) {
      rawLeft_ = 0;
      return {std::nullopt, std::exchange(raw_, std::string())};
    }
    if (--rawLeft_ == 0) {
      raw_.clear();
    }
    return {};
  }
  const std::optional<unsigned> c = utf8_ ? Assemble(byte) : byte;
  if (!c || Swallows(*c)) {
    return {};
  }
  return {c, {}};
}

std::string SequenceFilter::Interrupt() {
  state_ = State::Idle;
  rawLeft_ = 0;
  needed_ = 0;
  return std::exchange(raw_, std::string());
}

std::optional<unsigned> SequenceFilter::Assemble(unsigned byte) {
  if (needed_ > 0) {
    if ((byte & 0xC0) == 0x80) {
      partial_ = (partial_ << 6) | (byte & 0x3F);
      if (--needed_ > 0 || partial_ < least_) {
        return std::nullopt;  // more to come, or an overlong form, which could hide ASCII
      }
      return partial_;
    }
    needed_ = 0;  // the character broke off: what came of it is dropped, this byte starts anew
  }
  if (byte < 0x80) {
    return byte;
  }
  if (byte >= 0xC2 && byte <= 0xDF) {
    partial_ = byte & 0x1F;
    needed_ = 1;
    least_ = 0x80;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    partial_ = byte & 0x0F;
    needed_ = 2;
    least_ = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    partial_ = byte & 0x07;
    needed_ = 3;
    least_ = 0x10000;
  }
  return std::nullopt;  // a lead byte waits for the rest; any other byte is dropped alone
}

SequenceFilter::State SequenceFilter::AfterEscape(unsigned c) {
  switch (c) {
    case '[':
      return State::CsiStart;
    case 'O':
      return State::Ss3;
    case ']':  // OSC
    case 'P':  // DCS
    case '_':  // APC
    case '^':  // PM
    case 'X':  // SOS
      return State::String;
    case kEscape:
      return State::Escape;
    default:
      return State::Idle;  // Alt and a key: the key is swallowed with the ESC
  }
}

SequenceFilter::State SequenceFilter::AfterC1(unsigned c) {
  switch (c) {
    case 0x9B:
      return State::CsiStart;
    case 0x8F:
      return State::Ss3;
    case 0x9D:
    case 0x90:
    case 0x9F:
    case 0x9E:
    case 0x98:
      return State::String;
    default:
      return State::Idle;
  }
}

bool SequenceFilter::Swallows(unsigned c) {
  switch (state_) {
    case State::Idle:
      if (c == kEscape) {
        state_ = State::Escape;
        return false;  // the Escape key types nothing of its own anyway
      }
      if (c >= kC1First && c <= kC1Last) {
        state_ = AfterC1(c);
        return true;
      }
      return false;
    case State::Escape:
      state_ = AfterEscape(c);
      return true;
    case State::CsiStart:
      if (c == '[') {
        state_ = State::ConsoleKey;  // the Linux console's F1 to F5: ESC [ [ A to E
        return true;
      }
      if (c == 'M') {
        state_ = State::Idle;
        rawLeft_ = kX10ReportBytes;
        return true;
      }
      state_ = State::Csi;
      return Swallows(c);
    case State::Csi:
      if (c >= 0x20 && c <= 0x3F) {  // parameter and intermediate bytes
        return true;
      }
      state_ = State::Idle;
      return c >= 0x40 && c <= 0x7E;  // the final byte; anything else breaks the sequence off
    case State::Ss3:
    case State::ConsoleKey:
      state_ = State::Idle;
      return true;
    case State::String:
      if (c == kBell || c == kStringTerminator || c == kCancel || c == kSubstitute) {
        state_ = State::Idle;
      } else if (c == kEscape) {
        state_ = State::StringEscape;
      }
      return true;
    case State::StringEscape:
      if (c == '\\') {  // ESC \ is the string terminator
        state_ = State::Idle;
        return true;
      }
      state_ = State::Escape;  // any other ESC ends the string and starts a sequence of its own
      return Swallows(c);
  }
  return false;
}

}  // namespace duo
