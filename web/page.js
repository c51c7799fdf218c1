// The page around the game's WebAssembly module (zarnovik.js, built from src/web): lays the
// screen and the keypad out for the window, draws the 80 x 25 cells the module hands over on
// the canvas, turns the browser's keys, the keypad and taps on the screen into the console's
// key texts, tells screen readers what the screen says, and starts a new run after the end.
// window.zarnovik is a read-only hook for the browser tests (tests/browser) and the bench
// (bench/web_page_bench.js), and nothing else.
"use strict";
/* global createZarnovik -- zarnovik.js, the module's script, defines it */

(() => {
  const COLUMNS = 80;
  const ROWS = 25;
  const CELLS = COLUMNS * ROWS;
  // A text screen's cell is twice as high as it is wide (640 x 400 for the whole screen).
  const CELL_HEIGHT_PER_WIDTH = 2;
  // The console's key buffer keeps as many; more would only be dropped later, and slowly.
  const KEY_LIMIT = 15;
  const BLANK = 32;

  // The 16 colours of a PC's text screen, in the game's order (1 blue, 4 red, 6 brown): those of
  // src/console/palette_rgb.hpp, which tests/browser/page_test.js holds this table to.
  const PALETTE = [
    "#000000",
    "#0000aa",
    "#00aa00",
    "#00aaaa",
    "#aa0000",
    "#aa00aa",
    "#aa5500",
    "#aaaaaa",
    "#555555",
    "#5555ff",
    "#55ff55",
    "#55ffff",
    "#ff5555",
    "#ff55ff",
    "#ffff55",
    "#ffffff",
  ];

  // The one key table, by KeyboardEvent.key, for the keyboard and the keypad alike. Keys that
  // are not characters get the console's texts: "\0" and the key's code from
  // src/console/extended_key.hpp; "Clear" is keypad 5 without NumLock. Function keys, Tab and
  // Backspace are not here: they stay the browser's (reload, full screen, moving the focus).
  const EXTENDED_KEY_CODES = {
    Home: 71,
    ArrowUp: 72,
    PageUp: 73,
    ArrowLeft: 75,
    Clear: 76,
    ArrowRight: 77,
    End: 79,
    ArrowDown: 80,
    PageDown: 81,
    Insert: 82,
    Delete: 83,
  };
  // ExtendedKey::KeypadEnter in src/console/extended_key.hpp.
  const KEYPAD_ENTER = 166;
  // Named keys that a terminal sends as one control character.
  const CONTROL_CHARACTERS = { Escape: "\x1b", Enter: "\r" };
  // What a tap on the screen presses: any key for the title and the prompts, and in play the
  // key that lets a turn pass where the player stands.
  const TAP_KEY = "5";

  const encoder = new TextEncoder();

  // The key text (bytes) of a key by its KeyboardEvent.key, or null for a key the game does
  // not take (modifiers alone, dead keys, function and media keys and the like).
  function keyTextOfName(name, { code = "" } = {}) {
    if (name === "Enter" && code === "NumpadEnter") return Uint8Array.of(0, KEYPAD_ENTER);
    if (name in CONTROL_CHARACTERS) return encoder.encode(CONTROL_CHARACTERS[name]);
    if (name in EXTENDED_KEY_CODES) return Uint8Array.of(0, EXTENDED_KEY_CODES[name]);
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
  const notice = document.getElementById("notice");
  const controls = document.getElementById("controls");
  const help = document.getElementById("help");
  const announcer = document.getElementById("announcer");
  const fullScreenButton = document.getElementById("fullscreen");
  const describeButton = document.getElementById("describe");
  const turnNote = document.getElementById("turn-note");
  // A phone's or a tablet's: fingers are the primary pointer.
  const isTouchScreen = matchMedia("(pointer: coarse)").matches;
  // Any touch screen at all, the primary pointer or not.
  const hasTouchScreen = matchMedia("(any-pointer: coarse)").matches;
  const context = canvas.getContext("2d", { alpha: false });

  // The module compiles while the rest of the page starts (web/start.js began it); every run
  // instantiates it anew.
  const wasmModule = self.zarnovikCompiling;

  // What the canvas shows: a character code and a foreground index per cell.
  const shownCharacters = new Uint8Array(CELLS).fill(BLANK);
  const shownForegrounds = new Uint8Array(CELLS).fill(7);
  let cellWidth = 0;
  let cellHeight = 0;
  let fittedRatio = 0;

  // ---- Drawing: every glyph in every colour drawn once into an atlas, then copied per cell.

  // Room for 256 glyphs, more than the game's screens use (about 100 letters and colours);
  // should one ever need more, the oldest is drawn anew over.
  const ATLAS_COLUMNS = 32;
  const ATLAS_ROWS = 8;
  let atlas = null;
  let atlasContext = null;
  // Slot + 1 by character * 16 + foreground; 0 while not drawn yet. And the key in each slot.
  let atlasSlots = new Uint16Array(256 * 16);
  const slotKeys = new Int32Array(ATLAS_COLUMNS * ATLAS_ROWS).fill(-1);
  let atlasUsed = 0;
  // Where in its cell each glyph is drawn from: its left edge and its baseline, whole pixels.
  let glyphLeft = 0;
  let glyphBaseline = 0;

  function resetAtlas() {
    atlas = document.createElement("canvas");
    atlas.width = ATLAS_COLUMNS * cellWidth;
    atlas.height = ATLAS_ROWS * cellHeight;
    atlasContext = atlas.getContext("2d", { alpha: false });
    const fontSize = Math.floor(cellHeight * 0.8);
    atlasContext.font = `${fontSize}px "DejaVu Sans Mono", "Liberation Mono", monospace`;
    // The font's own ascent and descent centre its line in the cell: the engines agree on
    // those, not on where a "middle" baseline lies (WebKit's is 2 device pixels lower), nor
    // on how to round a glyph centred on a half pixel.
    atlasContext.textAlign = "left";
    atlasContext.textBaseline = "alphabetic";
    const metrics = atlasContext.measureText("M");
    const ascent = metrics.fontBoundingBoxAscent ?? fontSize * 0.8;
    const descent = metrics.fontBoundingBoxDescent ?? fontSize * 0.2;
    glyphBaseline = Math.round((cellHeight - ascent - descent) / 2 + ascent);
    glyphLeft = Math.round((cellWidth - metrics.width) / 2);
    atlasSlots = new Uint16Array(256 * 16);
    slotKeys.fill(-1);
    atlasUsed = 0;
  }

  // The glyph's place in the atlas, drawn there on first use and clipped to its cell, so that
  // no glyph ever reaches into a neighbour.
  function glyphSlot(character, foreground) {
    const key = character * 16 + foreground;
    if (atlasSlots[key]) return atlasSlots[key] - 1;
    const slot = atlasUsed++ % (ATLAS_COLUMNS * ATLAS_ROWS);
    if (slotKeys[slot] >= 0) atlasSlots[slotKeys[slot]] = 0;
    slotKeys[slot] = key;
    const x = (slot % ATLAS_COLUMNS) * cellWidth;
    const y = Math.floor(slot / ATLAS_COLUMNS) * cellHeight;
    atlasContext.fillStyle = PALETTE[0];
    atlasContext.fillRect(x, y, cellWidth, cellHeight);
    atlasContext.save();
    atlasContext.beginPath();
    atlasContext.rect(x, y, cellWidth, cellHeight);
    atlasContext.clip();
    atlasContext.fillStyle = PALETTE[foreground];
    atlasContext.fillText(String.fromCharCode(character), x + glyphLeft, y + glyphBaseline);
    atlasContext.restore();
    atlasSlots[key] = slot + 1;
    return slot;
  }

  function drawCell(index) {
    const x = (index % COLUMNS) * cellWidth;
    const y = Math.floor(index / COLUMNS) * cellHeight;
    const character = shownCharacters[index];
    if (character === BLANK) {
      context.fillStyle = PALETTE[0];
      context.fillRect(x, y, cellWidth, cellHeight);
      return;
    }
    const slot = glyphSlot(character, shownForegrounds[index] & 15);
    const atlasX = (slot % ATLAS_COLUMNS) * cellWidth;
    const atlasY = Math.floor(slot / ATLAS_COLUMNS) * cellHeight;
    context.drawImage(atlas, atlasX, atlasY, cellWidth, cellHeight, x, y, cellWidth, cellHeight);
  }

  // A canvas just sized is black already, so only the cells with a glyph are drawn.
  function drawShownGlyphs() {
    for (let index = 0; index < CELLS; ++index) {
      if (shownCharacters[index] !== BLANK) drawCell(index);
    }
  }

  const changedCells = new Uint16Array(CELLS);

  // Called by the module once per frame with every cell, a character and a foreground byte
  // each; only the cells that differ from the canvas are drawn. The new glyphs go into the
  // atlas before any cell is copied from it: a copy from an atlas with drawing pending makes
  // the browser finish that drawing first, once per glyph if the two alternate. Returns
  // whether any cell changed.
  function showCells(cells) {
    let count = 0;
    for (let index = 0; index < CELLS; ++index) {
      const character = cells[2 * index];
      const foreground = cells[2 * index + 1];
      if (character === shownCharacters[index] && foreground === shownForegrounds[index]) continue;
      shownCharacters[index] = character;
      shownForegrounds[index] = foreground;
      if (character !== BLANK) glyphSlot(character, foreground & 15);
      changedCells[count++] = index;
    }
    for (let at = 0; at < count; ++at) drawCell(changedCells[at]);
    return count > 0;
  }

  // ---- Layout: the screen as large as the window allows in whole device pixels per cell,
  // placed on whole device pixels, so that every canvas pixel is shown as one device pixel at
  // any devicePixelRatio and zoom. Where the window is wider than tall the keypad stands
  // beside the screen, otherwise below it; a window too small for both scrolls.

  const MARGIN = 8;
  const GAP = 12;
  const KEY_GAP = 6;
  const NOTICE_HEIGHT = 40;
  // Keypad rows: four of digits and signs, Esc, the tools; below them the help's summary line.
  const KEY_ROWS = 6;
  const HELP_SUMMARY_HEIGHT = 44;
  const SMALLEST_KEY = 32;
  const TOUCH_KEY = 48;
  const LARGEST_KEY = 64;

  const clamp = (value, low, high) => Math.min(high, Math.max(low, value));

  // The shortest step in whole CSS pixels that is also a whole number of device pixels: an
  // offset of k / ratio CSS pixels is seldom exact in the browser's layout units (1/64 px), and
  // a canvas even a hundredth of a pixel off its device pixels is shown resampled. A ratio
  // comes as a float's value (1.575 is 1.5750000477), so a step within a thousandth of a
  // device pixel of a whole one is whole.
  const WHOLE_PIXEL_TOLERANCE = 1e-3;
  function placementStep(ratio) {
    for (let step = 1; step <= 64; ++step) {
      if (Math.abs(step * ratio - Math.round(step * ratio)) < WHOLE_PIXEL_TOLERANCE) return step;
    }
    return 1;
  }

  // Where the keypad goes in a window of viewWidth x viewHeight CSS pixels, how large its
  // keys are, and the screen's cell width in device pixels that leaves: the keypad beside the
  // screen in a window wider than tall, else below it, all within the window; or, boardFirst,
  // the screen as large as the window, the keypad beside it if there is room left, and the
  // rest below it.
  function planPage(viewWidth, viewHeight, ratio, { noteHeight = 0, boardFirst = false } = {}) {
    const keypadFor = (beside) => {
      const keyHeight = beside
        ? clamp(
            Math.floor(
              (viewHeight - 2 * MARGIN - (KEY_ROWS - 1) * KEY_GAP - HELP_SUMMARY_HEIGHT) / KEY_ROWS,
            ),
            SMALLEST_KEY,
            LARGEST_KEY,
          )
        : TOUCH_KEY + 8;
      const controlsWidth = beside
        ? 3 * Math.max(keyHeight, TOUCH_KEY + 8) + 2 * KEY_GAP
        : Math.min(viewWidth - 2 * MARGIN, 3 * 120 + 2 * KEY_GAP);
      const controlsHeight =
        KEY_ROWS * keyHeight + (KEY_ROWS - 1) * KEY_GAP + HELP_SUMMARY_HEIGHT + noteHeight;
      return { besideScreen: beside, keyHeight, controlsWidth, controlsHeight };
    };
    const widthIn = (spaceWidth, spaceHeight) =>
      Math.max(
        2,
        Math.min(
          Math.floor((spaceWidth * ratio) / COLUMNS),
          Math.floor((spaceHeight * ratio) / (ROWS * CELL_HEIGHT_PER_WIDTH)),
        ),
      );
    if (boardFirst) {
      const width = widthIn(viewWidth - 2 * MARGIN, viewHeight - 2 * MARGIN);
      const beside = keypadFor(true);
      const hasRoomBeside =
        viewWidth - 2 * MARGIN - GAP - beside.controlsWidth >= (width * COLUMNS) / ratio;
      return { ...(hasRoomBeside ? beside : keypadFor(false)), width };
    }
    const keypad = keypadFor(viewWidth > viewHeight);
    const width = keypad.besideScreen
      ? widthIn(
          viewWidth - 2 * MARGIN - GAP - keypad.controlsWidth,
          viewHeight - 2 * MARGIN - NOTICE_HEIGHT,
        )
      : widthIn(
          viewWidth - 2 * MARGIN,
          viewHeight - 2 * MARGIN - NOTICE_HEIGHT - GAP - keypad.controlsHeight,
        );
    return { ...keypad, width };
  }

  // Lays the page out for the window, and again should that have taken away a scroll bar
  // that stood when it began (Firefox has one at load, while everything is still stacked),
  // so that the page is centred in the width it really has.
  function fitPage() {
    const root = document.documentElement;
    const [width, height] = [root.clientWidth, root.clientHeight];
    layOutPage(width, height);
    if (root.clientWidth !== width || root.clientHeight !== height)
      layOutPage(root.clientWidth, root.clientHeight);
  }

  // The root's client size is the page's own width and height without scroll bars, but asking
  // for it before anything was laid out lays out the whole page on the way to the title. The
  // first fit takes the window's size instead, which needs no layout and has no scroll bar in
  // it, and fitPage follows once the title is drawn. On a phone the window's size is not yet
  // the viewport's before the first layout, nor is the note to turn it measured without one:
  // there the first fit is fitPage.
  function fitFirstPage() {
    if (hasTouchScreen) {
      fitPage();
    } else {
      layOutPage(window.innerWidth, window.innerHeight, { laidOut: false });
    }
  }

  function layOutPage(viewWidth, viewHeight, { laidOut = true } = {}) {
    fittedRatio = window.devicePixelRatio;
    const ratio = fittedRatio || 1;
    const step = placementStep(ratio);
    const snap = (cssPixels) => Math.round(cssPixels / step) * step;
    // Zoomed in without a touch screen, the keypad and the notice would grow into the room
    // the screen had at 100 %: they go below the screen instead, which then has the window to
    // itself (as a screen of that many pixels at 100 % would give it), and the page scrolls to
    // them. With a touch screen the keypad is the game's keyboard and stays in sight.
    let plan = planPage(viewWidth, viewHeight, ratio);
    if (
      !hasTouchScreen &&
      ratio !== 1 &&
      plan.width < planPage(viewWidth * ratio, viewHeight * ratio, 1).width
    ) {
      plan = planPage(viewWidth, viewHeight, ratio, { boardFirst: true });
    }
    controls.style.setProperty("--key", `${plan.keyHeight}px`);
    controls.style.width = `${plan.controlsWidth}px`;
    // The note to turn the phone, shown only upright on a touch screen (index.html), in the
    // keypad's width.
    if (laidOut && turnNote.offsetHeight)
      plan = planPage(viewWidth, viewHeight, ratio, {
        noteHeight: turnNote.offsetHeight + KEY_GAP,
      });
    const { besideScreen, controlsWidth, controlsHeight, width } = plan;
    // The screen's size in CSS pixels, for placing what is around it: rounded up to the
    // layout's 1/64 px, so that nothing is placed over its last device pixel.
    const screenWidth = Math.ceil(((width * COLUMNS) / ratio) * 64) / 64;
    const screenHeight = Math.ceil(((width * CELL_HEIGHT_PER_WIDTH * ROWS) / ratio) * 64) / 64;

    const blockWidth = besideScreen
      ? screenWidth + GAP + controlsWidth
      : Math.max(screenWidth, controlsWidth);
    const blockHeight = besideScreen
      ? Math.max(screenHeight + NOTICE_HEIGHT, controlsHeight)
      : screenHeight + NOTICE_HEIGHT + GAP + controlsHeight;
    const left = snap(Math.max(MARGIN, (viewWidth - blockWidth) / 2));
    const top = snap(Math.max(MARGIN, (viewHeight - blockHeight) / 2));
    const screenLeft = besideScreen ? left : snap(Math.max(MARGIN, (viewWidth - screenWidth) / 2));
    placeCanvas(screenLeft, top, width, ratio);
    place(notice, screenLeft, top + screenHeight, screenWidth, NOTICE_HEIGHT);
    if (besideScreen) {
      placeAt(controls, left + screenWidth + GAP, top);
    } else {
      placeAt(
        controls,
        snap(Math.max(MARGIN, (viewWidth - controlsWidth) / 2)),
        top + screenHeight + NOTICE_HEIGHT + GAP,
      );
    }

    if (width === cellWidth && canvas.width === width * COLUMNS) return;
    cellWidth = width;
    cellHeight = width * CELL_HEIGHT_PER_WIDTH;
    canvas.width = cellWidth * COLUMNS;
    canvas.height = cellHeight * ROWS;
    resetAtlas();
    drawShownGlyphs();
  }

  // The canvas's box is its own pixels as CSS pixels, scaled down by the pixel ratio: a CSS
  // size of pixels / ratio is seldom exact in the browser's layout units, and a canvas shown a
  // fraction of a pixel smaller or larger than its pixels is shown resampled. The focus ring
  // is scaled with it, so it is drawn that much thicker.
  function placeCanvas(left, top, width, ratio) {
    placeAt(canvas, left, top);
    canvas.style.width = `${width * COLUMNS}px`;
    canvas.style.height = `${width * CELL_HEIGHT_PER_WIDTH * ROWS}px`;
    canvas.style.transform = `scale(${1 / ratio})`;
    canvas.style.setProperty("--ring-scale", ratio);
  }

  // How to play stands open where the window has room for it below the keypad, and stays a
  // line to open on a phone or a short window, where it would push the page into scrolling.
  function openHelpWhereItFits() {
    help.open = true;
    if (controls.getBoundingClientRect().bottom > window.innerHeight - MARGIN) help.open = false;
  }

  function placeAt(element, left, top) {
    element.style.left = `${left}px`;
    element.style.top = `${top}px`;
  }

  function place(element, left, top, width, height) {
    placeAt(element, left, top);
    element.style.width = `${width}px`;
    element.style.height = `${height}px`;
  }

  // ---- What a screen reader hears (web/spoken_screen.js has the words): the title, the
  // prompts, a level's start and its callout at once; after a player's turn, once the keys
  // have paused, where the Q stands and what is near; in Waiting, where turns run by
  // themselves, that at a calm rate. A new sentence replaces the region's last, and one not
  // yet said when a newer turn comes is never said.

  const spoken = self.zarnovikSpokenScreen;
  const SETTLE_MS = 150;
  const CALM_MS = 3000;
  // What was said last: the words outside the board, whether a level is in play (a board
  // without a callout has been described), the chasers and status line last told.
  const heard = { words: [], inPlay: false, callout: null, told: null };
  let saidAt = -Infinity;
  let keysSinceFrame = 0;
  let turnTimer = 0;

  function shownRows() {
    return Array.from({ length: ROWS }, (_, row) =>
      String.fromCharCode(...shownCharacters.subarray(row * COLUMNS, (row + 1) * COLUMNS)),
    );
  }

  // Called on every frame that changed the canvas.
  function announceScreen() {
    const byKey = keysSinceFrame > 0;
    keysSinceFrame = 0;
    const rows = shownRows();
    const board = spoken.readBoard(rows);
    // Words said already are not said again: the title's, when the end prompt comes below it.
    const words = spoken.readScreenWords(rows);
    const newWords = words.filter((text) => !heard.words.includes(text)).join(". ");
    heard.words = words;
    if (!board) {
      heard.inPlay = false;
      heard.callout = null;
      if (newWords) sayNow(newWords);
    } else if (newWords) {
      // The end prompt below the board, which stays as it was.
      sayNow(newWords);
    } else if (board.callout) {
      heard.inPlay = false;
      if (board.callout !== heard.callout) sayNow(board.callout);
      heard.callout = board.callout;
    } else if (!heard.inPlay) {
      heard.inPlay = true;
      heard.callout = null;
      sayNow(spoken.describeLevelStart(board));
      tell(board);
    } else if (byKey) {
      clearTimeout(turnTimer);
      turnTimer = setTimeout(describeTurn, SETTLE_MS);
    } else if (!turnTimer) {
      turnTimer = setTimeout(
        describeTurn,
        Math.max(SETTLE_MS, saidAt + CALM_MS - performance.now()),
      );
    }
  }

  function describeTurn() {
    turnTimer = 0;
    const board = spoken.readBoard(shownRows());
    if (!board || board.callout || !heard.inPlay) return;
    say(spoken.describeTurn(board, heard.told));
    tell(board);
  }

  function tell(board) {
    heard.told = { chasers: board.chasers.length, status: board.status };
  }

  // The whole board, or the screen's words, on demand: no key reaches the game.
  function describeScreen() {
    const rows = shownRows();
    const board = spoken.readBoard(rows);
    sayNow(
      board
        ? spoken.describeBoard(board)
        : spoken.readScreenWords(rows).join(". ") || "The screen is blank.",
    );
  }

  function sayNow(text) {
    clearTimeout(turnTimer);
    turnTimer = 0;
    say(text);
  }

  function say(text) {
    announcer.textContent = text;
    saidAt = performance.now();
  }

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
    heard.words = [];
    createZarnovik({
      instantiateWasm(imports, receive) {
        wasmModule
          .then((module) => WebAssembly.instantiate(module, imports))
          .then((instance) => receive(instance))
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
        // A window moved to a screen of another pixel ratio need not get a resize event.
        if (window.devicePixelRatio !== fittedRatio) fitPage();
        if (showCells(cells)) {
          thisRun.changedAt = performance.now();
          announceScreen();
        }
        // The run's first screen, the title, is on the canvas: scripts/bench-web times it.
        if (!thisRun.drawn) performance.mark("zarnovik:first-frame");
        // The page's fit in its laid-out size, and focusing, lay the page out: better paid after
        // the title is drawn.
        if (!thisRun.drawn && run === firstRun) {
          fitPage();
          canvas.focus({ preventScroll: true, focusVisible: !isTouchScreen });
          openHelpWhereItFits();
        }
        thisRun.drawn = true;
      },
      takeKey: () => thisRun.keys.shift(),
      programEnded(status) {
        thisRun.status = status;
        clearPromptRow();
        // The notice is a live region of its own: the sentence is heard from there, once.
        showNotice(
          status === 0
            ? "Game over — press a key or tap to play again"
            : "The game stopped on an error — press a key or tap to play again",
        );
      },
    });
  }

  // The screen's own "Press any key to continue" would stand beside the notice's sentence.
  function clearPromptRow() {
    for (let index = (ROWS - 1) * COLUMNS; index < CELLS; ++index) {
      if (shownCharacters[index] === BLANK) continue;
      shownCharacters[index] = BLANK;
      drawCell(index);
    }
  }

  function showNotice(text) {
    notice.textContent = text;
  }

  const hasEnded = () => run !== null && run.status !== null;

  function pressKey(keyText) {
    if (run === null) return;
    if (hasEnded()) {
      startRun();
    } else if (run.keys.length < KEY_LIMIT) {
      run.keys.push(keyText);
      ++keysSinceFrame;
    }
  }

  // ---- Input. The keypad and the screen act on pointerdown, one key per finger, so that
  // overlapping touches are each a key; a keypad button activated from the keyboard comes as
  // a click of detail 0.

  const isControl = (target) =>
    target instanceof Element && target.closest("button, summary, a") !== null;

  // A key the game has no use for: the browsers leave F2 unused.
  const DESCRIBE_KEY = "F2";

  document.addEventListener("keydown", (event) => {
    if (event.key === DESCRIBE_KEY && !event.ctrlKey && !event.metaKey && !event.altKey) {
      event.preventDefault();
      describeScreen();
      return;
    }
    // Enter and Space on a focused button or the help's summary press that, as anywhere else.
    if ((event.key === "Enter" || event.key === " ") && isControl(event.target)) return;
    const keyText = keyTextOfEvent(event);
    if (!keyText) return;
    event.preventDefault();
    pressKey(keyText);
  });

  // Focus given by a finger or at load on a touch screen shows no ring: the ring is for
  // those who move the focus with the keyboard.
  const focusScreen = () => canvas.focus({ preventScroll: true, focusVisible: false });
  // Only the main button presses: a right-click is no key, nor opens a menu over the game.
  const isMainButton = (event) => event.button === 0;

  for (const button of document.querySelectorAll("#keypad button")) {
    const keyText = keyTextOfName(button.dataset.key);
    button.addEventListener("pointerdown", (event) => {
      // Keeps the focus on the canvas, so the keyboard goes on working after a tap.
      event.preventDefault();
      if (!isMainButton(event)) return;
      // :active does not hold under a finger in every browser.
      button.classList.add("pressed");
      pressKey(keyText);
      focusScreen();
    });
    for (const type of ["pointerup", "pointercancel", "pointerleave"]) {
      button.addEventListener(type, () => button.classList.remove("pressed"));
    }
    button.addEventListener("click", (event) => {
      if (event.detail === 0) pressKey(keyText);
    });
  }

  // On the screen a finger's key comes as it lifts, so that a long press (which would open
  // the browser's menu) and a pinch (two fingers down at once) are no keys; a mouse's comes
  // as it is pressed.
  const LONG_PRESS_MS = 500;
  const touchesDownAt = new Map();
  let isPinch = false;

  canvas.addEventListener("pointerdown", (event) => {
    event.preventDefault();
    focusScreen();
    if (event.pointerType === "mouse") {
      if (isMainButton(event)) pressKey(keyTextOfName(TAP_KEY));
      return;
    }
    if (touchesDownAt.size > 0) isPinch = true;
    touchesDownAt.set(event.pointerId, event.timeStamp);
  });
  for (const type of ["pointerup", "pointercancel"]) {
    canvas.addEventListener(type, (event) => {
      if (!touchesDownAt.has(event.pointerId)) return;
      const heldMs = event.timeStamp - touchesDownAt.get(event.pointerId);
      touchesDownAt.delete(event.pointerId);
      if (type === "pointerup" && !isPinch && heldMs < LONG_PRESS_MS)
        pressKey(keyTextOfName(TAP_KEY));
      if (touchesDownAt.size === 0) isPinch = false;
    });
  }
  for (const element of [canvas, document.getElementById("keypad")]) {
    element.addEventListener("contextmenu", (event) => event.preventDefault());
  }

  // Anywhere else on the page a press starts a new run after the end, and a click gives the
  // keyboard back to the game (after the browser has moved the focus where the click landed).
  document.addEventListener("pointerdown", (event) => {
    if (event.target !== canvas && !isControl(event.target) && hasEnded()) startRun();
  });
  document.addEventListener("click", (event) => {
    if (!isControl(event.target)) focusScreen();
  });

  describeButton.addEventListener("click", describeScreen);

  if (document.fullscreenEnabled) {
    fullScreenButton.hidden = false;
    fullScreenButton.addEventListener("click", () => {
      const request = document.fullscreenElement
        ? document.exitFullscreen()
        : document.documentElement.requestFullscreen();
      request.catch(() => {}).finally(() => canvas.focus({ preventScroll: true }));
    });
  }

  window.addEventListener("resize", () => fitPage());
  fitFirstPage();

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

  // web/start.js loads zarnovik.js; without either, or without web/spoken_screen.js, there is
  // no game, and the notice says so.
  if (!self.zarnovikScript) {
    showStartFailure({ file: "start.js" });
  } else if (!spoken) {
    // Without its words the game would be silent to a screen reader: it does not start.
    showStartFailure({ file: "spoken_screen.js" });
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

  const rowsOf = (cells, toRow) =>
    Array.from({ length: ROWS }, (_, row) =>
      toRow(cells.subarray(row * COLUMNS, (row + 1) * COLUMNS)),
    );

  window.zarnovik = Object.freeze({
    // What the canvas shows now: 25 strings of 80 characters and 25 arrays of 80 indices.
    screen: () => ({
      text: rowsOf(shownCharacters, (row) => String.fromCharCode(...row)),
      fg: rowsOf(shownForegrounds, (row) => Array.from(row)),
    }),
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
    timeDrawing: (cells) => {
      const shown = new Uint8Array(2 * CELLS);
      for (let index = 0; index < CELLS; ++index) {
        shown[2 * index] = shownCharacters[index];
        shown[2 * index + 1] = shownForegrounds[index];
      }
      const start = performance.now();
      showCells(Uint8Array.from(cells));
      const milliseconds = performance.now() - start;
      showCells(shown);
      return milliseconds;
    },
    // The keys waiting for the program.
    waitingKeys: () => (run ? run.keys.length : 0),
    // The key text the page sends for a KeyboardEvent's key (and code), as an array of bytes,
    // or null for a key left to the browser.
    keyText: (name, code) => {
      const text = keyTextOfName(name, { code });
      return text && Array.from(text);
    },
  });
})();
