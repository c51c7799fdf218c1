/*
 * Keys leave by moving an index forward, so pop shifts nothing.
 */
#include "console/key_queue.hpp"

#include <cstddef>
#include <utility>

namespace zarnovik {

bool KeyQueue::push(std::string key) {
  if (key.empty() || size() >= capacity_) return false;
  // With 3 of 8 slots taken and the vector full, the 5 waiting keys move down instead of
  // reallocating.
  if (first_ > 0 && keys_.size() == keys_.capacity()) {
    keys_.erase(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(first_));
    first_ = 0;
  }
  keys_.push_back(std::move(key));
  return true;
}

std::string KeyQueue::pop() {
  if (empty()) return {};
  std::string key = std::move(keys_[first_++]);
  if (empty()) clear();
  return key;
}

}  // namespace zarnovik
