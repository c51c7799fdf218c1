// Zarnovik in the browser: the web console, run by the program flow, started by the page once
// per run. Every way out tells the page the exit status, which it shows and offers through its
// test hook.
#include <memory>

#include "flow/program_run.hpp"
#include "web/page_bridge.hpp"
#include "web/web_console.hpp"

int main() {
  const int status = zarnovik::runProgram([] { return std::make_unique<zarnovik::WebConsole>(); });
  zarnovik::page::reportProgramEnd(status);
  return status;
}
