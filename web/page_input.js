// The page's input: the one key table, and the keyboard, the keypad, taps on the screen and
// the page's buttons turned into the console's key texts for the run, or into the run's
// other wishes (describe the screen, a new run after the end, full screen). page.js creates it
// once, with what each press does.
"use strict";
/* exported createInput */

// handlers: pressKey(keyText), hasEnded(), startRun(), describeScreen().
function createInput(canvas, { pressKey, hasEnded, startRun, describeScreen }) {
  // The one key table, by KeyboardEvent.key, for the keyboard and the keypad alike. Keys that
  // are not characters get the console's texts: "\0" and the key's code from
  // src/console/extended_key.hpp; "Clear" is keypad 5 without NumLock. F2 is the describer's
  // (functionKeyCode(2)), which the module claims without a turn; the other function keys, Tab
  // and Backspace are not here: they stay the browser's (reload, full screen, moving the focus).
  const EXTENDED_KEY_CODES = {
    F2: 60,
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
    // Shift+F2 is another key than F2 (src/console/extended_key.hpp numbers it apart, as the
    // terminal and Windows read it), and stays the browser's like the other function keys.
    if (event.shiftKey && /^F\d+$/.test(event.key)) return null;
    return keyTextOfName(event.key, event);
  }

  const fullScreenButton = document.getElementById("fullscreen");
  const describeButton = document.getElementById("describe");
  // A phone's or a tablet's: fingers are the primary pointer.
  const isTouchScreen = matchMedia("(pointer: coarse)").matches;

  // The keypad and the screen act on pointerdown, one key per finger, so that
  // overlapping touches are each a key; a keypad button activated from the keyboard comes as
  // a click of detail 0.

  const isControl = (target) =>
    target instanceof Element && target.closest("button, summary, a") !== null;

  // The browsers leave F2 unused: it asks for the whole board, as the Describe button does.
  const DESCRIBE_KEY = "F2";

  document.addEventListener("keydown", (event) => {
    const withModifier = event.ctrlKey || event.metaKey || event.altKey || event.shiftKey;
    if (event.key === DESCRIBE_KEY && !withModifier) {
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

  return {
    keyTextOfName,
    // The focus the page gives the screen once the title is drawn: with a ring for the
    // keyboard, none on a touch screen.
    focusScreenAtLoad: () => canvas.focus({ preventScroll: true, focusVisible: !isTouchScreen }),
  };
}
