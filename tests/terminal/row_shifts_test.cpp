// The rows that curses would take for rows of the last frame moved elsewhere: a row whose
// characters occur once in each frame, at another place.
#include "terminal/row_shifts.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "written_screen.hpp"

namespace zarnovik {
namespace {

TEST(RowShiftsTest, FindsRowsWhoseOnlyCopyStoodElsewhere) {
  struct Case {
    const char* name;
    ScreenBuffer last;
    ScreenBuffer next;
    // Row numbers of the next frame, not the last: the chaser that goes from row 12 to row 13 is
    // expected as 13. The vectors are compared element by element, so order counts too, as in {6,
    // 8}.
    std::vector<int> shifted;
  };
  // Rows not listed stay blank and so occur many times in both frames, which is why row 12, blank
  // once the chaser has left it, is not expected. An empty list means a condition is not met: the
  // row kept its place, has no equal in the other frame, or has a second copy.
  const Case cases[] = {
      {"a chaser alone in its row steps down",
       writtenScreen({{12, "#  K  #"}}),
       writtenScreen({{13, "#  K  #"}}),
       {13}},
      {"a chaser steps aside", writtenScreen({{12, "#  K  #"}}), writtenScreen({{12, "#   K #"}}), {}},
      {"a chaser steps down-right", writtenScreen({{12, "#  K  #"}}), writtenScreen({{13, "#   K #"}}), {}},
      {"the row stays where it was",
       writtenScreen({{12, "#  K  #"}}),
       writtenScreen({{12, "#  K  #"}, {14, "S"}}),
       {}},
      {"the new row occurs twice",
       writtenScreen({{12, "#  K  #"}}),
       writtenScreen({{13, "#  K  #"}, {15, "#  K  #"}}),
       {}},
      {"the old row occurred twice",
       writtenScreen({{12, "#  K  #"}, {15, "#  K  #"}}),
       writtenScreen({{13, "#  K  #"}, {16, "#  K  #"}}),
       {}},
      {"a row recoloured in place",
       writtenScreen({{12, "#  K  #"}}),
       writtenScreen({{12, "#  K  #", 1, 4}}),
       {}},
      {"two rows move apart",
       writtenScreen({{5, "M"}, {9, "H"}}),
       writtenScreen({{6, "M"}, {8, "H"}}),
       {6, 8}},
  };
  for (const Case& tested : cases) {
    SCOPED_TRACE(tested.name);
    EXPECT_EQ(findShiftedRows(tested.last, tested.next), tested.shifted);
  }
}

}  // namespace
}  // namespace zarnovik
