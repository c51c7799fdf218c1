#include "describer/narrator.hpp"

#include <algorithm>
#include <utility>

#include "console/extended_key.hpp"

namespace zarnovik {
namespace {

// The texts of words (one a line) that known does not hold, as sentences.
[[nodiscard]] std::string sentencesOfNew(const std::string& words, const std::string& known) {
  const std::string lines = "\n" + known;
  std::string said;
  for (std::size_t from = 0; from < words.size();) {
    const std::size_t end = words.find('\n', from);
    const std::string text = words.substr(from, end - from);
    if (lines.find("\n" + text + "\n") == std::string::npos) said += (said.empty() ? "" : ". ") + text;
    from = end + 1;
  }
  return said.empty() ? said : said + ".";
}

// A frame count that cannot overflow in a long wait.
void countFrame(int& frames) {
  frames = std::min(frames + 1, kCalmFrames);
}

}  // namespace

void Narrator::screenShown(const ScreenBuffer& screen, bool keysWaiting) {
  countFrame(framesSinceKey_);
  countFrame(framesSinceSaid_);
  const bool wasKeyTaken = std::exchange(wasKeyTaken_, false);
  std::optional<ShownBoard> board = readBoard(screen);
  std::string words = readScreenWords(screen, board.has_value());
  const std::string newWords = sentencesOfNew(words, words_);
  words_ = std::move(words);
  // A key's turn may leave the board as it was: the player still hears of it.
  const bool hasTurnPassed = board && board_ && (wasKeyTaken || *board != *board_);
  board_ = std::move(board);
  if (!board_) {
    phase_ = Phase::Away;
    isTurnPending_ = false;
  }
  // The title, or a prompt below a board: whatever was pending of the board is stale.
  if (!newWords.empty()) {
    isTurnPending_ = false;
    say(newWords, SpeechKind::Callout);
    return;
  }
  if (!board_) return;
  if (hasTurnPassed) {
    isTurnPending_ = true;
    isPendingTurnByKey_ = isPendingTurnByKey_ || wasKeyTaken;
    pageFrom_ = 0;
  }
  followBoard(*board_, keysWaiting);
}

void Narrator::followBoard(const ShownBoard& board, bool keysWaiting) {
  if (board.callout != ShownCallout::None) {
    // The turn that ended the level is told by the callout alone.
    isTurnPending_ = false;
    if (phase_ != Phase::Ended) say(describeCallout(board.callout), SpeechKind::Callout);
    phase_ = Phase::Ended;
    return;
  }
  if (phase_ != Phase::InPlay) {
    phase_ = Phase::InPlay;
    pageFrom_ = 0;
    say(describeLevelStart(board, told_), SpeechKind::Callout);
    return;
  }
  const bool isDue = isPendingTurnByKey_ || framesSinceSaid_ >= kCalmFrames;
  if (isTurnPending_ && isDue && !keysWaiting && framesSinceKey_ >= kSettleFrames)
    say(describeTurn(board, told_), SpeechKind::Turn);
}

bool Narrator::claimsKey(std::string_view key) {
  if (key != extendedKeyText(functionKeyCode(2))) {
    wasKeyTaken_ = true;
    framesSinceKey_ = 0;
    return false;
  }
  describeScreen();
  return true;
}

void Narrator::describeScreen() {
  if (board_) {
    say(describeBoardPage(*board_, pageFrom_), SpeechKind::Turn);
  } else {
    say(words_.empty() ? "The screen is blank." : sentencesOfNew(words_, ""), SpeechKind::Turn);
  }
}

void Narrator::say(const std::string& sentence, SpeechKind kind) {
  isTurnPending_ = false;
  isPendingTurnByKey_ = false;
  framesSinceSaid_ = 0;
  output_.say(sentence, kind);
}

}  // namespace zarnovik
