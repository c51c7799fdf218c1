// Preloaded (LD_PRELOAD) into the game under test: ttyname fails for every descriptor, as it
// does in a container without /dev/pts, so that the game cannot open its terminal anew and
// writes on the standard output it shares with its shell.
#include <cerrno>

extern "C" char* ttyname(int /*fd*/) {
  errno = ENODEV;
  return nullptr;
}
