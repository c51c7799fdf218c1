// Prints the cell rule of console/printable_text.hpp as JSON {"shownAsItself": [[32, 126]],
// "standIn": 63}: the runs of bytes a cell shows as themselves, found by asking the rule of
// every byte, and what stands for the others. The browser tests hold the page's rule to it.
#include <cstdio>
#include <string>

#include "console/printable_text.hpp"

int main() {
  std::string runs;
  int runStart = -1;
  for (int byte = 0; byte <= 256; ++byte) {
    const bool isShown =
        byte < 256 && zarnovik::shownCellCharacter(static_cast<char>(byte)) == static_cast<char>(byte);
    if (isShown && runStart < 0) runStart = byte;
    if (isShown || runStart < 0) continue;
    runs += runs.empty() ? "" : ",";
    runs += "[" + std::to_string(runStart) + "," + std::to_string(byte - 1) + "]";
    runStart = -1;
  }
  std::printf("{\"shownAsItself\":[%s],\"standIn\":%d}\n", runs.c_str(), zarnovik::kUnprintableStandIn);
}
