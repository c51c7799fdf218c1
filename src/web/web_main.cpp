// Zarnovik in the browser: the web console, run by the program run, started by the page once
// per run, with the describer speaking each screen through the page's live region. The page
// learns every way out and its exit status, which its test hook offers.
#include <memory>

#include "describer/narrator.hpp"
#include "flow/program_run.hpp"
#include "web/web_console.hpp"
#include "web/web_speech.hpp"
#include "web/web_text_streams.hpp"

int main() {
  zarnovik::WebSpeech speech;
  zarnovik::Narrator narrator(speech);
  zarnovik::WebTextStreams streams;
  const int status = zarnovik::runProgram(
      [&narrator] {
        auto console = std::make_unique<zarnovik::WebConsole>();
        console->watchScreen(&narrator);
        return console;
      },
      streams);
  zarnovik::WebConsole::reportProgramEnd(status);
  return status;
}
