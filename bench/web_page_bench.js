// The page's figures in headless Chromium (scripts/bench-web runs this): the page's files
// gzip-compressed, the title drawn after navigation start beside a floor page's (the same title
// drawn on a canvas without the module), a frame of play in the module beside the same frame
// native, a crowded frame's drawing, a key to the moved Q on the canvas and to its spoken
// sentence, frames over 5 s from a wait, the two-second hold at a level's end, and the main
// thread's busy share on the idle title.
// Medians of repeated runs, the ratios of figures taken side by side in this run; every figure
// is printed beside its target.
// Usage: node bench/web_page_bench.js WEB_BUILD NATIVE_BENCH_BUILD (build-web and build-bench:
// the page in WEB_BUILD/web and module_frame_bench built in both).
"use strict";

const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");

const {
  launchChromium,
  openPage,
  waitForScreen,
  showsTitle,
  showsBoard,
  findPieces,
} = require("../driver/web/page_driver.js");
const { startPageServer } = require("../driver/web/page_server.js");
const { writeFloorPage } = require("./web_floor_page.js");

// The game's constants: the screen's and the board's sizes, the palette, the pieces' looks.
const FACTS = require("../web/game_facts.json");

const TITLE_RUNS = 15;
const MODULE_FRAME_RUNS = 7;
const HOLD_RUNS = 3;
const DRAW_RUNS = 21;
const KEY_RUNS = 41;
// The board as full as the game fills it: 1,630 chasers around the Q, walls and status line.
const CROWDED_CHASERS = 1630;
const IDLE_SECONDS = 10;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const row = (name, value, target) =>
  console.log(`${name.padEnd(44)} ${value.padStart(22)}   target ${target}`);
const progress = () => process.stderr.write(".");

// The page's files, and apart from them the icons, which a visit fetches only once installed.
function measureSizes(folder) {
  const sizes = { page: 0, icons: 0 };
  for (const name of fs.readdirSync(folder).sort()) {
    const bytes = fs.readFileSync(path.join(folder, name));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    sizes[name.endsWith(".png") ? "icons" : "page"] += packed;
    row(`  ${name}`, `${bytes.length} B, ${packed} B gzip`, "");
  }
  return sizes;
}

// A frame of walls, the status line and the chasers in the board's letters and colours
// (web/game_facts.json), every interior cell but a few taken, as the module hands it over.
function crowdedFrame() {
  const { screen, board, looks } = FACTS;
  const cells = new Uint8Array(2 * screen.columns * screen.rows);
  const put = (row, column, { glyph, colour }) => {
    cells[2 * (row * screen.columns + column)] = glyph.charCodeAt(0);
    cells[2 * (row * screen.columns + column) + 1] = colour;
  };
  const [bottom, right] = [board.rows - 1, board.columns - 1];
  for (let row = 0; row < screen.rows; ++row)
    for (let column = 0; column < screen.columns; ++column)
      put(row, column, { glyph: " ", colour: 7 });
  for (let column = 0; column <= right; ++column) {
    put(0, column, looks.wall);
    put(bottom, column, looks.wall);
  }
  let placed = 0;
  for (let row = 1; row < bottom; ++row) {
    put(row, 0, looks.wall);
    put(row, right, looks.wall);
    for (let column = 1; column < right && placed < CROWDED_CHASERS; ++column, ++placed)
      put(row, column, looks.chasers[placed % looks.chasers.length]);
  }
  put(11, 40, looks.player);
  [..." Energy = 0 "].forEach((glyph, at) => put(bottom, 2 + at, { glyph, colour: 15 }));
  return Array.from(cells);
}

// Main-thread milliseconds to draw the crowded frame over the title, and the title back over it.
async function measureCrowdedDrawing(browser, url) {
  const { page } = await openPage(browser, url);
  await waitForScreen(page, showsTitle);
  const times = [];
  const frame = crowdedFrame();
  for (let run = 0; run < DRAW_RUNS; ++run)
    times.push(await page.evaluate((cells) => window.zarnovik.timeDrawing(cells), frame));
  await page.context().close();
  return times;
}

// One key's move of the Q sideways on the board the page shows, resolving to the Q's cell
// before it; or, where the chasers have ended the game, a new one from the title, resolving to
// null once its board is up and pause ms have passed.
async function moveSideways(page, pause = 0) {
  const screen = await waitForScreen(
    page,
    (shown) => showsTitle(shown) || (showsBoard(shown) && findPieces(shown, "Q").length === 1),
  );
  if (showsTitle(screen)) {
    await page.keyboard.press("x");
    await waitForScreen(page, showsBoard);
    await new Promise((resolve) => setTimeout(resolve, pause));
    return null;
  }
  const [start] = findPieces(screen, "Q");
  await page.keyboard.press(start.column < 78 ? "6" : "4");
  return start;
}

// From the keydown to the frame that shows the Q moved, on the page's clock: sideways and
// back, one key at a time at no particular moment of a frame, with a new game whenever the
// chasers end one.
async function measureKeyToCanvas(browser, url) {
  const { page } = await openPage(browser, url);
  await page.evaluate(() => {
    window.benchKeyAt = 0;
    document.addEventListener("keydown", () => (window.benchKeyAt = performance.now()), {
      capture: true,
    });
  });
  const times = [];
  for (let attempt = 0; times.length < KEY_RUNS && attempt < 4 * KEY_RUNS; ++attempt) {
    const start = await moveSideways(page);
    if (!start) continue;
    try {
      await waitForScreen(
        page,
        (shown) =>
          findPieces(shown, "Q").length === 1 && findPieces(shown, "Q")[0].column !== start.column,
        1000,
      );
    } catch {
      continue; // caught, or the level ended
    }
    times.push(await page.evaluate(() => window.zarnovik.changedAt() - window.benchKeyAt));
    await new Promise((resolve) => setTimeout(resolve, 40 + Math.random() * 40));
  }
  await page.context().close();
  return times;
}

// A key to its turn's sentence in the live region, the keys then pausing: the describer says a
// turn once no key has come for a few frames. A move at a time, 400 ms apart.
async function measureKeyToSentence(browser, url) {
  const { page } = await openPage(browser, url);
  await page.evaluate(() => {
    window.benchKeyAt = 0;
    window.benchSaidAt = 0;
    document.addEventListener("keydown", () => (window.benchKeyAt = performance.now()), {
      capture: true,
    });
    new MutationObserver(() => (window.benchSaidAt = performance.now())).observe(
      document.getElementById("announcer"),
      { childList: true, characterData: true, subtree: true },
    );
  });
  const times = [];
  for (let attempt = 0; times.length < KEY_RUNS && attempt < 4 * KEY_RUNS; ++attempt) {
    const start = await moveSideways(page, 400);
    if (!start) continue;
    try {
      await page.waitForFunction(() => window.benchSaidAt > window.benchKeyAt, null, {
        timeout: 1000,
        polling: 5,
      });
    } catch {
      continue;
    }
    const { said, key, callout } = await page.evaluate(() => ({
      said: window.benchSaidAt,
      key: window.benchKeyAt,
      callout: /AIEEEEEE|Yahoo/.test(document.getElementById("announcer").textContent),
    }));
    // A level's end is said at once, without the pause a turn waits for.
    if (!callout) times.push(said - key);
    await new Promise((resolve) => setTimeout(resolve, 400));
  }
  await page.context().close();
  return times;
}

const percentile = (values, share) =>
  [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(share * values.length))];

// The first frame's mark after navigation start, in a fresh context each time (no cache, no
// worker), the page and the floor page in turn.
async function measureTitleTimes(browser, urls) {
  const times = urls.map(() => []);
  for (let run = 0; run < TITLE_RUNS; ++run) {
    for (const [at, url] of urls.entries()) {
      const { page } = await openPage(browser, url);
      await page.waitForFunction(
        () => performance.getEntriesByName("zarnovik:first-frame").length > 0,
      );
      times[at].push(
        await page.evaluate(
          () => performance.getEntriesByName("zarnovik:first-frame")[0].startTime,
        ),
      );
      await page.context().close();
    }
    progress();
  }
  return times;
}

// The floor page beside the page, served by a server of its own in a temporary folder: the
// title as the page shows it, in the console's palette.
async function startFloorServer(browser, url) {
  const { page } = await openPage(browser, url);
  const screen = await waitForScreen(page, showsTitle);
  await page.context().close();
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "zarnovik-floor-"));
  writeFloorPage(folder, screen, FACTS.palette);
  const server = await startPageServer(folder);
  return {
    url: server.url,
    close: () => server.close().then(() => fs.rmSync(folder, { recursive: true, force: true })),
  };
}

// The bench's page, cross-origin isolated so that the page's clock ticks in 5 us, not 100 us.
const MODULE_FRAME_PAGE =
  '<!doctype html><html lang="en"><title>frame</title><script src="module_frame_bench.js"></script></html>\n';
const ISOLATING_HEADERS = {
  "Cross-Origin-Opener-Policy": "same-origin",
  "Cross-Origin-Embedder-Policy": "require-corp",
};

// Microseconds of a frame of play at 1630 chasers, the WebAssembly build in a page of its own in
// a Chromium started for it and the native build, in turn: each run prints its own median.
async function measureModuleFrame(moduleFolder, nativeProgram) {
  const server = await startPageServer(moduleFolder);
  const times = { module: [], native: [] };
  try {
    for (let run = 0; run < MODULE_FRAME_RUNS; ++run) {
      const browser = await launchChromium();
      try {
        const page = await browser.newPage();
        await page.route("**/module_frame_bench.html", (route) =>
          route.fulfill({
            contentType: "text/html",
            body: MODULE_FRAME_PAGE,
            headers: ISOLATING_HEADERS,
          }),
        );
        const printed = new Promise((resolve) =>
          page.on(
            "console",
            (message) => /^[0-9.]+$/.test(message.text()) && resolve(message.text()),
          ),
        );
        await page.goto(`${server.url}module_frame_bench.html`);
        times.module.push(Number(await printed));
      } finally {
        await browser.close();
      }
      times.native.push(Number(execFileSync(nativeProgram, { encoding: "utf8" })));
      progress();
    }
  } finally {
    await server.close();
  }
  return times;
}

// Counted in the page over 5 s of its own clock from the frame after the wait key.
async function measureWaitingFrames(page) {
  await page.keyboard.press("0");
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const firstFrames = window.zarnovik.frames();
        const start = performance.now();
        setTimeout(
          () =>
            resolve({
              frames: window.zarnovik.frames() - firstFrames,
              seconds: (performance.now() - start) / 1000,
            }),
          5000,
        );
      }),
  );
}

// The hold's 60 frames begin with the frame in which the level ends (its turn draws the first
// callout, which the next frame presents) and end with the first frame without the callout
// (the title after a catch, the next board after a clear). Timed in the page, frame by frame.
// Also the frame rate from the start to the level's end, which is the waiting when the caller
// presses the wait key at once: a first level seldom lasts 5 s of waiting.
function measureHold(page) {
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const hasCallout = () =>
          window.zarnovik.screen().text.some((line) => /AIEEEEEE!\?|Yahoo!/.test(line));
        let seenFrames = window.zarnovik.frames();
        let seenAt = performance.now();
        let first = null;
        let start = null;
        const timer = setInterval(() => {
          const frames = window.zarnovik.frames();
          if (frames === seenFrames) return;
          const now = performance.now();
          const callout = hasCallout();
          if (first === null) first = { at: now, frames };
          if (start === null && callout) {
            start = { at: seenAt, frames: seenFrames };
          } else if (start !== null && !callout) {
            clearInterval(timer);
            resolve({
              seconds: (now - start.at) / 1000,
              frames: frames - start.frames,
              playRate:
                start.frames - first.frames >= 15
                  ? (start.frames - first.frames) / ((start.at - first.at) / 1000)
                  : null,
            });
          }
          seenFrames = frames;
          seenAt = now;
        }, 1);
      }),
  );
}

async function measureIdleBusy(browser, url) {
  const { page } = await openPage(browser, url);
  await waitForScreen(page, showsTitle);
  const session = await page.context().newCDPSession(page);
  await session.send("Performance.enable");
  const sample = async () => {
    const { metrics } = await session.send("Performance.getMetrics");
    const value = (name) => metrics.find((metric) => metric.name === name).value;
    return {
      task: value("TaskDuration"),
      at: value("Timestamp"),
      frames: await page.evaluate(() => window.zarnovik.frames()),
    };
  };
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const first = await sample();
  await new Promise((resolve) => setTimeout(resolve, IDLE_SECONDS * 1000));
  const last = await sample();
  await page.context().close();
  return {
    busy: (last.task - first.task) / (last.at - first.at),
    frames: (last.frames - first.frames) / (last.at - first.at),
  };
}

async function main() {
  const [webBuild, nativeBuild] = process.argv.slice(2);
  const folder = webBuild && path.join(webBuild, "web");
  if (!folder || !nativeBuild || !fs.existsSync(path.join(folder, "index.html"))) {
    console.error(
      "usage: node bench/web_page_bench.js WEB_BUILD NATIVE_BENCH_BUILD   (build-web build-bench)",
    );
    process.exit(2);
  }
  const server = await startPageServer(folder);
  const browser = await launchChromium();
  const floor = await startFloorServer(browser, server.url);
  try {
    console.log("The page's files");
    const sizes = measureSizes(folder);
    row(
      "the page's files but the icons, gzip -9",
      `${(sizes.page / 1024).toFixed(1)} KB`,
      "<= 28 KB",
    );
    row("  the icons apart", `${(sizes.icons / 1024).toFixed(1)} KB`, "");

    const [titleTimes, floorTimes] = await measureTitleTimes(browser, [server.url, floor.url]);
    row(
      `title drawn after navigation start, median of ${TITLE_RUNS}`,
      `${median(titleTimes).toFixed(1)} ms`,
      "<= 60 ms",
    );
    row(
      "  fastest, slowest",
      `${Math.min(...titleTimes).toFixed(1)}, ${Math.max(...titleTimes).toFixed(1)} ms`,
      "",
    );
    row(
      "  the floor page's (the title on a bare canvas)",
      `${median(floorTimes).toFixed(1)} ms`,
      "",
    );
    row(
      "  the page / the floor page",
      `${(median(titleTimes) / median(floorTimes)).toFixed(2)}x`,
      "<= 1.5x",
    );

    const frames = await measureModuleFrame(
      path.join(webBuild, "bench"),
      path.join(nativeBuild, "bench/module_frame_bench"),
    );
    row(
      `frame of play at 1630 chasers, module, median of ${MODULE_FRAME_RUNS}`,
      `${median(frames.module).toFixed(1)} us`,
      "",
    );
    row("  native, same run", `${median(frames.native).toFixed(1)} us`, "");
    row(
      "  module / native",
      `${(median(frames.module) / median(frames.native)).toFixed(2)}x`,
      "<= 1.2x",
    );

    const drawTimes = await measureCrowdedDrawing(browser, server.url);
    row(
      `crowded frame (${CROWDED_CHASERS} chasers) drawn, median of ${DRAW_RUNS}`,
      `${median(drawTimes).toFixed(2)} ms`,
      "<= 4 ms main thread",
    );

    const keyTimes = await measureKeyToCanvas(browser, server.url);
    if (keyTimes.length) {
      row(
        `keydown to the moved Q on the canvas, median of ${keyTimes.length}`,
        `${median(keyTimes).toFixed(1)} ms`,
        "<= 20 ms",
      );
      row(
        "  95th percentile",
        `${percentile(keyTimes, 0.95).toFixed(1)} ms`,
        "<= 33.3 ms (one frame)",
      );
    }

    const sentenceTimes = await measureKeyToSentence(browser, server.url);
    if (sentenceTimes.length) {
      row(
        `keydown to its turn's sentence, median of ${sentenceTimes.length}`,
        `${median(sentenceTimes).toFixed(1)} ms`,
        "<= 200 ms",
      );
      row("  95th percentile", `${percentile(sentenceTimes, 0.95).toFixed(1)} ms`, "<= 200 ms");
    }

    const waits = [];
    const holds = [];
    for (let run = 0; run < HOLD_RUNS; ++run) {
      const { page } = await openPage(browser, server.url);
      await waitForScreen(page, showsTitle);
      await page.keyboard.press("x");
      await waitForScreen(page, showsBoard);
      const hold = measureHold(page);
      waits.push(await measureWaitingFrames(page));
      holds.push(await hold);
      await page.context().close();
      progress();
    }
    const waitFrames = median(waits.map(({ frames, seconds }) => frames / (seconds / 5)));
    row(
      `frames in 5 s from the wait key, median of ${HOLD_RUNS}`,
      `${waitFrames.toFixed(1)}`,
      "150 +- 2 % (147-153)",
    );
    const waitingRates = holds.map(({ playRate }) => playRate).filter((rate) => rate !== null);
    if (waitingRates.length) {
      row(
        `  frames while waiting, to the level's end, per 5 s`,
        `${(median(waitingRates) * 5).toFixed(1)}`,
        "150 +- 2 %",
      );
    }
    const holdSeconds = median(holds.map(({ seconds }) => seconds));
    row(
      `level-end hold, median of ${HOLD_RUNS}`,
      `${holdSeconds.toFixed(3)} s, ${holds[0].frames} frames`,
      "2.00 s +- 2 %",
    );

    const idle = await measureIdleBusy(browser, server.url);
    row(
      `main thread busy on the idle title, ${IDLE_SECONDS} s`,
      `${(idle.busy * 100).toFixed(2)} % of a core`,
      "< 2 %",
    );
    row("  frames a second meanwhile", `${idle.frames.toFixed(2)}`, "30");
  } finally {
    process.stderr.write("\n");
    await browser.close();
    await server.close();
    await floor.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
