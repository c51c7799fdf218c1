// Zarnovik in the browser: the web console, run by the program run, started by the page once
// per run. The page learns every way out and its exit status, which its test hook offers.
#include <memory>

#include "flow/program_run.hpp"
#include "web/web_console.hpp"

int main() {
  const int status = zarnovik::runProgram([] { return std::make_unique<zarnovik::WebConsole>(); });
  zarnovik::WebConsole::reportProgramEnd(status);
  return status;
}
