// The page's figures in headless Chromium (scripts/bench-web runs this): the page's files
// gzip-compressed, the title drawn after navigation start, frames over 5 s from a wait, the
// two-second hold at a level's end, and the main thread's busy share on the idle title.
// Medians of repeated runs; every figure is printed beside its target.
// Usage: node bench/web_page_bench.js PAGE_FOLDER
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");

const { launchChromium, openPage, waitForScreen } = require("../driver/web/page_driver.js");
const { startPageServer } = require("../driver/web/page_server.js");

const TITLE_RUNS = 11;
const HOLD_RUNS = 3;
const IDLE_SECONDS = 10;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const showsTitle = (screen) => screen.text[5].includes("Zarnovik") && screen.text[7].includes("Hit Any Key");
const showsBoard = (screen) => screen.text[0] === "#".repeat(80) && screen.text[22].includes("Energy");
const row = (name, value, target) => console.log(`${name.padEnd(44)} ${value.padStart(22)}   target ${target}`);
const progress = () => process.stderr.write(".");

function measureSizes(folder) {
  const files = fs.readdirSync(folder).filter((name) => /\.(html|js|wasm)$/.test(name)).sort();
  let total = 0;
  for (const name of files) {
    const bytes = fs.readFileSync(path.join(folder, name));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    total += packed;
    row(`  ${name}`, `${bytes.length} B, ${packed} B gzip`, "");
  }
  return total;
}

async function measureTitleTime(browser, url) {
  const times = [];
  for (let run = 0; run < TITLE_RUNS; ++run) {
    const { page } = await openPage(browser, url);
    await waitForScreen(page, showsTitle);
    times.push(await page.evaluate(() => performance.getEntriesByName("zarnovik:first-frame")[0].startTime));
    await page.context().close();
    progress();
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
        setTimeout(() => resolve({ frames: window.zarnovik.frames() - firstFrames, seconds: (performance.now() - start) / 1000 }), 5000);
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
        const hasCallout = () => window.zarnovik.screen().text.some((line) => /AIEEEEEE!\?|Yahoo!/.test(line));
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
              playRate: start.frames - first.frames >= 15 ? (start.frames - first.frames) / ((start.at - first.at) / 1000) : null,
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
    return { task: value("TaskDuration"), at: value("Timestamp"), frames: await page.evaluate(() => window.zarnovik.frames()) };
  };
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const first = await sample();
  await new Promise((resolve) => setTimeout(resolve, IDLE_SECONDS * 1000));
  const last = await sample();
  await page.context().close();
  return { busy: (last.task - first.task) / (last.at - first.at), frames: (last.frames - first.frames) / (last.at - first.at) };
}

async function main() {
  const folder = process.argv[2];
  if (!folder || !fs.existsSync(path.join(folder, "index.html"))) {
    console.error("usage: node bench/web_page_bench.js PAGE_FOLDER");
    process.exit(2);
  }
  const server = await startPageServer(folder);
  const browser = await launchChromium();
  try {
    console.log("The page's files");
    const total = measureSizes(folder);
    row("all files, gzip -9", `${(total / 1024).toFixed(1)} KB`, "<= 50 KB");

    const titleTimes = await measureTitleTime(browser, server.url);
    row(`title drawn after navigation start, median of ${TITLE_RUNS}`, `${median(titleTimes).toFixed(1)} ms`, "<= 150 ms");
    row("  fastest, slowest", `${Math.min(...titleTimes).toFixed(1)}, ${Math.max(...titleTimes).toFixed(1)} ms`, "");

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
    row(`frames in 5 s from the wait key, median of ${HOLD_RUNS}`, `${waitFrames.toFixed(1)}`, "150 +- 2 % (147-153)");
    const waitingRates = holds.map(({ playRate }) => playRate).filter((rate) => rate !== null);
    if (waitingRates.length) {
      row(`  frames while waiting, to the level's end, per 5 s`, `${(median(waitingRates) * 5).toFixed(1)}`, "150 +- 2 %");
    }
    const holdSeconds = median(holds.map(({ seconds }) => seconds));
    row(`level-end hold, median of ${HOLD_RUNS}`, `${holdSeconds.toFixed(3)} s, ${holds[0].frames} frames`, "2.00 s +- 2 %");

    const idle = await measureIdleBusy(browser, server.url);
    row(`main thread busy on the idle title, ${IDLE_SECONDS} s`, `${(idle.busy * 100).toFixed(2)} % of a core`, "< 2 %");
    row("  frames a second meanwhile", `${idle.frames.toFixed(2)}`, "30");
  } finally {
    process.stderr.write("\n");
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
