// The page in the other two engines, Firefox ESR (over WebDriver BiDi) and WebKitGTK (over
// WebDriver), ZARNOVIK_ENGINE naming which: the title cell by cell, moves from the keys and the
// keypad, Esc and the end prompt and a new run, and the service worker bringing the page back
// with its server gone. Each test serves the page on a server of its own, so that each has an
// origin, a worker and caches of its own. The title's screenshot goes to
// $ZARNOVIK_SCREENSHOT_DIR. Run by ctest in the web build, WebKitGTK under xvfb-run.
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { after, before, describe, it } = require("./timed_cases.js");

const { launchFirefox } = require("../../driver/web/firefox_page.js");
const { launchWebKit } = require("../../driver/web/webkit_page.js");
const {
  waitForScreen,
  showsTitle,
  showsBoard,
  findPieces,
} = require("../../driver/web/page_driver.js");
const { startPageServer } = require("../../driver/web/page_server.js");
const { findPlayer, samePlace, dealSafeMoves, findTitleMismatches } = require("./page_session.js");

const ENGINES = { firefox: launchFirefox, webkit: launchWebKit };
const engineName = process.env.ZARNOVIK_ENGINE;
const pageDir = process.env.ZARNOVIK_PAGE_DIR || path.join(__dirname, "../../build-web/web");
const screenshotDir = process.env.ZARNOVIK_SCREENSHOT_DIR || os.tmpdir();
const VIEWPORT = { width: 1280, height: 900 };
const END_SENTENCE = "Game over — press a key or tap to play again";

if (!(engineName in ENGINES))
  throw new Error(`ZARNOVIK_ENGINE must be one of ${Object.keys(ENGINES).join(", ")}`);

let engine = null;
const opened = [];

before(async () => {
  engine = await ENGINES[engineName]();
});

after(async () => {
  if (engine) await engine.close();
});

// The game (the built page, or a copy of it in folder) on a server of its own: { page, server },
// both closed after the test.
async function openGame(test, folder = pageDir) {
  const server = await startPageServer(folder);
  test.after(() => server.close());
  const page = await engine.openPage(server.url, VIEWPORT);
  test.after(() => page.close());
  opened.push(page);
  return { page, server };
}

// Polls work (run in the page) until it returns something true, and returns that.
async function waitForPage(page, work, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  let value;
  while (Date.now() < deadline) {
    value = await page.evaluate(work);
    if (value) return value;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`the page did not come to ${work} in ${timeoutMs} ms`);
}

// From the title to the first board, on one key the page takes. Now and then, on a loaded
// machine, a fresh page in Firefox or WebKit has not yet the browser's focus when the title is
// drawn, and a key sent then never reaches it (2 runs of 8 in one of them, never in
// Chromium). So the key is sent once the page holds the focus, and a keydown listener of the
// test's own, which sees every key before the page's does, tells whether it arrived: it is
// sent again only if it did not, so that the game never gets a turn the test does not know of.
async function startGame(page) {
  await waitForScreen(page, showsTitle);
  await page.evaluate(() => {
    window.keysArrived = 0;
    document.addEventListener("keydown", () => ++window.keysArrived, { capture: true });
  });
  await waitForPage(page, () => document.hasFocus() && document.activeElement.id === "screen");
  for (let attempt = 1; ; ++attempt) {
    await page.press("x");
    try {
      await waitForPage(page, () => window.keysArrived > 0, 2000);
      break;
    } catch (error) {
      if (attempt === 3) throw error;
    }
  }
  return waitForScreen(page, showsBoard);
}

describe(`the page in ${engineName}`, () => {
  it("shows every cell of the title in its colour", async (test) => {
    const { page } = await openGame(test);
    const mismatches = findTitleMismatches(await waitForScreen(page, showsTitle));
    assert.deepEqual(mismatches, [], `${mismatches.length} cells differ`);
    fs.mkdirSync(screenshotDir, { recursive: true });
    await page.screenshot(path.join(screenshotDir, `title-${engineName}.png`));
  });

  it("moves the Q from the keys and from the keypad", async (test) => {
    // Both moves planned on the first board, the second clear of the chasers' two turns; a
    // board crowded round the Q has no such pair, and another game is dealt.
    const { page, moves } = await dealSafeMoves(async () => {
      const { page } = await openGame(test);
      return { page, board: await startGame(page) };
    }, 2);
    for (const [via, { key, target }] of [
      ["key", moves[0]],
      ["keypad", moves[1]],
    ]) {
      if (via === "key") {
        await page.press(key);
      } else {
        await page.click(`#keypad button[data-key='${key}']`);
      }
      const screen = await waitForScreen(page, (shown) =>
        samePlace(findPieces(shown, "Q")[0], target),
      );
      assert.deepEqual(findPlayer(screen), target, via);
    }
  });

  it("ends on Esc and the prompt's key, then starts a new run on a key", async (test) => {
    const { page } = await openGame(test);
    await waitForScreen(page, showsTitle);
    await page.press("Escape");
    await waitForScreen(page, (screen) => screen.text[24].startsWith("Press any key to continue"));
    await page.press("y");
    assert.equal(
      await waitForPage(
        page,
        () => window.zarnovik.status() === 0 && document.getElementById("notice").textContent,
      ),
      END_SENTENCE,
    );
    await page.press("Enter");
    await waitForPage(page, () => window.zarnovik.status() === null);
    await waitForScreen(page, showsTitle);
  });

  it("comes back from its service worker with the server gone, as ./ and as index.html, and plays", async (test) => {
    const { page, server } = await openGame(test);
    await waitForScreen(page, showsTitle);
    await waitForPage(page, () => navigator.serviceWorker.controller !== null);
    await server.close();
    await page.reload();
    await startGame(page);
    await page.goto(`${server.url}index.html`);
    await startGame(page);
  });

  it("drops on an upgrade its older caches of either naming, and no other folder's or app's", async (test) => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "zarnovik-upgrade-"));
    test.after(() => fs.rmSync(folder, { recursive: true, force: true }));
    fs.cpSync(pageDir, folder, { recursive: true });
    const { page } = await openGame(test, folder);
    await waitForScreen(page, showsTitle);
    await waitForPage(page, () => navigator.serviceWorker.controller !== null);
    // Older builds named their cache "zarnovik-HEX", whichever folder they were in.
    const [current] = await page.evaluate(async () => {
      const fill = async (name, folderUrl) => {
        const cache = await caches.open(name);
        for (const file of ["", "page.js", "zarnovik.wasm"])
          await cache.put(new URL(file, folderUrl).href, new Response("older"));
      };
      const current = await caches.keys();
      await fill("zarnovik-00aa11bb22cc33dd", location.href);
      await fill("zarnovik-44ee55ff66007788", new URL("/elsewhere/", location.href).href);
      await fill("other-app-v1", new URL("/other-app/", location.href).href);
      return current;
    });
    const build = current.split(" ")[1];
    const worker = path.join(folder, "service_worker.js");
    fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replace(build, `${build}-next`));
    await page.reload();
    const next = current.replace(build, `${build}-next`);
    const names = await waitForPage(page, () =>
      caches
        .keys()
        .then((all) =>
          all.length === 3 && all.some((name) => name.includes("-next")) ? all : null,
        ),
    );
    assert.deepEqual(names.sort(), [next, "other-app-v1", "zarnovik-44ee55ff66007788"].sort());
  });

  it("raised no error on any page", () => {
    assert.ok(opened.length > 0);
    for (const { errors } of opened) assert.deepEqual(errors, []);
  });
});
