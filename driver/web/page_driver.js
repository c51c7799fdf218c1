// Debian's Chromium through playwright-core, and the page read through its test hook
// (window.zarnovik). Shared by the browser tests, scripts/bench-web and scripts/web-screenshot.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const { chromium } = requirePlaywright();

// The game's constants the page is built with: the board's walls are its first and last rows
// and columns.
const { board, looks } = require("../../web/game_facts.json");

function requirePlaywright() {
  try {
    return require("playwright-core");
  } catch (error) {
    throw new Error(
      `playwright-core is not installed: run "npm ci --prefix driver/web" (scripts/test does)\n${error.message}`,
      { cause: error },
    );
  }
}

// $CHROMIUM, else chromium on PATH, else Debian's place for it. playwright's own browser
// downloads are never used.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(folder, name);
      if (folder && fs.existsSync(candidate)) return candidate;
    }
  }
  return "/usr/bin/chromium";
}

// Chromium's sandbox cannot start as root, which CI is; anyone else keeps it.
function launchChromium() {
  const isRoot = typeof process.getuid === "function" && process.getuid() === 0;
  return chromium.launch({ executablePath: findChromium(), args: isRoot ? ["--no-sandbox"] : [] });
}

// A page of its own (a fresh browser context) on the game, with its errors and requests
// recorded: { page, errors, requests }. A phone has touch and a mobile viewport; prepare(page)
// runs before the page loads (to watch or change its requests, say).
async function openPage(
  browser,
  url,
  {
    viewport = { width: 1280, height: 900 },
    deviceScaleFactor = 1,
    phone = false,
    prepare = null,
  } = {},
) {
  const context = await browser.newContext({
    viewport,
    deviceScaleFactor,
    hasTouch: phone,
    isMobile: phone,
  });
  const page = await context.newPage();
  if (prepare) await prepare(page);
  const errors = [];
  const requests = [];
  page.on("pageerror", (error) => errors.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(`console error: ${message.text()}`);
  });
  page.on("request", (request) => requests.push(request.url()));
  await page.goto(url);
  return { page, errors, requests };
}

const readScreen = (page) => page.evaluate(() => window.zarnovik && window.zarnovik.screen());

// Polls the hook until the screen satisfies predicate; returns that screen, or fails with
// the last one seen.
async function waitForScreen(page, predicate, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  let screen = null;
  while (Date.now() < deadline) {
    screen = await readScreen(page);
    if (screen && predicate(screen)) return screen;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  throw new Error(
    `the screen did not arrive in ${timeoutMs} ms; last seen:\n${screen ? screen.text.join("\n") : "(no hook)"}`,
  );
}

// What the screen shows, as the tests and the bench recognise it.
const showsTitle = (screen) =>
  screen.text[5].includes("Zarnovik") && screen.text[7].includes("Hit Any Key");
const showsBoard = (screen) =>
  screen.text[0] === looks.wall.glyph.repeat(board.columns) &&
  screen.text[board.rows - 1].includes("Energy");

// The cells inside the board's walls that hold one of characters: [{ row, column }], from 0.
function findPieces(screen, characters) {
  const pieces = [];
  for (let row = 1; row < board.rows - 1; ++row) {
    for (let column = 1; column < board.columns - 1; ++column) {
      if (characters.includes(screen.text[row][column])) pieces.push({ row, column });
    }
  }
  return pieces;
}

module.exports = {
  launchChromium,
  openPage,
  readScreen,
  waitForScreen,
  showsTitle,
  showsBoard,
  findPieces,
};
