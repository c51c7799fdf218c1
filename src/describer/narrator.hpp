// The describer's clock and memory: told of every frame the console presents, it decides what
// is said and when, and hands each sentence to the speech output. The title, the prompts, a
// level's start and its callout are said at once and never cut; a turn once the keys have
// paused, and never once a newer turn has superseded it; in Waiting, where turns run by
// themselves, at a calm rate. F2 is its own key: the whole board, page by page, and no turn.
// Each main that speaks makes one and hands it to Console::watchScreen.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen_watcher.hpp"
#include "console/speech_output.hpp"
#include "describer/board_sentences.hpp"
#include "describer/shown_board.hpp"
#include "describer/spoken_text.hpp"

namespace zarnovik {

// Time arrives as frames, 30 a second in every wait of the game.
// A turn is said once this many frames have passed since its key with no key after it
// (about 130 ms): keys typed in a run are heard as one sentence, at the end of the run.
inline constexpr int kSettleFrames = 4;
// In Waiting, sentences at least this many frames apart (3 s).
inline constexpr int kCalmFrames = 90;

class Narrator final : public ScreenWatcher {
 public:
  explicit Narrator(SpeechOutput& output) : output_(output) {}

  void screenShown(const ScreenBuffer& screen, bool keysWaiting) override;
  bool claimsKey(std::string_view key) override;

 private:
  enum class Phase {
    Away,  // no board: the title, the screen before it
    InPlay,
    Ended,  // the callout has been said
  };

  void say(const std::string& sentence, SpeechKind kind);
  void followBoard(const ShownBoard& board, bool keysWaiting);
  void describeScreen();

  SpeechOutput& output_;
  Phase phase_ = Phase::Away;
  // The screen's words besides a board, one text a line, as last shown: only new ones are
  // said.
  SpokenText words_;
  // The board of the frame last shown.
  std::optional<ShownBoard> board_;
  ToldBoard told_;
  bool isTurnPending_ = false;
  bool isPendingTurnByKey_ = false;
  bool wasKeyTaken_ = false;
  int framesSinceKey_ = 0;
  int framesSinceSaid_ = 0;
  // Where F2 goes on from: 0 begins the board again. A turn begins it again too.
  int pageFrom_ = 0;
};

}  // namespace zarnovik
