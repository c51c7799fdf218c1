// The key buffer: first in, first out, at most 15 keys.
#include "console/key_queue.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zarnovik {
namespace {

TEST(KeyQueueTest, ReturnsKeysInArrivalOrderThenEmptyText) {
  KeyQueue keys;
  EXPECT_EQ(keys.pop(), "");
  keys.push("8");
  keys.push(std::string{'\0', 'H'});
  keys.push("\x1b");
  EXPECT_EQ(keys.pop(), "8");
  EXPECT_EQ(keys.pop(), std::string({'\0', 'H'}));
  EXPECT_EQ(keys.pop(), "\x1b");
  EXPECT_EQ(keys.pop(), "");
}

TEST(KeyQueueTest, DropsTheSixteenthWaitingKey) {
  KeyQueue keys;
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(keys.push(std::to_string(i % 10)));
  EXPECT_FALSE(keys.push("x"));
  EXPECT_EQ(keys.size(), 15U);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(keys.pop(), std::to_string(i % 10));
  EXPECT_EQ(keys.pop(), "");
  // Room again once a key has been taken.
  EXPECT_TRUE(keys.push("y"));
  EXPECT_EQ(keys.pop(), "y");
}

}  // namespace
}  // namespace zarnovik
