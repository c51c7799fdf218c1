// The page as a player meets it in Chromium: the title cell by cell and in real pixels, moves
// from the keyboard and the on-screen keypad, a key that is not a character, the keys left to
// the browser, the way out through Esc and a new run after it (the whole page for players is
// in page_player_test.js, its layout in page_layout_test.js).
// Run by ctest in the web build (ZARNOVIK_PAGE_DIR and ZARNOVIK_EXPECTED_TITLE set there).
"use strict";

const assert = require("node:assert/strict");
const { describe, it } = require("./timed_cases.js");

const {
  readScreen,
  waitForScreen,
  showsTitle,
  showsBoard,
  findPieces,
} = require("../../driver/web/page_driver.js");
const {
  usePageSession,
  findPlayer,
  startGame,
  samePlace,
  findPlayerAfter,
  dealSafeMoves,
  findTitleMismatches,
} = require("./page_session.js");

const CHASERS = "MSKH";

// The console's colours as "#rrggbb", from src/console/palette_rgb.hpp (the page_facts test
// holds the file to it).
const PALETTE = require("../../web/game_facts.json").palette.map((hex) =>
  [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16)),
);

const { newGamePage, checkOpenedPages } = usePageSession();

// Chasers step diagonally, so a step is the larger of the two distances.
function farthestPieceSteps(screen, player) {
  const steps = findPieces(screen, `${CHASERS}@`).map(({ row, column }) =>
    Math.max(Math.abs(row - player.row), Math.abs(column - player.column)),
  );
  return Math.max(...steps);
}

describe("the title", () => {
  it("shows every cell of the title screen in its colour", async () => {
    const page = await newGamePage();
    const mismatches = findTitleMismatches(await waitForScreen(page, showsTitle));
    assert.deepEqual(mismatches, [], `${mismatches.length} cells differ`);
  });

  it("paints the colour the hook reports, and blanks black", async () => {
    const page = await newGamePage();
    const screen = await waitForScreen(page, showsTitle);
    // The first mark of every colour the title uses, and a blank.
    const cases = [{ name: "blank", cell: { row: 23, column: 0 } }];
    for (let row = 0; row < 25; ++row) {
      for (let column = 0; column < 80; ++column) {
        const foreground = screen.fg[row][column];
        if (
          screen.text[row][column] === " " ||
          cases.some(({ name }) => name === `colour ${foreground}`)
        )
          continue;
        cases.push({ name: `colour ${foreground}`, cell: { row, column } });
      }
    }
    assert.deepEqual(cases.map(({ name }) => name).sort(), ["blank", "colour 12", "colour 15"]);
    for (const { name, cell } of cases) {
      const wanted =
        screen.text[cell.row][cell.column] === " "
          ? PALETTE[0]
          : PALETTE[screen.fg[cell.row][cell.column]];
      const brightest = await page.evaluate(({ row, column }) => {
        const canvas = document.getElementById("screen");
        const width = canvas.width / 80;
        const height = canvas.height / 25;
        const pixels = canvas
          .getContext("2d")
          .getImageData(column * width, row * height, width, height).data;
        let best = [0, 0, 0];
        for (let at = 0; at < pixels.length; at += 4) {
          if (pixels[at] + pixels[at + 1] + pixels[at + 2] > best[0] + best[1] + best[2]) {
            best = [pixels[at], pixels[at + 1], pixels[at + 2]];
          }
        }
        return best;
      }, cell);
      assert.deepEqual(
        brightest,
        wanted,
        `${name} at row ${cell.row + 1} column ${cell.column + 1}`,
      );
    }
  });

  it("fits the screen in whole device pixels per cell at any pixel ratio, and refits when it changes", async () => {
    const viewport = { width: 1000, height: 700 };
    const measure = (page) =>
      page.evaluate(() => {
        const canvas = document.getElementById("screen");
        const { width, height } = canvas.getBoundingClientRect();
        return {
          width,
          height,
          pixelWidth: canvas.width,
          pixelHeight: canvas.height,
          focused: document.activeElement === canvas,
        };
      });
    const expectFitted = (box, deviceScaleFactor) => {
      const context = `at device pixel ratio ${deviceScaleFactor}: ${JSON.stringify(box)}`;
      assert.equal(box.pixelWidth % 80, 0, context);
      assert.equal(box.pixelHeight % 25, 0, context);
      assert.equal(box.pixelWidth / 80, box.pixelHeight / 25 / 2, context);
      assert.ok(Math.abs(box.width * deviceScaleFactor - box.pixelWidth) < 0.5, context);
      assert.ok(Math.abs(box.height * deviceScaleFactor - box.pixelHeight) < 0.5, context);
      assert.ok(box.width <= viewport.width && box.height <= viewport.height, context);
    };
    for (const deviceScaleFactor of [1, 1.5, 2, 3]) {
      const page = await newGamePage({ deviceScaleFactor, viewport });
      await waitForScreen(page, showsTitle);
      const box = await measure(page);
      expectFitted(box, deviceScaleFactor);
      assert.ok(
        box.focused,
        `the canvas has the focus on load at device pixel ratio ${deviceScaleFactor}`,
      );
    }

    const page = await newGamePage({ deviceScaleFactor: 1, viewport });
    await waitForScreen(page, showsTitle);
    const before = await measure(page);
    const session = await page.context().newCDPSession(page);
    await session.send("Emulation.setDeviceMetricsOverride", {
      ...viewport,
      deviceScaleFactor: 2,
      mobile: false,
    });
    await page.waitForFunction(
      (width) => document.getElementById("screen").width !== width,
      before.pixelWidth,
      {
        timeout: 5000,
      },
    );
    expectFitted(await measure(page), 2);
    assert.ok(showsTitle(await readScreen(page)));
  });
});

describe("playing", () => {
  it("moves the Q one cell for a digit key", async () => {
    const {
      page,
      moves: [{ key, target }],
    } = await dealSafeMoves(async () => {
      const page = await newGamePage();
      return { page, board: await startGame(page) };
    }, 1);
    await page.keyboard.press(key);
    assert.deepEqual(
      await findPlayerAfter(page, (screen) => samePlace(findPieces(screen, "Q")[0], target)),
      target,
    );
  });

  it("lets one turn pass for a key that is not a character", async () => {
    const page = await newGamePage();
    const board = await startGame(page);
    const start = findPlayer(board);
    const farthest = farthestPieceSteps(board, start);
    await page.keyboard.press("ArrowUp");
    const after = await waitForScreen(
      page,
      (screen) => screen.text.join("") !== board.text.join(""),
    );
    assert.deepEqual(findPlayer(after), start, "an arrow key is no move");
    assert.equal(farthestPieceSteps(after, start), farthest - 1);
  });

  it("moves the Q from the on-screen keypad, and keeps the focus on the canvas", async () => {
    const {
      page,
      moves: [{ key, target }],
    } = await dealSafeMoves(async () => {
      const page = await newGamePage();
      await waitForScreen(page, showsTitle);
      await page.click("#keypad button[data-key='5']");
      return { page, board: await waitForScreen(page, showsBoard) };
    }, 1);
    await page.click(`#keypad button[data-key='${key}']`);
    assert.deepEqual(
      await findPlayerAfter(page, (screen) => samePlace(findPieces(screen, "Q")[0], target)),
      target,
    );
    assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
    await page.evaluate(() => document.activeElement.blur());
    await page.mouse.click(5, 5);
    assert.equal(
      await page.evaluate(() => document.activeElement.id),
      "screen",
      "a click gives the canvas the focus",
    );
    await page.click("#keypad button[data-key='Escape']");
    await waitForScreen(page, (screen) => screen.text[24].startsWith("Press any key to continue"));
  });

  it("takes the game's keys from the browser, and leaves it Ctrl, Meta and Alt combinations", async () => {
    const page = await newGamePage();
    await waitForScreen(page, showsTitle);
    const cases = [
      { key: "7", taken: true },
      { key: "ArrowLeft", taken: true },
      { key: "Clear", taken: true },
      { key: "Escape", taken: true },
      { key: "Enter", taken: true },
      { key: "F1", taken: false },
      { key: "F5", taken: false },
      { key: "F11", taken: false },
      { key: "F5", shiftKey: true, taken: false },
      { key: "F2", taken: true },
      { key: "F2", shiftKey: true, taken: false },
      { key: "Tab", taken: false },
      { key: "Tab", shiftKey: true, taken: false },
      { key: "Backspace", taken: false },
      { key: " ", taken: true },
      { key: "r", ctrlKey: true, taken: false },
      { key: "l", metaKey: true, taken: false },
      { key: "ArrowLeft", altKey: true, taken: false },
      { key: "Shift", shiftKey: true, taken: false },
      { key: "Dead", taken: false },
    ];
    for (const { taken, ...init } of cases) {
      const prevented = await page.evaluate((eventInit) => {
        const event = new KeyboardEvent("keydown", {
          ...eventInit,
          bubbles: true,
          cancelable: true,
        });
        document.getElementById("screen").dispatchEvent(event);
        return event.defaultPrevented;
      }, init);
      assert.equal(prevented, taken, JSON.stringify(init));
    }
  });
});

describe("the way out", () => {
  for (const restart of ["key", "click"]) {
    it(`ends on Esc and a key, then starts a new run on a ${restart}`, async () => {
      const page = await newGamePage();
      await waitForScreen(page, showsTitle);
      await page.keyboard.press("Escape");
      await waitForScreen(page, (screen) =>
        screen.text[24].startsWith("Press any key to continue"),
      );
      assert.equal(await page.evaluate(() => window.zarnovik.status()), null);
      await page.keyboard.press("y");
      await page.waitForFunction(() => window.zarnovik.status() !== null);
      assert.equal(await page.evaluate(() => window.zarnovik.status()), 0);
      assert.equal(
        await page.textContent("#notice"),
        "Game over — press a key or tap to play again",
      );
      assert.doesNotMatch(
        (await readScreen(page)).text[24],
        /Press any key/,
        "the screen's own prompt is gone",
      );

      if (restart === "key") {
        await page.keyboard.press("Enter");
      } else {
        await page.mouse.click(5, 5);
      }
      await page.waitForFunction(() => window.zarnovik.status() === null);
      const screen = await waitForScreen(page, showsTitle);
      assert.notEqual(screen.text[24].trim(), "Press any key to continue");
      assert.equal(await page.textContent("#notice"), "");
      // The key that started the run is not the title's key: the title waits for another.
      await page.waitForFunction(() => window.zarnovik.frames() > 10);
      assert.ok(showsTitle(await readScreen(page)));
    });
  }
});

describe("every page", checkOpenedPages);
