// What a screen reader hears, in the page's live region (web/spoken_screen.js has the words):
// the title, the prompts, a level's start and its callout at once; after a player's turn, once
// the keys have paused, where the Q stands and what is near; in Waiting, where turns run by
// themselves, that at a calm rate. A new sentence replaces the region's last, and one not yet
// said when a newer turn comes is never said. It reads the screen the drawing shows; page.js
// creates it and tells it of each changed frame, each key and each new run.
"use strict";
/* exported createSpeech */

function createSpeech(drawing, spoken) {
  const announcer = document.getElementById("announcer");
  const SETTLE_MS = 150;
  const CALM_MS = 3000;
  // What was said last: the words outside the board, whether a level is in play (a board
  // without a callout has been described), the chasers and status line last told.
  const heard = { words: [], inPlay: false, callout: null, told: null };
  let saidAt = -Infinity;
  let keysSinceFrame = 0;
  let turnTimer = 0;

  const shownRows = drawing.shownRows;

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

  return {
    announceScreen,
    describeScreen,
    // A key the player pressed: the turn it makes is described once the keys pause.
    noteKey: () => {
      ++keysSinceFrame;
    },
    // A new run says its title anew.
    forgetWords: () => {
      heard.words = [];
    },
  };
}
