#include "terminal/key_decoder.h"

#include <curses.h>

namespace duo {
namespace {

constexpr unsigned kEscape = 0x1B;
constexpr unsigned kDelete = 0x7F;
constexpr unsigned kCtrlH = 0x08;
constexpr unsigned kReturn = '\r';
constexpr unsigned kLineFeed = '\n';

Key DecodeFunction(unsigned code) {
  switch (code) {
    case KEY_BACKSPACE:
      return {Key::Kind::Backspace};
    case KEY_ENTER:
      return {Key::Kind::Enter};
    default:
      return {Key::Kind::Other};
  }
}

}  // namespace

Key DecodeKey(KeyInput input) {
  if (input.function) {
    return DecodeFunction(input.value);
  }
  const unsigned c = input.value;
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

bool EscapeFilter::Swallows(KeyInput input) {
  if (input.function) {
    state_ = State::Idle;
    return false;
  }
  const unsigned c = input.value;
  switch (state_) {
    case State::Idle:
      if (c == kEscape) {
        state_ = State::Escape;
      }
      return false;
    case State::Escape:
      state_ = c == '[' ? State::Csi : c == 'O' ? State::Ss3 : State::Idle;
      if (c == kEscape) {
        state_ = State::Escape;
      }
      return true;
    case State::Csi:
      if (c >= 0x20 && c <= 0x3F) {  // parameter and intermediate bytes
        return true;
      }
      state_ = State::Idle;
      return c >= 0x40 && c <= 0x7E;  // the final byte; anything else breaks the sequence off
    case State::Ss3:
      state_ = State::Idle;
      return true;
  }
  return false;
}

}  // namespace duo
