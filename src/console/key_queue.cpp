#include "console/key_queue.hpp"

#include <utility>

namespace zarnovik {

bool KeyQueue::push(std::string key) {
  if (key.empty() || keys_.size() >= capacity_) return false;
  keys_.push_back(std::move(key));
  return true;
}

std::string KeyQueue::pop() {
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

}  // namespace zarnovik
