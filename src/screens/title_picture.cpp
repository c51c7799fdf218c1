// The title picture's 880 codes, kept as the picture itself so a change can be checked by eye.
#include "screens/title_picture.hpp"

#include <string_view>

namespace zarnovik {

namespace {

// One string per picture row, row 1 at the top; each row is columns 1-40 in four groups of ten.
// 0 is an empty cell; 1, 2 and 3 are drawn as "#" in the colours the title screen gives them.
// clang-format off
constexpr std::array<std::string_view, 22> kPictureRows = {
    "0000200000" "0220022220" "0000000000" "0000000000",  // 1
    "0000020000" "0002000002" "2220000000" "0000000000",  // 2
    "0000020000" "0000220000" "0002222222" "2222222222",  // 3
    "0000002000" "0000002000" "0000000000" "0000000000",  // 4
    "0000002000" "0000000200" "0000000000" "0000000000",  // 5
    "0000000200" "0000022220" "0000000000" "0000000000",  // 6
    "0000000020" "0022200000" "0000000000" "0000000000",  // 7
    "0000000002" "2200000000" "0000000000" "0000000000",  // 8
    "0000000002" "0000000000" "0000000000" "0000000000",  // 9
    "0000000220" "0020000000" "0000000000" "0000000000",  // 10
    "0000022000" "0200000000" "0000000000" "0000000000",  // 11
    "0000200000" "2000000000" "0000000000" "0000000000",  // 12
    "0002000000" "2000000000" "0111111000" "0000000000",  // 13
    "0020000000" "2000000000" "1331133100" "0000000000",  // 14
    "0200000000" "2000000000" "0111111000" "0000000000",  // 15
    "2000000000" "2000000000" "0000000000" "0000000000",  // 16
    "2000000000" "0200000000" "0000000000" "0000000000",  // 17
    "0000000000" "0020000000" "0000000000" "0002000002",  // 18
    "0000000000" "0022200000" "0000000000" "0000222220",  // 19
    "0000000000" "0200022200" "0000000000" "0000000000",  // 20
    "0000000000" "2000000022" "2222200000" "0000000000",  // 21
    "0000000002" "0000000000" "0000022222" "2222222222",  // 22
};
// clang-format on

constexpr bool hasFortyCodesOfZeroToThreePerRow() {
  for (const std::string_view row : kPictureRows) {
    if (row.size() != 40) return false;
    for (const char digit : row) {
      if (digit < '0' || digit > '3') return false;
    }
  }
  return true;
}
static_assert(hasFortyCodesOfZeroToThreePerRow(), "every picture row is 40 digits 0-3");

constexpr std::array<std::int16_t, kTitlePictureCodeCount> flattenPictureRows() {
  std::array<std::int16_t, kTitlePictureCodeCount> codes{};
  std::size_t next = 0;
  for (const std::string_view row : kPictureRows) {
    for (const char digit : row) codes[next++] = static_cast<std::int16_t>(digit - '0');
  }
  return codes;
}

constexpr std::array<std::int16_t, kTitlePictureCodeCount> kPictureCodes = flattenPictureRows();

}  // namespace

const std::array<std::int16_t, kTitlePictureCodeCount>& titlePictureCodes() {
  return kPictureCodes;
}

}  // namespace zarnovik
