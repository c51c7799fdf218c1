// The page for players in Chromium: the keys held to the console's key vocabulary, the
// browser's keys and the focus left to it, the keypad and the screen under fingers, every
// frame painted when frames run late, what a screen reader hears, the end of a run, a page
// that cannot load its module, and the installed game playing offline.
// Run by ctest in the web build (ZARNOVIK_PAGE_DIR, ZARNOVIK_EXPECTED_KEYS set there).
"use strict";

const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const { describe, it } = require("./timed_cases.js");
const path = require("node:path");

const {
  openPage,
  readScreen,
  waitForScreen,
  showsTitle,
  showsBoard,
  findPieces,
} = require("../../driver/web/page_driver.js");
const { startPageServer } = require("../../driver/web/page_server.js");
const {
  usePageSession,
  findPlayer,
  startGame,
  samePlace,
  findPlayerAfter,
  isInsideWalls,
  stepOf,
  isClearAround,
  dealSafeMoves,
} = require("./page_session.js");

const expectedKeysProgram =
  process.env.ZARNOVIK_EXPECTED_KEYS ||
  path.join(__dirname, "../../build-web/tests/browser/zarnovik_expected_keys.js");

const { newGamePage, checkOpenedPages, browser } = usePageSession();
const pageDir = process.env.ZARNOVIK_PAGE_DIR || path.join(__dirname, "../../build-web/web");

// How many keys the console's queue keeps (src/console/key_queue.hpp).
const KEY_QUEUE_LENGTH = require("../../web/game_facts.json").keyQueueLength;
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, phone: true };
const END_SENTENCE = "Game over — press a key or tap to play again";

const centreOf = (page, selector) =>
  page.evaluate((wanted) => {
    const { left, top, width, height } = document.querySelector(wanted).getBoundingClientRect();
    return { x: left + width / 2, y: top + height / 2 };
  }, selector);

const activeElement = (page) =>
  page.evaluate(
    () =>
      document.activeElement.id ||
      document.activeElement.dataset.key ||
      document.activeElement.tagName,
  );

// WCAG's contrast ratio of two "rgb(r, g, b)" colours.
function contrast(first, second) {
  const luminance = (colour) => {
    const [r, g, b] = colour
      .match(/\d+(\.\d+)?/g)
      .slice(0, 3)
      .map((value) => {
        const channel = Number(value) / 255;
        return channel <= 0.03928 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4;
      });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

// A server in front of the page's that sends one file with "Vary: *": the file arrives whole,
// but no cache may store it. Resolves to { url, close }.
async function startVaryingProxy(pageUrl, file) {
  const page = new URL(pageUrl);
  const proxy = http.createServer((request, response) => {
    const upstream = http.request(
      new URL(request.url, page),
      { method: request.method, headers: { ...request.headers, host: page.host } },
      (answer) => {
        const headers = { ...answer.headers };
        if (new URL(request.url, page).pathname.endsWith(`/${file}`)) headers.vary = "*";
        response.writeHead(answer.statusCode, headers);
        answer.pipe(response);
      },
    );
    upstream.on("error", () => response.destroy());
    request.pipe(upstream);
  });
  await new Promise((resolve) => proxy.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${proxy.address().port}/`,
    close: () =>
      new Promise((done) => {
        proxy.close(done);
        proxy.closeAllConnections();
      }),
  };
}

// The origin's cache names once they satisfy predicate (a new worker fills and drops caches
// some time after the page that brought it has loaded).
async function waitForCaches(page, predicate, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  let names = [];
  while (Date.now() < deadline) {
    names = await page.evaluate(() => caches.keys());
    if (predicate(names)) return names;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(
    `the caches did not arrive in ${timeoutMs} ms; last seen: ${JSON.stringify(names)}`,
  );
}

describe("the keys", () => {
  it("gives the keys that are not characters the console's codes", async () => {
    const codes = JSON.parse(
      execFileSync(process.execPath, [expectedKeysProgram], { encoding: "utf8" }),
    );
    const page = await newGamePage();
    const cases = [
      ["Home", "", "Home"],
      ["ArrowUp", "", "Up"],
      ["PageUp", "", "PageUp"],
      ["ArrowLeft", "", "Left"],
      ["Clear", "", "Center"],
      ["ArrowRight", "", "Right"],
      ["End", "", "End"],
      ["ArrowDown", "", "Down"],
      ["PageDown", "", "PageDown"],
      ["Insert", "", "Insert"],
      ["Delete", "", "Delete"],
      ["Enter", "NumpadEnter", "KeypadEnter"],
      ["F2", "", "F2"],
    ];
    assert.deepEqual(
      cases.map(([, , name]) => name).sort(),
      Object.keys(codes).sort(),
      "every named key has a case",
    );
    for (const [key, code, name] of cases) {
      assert.deepEqual(
        await page.evaluate(([k, c]) => window.zarnovik.keyText(k, c), [key, code]),
        [0, codes[name]],
        key,
      );
    }
    for (let number = 1; number <= 24; ++number) {
      if (number === 2) continue;
      assert.equal(
        await page.evaluate((k) => window.zarnovik.keyText(k), `F${number}`),
        null,
        `F${number} stays the browser's`,
      );
    }
  });

  it("lets Tab move the focus from the screen to the keypad and back", async () => {
    const page = await newGamePage();
    await waitForScreen(page, showsTitle);
    assert.equal(await activeElement(page), "screen");
    await page.keyboard.press("Tab");
    assert.equal(await activeElement(page), "7");
    await page.keyboard.press("Shift+Tab");
    assert.equal(await activeElement(page), "screen");
    assert.ok(showsTitle(await readScreen(page)), "Tab was no key for the game");
  });

  it("presses a keypad button activated from the keyboard once", async () => {
    const {
      page,
      moves: [{ key, target }],
    } = await dealSafeMoves(async () => {
      const page = await newGamePage();
      return { page, board: await startGame(page) };
    }, 1);
    await page.focus(`#keypad button[data-key='${key}']`);
    await page.keyboard.press("Enter");
    assert.deepEqual(
      await findPlayerAfter(page, (screen) => samePlace(findPieces(screen, "Q")[0], target)),
      target,
    );
  });

  it("shows a focus ring of at least 3:1 on the screen and the keys", async () => {
    const page = await newGamePage();
    await waitForScreen(page, showsTitle);
    await page.keyboard.press("Tab");
    await page.keyboard.press("Shift+Tab");
    for (const selector of ["#screen", "#keypad button[data-key='7']"]) {
      await page.focus(selector);
      const ring = await page.evaluate((wanted) => {
        const style = getComputedStyle(document.querySelector(wanted));
        return {
          style: style.outlineStyle,
          width: parseFloat(style.outlineWidth),
          colour: style.outlineColor,
          page: getComputedStyle(document.documentElement).backgroundColor,
        };
      }, selector);
      assert.notEqual(ring.style, "none", selector);
      assert.ok(ring.width >= 2, `${selector}: ${JSON.stringify(ring)}`);
      assert.ok(contrast(ring.colour, ring.page) >= 3, `${selector}: ${JSON.stringify(ring)}`);
    }
  });

  it("keeps as many keys waiting as the console's queue, and no more", async () => {
    const page = await newGamePage();
    await waitForScreen(page, showsTitle);
    const waiting = await page.evaluate(() => {
      for (let count = 0; count < 100000; ++count) {
        document
          .getElementById("screen")
          .dispatchEvent(
            new KeyboardEvent("keydown", { key: "x", bubbles: true, cancelable: true }),
          );
      }
      return window.zarnovik.waitingKeys();
    });
    assert.equal(waiting, KEY_QUEUE_LENGTH);
  });
});

describe("fingers", () => {
  it("starts a game on a tap on the title, and leaves no double-tap zoom to wait for", async () => {
    const page = await newGamePage(PHONE);
    await waitForScreen(page, showsTitle);
    // Set on the root, it holds for everything inside (a browser intersects the ancestors').
    assert.equal(
      await page.evaluate(() => getComputedStyle(document.documentElement).touchAction),
      "manipulation",
    );
    const { x, y } = await centreOf(page, "#screen");
    await page.touchscreen.tap(x, y);
    await waitForScreen(page, showsBoard);
  });

  it("takes two overlapping touches on the keypad as two keys", async () => {
    // Up or down with one finger, right or left with the other, both down before either
    // lifts: two turns, the pair whose cells no chaser can reach in them (nor the wall stop).
    // A board crowded round the Q has none: another game is dealt.
    const findSafePair = (board, start) =>
      ["86", "84", "26", "24"].find(([first, second]) => {
        const ways = [
          stepOf(start, first),
          stepOf(start, second),
          stepOf(stepOf(start, first), second),
        ];
        return (
          ways.every(isInsideWalls) &&
          isClearAround(board, ways[0], 1) &&
          isClearAround(board, ways[1], 1) &&
          isClearAround(board, ways[2], 2)
        );
      });
    let page, start, pair;
    for (let deal = 1; !pair; ++deal) {
      assert.ok(deal <= 10, "ten boards without a pair of moves safe from the chasers");
      page = await newGamePage(PHONE);
      const board = await startGame(page);
      start = findPlayer(board);
      pair = findSafePair(board, start);
    }
    const [vertical, sideways] = pair;
    const target = stepOf(stepOf(start, vertical), sideways);
    const fingers = [];
    for (const [id, key] of [
      [1, vertical],
      [2, sideways],
    ]) {
      fingers.push({ id, ...(await centreOf(page, `#keypad button[data-key='${key}']`)) });
    }
    const session = await page.context().newCDPSession(page);
    await session.send("Input.dispatchTouchEvent", {
      type: "touchStart",
      touchPoints: [fingers[0]],
    });
    await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers });
    await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    assert.deepEqual(
      await findPlayerAfter(page, (screen) => samePlace(findPieces(screen, "Q")[0], target)),
      target,
    );
  });

  it("shows a key pressed while the finger is down, and no longer once it lifts", async () => {
    const page = await newGamePage(PHONE);
    await startGame(page);
    const finger = { id: 1, ...(await centreOf(page, "#keypad button[data-key='5']")) };
    const looksPressed = () =>
      page.evaluate(() => {
        const colourOf = (key) =>
          getComputedStyle(document.querySelector(`#keypad button[data-key='${key}']`))
            .backgroundColor;
        return colourOf("5") !== colourOf("4");
      });
    const session = await page.context().newCDPSession(page);
    await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [finger] });
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await looksPressed(), true, "pressed while down");
    await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    // The browser's own :active may linger a moment after the lift.
    await page.waitForFunction(
      () => {
        const key = document.querySelector("#keypad button[data-key='5']");
        return (
          getComputedStyle(key).backgroundColor ===
          getComputedStyle(document.querySelector("#keypad button[data-key='4']")).backgroundColor
        );
      },
      null,
      { timeout: 2000 },
    );
  });

  // Whether the board stays as it is for a while after act(), and the menu events act()
  // raised, each with whether the page kept the browser's menu away.
  async function staysUnchanged(page, act) {
    await page.evaluate(() => {
      if (!window.menus)
        window.addEventListener("contextmenu", (event) =>
          window.menus.push(event.defaultPrevented),
        );
      window.menus = [];
    });
    const before = await readScreen(page);
    await act();
    await new Promise((resolve) => setTimeout(resolve, 400));
    const after = await readScreen(page);
    return {
      unchanged: JSON.stringify(after) === JSON.stringify(before),
      menus: await page.evaluate(() => window.menus),
    };
  }

  it("plays no turn and opens no menu on a right-click of the screen or a key", async () => {
    const page = await newGamePage();
    await startGame(page);
    for (const selector of ["#screen", "#keypad button[data-key='6']"]) {
      const { x, y } = await centreOf(page, selector);
      const { unchanged, menus } = await staysUnchanged(page, () =>
        page.mouse.click(x, y, { button: "right" }),
      );
      assert.ok(unchanged, `${selector}: no turn`);
      assert.deepEqual(menus, [true], `${selector}: the menu kept away`);
    }
  });

  it("takes no key from a long press or a pinch on the screen, and the page is not zoomed", async () => {
    const page = await newGamePage(PHONE);
    await startGame(page);
    const { x, y } = await centreOf(page, "#screen");
    const session = await page.context().newCDPSession(page);
    const touch = (type, touchPoints) =>
      session.send("Input.dispatchTouchEvent", { type, touchPoints });
    const longPress = await staysUnchanged(page, async () => {
      await touch("touchStart", [{ id: 1, x, y }]);
      await new Promise((resolve) => setTimeout(resolve, 700));
      await touch("touchEnd", []);
    });
    assert.ok(longPress.unchanged, "a long press is no key");
    const pinch = await staysUnchanged(page, async () => {
      await touch("touchStart", [{ id: 1, x: x - 10, y }]);
      await touch("touchStart", [
        { id: 1, x: x - 10, y },
        { id: 2, x: x + 10, y },
      ]);
      for (let step = 1; step <= 5; ++step) {
        await touch("touchMove", [
          { id: 1, x: x - 10 - 15 * step, y },
          { id: 2, x: x + 10 + 15 * step, y },
        ]);
      }
      await touch("touchEnd", []);
    });
    assert.ok(pinch.unchanged, "a pinch is no key");
    assert.equal(await page.evaluate(() => visualViewport.scale), 1, "the page is not zoomed");
    // A tap still is a key.
    const tap = await staysUnchanged(page, () => page.touchscreen.tap(x, y));
    assert.equal(tap.unchanged, false, "a tap is a key");
  });

  it("shows no focus ring on a touch screen at load or after a tap, and says to turn the phone upright", async () => {
    const page = await newGamePage(PHONE);
    await waitForScreen(page, showsTitle);
    const ringShown = () => page.evaluate(() => document.querySelector(":focus-visible") !== null);
    assert.equal(await activeElement(page), "screen");
    assert.equal(await ringShown(), false, "no ring at load");
    await page.touchscreen.tap(
      ...Object.values(await centreOf(page, "#keypad button[data-key='5']")),
    );
    assert.equal(await ringShown(), false, "no ring after a tap");
    assert.match(
      await page.locator("#turn-note").innerText(),
      /Turn the phone on its side for a bigger board/,
    );
    for (const options of [{ ...PHONE, viewport: { width: 844, height: 390 } }, {}]) {
      const other = await newGamePage(options);
      await waitForScreen(other, showsTitle);
      assert.equal(await other.locator("#turn-note").isVisible(), false, JSON.stringify(options));
    }
  });
});

// Before the page loads: the browser's random words (the game's seed) fixed, so that one
// board comes every time, and every key text the module takes recorded as window.takenKeys.
function fixSeedAndRecordKeys(seed) {
  const random = crypto.getRandomValues.bind(crypto);
  let words = 0;
  crypto.getRandomValues = (array) => {
    if (!(array instanceof Uint32Array && array.length === 1)) return random(array);
    array[0] = words++ % 2 === 0 ? 0 : seed;
    return array;
  };
  window.takenKeys = [];
  let create = null;
  Object.defineProperty(window, "createZarnovik", {
    configurable: true,
    set: (made) => {
      create = made;
    },
    get: () => (options) => {
      const takeKey = options.takeKey;
      options.takeKey = () => {
        const key = takeKey();
        if (key) window.takenKeys.push(String.fromCharCode(...key));
        return key;
      };
      return create(options);
    },
  });
}

describe("the keypad", () => {
  // A board whose Q starts by the top wall, at column 3 of row 1, and lives through the
  // table; the cases run in this order, each from where the last one left the Q.
  const SEED = 34;
  const STEPS = {
    7: [-1, -1],
    8: [-1, 0],
    9: [-1, 1],
    4: [0, -1],
    5: [0, 0],
    6: [0, 1],
    1: [1, -1],
    2: [1, 0],
    3: [1, 1],
  };
  const inside = (value, last) => Math.min(last, Math.max(1, value));

  it("sends each button's own key: digits move or meet a wall, * and + teleport, 0 waits, Esc ends", async () => {
    const page = await newGamePage({
      prepare: (opening) => opening.addInitScript(fixSeedAndRecordKeys, SEED),
    });
    let place = findPlayer(await startGame(page));
    assert.equal(place.row, 1, `seed ${SEED} starts the Q by the top wall`);
    const taken = () => page.evaluate(() => window.takenKeys.slice(1));
    const press = (key) => page.click(`#keypad button[data-key='${key}']`);
    let walls = 0;
    for (const key of ["8", "7", "9", "4", "6", "1", "2", "3", "5"]) {
      const [rowStep, columnStep] = STEPS[key];
      const target = {
        row: inside(place.row + rowStep, 21),
        column: inside(place.column + columnStep, 78),
      };
      if (target.row !== place.row + rowStep || target.column !== place.column + columnStep)
        ++walls;
      const frames = await page.evaluate(() => window.zarnovik.frames());
      await press(key);
      await page.waitForFunction(
        (count) => window.zarnovik.waitingKeys() === 0 && window.zarnovik.frames() > count + 1,
        frames,
      );
      const screen = await readScreen(page);
      assert.ok(showsBoard(screen), `${key} left the game on its board`);
      place = findPlayer(screen);
      assert.deepEqual(place, target, `${key}: ${screen.text.join("\n")}`);
    }
    assert.ok(walls >= 2, "some moves met the wall");
    for (const key of ["*", "+"]) {
      const before = place;
      await press(key);
      place = await findPlayerAfter(
        page,
        (screen) => !samePlace(findPieces(screen, "Q")[0], before),
      );
      assert.ok(showsBoard(await readScreen(page)), `${key} left the game on its board`);
    }
    // 0: the board moves on without a key.
    await press("0");
    const waitingFrom = await readScreen(page);
    await waitForScreen(page, (screen) => screen.text.join("") !== waitingFrom.text.join(""));
    await press("Escape");
    await waitForScreen(page, (screen) => screen.text[24].startsWith("Press any key to continue"));
    assert.deepEqual(await taken(), [
      "8",
      "7",
      "9",
      "4",
      "6",
      "1",
      "2",
      "3",
      "5",
      "*",
      "+",
      "0",
      "\x1b",
    ]);
  });

  // A board that 0 clears by waiting, its 10 wrecks paying the full stock of safe teleports.
  const STOCKED_SEED = 213;
  const stockOf = (screen) => Number(screen.text[22].match(/Safe Teleports = *(\d+)/)[1]);

  it("waits out a level on 0, then + lands safely for one of the stock and * teleports for none", async () => {
    const page = await newGamePage({
      prepare: (opening) => opening.addInitScript(fixSeedAndRecordKeys, STOCKED_SEED),
    });
    await startGame(page);
    const press = (key) => page.click(`#keypad button[data-key='${key}']`);
    await press("0");
    await waitForScreen(page, (screen) => screen.text.join("").includes("Yahoo!"), 30000);
    let screen = await waitForScreen(
      page,
      (shown) => showsBoard(shown) && !shown.text.join("").includes("Yahoo!"),
      5000,
    );
    assert.equal(
      stockOf(screen),
      10,
      `seed ${STOCKED_SEED} clears level 1 waiting: ${screen.text[22]}`,
    );
    const before = screen;
    await press("+");
    screen = await waitForScreen(page, (shown) => stockOf(shown) === 9);
    const landed = findPlayer(screen);
    assert.ok(!samePlace(landed, findPlayer(before)), "+ moved the Q");
    // Wrecks stay where they are; a chaser on the landing cell would have caught the Q.
    assert.notEqual(before.text[landed.row][landed.column], "@", "+ landed on no wreck");
    assert.ok(!screen.text.join("").includes("AIEEEEEE"), "+ landed on no chaser");
    await press("*");
    screen = await waitForScreen(page, (shown) => !samePlace(findPieces(shown, "Q")[0], landed));
    assert.equal(stockOf(screen), 9, "* costs no safe teleport");
    assert.deepEqual(await page.evaluate(() => window.takenKeys.slice(1)), ["0", "+", "*"]);
  });
});

describe("frames", () => {
  it("yields to the browser between frames even when frames start late", async () => {
    const page = await newGamePage();
    await waitForScreen(page, showsTitle);
    // Five stalls of 150 ms: each frame after one begins late, and at once.
    const result = await page.evaluate(
      () =>
        new Promise((resolve) => {
          const startFrames = window.zarnovik.frames();
          let stalls = 0;
          const timer = setInterval(() => {
            const until = performance.now() + 150;
            while (performance.now() < until);
            if (++stalls === 5) {
              clearInterval(timer);
              setTimeout(
                () =>
                  resolve({
                    frames: window.zarnovik.frames() - startFrames,
                    inOneTask: window.zarnovik.framesInOneTask(),
                  }),
                300,
              );
            }
          }, 250);
        }),
    );
    assert.ok(result.frames > 10, JSON.stringify(result));
    assert.equal(
      result.inOneTask,
      0,
      `frames handed over in the task of the frame before: ${JSON.stringify(result)}`,
    );
  });
});

describe("a screen reader", () => {
  it("finds the game area, its key guide and the keypad's keys by what they do", async () => {
    const page = await newGamePage();
    await waitForScreen(page, showsTitle);
    const game = page.getByRole("application", { name: /Zarnovik/ });
    assert.equal(await game.count(), 1);
    assert.match(
      await page.evaluate(
        () =>
          document.getElementById(
            document.getElementById("screen").getAttribute("aria-describedby"),
          ).textContent,
      ),
      /one turn[\s\S]*Tab/,
    );
    assert.equal(await page.getByRole("group", { name: "Keypad" }).count(), 1);
    for (const name of [
      "7, up left",
      "8, up",
      "5, stay",
      "0, wait",
      "star, teleport",
      "plus, safe teleport",
      "Esc, quit",
    ]) {
      assert.equal(
        await page
          .getByRole("group", { name: "Keypad" })
          .getByRole("button", { name, exact: true })
          .count(),
        1,
        name,
      );
    }
  });

  it("hears the title, the status line, the level's end and the end, and no more than every few seconds in Waiting", async () => {
    const page = await newGamePage();
    const said = () => page.textContent("#announcer");
    await page.waitForFunction(() =>
      /Zarnovik.*Hit Any Key/.test(document.getElementById("announcer").textContent),
    );
    await page.evaluate(() => {
      window.announcements = [];
      new MutationObserver(() =>
        window.announcements.push(document.getElementById("announcer").textContent),
      ).observe(document.getElementById("announcer"), {
        childList: true,
        characterData: true,
        subtree: true,
      });
    });
    await startGame(page);
    await page.waitForFunction(() =>
      /Energy \d+, safe teleports \d+/.test(document.getElementById("announcer").textContent),
    );
    const waitStart = Date.now();
    await page.keyboard.press("0");
    await page.waitForFunction(
      () => /AIEEEEEE!\?|Yahoo!/.test(document.getElementById("announcer").textContent),
      null,
      { timeout: 30000 },
    );
    const seconds = (Date.now() - waitStart) / 1000;
    const inWaiting = await page.evaluate(() => window.announcements.length);
    // The board, and then at most one status line every 3 s, and the callout.
    assert.ok(
      inWaiting <= 3 + Math.ceil(seconds / 3),
      `${inWaiting} announcements in ${seconds} s: ${await page.evaluate(() => JSON.stringify(window.announcements))}`,
    );
    await page.keyboard.press("Escape");
    await page.waitForFunction(() =>
      /Press any key to continue/.test(document.getElementById("announcer").textContent),
    );
    await page.keyboard.press("y");
    // Each sentence in one live region: the end's in the notice (role=status) alone.
    await page.waitForFunction(
      (sentence) => document.getElementById("notice").textContent === sentence,
      END_SENTENCE,
    );
    assert.notEqual(await said(), END_SENTENCE);
    assert.ok(!(await page.evaluate(() => window.announcements)).includes(END_SENTENCE));
  });
});

// A page that records every change of every live region on it from the start, as
// window.heard: { region, text, at }, and the time of the last key pressed, as window.keyAt.
const newListenedPage = () =>
  newGamePage({ prepare: (opening) => opening.addInitScript(listenToLiveRegions) });

function listenToLiveRegions() {
  // From before the document is parsed: the title may be said before it has been.
  window.heard = [];
  const regionOf = (node) => {
    const element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
    return element && element.closest("[aria-live], [role=status], [role=alert]");
  };
  new MutationObserver((records) => {
    for (const region of new Set(
      records.map((record) => regionOf(record.target)).filter(Boolean),
    )) {
      window.heard.push({ region: region.id, text: region.textContent, at: performance.now() });
    }
  }).observe(document, { childList: true, characterData: true, subtree: true });
  document.addEventListener("keydown", () => (window.keyAt = performance.now()), true);
}

const heardSince = (page, count) => page.evaluate((from) => window.heard.slice(from), count);

async function hearNext(page, count, pattern, timeout = 5000) {
  await page.waitForFunction(
    ([from, source]) => window.heard.slice(from).some(({ text }) => new RegExp(source).test(text)),
    [count, pattern.source],
    { timeout, polling: 20 },
  );
  return (await heardSince(page, count)).find(({ text }) => pattern.test(text));
}

// What a player hears after a turn, read back: the Q's place when it is said, and every
// piece named, by its offset from the Q ("M left", "K 2 down right", "S 3 up 1 left").
const MOVES = {
  8: [-1, 0],
  9: [-1, 1],
  6: [0, 1],
  3: [1, 1],
  2: [1, 0],
  1: [1, -1],
  4: [0, -1],
  7: [-1, -1],
  5: [0, 0],
};
const WAY_STEPS = { up: [-1, 0], down: [1, 0], left: [0, -1], right: [0, 1] };
// The board's inside as the player counts it: columns 1 to 78, rows 1 to 21.
const LAST_COLUMN = 78;
const LAST_ROW = 21;

// A way's offset: a number before a direction counts its steps; a second direction without
// one goes as far as the first (a diagonal).
function offsetOf(way) {
  const offset = [0, 0];
  let count = null;
  let last = 1;
  for (const word of way.split(" ")) {
    if (/^\d+$/.test(word)) {
      count = Number(word);
      continue;
    }
    const steps = count === null ? last : count;
    offset[0] += WAY_STEPS[word][0] * steps;
    offset[1] += WAY_STEPS[word][1] * steps;
    last = steps;
    count = null;
  }
  return offset;
}

function understand(words) {
  const place = words.match(/Q at column (\d+), row (\d+)/);
  const pieces = [];
  const item =
    /(?:^|[.;] )(M|S|K|H|wreck) ((?:\d+ )?(?:up|down|left|right)(?: (?:\d+ )?(?:left|right))?)(?=[.;])/g;
  for (const [, name, way] of words.matchAll(item)) pieces.push({ name, offset: offsetOf(way) });
  return { place: place && { column: Number(place[1]), row: Number(place[2]) }, pieces };
}

// The move that keeps the nearest chaser furthest once every chaser has stepped toward the
// Q, off wrecks and the walls; a teleport when every move is caught.
function chooseMove({ row, column }, pieces) {
  let best = { key: "*", room: 0 };
  for (const [key, [rowStep, columnStep]] of Object.entries(MOVES)) {
    const to = { row: row + rowStep, column: column + columnStep };
    if (to.row < 1 || to.row > LAST_ROW || to.column < 1 || to.column > LAST_COLUMN) continue;
    const room = Math.min(
      99,
      ...pieces.map(({ name, offset }) => {
        const steps = Math.max(Math.abs(offset[0] - rowStep), Math.abs(offset[1] - columnStep));
        if (name === "wreck") return steps === 0 ? 0 : 99;
        return steps - 1;
      }),
    );
    if (room > best.room) best = { key, room, to };
  }
  return best;
}

const announced = async (page, count) =>
  (await heardSince(page, count)).filter(({ region }) => region === "announcer");

// The next sentence in the announcer after record count.
async function hearSentence(page, count, timeout = 5000) {
  await page.waitForFunction(
    (from) => window.heard.slice(from).some(({ region }) => region === "announcer"),
    count,
    { timeout, polling: 20 },
  );
  // A sentence said twice in a row comes the second time with a blank after it.
  return (await announced(page, count))[0].text.trimEnd();
}

describe("a blind player", () => {
  it("plays level 1 to its end hearing only the live regions, the game's start within 1 s", async () => {
    const page = await newListenedPage();
    await hearNext(page, 0, /Hit Any Key/);
    let count = (await heardSince(page, 0)).length;
    await page.keyboard.press("x");
    const start = await hearNext(page, count, /chasers\. Q at/);
    assert.equal(start.region, "announcer");
    assert.ok(
      start.at - (await page.evaluate(() => window.keyAt)) <= 1000,
      "the level's start heard within 1 s of the key",
    );
    // 9 where one was placed on the Q's cell, hidden under it.
    assert.match(
      start.text,
      /^(10|9) chasers\. Q at column \d+, row \d+\. .*Energy 0, safe teleports 0\.$/,
    );
    let heard = understand(start.text);
    let at = heard.place;
    let turns = 0;
    let checked = 0;
    for (; turns <= 60; ++turns) {
      // Past 60 turns the level is left to end by itself, which is quicker.
      const move = turns < 60 ? chooseMove(at, heard.pieces) : { key: "0" };
      count = (await heardSince(page, 0)).length;
      await page.keyboard.press(move.key);
      const words =
        move.key === "0"
          ? (await hearNext(page, count, /AIEEEEEE|Yahoo/, 30000)).text
          : await hearSentence(page, count);
      if (/AIEEEEEE!\? Caught\.|Yahoo! Level cleared\./.test(words)) break;
      heard = understand(words);
      if (move.to) at = move.to;
      if (heard.place && move.key === "*") {
        at = heard.place;
      } else if (heard.place) {
        assert.deepEqual(heard.place, at, `${move.key}: ${words}`);
      } else if (move.key === "*" || turns % 10 === 0) {
        // Where a teleport lands beside the Q its place goes unsaid; and now and then the
        // whole board tells whether the Q is where the words have led the player.
        count = (await heardSince(page, 0)).length;
        await page.keyboard.press("F2");
        const board = understand(await hearSentence(page, count));
        if (move.key !== "*") {
          assert.deepEqual(board.place, at, `the Q where the moves took it: ${words}`);
          ++checked;
        }
        at = board.place;
      }
    }
    assert.ok(turns <= 60, "the level ended");
    // Only a level lost on its first move leaves nothing to check.
    assert.ok(checked > 0 || turns === 0, "the player moved as the words said");
    // The callout once over its two seconds' hold, then the title or the next level.
    await hearNext(page, count, /Hit Any Key|chasers\. Q at/, 5000);
    const callouts = (await heardSince(page, count)).filter(({ text }) =>
      /AIEEEEEE|Yahoo/.test(text),
    );
    assert.equal(callouts.length, 1, JSON.stringify(callouts));
  });

  it("hears the whole board on F2 and on the Describe button, going on from there, and no turn passes", async () => {
    const page = await newListenedPage();
    await hearNext(page, 0, /Hit Any Key/);
    let count = (await heardSince(page, 0)).length;
    await page.keyboard.press("F2");
    assert.equal(await hearSentence(page, count), "Zarnovik. Hit Any Key.");
    await page.keyboard.press("x");
    const start = understand((await hearNext(page, 0, /chasers\. Q at/)).text);
    const before = await readScreen(page);
    count = (await heardSince(page, 0)).length;
    await page.keyboard.press("F2");
    const first = await hearSentence(page, count);
    assert.match(
      first,
      new RegExp(
        `^Q at column ${start.place.column}, row ${start.place.row}, of 78 by 21\\. 10 chasers, 0 wrecks\\. Energy 0, safe teleports 0\\. .* More on F2\\.$`,
      ),
    );
    count = (await heardSince(page, 0)).length;
    await page.getByRole("button", { name: "Describe the board" }).click();
    const next = await hearSentence(page, count);
    assert.match(next, /^More\. (M|S|K|H) /);
    const named = (text) => understand(text).pieces.length;
    assert.equal(named(first) + named(next), 10, `${first} / ${next}`);
    assert.equal(await page.evaluate(() => window.zarnovik.waitingKeys()), 0);
    assert.deepEqual(await readScreen(page), before, "no turn passed");
  });

  it("places in its live region every sentence the module says, as it says it", async () => {
    const page = await newGamePage({
      prepare: (opening) =>
        opening.addInitScript(() => {
          window.moduleSaid = [];
          window.regionHeld = [];
          let create = null;
          Object.defineProperty(window, "createZarnovik", {
            configurable: true,
            set: (made) => {
              create = made;
            },
            get: () => (options) => {
              const say = options.say;
              options.say = (text, kind) => {
                say(text, kind);
                window.moduleSaid.push({ text, kind });
                window.regionHeld.push(document.getElementById("announcer").textContent);
              };
              return create(options);
            },
          });
        }),
    });
    await page.waitForFunction(() => window.moduleSaid.length > 0);
    // The title's words again on F2, twice; then the level's start and two pages of the board.
    for (const key of ["F2", "F2", "x", "F2", "F2"]) {
      const count = await page.evaluate(() => window.moduleSaid.length);
      await page.keyboard.press(key);
      await page.waitForFunction((from) => window.moduleSaid.length > from, count);
    }
    const { said, held } = await page.evaluate(() => ({
      said: window.moduleSaid,
      held: window.regionHeld,
    }));
    assert.deepEqual(
      said.map(({ kind }) => kind),
      ["callout", "turn", "turn", "callout", "turn", "turn"],
    );
    assert.deepEqual(
      said.slice(0, 3).map(({ text }) => text),
      Array(3).fill("Zarnovik. Hit Any Key."),
    );
    held.forEach((text, index) =>
      assert.equal(text.trimEnd(), said[index].text, `sentence ${index}`),
    );
    // The same sentence again changes the region, so that it is read again.
    assert.ok(held.every((text, index) => index === 0 || text !== held[index - 1]));
  });
});

describe("the end of a run", () => {
  it("says so in one plain sentence in a notice of fixed height, on a phone", async () => {
    const page = await newGamePage(PHONE);
    await waitForScreen(page, showsTitle);
    const noticeBox = () =>
      page.evaluate(() => {
        const notice = document.getElementById("notice");
        return {
          height: notice.getBoundingClientRect().height,
          fits:
            notice.scrollHeight <= notice.clientHeight && notice.scrollWidth <= notice.clientWidth,
        };
      });
    const screenTop = () =>
      page.evaluate(() => document.getElementById("screen").getBoundingClientRect().top);
    const before = { notice: await noticeBox(), top: await screenTop() };
    await page.keyboard.press("Escape");
    await waitForScreen(page, (screen) => screen.text[24].startsWith("Press any key to continue"));
    await page.keyboard.press("y");
    await page.waitForFunction(() => window.zarnovik.status() !== null);
    assert.equal(await page.textContent("#notice"), END_SENTENCE);
    assert.deepEqual(await noticeBox(), before.notice);
    assert.equal(await screenTop(), before.top, "the screen stays where it was");
    const { x, y } = await centreOf(page, "#screen");
    await page.touchscreen.tap(x, y);
    await page.waitForFunction(() => window.zarnovik.status() === null);
    await waitForScreen(page, showsTitle);
  });
});

describe("loading", () => {
  for (const file of ["page.js", "start.js", "zarnovik.js", "zarnovik.wasm"]) {
    it(`says in the notice that ${file} did not load`, async () => {
      const page = await newGamePage({
        prepare: (opening) =>
          opening.route(`**/${file}`, (route) => route.fulfill({ status: 404, body: "" })),
        allowedErrors: [/Failed to load resource.*404/],
      });
      const sentence = `The game could not start: its file ${file} did not load. Reload the page to try again.`;
      await page.waitForFunction(
        (wanted) => document.getElementById("notice").textContent === wanted,
        sentence,
        { timeout: 5000 },
      );
    });
  }
});

describe("installed", () => {
  it("is installable as Chromium judges it", async () => {
    const page = await newGamePage();
    await waitForScreen(page, showsTitle);
    const session = await page.context().newCDPSession(page);
    const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
    // The test's browser context is an incognito one, which is no fault of the page's.
    assert.deepEqual(
      installabilityErrors.filter(({ errorId }) => errorId !== "in-incognito"),
      [],
    );
  });

  it("keeps one cache, the newest build's, once a new build is served", async () => {
    // A copy of the page whose service worker then changes as a new build's would.
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "zarnovik-page-"));
    fs.cpSync(pageDir, folder, { recursive: true });
    const server = await startPageServer(folder);
    try {
      const { page, errors } = await openPage(browser(), server.url);
      await waitForScreen(page, showsTitle);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {
        timeout: 10000,
      });
      const [first] = await page.evaluate(() => caches.keys());
      const build = first.split(" ")[1];
      const worker = path.join(folder, "service_worker.js");
      fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replace(build, `${build}-next`));
      await page.reload();
      const next = first.replace(build, `${build}-next`);
      await waitForCaches(page, (names) => names.length === 1 && names[0] === next);
      await page.reload();
      await waitForScreen(page, showsTitle);
      assert.deepEqual(errors, []);
      await page.context().close();
    } finally {
      await server.close();
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });

  it("keeps to its own caches: two copies on one host and another app keep theirs, and both play offline", async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "zarnovik-copies-"));
    for (const copy of ["a", "b"]) fs.cpSync(pageDir, path.join(folder, copy), { recursive: true });
    const server = await startPageServer(folder);
    const context = await browser().newContext();
    try {
      const page = await context.newPage();
      const errors = [];
      page.on("pageerror", (error) => errors.push(error.message));
      const visit = async (copy) => {
        await page.goto(`${server.url}${copy}/`);
        await waitForScreen(page, showsTitle);
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {
          timeout: 10000,
        });
      };
      await visit("a");
      await page.evaluate(() =>
        caches
          .open("other-app-v1")
          .then((cache) => cache.put("/other-app/data.json", new Response("{}"))),
      );
      await visit("b");
      // The caches builds before these left, named "zarnovik-HEX" for the origin, for each copy.
      await page.evaluate(
        (olderCaches) =>
          Promise.all(
            Object.entries(olderCaches).map(async ([name, files]) => {
              const cache = await caches.open(name);
              await Promise.all(files.map((file) => cache.put(file, new Response("older"))));
            }),
          ),
        Object.fromEntries(
          [
            ["zarnovik-0a1b2c3d4e5f6071", "a"],
            ["zarnovik-8192a3b4c5d6e7f8", "b"],
          ].map(([name, copy]) => [
            name,
            ["", "page.js", "zarnovik.wasm"].map((file) => `${server.url}${copy}/${file}`),
          ]),
        ),
      );
      // A new build of b: its worker drops b's older caches of either naming, and only those.
      const worker = path.join(folder, "b", "service_worker.js");
      const oldNames = await page.evaluate(() => caches.keys());
      const build = oldNames.find((name) => name.endsWith("/b/")).split(" ")[1];
      fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replace(build, `${build}-next`));
      await page.reload();
      const next = `zarnovik ${build}-next ${server.url}b/`;
      const names = await waitForCaches(page, (all) => all.includes(next) && all.length === 4);
      assert.deepEqual(
        names.sort(),
        [
          oldNames.find((name) => name.endsWith("/a/")),
          "zarnovik-0a1b2c3d4e5f6071",
          next,
          "other-app-v1",
        ].sort(),
      );
      const sizes = await page.evaluate(
        (all) =>
          Promise.all(
            all.map((name) =>
              caches
                .open(name)
                .then((cache) => cache.keys())
                .then((keys) => keys.length),
            ),
          ),
        names.sort(),
      );
      assert.ok(
        sizes.every((size) => size > 0),
        `no cache emptied: ${JSON.stringify(names)} ${JSON.stringify(sizes)}`,
      );
      await context.setOffline(true);
      for (const copy of ["a", "b"]) {
        await page.goto(`${server.url}${copy}/`);
        await startGame(page);
      }
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      await server.close();
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });

  // [what goes wrong, the file, whether it is missing (else it comes, but with "Vary: *",
  // which a cache refuses to store)]
  const brokenBuilds = [
    ["a file missing", "icon-192.png", true],
    ["a file missing", "manifest.webmanifest", true],
    ["a file the cache refuses", "page.js", false],
  ];
  for (const [fault, file, isMissing] of brokenBuilds) {
    it(`installs nothing from a build with ${fault} (${file}), and plays on online`, async () => {
      const folder = fs.mkdtempSync(path.join(os.tmpdir(), "zarnovik-broken-"));
      fs.cpSync(pageDir, folder, { recursive: true });
      if (isMissing) fs.rmSync(path.join(folder, file));
      const server = await startPageServer(folder);
      const front = isMissing ? server : await startVaryingProxy(server.url, file);
      const context = await browser().newContext();
      try {
        const page = await context.newPage();
        await page.goto(front.url);
        await startGame(page);
        const outcome = await page.evaluate(async () => {
          const registration = await navigator.serviceWorker.register("service_worker.js");
          const worker = registration.installing || registration.waiting || registration.active;
          const settled = () => worker.state === "redundant" || worker.state === "activated";
          if (!settled())
            await new Promise((done) =>
              worker.addEventListener("statechange", () => settled() && done()),
            );
          return { state: worker.state, caches: await caches.keys() };
        });
        assert.deepEqual(outcome, { state: "redundant", caches: [] });
      } finally {
        await context.close();
        if (front !== server) await front.close();
        await server.close();
        fs.rmSync(folder, { recursive: true, force: true });
      }
    });
  }

  it("loads and plays with its server stopped after one visit, under every address of the page", async () => {
    const server = await startPageServer(pageDir);
    const context = await browser().newContext();
    try {
      const page = await context.newPage();
      const errors = [];
      page.on("pageerror", (error) => errors.push(error.message));
      await page.goto(server.url);
      await waitForScreen(page, showsTitle);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {
        timeout: 10000,
      });
      await server.close();
      for (const address of ["", "?from=home", "index.html", "index.html?from=home"]) {
        await page.goto(`${server.url}${address}`);
        await startGame(page);
      }
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      await server.close();
    }
  });
});

describe("the page's own controls", () => {
  it("fills the screen on Full screen and gives the keyboard back to the game", async () => {
    const page = await newGamePage();
    await waitForScreen(page, showsTitle);
    await page.getByRole("button", { name: "Full screen" }).click();
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    assert.equal(await activeElement(page), "screen");
    await page.getByRole("button", { name: "Full screen" }).click();
    await page.waitForFunction(() => document.fullscreenElement === null);
  });

  it("tells how to play: the keys, the Q, the letters and the wrecks", async () => {
    const page = await newGamePage();
    await waitForScreen(page, showsTitle);
    await page.getByText("How to play").click();
    const help = await page.textContent("#help");
    for (const words of [
      /You are the Q/,
      /M, S, K and H chase you/,
      /@/,
      /Every key is one turn/,
      /0: wait/,
      /\*: teleport/,
      /\+: teleport to a safe place/,
      /Esc: quit/,
    ]) {
      assert.match(help.replace(/\s+/g, " "), words);
    }
    assert.ok(showsTitle(await readScreen(page)), "opening the help was no key for the game");
  });
});

describe("every page", checkOpenedPages);
