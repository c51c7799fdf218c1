// What a screen reader hears: the module's describer (src/describer) decides every sentence
// and when it is said; this only places each in the page's polite live region as it comes.
// The same sentence twice in a row is placed with a trailing blank the second time, so that
// the region changes and is read again. page.js creates it and hands it each sentence of the
// module; the end's sentence is the notice's, not this region's.
"use strict";
/* exported createSpeech */

function createSpeech() {
  const announcer = document.getElementById("announcer");

  // kind: "turn", which a newer sentence may replace before it is read out, or "callout" (the
  // title, a prompt, a level's start or end), after which the describer waits for a key.
  // Both go to the one polite region: a screen reader reads it out in turn.
  function say(text, _kind) {
    announcer.textContent = announcer.textContent === text ? `${text} ` : text;
  }

  return { say };
}
