/*
 * Checks how the 25 screen rows are placed on a device that may have fewer, and which device sizes
 * are large enough to play on. Both rules depend only on the numbers passed in.
 */
#include "console/screen_size.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zarnovik {
namespace {

TEST(ScreenSizeTest, ADeviceOf24RowsShowsRow25InItsLast) {
  struct RowCase {
    int screenRow;
    int deviceRows;
    std::optional<int> deviceRow;
  };
  // With 24 device rows, row 24 gives up its place to row 25 and has none itself. With 20, row 20
  // stays in place and row 21 has none.
  const RowCase cases[] = {{1, 25, 1},   {24, 25, 24},          {25, 25, 25},           {25, 50, 25},
                           {1, 24, 1},   {23, 24, 23},          {24, 24, std::nullopt}, {25, 24, 24},
                           {20, 20, 20}, {21, 20, std::nullopt}};
  for (const RowCase& test : cases) {
    SCOPED_TRACE("row " + std::to_string(test.screenRow) + " of " + std::to_string(test.deviceRows));
    EXPECT_EQ(deviceRowOf(test.screenRow, test.deviceRows), test.deviceRow);
  }
}

TEST(ScreenSizeTest, PlayableFrom80By24) {
  EXPECT_TRUE(isPlayable(DeviceSize{24, 80}));
  EXPECT_TRUE(isPlayable(DeviceSize{60, 200}));
  EXPECT_FALSE(isPlayable(DeviceSize{50, 79}));
  EXPECT_FALSE(isPlayable(DeviceSize{23, 200}));
}

}  // namespace
}  // namespace zarnovik
