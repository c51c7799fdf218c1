/*
 * Any argument at all prints the usage line on stderr and returns 2.
 */
#include "command_line.hpp"

#include <cstdio>

namespace zarnovik {

std::optional<int> handleCommandLine(int argc, char** argv) {
  if (argc <= 1) return std::nullopt;
  std::fprintf(stderr, "usage: %s\n", argv[0]);
  return 2;
}

}  // namespace zarnovik
