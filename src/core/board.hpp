// The board's size: the walled area of the screen the game plays on, rows 1-23 of the
// 80 x 25 screen. Start-up copies it into GameState; everything else that needs the size
// of the board asks here.
#pragma once

#include "console/screen_buffer.hpp"

namespace zarnovik {

inline constexpr int kBoardRows = 23;
inline constexpr int kBoardColumns = kScreenColumns;

}  // namespace zarnovik
