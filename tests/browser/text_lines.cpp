// Writes each argument after the first through the web build's text streams, one call each,
// to standard output ("out") or standard error ("error"): text_lines_test.js holds what node
// then prints to the lines the program wrote.
#include <cstring>

#include "web/web_text_streams.hpp"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const bool toError = std::strcmp(argv[1], "error") == 0;
  zarnovik::WebTextStreams streams;
  for (int at = 2; at < argc; ++at) {
    if (toError) {
      streams.writeError(argv[at]);
    } else {
      streams.writeOut(argv[at]);
    }
  }
}
