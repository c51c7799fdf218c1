/*
 * Appends to one fixed buffer, keeping size_ within kCapacity, so a text that no longer fits loses
 * its end without an error.
 */
#include "describer/spoken_text.hpp"

#include <algorithm>

namespace zarnovik {

void SpokenText::add(std::string_view text) {
  const std::size_t length = std::min(text.size(), kCapacity - size_);
  std::copy_n(text.data(), length, text_.data() + size_);
  size_ += length;
}

void SpokenText::addNumber(int value) {
  if (value < 0) add('-');
  // Negating as unsigned also works for the lowest int, whose magnitude no int can hold.
  const unsigned magnitude = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  if (magnitude >= 10) addNumber(static_cast<int>(magnitude / 10));
  add(static_cast<char>('0' + magnitude % 10));
}

int SpokenText::words() const {
  int count = empty() ? 0 : 1;
  for (const char character : view()) count += character == ' ' ? 1 : 0;
  return count;
}

}  // namespace zarnovik
