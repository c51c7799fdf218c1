// First-in, first-out buffer of key texts. Holds at most 15; a key arriving while 15 wait is
// dropped, as a hardware keyboard buffer would drop it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zarnovik {

class KeyQueue {
 public:
  static constexpr std::size_t kCapacity = 15;

  KeyQueue() = default;
  // A queue that holds more, for a wait that must see every key typed (Esc above all) before
  // it drops them.
  explicit KeyQueue(std::size_t capacity) : capacity_(capacity) {}

  // Returns false when the key was dropped because the queue is full.
  bool push(std::string key);
  // The oldest key, or "" when none waits. Never waits.
  std::string pop();
  void clear() {
    keys_.clear();
    first_ = 0;
  }
  [[nodiscard]] std::size_t size() const { return keys_.size() - first_; }
  [[nodiscard]] bool empty() const { return first_ == keys_.size(); }

 private:
  std::size_t capacity_ = kCapacity;
  // The keys taken stay before first_ until the queue empties or the vector would grow: a
  // deque's block map and iterators cost more code in the browser's module than the queue of
  // at most a few keys is worth.
  std::vector<std::string> keys_;
  std::size_t first_ = 0;
};

}  // namespace zarnovik
