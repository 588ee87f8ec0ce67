#pragma once

// The pieces of the C++20 standard library that Emscripten's older libc++ lacks and the game uses:
// std::bit_cast and the floating-point std::to_chars and std::from_chars. Included before every
// source of the page (web/CMakeLists.txt), never in the native build. The C library underneath
// (musl) converts exactly and rounds correctly, as the standard asks of these functions.
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <version>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  const char* pattern = format == chars_format::fixed ? "%.*f" : "%.*g";
  int length = std::snprintf(nullptr, 0, pattern, precision, value);
  if (length < 0 || length > last - first) {
    return {last, errc::value_too_large};
  }
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), pattern, precision, value);
  for (int i = 0; i < length; ++i) {
    first[i] = text[static_cast<std::size_t>(i)];
  }
  return {first + length, errc()};
}
#endif

#if !defined(__cpp_lib_to_chars)
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  float parsed = std::strtof(text.c_str(), &end);
  if (end == text.c_str()) {
    return {first, errc::invalid_argument};
  }
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) {
    return {stop, errc::result_out_of_range};
  }
  value = parsed;
  return {stop, errc()};
}
#endif

}  // namespace std
