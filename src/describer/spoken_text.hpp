// The describer's one way of writing words: a fixed buffer that texts, characters and numbers
// are appended to, and that says how many words it holds. The page's module carries this
// instead of string arithmetic, whose inlined copies would weigh more than the describer.
// Longer texts than the buffer holds are cut at its end.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zarnovik {

class SpokenText {
 public:
  // The longest sentence: every one of the 24 cells around the Q holding a piece, two more
  // chasers and every piece of news, with room to spare.
  static constexpr std::size_t kCapacity = 1024;

  void add(std::string_view text);
  void add(char character) { add(std::string_view(&character, 1)); }
  // In decimal, a minus sign before a negative number.
  void addNumber(int value);
  void clear() { size_ = 0; }
  // Drops the last character, if any.
  void dropLast() { size_ -= size_ > 0 ? 1 : 0; }

  [[nodiscard]] std::string_view view() const { return {text_.data(), size_}; }
  [[nodiscard]] bool empty() const { return size_ == 0; }
  [[nodiscard]] int words() const;
  friend bool operator==(const SpokenText& a, const SpokenText& b) { return a.view() == b.view(); }

 private:
  std::array<char, kCapacity> text_{};
  std::size_t size_ = 0;
};

}  // namespace zarnovik
