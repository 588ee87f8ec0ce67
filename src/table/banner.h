#pragma once

// The DUO-DROP banner of the title screen, in block letters.

#include <array>
#include <string>

namespace duo {

inline constexpr int kBannerRows = 5;
inline constexpr int kBannerColumn = 15;

// The DUO-DROP block letters, one text per row from the banner's first column, each stopping
// after its last I.
const std::array<std::string, kBannerRows>& BannerRows();

}  // namespace duo
