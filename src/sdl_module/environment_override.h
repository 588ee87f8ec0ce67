#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace duo {

// An environment variable set to `value` for the override's life, then put back as it was
// found: to its old value, or unset when it had none (an empty value is a value). The
// environment is the process's: no other thread may change or read it meanwhile.
class EnvironmentOverride {
 public:
  EnvironmentOverride(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const char* old = getenv(name_.c_str())) {
      old_ = old;
    }
    setenv(name_.c_str(), value.c_str(), 1);
  }
  ~EnvironmentOverride() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace duo
