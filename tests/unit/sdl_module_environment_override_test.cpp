// The environment variable the SDL module's video start sets for itself: the value while it
// lasts, and the variable found again afterwards, an unset one unset and an empty one empty.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "sdl_module/environment_override.h"

namespace duo {
namespace {

constexpr const char* kName = "DUO_DROP_OVERRIDE_TEST";

std::optional<std::string> Value() {
  const char* value = getenv(kName);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

TEST(EnvironmentOverride, HoldsItsValueThenPutsBackWhatItFound) {
  for (const std::optional<std::string>& found :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("en_US.UTF-8")}) {
    SCOPED_TRACE(found.value_or("(unset)"));
    found ? setenv(kName, found->c_str(), 1) : unsetenv(kName);
    {
      const EnvironmentOverride override(kName, "C");
      EXPECT_EQ(Value(), "C");
    }
    EXPECT_EQ(Value(), found);
  }
  unsetenv(kName);
}

}  // namespace
}  // namespace duo
