// The colour indices the screens draw in, named as the console's 16-colour palette shows them.
// Only foregrounds: the screens never set a background. Their red, green and blue, which the
// backends need and the screens do not, are in console/palette_rgb.hpp.
#pragma once

namespace zarnovik {

inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;

}  // namespace zarnovik
