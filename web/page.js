// The page around the game's WebAssembly module (zarnovik.js, built from src/web): the run's
// life. It puts the page's rooms together (page_drawing.js, page_layout.js, page_speech.js,
// page_input.js, which web/build_page.js joins before it into the page's one script), starts a
// run of the module, hands it the player's keys and its frames to the drawing and the speech,
// and starts a new run after the end.
// window.zarnovik is a read-only hook for the browser tests (tests/browser) and the bench
// (bench/web_page_bench.js), and nothing else.
"use strict";
/* global createZarnovik -- zarnovik.js, the module's script, defines it */
/* global createDrawing, createLayout, createSpeech, createInput -- the page's rooms */
/* global pageFacts -- the game's constants, web/game_facts.json, which web/build_page.js puts first */

(() => {
  // The console's key buffer keeps as many; more would only be dropped later, and slowly.
  const KEY_LIMIT = pageFacts.keyQueueLength;

  const canvas = document.getElementById("screen");
  const notice = document.getElementById("notice");

  // The module compiles while the rest of the page starts (web/start.js began it); every run
  // instantiates it anew.
  const wasmModule = self.zarnovikCompiling;

  // Why the game cannot start, in the notice: a file of the game that did not load, named in
  // index.html's sentence (start.js says it too), or any other fault.
  function showStartFailure(error) {
    if (error.file) {
      showNotice(notice.dataset.missing.replace("FILE", error.file));
    } else {
      showNotice(`The game could not start here (${error.message}). Reload the page to try again.`);
      console.error(error);
    }
  }

  function showNotice(text) {
    notice.textContent = text;
  }

  const drawing = createDrawing(canvas, pageFacts);
  const layout = createLayout(drawing);
  const speech = createSpeech();

  // ---- Runs: each one its own module instance, keys and frame count.

  let run = null;
  let firstRun = null;

  function startRun() {
    const thisRun = {
      keys: [],
      frames: 0,
      framesInOneTask: 0,
      inOneTask: false,
      changedAt: 0,
      status: null,
      drawn: false,
    };
    run = thisRun;
    firstRun = firstRun || thisRun;
    showNotice("");
    createZarnovik({
      instantiateWasm(imports, receive) {
        wasmModule
          .then((module) => WebAssembly.instantiate(module, imports))
          .then(receive)
          .catch(showStartFailure);
        return {};
      },
      showFrame(cells) {
        ++thisRun.frames;
        // A frame handed over before the task of the last one ended replaces it unpainted.
        if (thisRun.inOneTask) ++thisRun.framesInOneTask;
        thisRun.inOneTask = true;
        queueMicrotask(() => {
          thisRun.inOneTask = false;
        });
        layout.refitForPixelRatio();
        if (drawing.showCells(cells)) {
          thisRun.changedAt = performance.now();
        }
        // The run's first screen, the title, is on the canvas: scripts/bench-web times it.
        if (!thisRun.drawn) performance.mark("zarnovik:first-frame");
        // The page's fit in its laid-out size, and focusing, lay the page out: better paid after
        // the title is drawn.
        if (!thisRun.drawn && run === firstRun) {
          layout.fitPage();
          input.focusScreenAtLoad();
          layout.openHelpWhereItFits();
        }
        thisRun.drawn = true;
      },
      takeKey: () => thisRun.keys.shift(),
      say: speech.say,
      programEnded(status) {
        thisRun.status = status;
        drawing.blankPromptRow();
        // The notice is a live region of its own: the sentence is heard from there, once.
        showNotice(
          status === 0
            ? "Game over — press a key or tap to play again"
            : "The game stopped on an error — press a key or tap to play again",
        );
      },
    });
  }

  const hasEnded = () => run !== null && run.status !== null;

  function pressKey(keyText) {
    if (run === null) return;
    if (hasEnded()) {
      startRun();
    } else if (run.keys.length < KEY_LIMIT) {
      run.keys.push(keyText);
    }
  }

  // The module's describer takes F2 as its own key and passes no turn for it. After the end
  // there is no module to ask: the notice's sentence is said again.
  function describeScreen() {
    if (hasEnded()) speech.say(notice.textContent, "callout");
    else pressKey(input.keyTextOfName("F2"));
  }

  const input = createInput(canvas, { pressKey, hasEnded, startRun, describeScreen });

  window.addEventListener("resize", () => layout.fitPage());
  layout.fitFirstPage();

  // web/start.js loads zarnovik.js; without either there is no game, and the notice says so.
  if (!self.zarnovikScript) {
    showStartFailure({ file: "start.js" });
  } else {
    self.zarnovikScript.then(() => {
      if (typeof createZarnovik === "function") {
        startRun();
      } else {
        showStartFailure(new Error("its file zarnovik.js is damaged"));
      }
    }, showStartFailure);
  }

  // After one visit the page plays offline: service_worker.js keeps this build's files.
  window.addEventListener("load", () => {
    if ("serviceWorker" in navigator)
      navigator.serviceWorker.register("service_worker.js").catch(() => {});
  });

  window.zarnovik = Object.freeze({
    // What the canvas shows now: 25 strings of 80 characters and 25 arrays of 80 indices.
    screen: () => ({ text: drawing.shownRows(), fg: drawing.shownForegrounds() }),
    // Frames the current run has begun, 0 before it began.
    frames: () => (run ? run.frames : 0),
    // Null while the program runs, its exit status once it has ended.
    status: () => (run ? run.status : null),
    // Frames the current run handed over in the same browser task as the frame before, which
    // the browser therefore never painted.
    framesInOneTask: () => (run ? run.framesInOneTask : 0),
    // performance.now() when a frame last changed the canvas.
    changedAt: () => (run ? run.changedAt : 0),
    // For the bench: the milliseconds the page takes to draw cells (a character and a
    // foreground byte each, as the module hands them over) over what the canvas shows, which
    // it then puts back.
    timeDrawing: drawing.timeDrawing,
    // The keys waiting for the program.
    waitingKeys: () => (run ? run.keys.length : 0),
    // The key text the page sends for a KeyboardEvent's key (and code), as an array of bytes,
    // or null for a key left to the browser.
    keyText: (name, code) => {
      const text = input.keyTextOfName(name, { code });
      return text && Array.from(text);
    },
  });
})();
