// The title screen's face as built-in data: the left half of the picture, 22 rows by 40
// columns of codes 0..3. loadTitlePicture copies it into the game state at start-up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zarnovik {

inline constexpr std::size_t kTitlePictureCodeCount = std::size_t{22} * 40;

// Row 1 first, and within a row column 1 first: the order loadTitlePicture reads them in.
const std::array<std::int16_t, kTitlePictureCodeCount>& titlePictureCodes();

}  // namespace zarnovik
