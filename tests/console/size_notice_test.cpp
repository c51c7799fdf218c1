/*
 * Checks that the notice for a device that is too small is wrapped to its columns and cut to its
 * rows.
 */
#include "console/size_notice.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarnovik {
namespace {

using Lines = std::vector<std::string>;

TEST(SizeNoticeTest, WrapsAtBlanksAndCutsLongWords) {
  struct WrapCase {
    const char* text;
    int width;
    Lines lines;
  };
  // A line may fill the width exactly, as "one two" does at 7, while "ij xy" needs 5 columns and
  // is split at 4.
  const WrapCase cases[] = {
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 80, {"one two three"}},
      {"abcdefghij xy", 4, {"abcd", "efgh", "ij", "xy"}},
      {"a b", 0, {"a", "b"}},
      {"", 10, {}},
  };
  for (const WrapCase& test : cases) {
    SCOPED_TRACE(test.text);
    EXPECT_EQ(wrapText(test.text, test.width), test.lines);
  }
}

TEST(SizeNoticeTest, TellsBothSizesWithinTheWindow) {
  // DeviceSize takes rows first and the notice names columns first, so {24, 79} reads as 79 x 24.
  const Lines wide = sizeNoticeLines({24, 79}, "terminal");
  ASSERT_EQ(wide.size(), 2U);
  EXPECT_EQ(wide[0].rfind("Zarnovik needs a terminal of at least 80 x 24; this one is 79 x 24.", 0), 0U);
  // Each backend names its device as its players do.
  EXPECT_EQ(sizeNoticeLines({24, 79}, "window")[0].rfind("Zarnovik needs a window of at least 80 x 24;", 0),
            0U);
  for (const std::string& line : sizeNoticeLines({3, 20}, "terminal")) EXPECT_LE(line.size(), 20U);
  // The first sentence alone is longer than 3 x 20 = 60 characters, so these three lines are a
  // notice cut short.
  EXPECT_EQ(sizeNoticeLines({3, 20}, "terminal").size(), 3U);
  EXPECT_TRUE(sizeNoticeLines({0, 20}, "terminal").empty());
}

}  // namespace
}  // namespace zarnovik
