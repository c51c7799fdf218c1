// Shared by the program-flow tests: a started-up game on the headless console, helpers that
// run the flow until it ends, and a way to lay out a level by hand.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "console/program_end.hpp"
#include "console/screen_buffer.hpp"
#include "core/game_state.hpp"
#include "flow/program_flow.hpp"
#include "headless/headless_console.hpp"
#include "support/game_board.hpp"

namespace zarnovik::tests {

inline const std::string kEsc = "\x1b";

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
  void layOutLevel(std::int16_t playerColumn, std::int16_t playerRow, const std::vector<Chaser>& chasers,
                   PlayState playState = PlayState::Playing) {
    state.playerColumn = playerColumn;
    state.playerRow = playerRow;
    placeChasers(state, chasers);
    state.playState = playState;
    state.holdFrames = 0;
  }

  GameState state;
  HeadlessConsole console{7};
};

}  // namespace zarnovik::tests
