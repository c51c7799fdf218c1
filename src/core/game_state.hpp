// The one record of everything the game remembers from one step to the next. Exactly one
// exists; runProgram creates it for the run and every operation of the game takes it by
// reference.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zarnovik {

enum class PlayState : std::int16_t { Playing = 1, Caught = 2, Cleared = 3, Waiting = 4 };

enum class ChaserStatus : std::int16_t { Absent = 0, Active = 1, Wreck = 2 };

// Rows 0..22 by columns 0..40. Row 0 and column 0 stay 0: the title's mirror reads column 0
// for screen column 80.
using TitlePicture = std::array<std::array<std::int16_t, 41>, 23>;

struct GameState {
  std::int16_t boardHeight = 0;
  std::int16_t boardWidth = 0;
  std::int16_t pictureRows = 0;
  std::int16_t pictureColumns = 0;
  TitlePicture titlePicture{};
  std::string lastKey;
  // 32 bits, not 16: a long game passes 32767 during level 26, and the score must not wrap.
  std::int32_t energy = 0;
  std::int16_t chaserCount = 0;
  std::int16_t safeTeleports = 0;
  std::int16_t playerColumn = 0;
  std::int16_t playerRow = 0;
  // Slots 0..chaserCount; slot 0 holds no chaser and stays (0, 0, Absent).
  std::vector<std::int16_t> chaserColumn;
  std::vector<std::int16_t> chaserRow;
  std::vector<ChaserStatus> chaserStatus;
  PlayState playState{};
  std::int16_t holdFrames = 0;
  std::int16_t safeTeleportRequested = 0;
};

}  // namespace zarnovik
