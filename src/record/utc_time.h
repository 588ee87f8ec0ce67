#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace duo {

// Seconds since 1970-01-01T00:00:00Z as "2026-12-24T22:51:03Z", and back. Plain arithmetic on
// the proleptic Gregorian calendar, so that the page, which has no time zone files, writes the
// same text. Reading takes exactly that form and only real dates.
std::string UtcText(std::int64_t seconds);
// The seconds of a text of that form, or kNotUtcText: a plain number, which a reader of millions
// of lines takes in a register where an optional returned would go through memory.
inline constexpr std::int64_t kNotUtcText = INT64_MIN;
std::int64_t UtcTextSeconds(std::string_view text);
inline std::optional<std::int64_t> ParseUtcText(std::string_view text) {
  const std::int64_t seconds = UtcTextSeconds(text);
  return seconds == kNotUtcText ? std::nullopt : std::optional(seconds);
}

}  // namespace duo
