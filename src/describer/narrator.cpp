#include "describer/narrator.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "console/extended_key.hpp"

namespace zarnovik {
namespace {

[[nodiscard]] bool holdsLine(std::string_view lines, std::string_view line) {
  for (std::size_t from = 0; from < lines.size();) {
    const std::size_t end = lines.find('\n', from);
    if (lines.substr(from, end - from) == line) return true;
    from = end + 1;
  }
  return false;
}

[[nodiscard]] bool endsSentence(char character) {
  return character == '.' || character == '!' || character == '?';
}

[[nodiscard]] bool isLowerOrDigit(char character) {
  return (character >= 'a' && character <= 'z') || (character >= '0' && character <= '9');
}

// What comes between two lines of the screen as they are said: a wrapped sentence (a line that
// ends in no stop, then one that begins in lower case or a digit) goes on, and a line that
// ends its own sentence needs no second stop.
[[nodiscard]] std::string_view separatorOf(std::string_view said, std::string_view next) {
  const char last = said.back();
  if (endsSentence(last) || last == ';' || last == ',' || last == ':') return " ";
  if (!next.empty() && isLowerOrDigit(next.front())) return " ";
  return ". ";
}

// The texts of words (one a line) that known does not hold, as sentences.
[[nodiscard]] std::string sentencesOfNew(std::string_view words, std::string_view known) {
  SpokenText said;
  for (std::size_t from = 0; from < words.size();) {
    const std::size_t end = words.find('\n', from);
    const std::string_view text = words.substr(from, end - from);
    if (!holdsLine(known, text)) {
      if (!said.empty()) said.add(separatorOf(said.view(), text));
      said.add(text);
    }
    from = end + 1;
  }
  if (!said.empty() && !endsSentence(said.view().back())) said.add('.');
  return std::string(said.view());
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
  const std::optional<ShownBoard> board = readBoard(screen);
  SpokenText words;
  readScreenWords(screen, board.has_value(), words);
  const std::string newWords = sentencesOfNew(words.view(), words_.view());
  words_ = words;
  // A key's turn may leave the board as it was: the player still hears of it.
  const bool hasTurnPassed = board && board_ && (wasKeyTaken || *board != *board_);
  board_ = board;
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
  const bool isDescribeKey =
      key.size() == 2 && key[0] == '\0' && static_cast<std::uint8_t>(key[1]) == functionKeyCode(2);
  if (!isDescribeKey) {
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
    say(words_.empty() ? "The screen is blank." : sentencesOfNew(words_.view(), ""), SpeechKind::Turn);
  }
}

void Narrator::say(const std::string& sentence, SpeechKind kind) {
  isTurnPending_ = false;
  isPendingTurnByKey_ = false;
  framesSinceSaid_ = 0;
  output_.say(sentence, kind);
}

}  // namespace zarnovik
