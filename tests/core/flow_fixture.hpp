// Shared by the program-flow tests: a started-up game on the headless console, helpers that
// run the flow until it ends, and a way to lay out a level by hand.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "console/headless_console.hpp"
#include "console/program_end.hpp"
#include "core/game_state.hpp"
#include "core/program_flow.hpp"

namespace zarnovik::testing {

inline const std::string kEsc = "\x1b";

struct ChaserAt {
  std::int16_t column, row;
  ChaserStatus status = ChaserStatus::Active;
};

class FlowTest : public ::testing::Test {
 protected:
  FlowTest() { startUp(state, console); }

  // Runs fn, which must end the program; returns the exit status.
  template <typename Fn>
  int runUntilEnd(Fn&& fn) {
    try {
      std::forward<Fn>(fn)();
    } catch (const ProgramEnd& end) {
      return end.exitStatus();
    }
    ADD_FAILURE() << "the flow returned instead of ending the program";
    return -1;
  }

  // A level in play with the player and the chasers where the test puts them.
  void layOutLevel(std::int16_t playerColumn, std::int16_t playerRow, const std::vector<ChaserAt>& chasers,
                   PlayState playState = PlayState::Playing) {
    state.playerColumn = playerColumn;
    state.playerRow = playerRow;
    state.chaserCount = static_cast<std::int16_t>(chasers.size());
    state.chaserColumn.assign(chasers.size() + 1, 0);
    state.chaserRow.assign(chasers.size() + 1, 0);
    state.chaserStatus.assign(chasers.size() + 1, ChaserStatus::Absent);
    for (std::size_t i = 0; i < chasers.size(); ++i) {
      state.chaserColumn[i + 1] = chasers[i].column;
      state.chaserRow[i + 1] = chasers[i].row;
      state.chaserStatus[i + 1] = chasers[i].status;
    }
    state.playState = playState;
    state.holdFrames = 0;
  }

  GameState state;
  HeadlessConsole console{7};
};

}  // namespace zarnovik::testing
