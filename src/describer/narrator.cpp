#include "describer/narrator.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

#include "console/extended_key.hpp"

namespace zarnovik {
namespace {

[[nodiscard]] std::string joined(const std::vector<std::string>& texts) {
  std::string sentence;
  for (const std::string& text : texts) {
    if (!sentence.empty()) sentence += ". ";
    sentence += text;
  }
  return sentence.empty() ? sentence : sentence + ".";
}

[[nodiscard]] bool showSame(const ShownBoard& a, const ShownBoard& b) {
  return a.player == b.player && a.pieces == b.pieces && a.energy == b.energy &&
         a.safeTeleports == b.safeTeleports;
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
  std::vector<std::string> words = readScreenWords(screen, board.has_value());
  std::vector<std::string> newWords;
  std::copy_if(words.begin(), words.end(), std::back_inserter(newWords), [this](const std::string& text) {
    return std::find(words_.begin(), words_.end(), text) == words_.end();
  });
  words_ = std::move(words);
  // A key's turn may leave the board as it was: the player still hears of it.
  const bool hasTurnPassed = board && board_ && (wasKeyTaken || !showSame(*board, *board_));
  board_ = std::move(board);
  if (!board_) {
    phase_ = Phase::Away;
    isTurnPending_ = false;
  }
  // The title, or a prompt below a board: whatever was pending of the board is stale.
  if (!newWords.empty()) {
    isTurnPending_ = false;
    say(joined(newWords), SpeechKind::Callout);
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
    say(words_.empty() ? "The screen is blank." : joined(words_), SpeechKind::Turn);
  }
}

void Narrator::say(const std::string& sentence, SpeechKind kind) {
  isTurnPending_ = false;
  isPendingTurnByKey_ = false;
  framesSinceSaid_ = 0;
  output_.say(sentence, kind);
}

}  // namespace zarnovik
