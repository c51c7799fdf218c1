// One served page and one Chromium for a browser test file, and the game's moves as the tests
// use them: newGamePage opens the page in a fresh context, and once the file's tests have run
// every page opened is checked for errors and for requests that left 127.0.0.1.
"use strict";

const assert = require("node:assert/strict");
const { after, before, it } = require("./timed_cases.js");
const { execFileSync } = require("node:child_process");
const path = require("node:path");

const {
  launchChromium,
  openPage,
  waitForScreen,
  showsTitle,
  showsBoard,
  findPieces,
} = require("../../driver/web/page_driver.js");
const { startPageServer } = require("../../driver/web/page_server.js");
const { screen: SCREEN, board: BOARD } = require("../../web/game_facts.json");

const pageDir = process.env.ZARNOVIK_PAGE_DIR || path.join(__dirname, "../../build-web/web");
const expectedTitleProgram =
  process.env.ZARNOVIK_EXPECTED_TITLE ||
  path.join(__dirname, "../../build-web/tests/browser/zarnovik_expected_title.js");

function usePageSession() {
  const session = { server: null, browser: null, opened: [] };
  before(async () => {
    session.server = await startPageServer(pageDir);
    session.browser = await launchChromium();
  });
  after(async () => {
    if (session.browser) await session.browser.close();
    if (session.server) await session.server.close();
  });
  // Called after the file's last test.
  const checkOpenedPages = () =>
    it("raised no error on any page and asked nothing of any other host", () => {
      const origin = new URL(session.server.url).origin;
      for (const { errors, requests, allowedErrors } of session.opened) {
        assert.deepEqual(
          errors.filter((error) => !allowedErrors.some((allowed) => allowed.test(error))),
          [],
        );
        assert.deepEqual(
          requests.filter((url) => new URL(url).origin !== origin && !url.startsWith("data:")),
          [],
        );
      }
      assert.ok(session.opened.length > 0);
    });
  // The page in a fresh context; allowedErrors lists the console errors the test provokes.
  const newGamePage = async ({ allowedErrors = [], ...options } = {}) => {
    const opened = await openPage(session.browser, session.server.url, options);
    session.opened.push({ ...opened, allowedErrors });
    return opened.page;
  };
  return {
    newGamePage,
    checkOpenedPages,
    url: () => session.server.url,
    browser: () => session.browser,
  };
}

function findPlayer(screen) {
  const players = findPieces(screen, "Q");
  assert.equal(players.length, 1, `one Q on the board:\n${screen.text.join("\n")}`);
  return players[0];
}

async function startGame(page) {
  await waitForScreen(page, showsTitle);
  await page.keyboard.press("x");
  return waitForScreen(page, showsBoard);
}

const samePlace = (a, b) => a && b && a.row === b.row && a.column === b.column;

async function findPlayerAfter(page, predicate) {
  const screen = await waitForScreen(
    page,
    (shown) => findPieces(shown, "Q").length === 1 && predicate(shown),
  );
  return findPlayer(screen);
}

// The digit keys' steps: [rows, columns].
const STEPS = {
  6: [0, 1],
  4: [0, -1],
  2: [1, 0],
  8: [-1, 0],
  3: [1, 1],
  1: [1, -1],
  9: [-1, 1],
  7: [-1, -1],
};

// The board's walls are its first and last rows and columns.
const isInsideWalls = (cell) =>
  cell.row >= 1 &&
  cell.row <= BOARD.rows - 2 &&
  cell.column >= 1 &&
  cell.column <= BOARD.columns - 2;
const stepOf = (from, key) => ({
  row: from.row + STEPS[key][0],
  column: from.column + STEPS[key][1],
});

// Whether no chaser or wreck stands within reach steps of cell: a chaser steps one cell a
// turn, so a cell clear within 1 cannot be caught in the turn that reaches it.
function isClearAround(screen, cell, reach) {
  return findPieces(screen, "MSKH@").every(
    (piece) =>
      Math.max(Math.abs(piece.row - cell.row), Math.abs(piece.column - cell.column)) > reach,
  );
}

// count one-cell moves in a row from the board screen that no chaser can catch the Q in, an
// array of { key, target }, or null where the board has none: the cell the nth move reaches
// is clear within n, as the chasers have had n turns to come. No move goes back to a cell the
// Q stood on, so that each one shows on the screen. Sideways where it can.
function findSafeMoves(screen, count) {
  const visited = [findPlayer(screen)];
  const extend = (moves) => {
    if (moves.length === count) return moves;
    for (const key of "64283197") {
      const target = stepOf(visited.at(-1), key);
      if (!isInsideWalls(target) || visited.some((cell) => samePlace(cell, target))) continue;
      if (!isClearAround(screen, target, moves.length + 1)) continue;
      visited.push(target);
      const found = extend([...moves, { key, target }]);
      if (found) return found;
      visited.pop();
    }
    return null;
  };
  return extend([]);
}

// The chasers of a first level. The game may place one on the Q's own cell, where the Q hides
// it and catches the Q on the first move; the board then shows one letter fewer.
const FIRST_LEVEL_CHASERS = 10;

// Games dealt until the first board has count safe moves in a row (findSafeMoves), so that a
// test of the moves never ends its game by chance: a board crowded round the Q has none, nor
// one with a chaser hidden under the Q, and another game is dealt. start opens a game and
// resolves to { page, board }, the first level's board screen. Resolves to { page, moves }.
async function dealSafeMoves(start, count) {
  for (let deal = 1; deal <= 10; ++deal) {
    const { page, board } = await start();
    if (findPieces(board, "MSKH").length < FIRST_LEVEL_CHASERS) continue;
    const moves = findSafeMoves(board, count);
    if (moves) return { page, moves };
  }
  throw new Error(`ten boards without ${count} moves in a row safe from the chasers`);
}

// The cells where screen differs from the title the game draws (expected_title.cpp), a line each.
function findTitleMismatches(screen) {
  const expected = JSON.parse(
    execFileSync(process.execPath, [expectedTitleProgram], { encoding: "utf8" }),
  );
  const mismatches = [];
  for (let row = 0; row < SCREEN.rows; ++row) {
    for (let column = 0; column < SCREEN.columns; ++column) {
      const shown = [screen.text[row][column], screen.fg[row][column]];
      const wanted = [expected.text[row][column], expected.fg[row][column]];
      if (shown[0] !== wanted[0] || shown[1] !== wanted[1]) {
        mismatches.push(
          `row ${row + 1} column ${column + 1}: '${shown[0]}' in ${shown[1]}, not '${wanted[0]}' in ${wanted[1]}`,
        );
      }
    }
  }
  return mismatches;
}

module.exports = {
  usePageSession,
  findPlayer,
  startGame,
  samePlace,
  findPlayerAfter,
  isInsideWalls,
  stepOf,
  isClearAround,
  dealSafeMoves,
  findTitleMismatches,
};
