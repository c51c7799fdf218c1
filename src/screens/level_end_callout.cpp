// The callout beside the player once a level has ended, drawn over the board on each frame of
// the two-second hold. It also counts the hold: the frame loop ends when holdFrames reaches 60.
#include "screens/level_end_callout.hpp"

#include <string_view>

#include "screens/palette.hpp"

namespace zarnovik {

namespace {

// Right of the player while the text would end by column 78, else left of the player: the
// strict test puts a player in column 66 (caught) or 70 (cleared) on the left. Either way a
// blank separates the arrow from the player, so no callout covers the player or the wall.
void drawCallout(const GameState& state, Console& console, std::string_view rightText,
                 std::string_view leftText) {
  const int length = static_cast<int>(rightText.size());
  console.setColor(kWhite);
  if (state.playerColumn < state.boardWidth - (length + 1)) {
    console.locate(state.playerRow, state.playerColumn + 1);
    console.printLine(rightText);
  } else {
    console.locate(state.playerRow, state.playerColumn - length);
    console.printLine(leftText);
  }
}

}  // namespace

void drawLevelEndCallout(GameState& state, Console& console) {
  if (state.playState == PlayState::Caught) {
    drawCallout(state, console, " < AIEEEEEE!?", "AIEEEEEE!? > ");
    ++state.holdFrames;
  } else if (state.playState == PlayState::Cleared) {
    drawCallout(state, console, " < Yahoo!", "Yahoo! > ");
    ++state.holdFrames;
  }
}

}  // namespace zarnovik
