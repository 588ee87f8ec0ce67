#include "terminal/padding.h"

#include <cctype>

namespace duo {
namespace {

// A marker at `at` ("$<" onwards): its length and its delay in tenths of a millisecond, and
// whether it is mandatory; a length of 0 where no marker starts.
struct Marker {
  std::size_t length = 0;
  int tenths = 0;
  bool mandatory = false;
};

Marker ReadMarker(std::string_view bytes, std::size_t at) {
  if (bytes.substr(at, 2) != "$<") {
    return {};
  }
  Marker marker;
  std::size_t i = at + 2;
  bool digits = false;
  while (i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i])) != 0) {
    marker.tenths = marker.tenths * 10 + (bytes[i++] - '0') * 10;
    digits = true;
  }
  if (i < bytes.size() && bytes[i] == '.') {
    ++i;
    if (i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i])) != 0) {
      marker.tenths += bytes[i++] - '0';
      digits = true;
    }
    while (i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i])) != 0) {
      ++i;  // finer than a tenth counts for nothing
    }
  }
  // `*` multiplies by the lines affected: one for everything the program writes.
  for (; i < bytes.size() && (bytes[i] == '*' || bytes[i] == '/'); ++i) {
    marker.mandatory = marker.mandatory || bytes[i] == '/';
  }
  if (!digits || i >= bytes.size() || bytes[i] != '>') {
    return {};
  }
  marker.length = i + 1 - at;
  return marker;
}

}  // namespace

std::string Padded(std::string_view bytes, const PaddingRules& rules) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const Marker marker = ReadMarker(bytes, at);
    if (marker.length == 0) {
      out += bytes[at++];
      continue;
    }
    at += marker.length;
    if ((marker.mandatory || rules.plainDelays) && rules.canPad && rules.baud > 0) {
      // Ten bits a character; the delay is in tenths of a millisecond.
      const long count = static_cast<long>(marker.tenths) * rules.baud / 100000;
      out.append(static_cast<std::size_t>(count), rules.padCharacter);
    }
  }
  return out;
}

}  // namespace duo
