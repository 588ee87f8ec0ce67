/*
 * Opens the module's window and asks why it was lost, taking each reason through a zeroed local
 * buffer.
 */
#include "window/window_device.h"

#include <array>
#include <stdexcept>

namespace duo {

WindowDevice::WindowDevice(const DuoSdlModule& module) : module_(module), window_(nullptr) {
  std::array<char, 256> error{};
  window_ = module_.openWindow(error.data(), error.size());
  // Throwing here skips the destructor, so closeWindow gets no null window.
  if (window_ == nullptr) {
    throw std::runtime_error(error.data());
  }
}

std::string WindowDevice::LossReason() const {
  std::array<char, 256> reason{};
  return module_.lost(window_, reason.data(), reason.size()) != 0 ? reason.data() : "";
}

}  // namespace duo
