// The page around the game's WebAssembly module (zarnovik.js, built from src/web): draws the
// 80 x 25 cells it hands over on the canvas, turns the browser's keys and the on-screen keypad
// into the console's key texts, and starts a new run after the program has ended.
// window.zarnovik is a read-only hook for the browser tests (tests/browser) and nothing else.
"use strict";

(() => {
  const COLUMNS = 80;
  const ROWS = 25;
  const CELLS = COLUMNS * ROWS;
  // A text screen's cell is twice as high as it is wide (640 x 400 for the whole screen).
  const CELL_HEIGHT_PER_WIDTH = 2;
  // CSS pixels kept free around the screen.
  const MARGIN = 8;

  // The 16 colours of a PC's text screen, in the game's order (1 blue, 4 red, 6 brown).
  const PALETTE = [
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
  ];

  // The one key table, by KeyboardEvent.key, for the keyboard and the keypad alike. Keys that
  // are not characters get the terminal's texts: "\0" and the PC scan code of the key (see
  // src/terminal/key_decoder.hpp); "Clear" is keypad 5 without NumLock.
  const EXTENDED_KEY_CODES = {
    Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, Clear: 76, ArrowRight: 77,
    End: 79, ArrowDown: 80, PageDown: 81, Insert: 82, Delete: 83,
  };
  const BACK_TAB = 15;
  const KEYPAD_ENTER = 166;
  // Named keys that a terminal sends as one control character.
  const CONTROL_CHARACTERS = { Escape: "\x1b", Enter: "\r", Tab: "\t", Backspace: "\b" };

  const encoder = new TextEncoder();

  const extendedKey = (code) => Uint8Array.of(0, code);

  // F1-F12, and with Shift F13-F24 as terminfo numbers them, by the terminal's function key
  // codes: F1-F10 from 59 (with Shift from 84), F11 and F12 from 133 (with Shift 135).
  function functionKeyCode(name, shiftKey) {
    const match = /^F([1-9]|1[0-2])$/.exec(name);
    if (!match) return null;
    const key = Number(match[1]) - 1;
    return key < 10 ? (shiftKey ? 84 : 59) + key : (shiftKey ? 135 : 133) + key - 10;
  }

  // The key text (bytes) of a key by its KeyboardEvent.key, or null for a key the game does
  // not take (modifiers alone, dead keys, media keys and the like).
  function keyTextOfName(name, { shiftKey = false, code = "" } = {}) {
    if (name === "Tab" && shiftKey) return extendedKey(BACK_TAB);
    if (name === "Enter" && code === "NumpadEnter") return extendedKey(KEYPAD_ENTER);
    if (name in CONTROL_CHARACTERS) return encoder.encode(CONTROL_CHARACTERS[name]);
    if (name in EXTENDED_KEY_CODES) return extendedKey(EXTENDED_KEY_CODES[name]);
    const functionKey = functionKeyCode(name, shiftKey);
    if (functionKey !== null) return extendedKey(functionKey);
    if ([...name].length === 1) return encoder.encode(name);
    return null;
  }

  // Ctrl and Meta combinations stay the browser's (reload, copy, tabs), and so does Alt; AltGr,
  // which types characters on many layouts, reports Ctrl+Alt on some systems.
  function keyTextOfEvent(event) {
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    if ((event.ctrlKey || event.metaKey || event.altKey) && !altGraph) return null;
    return keyTextOfName(event.key, event);
  }

  const canvas = document.getElementById("screen");
  const layout = document.querySelector("main");
  const notice = document.getElementById("notice");
  const context = canvas.getContext("2d", { alpha: false });

  // What the canvas shows: a character code and a foreground index per cell.
  const shownCharacters = new Uint8Array(CELLS).fill(32);
  const shownForegrounds = new Uint8Array(CELLS).fill(7);
  let cellWidth = 0;
  let cellHeight = 0;
  let fittedRatio = 0;

  function drawCell(index) {
    const x = (index % COLUMNS) * cellWidth;
    const y = Math.floor(index / COLUMNS) * cellHeight;
    context.fillStyle = PALETTE[0];
    context.fillRect(x, y, cellWidth, cellHeight);
    const character = shownCharacters[index];
    if (character === 32) return;
    // Clipped to its cell, so that redrawing one cell never leaves a trace in a neighbour.
    context.save();
    context.beginPath();
    context.rect(x, y, cellWidth, cellHeight);
    context.clip();
    context.fillStyle = PALETTE[shownForegrounds[index] & 15];
    context.fillText(String.fromCharCode(character), x + cellWidth / 2, y + cellHeight / 2);
    context.restore();
  }

  function drawAllCells() {
    for (let index = 0; index < CELLS; ++index) drawCell(index);
  }

  // The largest screen that leaves room for the notice and the keypad below it, in whole
  // device pixels per cell, so that every cell edge falls on a pixel edge at any
  // devicePixelRatio; the CSS size then maps the canvas onto exactly those pixels.
  function fitScreen() {
    fittedRatio = window.devicePixelRatio;
    const ratio = fittedRatio || 1;
    const others = layout.getBoundingClientRect().height - canvas.getBoundingClientRect().height;
    const spaceWidth = document.documentElement.clientWidth - 2 * MARGIN;
    const spaceHeight = window.innerHeight - others - MARGIN;
    const widthFromSpace = Math.floor((spaceWidth * ratio) / COLUMNS);
    const widthFromHeight = Math.floor((spaceHeight * ratio) / (ROWS * CELL_HEIGHT_PER_WIDTH));
    const width = Math.max(2, Math.min(widthFromSpace, widthFromHeight));
    const cssWidth = `${(width * COLUMNS) / ratio}px`;
    if (width === cellWidth && canvas.style.width === cssWidth) return;
    cellWidth = width;
    cellHeight = width * CELL_HEIGHT_PER_WIDTH;
    canvas.width = cellWidth * COLUMNS;
    canvas.height = cellHeight * ROWS;
    canvas.style.width = cssWidth;
    canvas.style.height = `${canvas.height / ratio}px`;
    context.font = `${Math.floor(cellHeight * 0.8)}px "DejaVu Sans Mono", "Liberation Mono", monospace`;
    context.textAlign = "center";
    context.textBaseline = "middle";
    drawAllCells();
  }

  // Called by the module once per frame: the cells, or nulls when nothing changed.
  function showCells(characters, foregrounds) {
    for (let index = 0; index < CELLS; ++index) {
      if (characters[index] === shownCharacters[index] && foregrounds[index] === shownForegrounds[index]) continue;
      shownCharacters[index] = characters[index];
      shownForegrounds[index] = foregrounds[index];
      drawCell(index);
    }
  }

  // One run of the program: its own module instance, keys and frame count.
  let run = null;
  const wasmModule = fetch("zarnovik.wasm")
    .then((response) => (response.ok ? response.arrayBuffer() : Promise.reject(new Error(`zarnovik.wasm: ${response.status}`))))
    .then((bytes) => WebAssembly.compile(bytes));

  function startRun() {
    const thisRun = { keys: [], frames: 0, status: null, drawn: false };
    run = thisRun;
    notice.textContent = "";
    createZarnovik({
      instantiateWasm(imports, receive) {
        wasmModule
          .then((module) => WebAssembly.instantiate(module, imports))
          .then((instance) => receive(instance))
          .catch((error) => {
            notice.textContent = `The game could not start: ${error.message}`;
            console.error(error);
          });
        return {};
      },
      showFrame(characters, foregrounds) {
        ++thisRun.frames;
        // A window moved to a screen of another pixel ratio need not get a resize event.
        if (window.devicePixelRatio !== fittedRatio) fitScreen();
        if (!characters) return;
        showCells(characters, foregrounds);
        // The run's first screen, the title, is on the canvas: scripts/bench-web times it.
        if (!thisRun.drawn) performance.mark("zarnovik:first-frame");
        thisRun.drawn = true;
      },
      takeKey: () => thisRun.keys.shift(),
      programEnded(status) {
        thisRun.status = status;
        notice.textContent = `The game has ended (exit status ${status}). Press any key or click to play again.`;
      },
    });
  }

  const hasEnded = () => run.status !== null;

  function pressKey(keyText) {
    if (hasEnded()) {
      startRun();
    } else {
      run.keys.push(keyText);
    }
  }

  document.addEventListener("keydown", (event) => {
    const keyText = keyTextOfEvent(event);
    if (!keyText) return;
    event.preventDefault();
    pressKey(keyText);
  });

  for (const button of document.querySelectorAll("#keypad button")) {
    // Keeps the focus on the canvas, so the keyboard goes on working after a tap.
    button.addEventListener("mousedown", (event) => event.preventDefault());
    button.addEventListener("click", (event) => {
      event.stopPropagation();
      pressKey(keyTextOfName(button.dataset.key));
      canvas.focus();
    });
  }

  document.addEventListener("click", () => {
    canvas.focus();
    if (hasEnded()) startRun();
  });

  window.addEventListener("resize", fitScreen);
  fitScreen();
  canvas.focus();
  startRun();

  const rowsOf = (cells, toRow) =>
    Array.from({ length: ROWS }, (_, row) => toRow(cells.subarray(row * COLUMNS, (row + 1) * COLUMNS)));

  window.zarnovik = Object.freeze({
    // What the canvas shows now: 25 strings of 80 characters and 25 arrays of 80 indices.
    screen: () => ({
      text: rowsOf(shownCharacters, (row) => String.fromCharCode(...row)),
      fg: rowsOf(shownForegrounds, (row) => Array.from(row)),
    }),
    // Frames the current run has begun.
    frames: () => run.frames,
    // Null while the program runs, its exit status once it has ended.
    status: () => run.status,
  });
})();
