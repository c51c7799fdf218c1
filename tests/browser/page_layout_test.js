// The page's layout in Chromium at the windows players have: phones both ways, a laptop's
// real viewport, a desktop, a small window and a tiny one. The screen whole on the page and as
// large as the window allows, a margin from every edge, the keypad beside or below it with keys
// a finger can hit, no layout shift at load, and at fractional pixel ratios every canvas pixel
// shown as itself.
// Run by ctest in the web build (ZARNOVIK_PAGE_DIR set there).
"use strict";

const assert = require("node:assert/strict");
const { describe, it } = require("./timed_cases.js");

const { waitForScreen, showsTitle } = require("../../driver/web/page_driver.js");
const { usePageSession } = require("./page_session.js");

const { newGamePage, checkOpenedPages } = usePageSession();

// The page's own spacing (web/page.js): margins around everything, the gap between the
// screen and the keypad, the notice's height.
const MARGIN = 8;
const GAP = 12;
const NOTICE_HEIGHT = 40;
const TOUCH_TARGET = 48;

const WINDOWS = [
  {
    name: "a phone upright",
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 3,
    phone: true,
    beside: false,
    roomForKeys: true,
    helpOpen: false,
  },
  {
    name: "a phone on its side",
    viewport: { width: 844, height: 390 },
    deviceScaleFactor: 3,
    phone: true,
    beside: true,
    roomForKeys: true,
    helpOpen: false,
  },
  {
    name: "a laptop's viewport",
    viewport: { width: 1366, height: 657 },
    deviceScaleFactor: 1,
    beside: true,
    roomForKeys: true,
    helpOpen: false,
  },
  {
    name: "a desktop window",
    viewport: { width: 1280, height: 900 },
    deviceScaleFactor: 1,
    beside: true,
    roomForKeys: true,
    helpOpen: false,
  },
  {
    name: "a large screen",
    viewport: { width: 1920, height: 1080 },
    deviceScaleFactor: 1,
    beside: true,
    roomForKeys: true,
    helpOpen: true,
  },
  // Too small for the keypad beside or below a screen of readable cells: the screen takes the
  // window's width, at cell CSS pixels a cell, and the keypad goes below it.
  {
    name: "a small window",
    viewport: { width: 320, height: 480 },
    deviceScaleFactor: 1,
    beside: false,
    roomForKeys: false,
    helpOpen: false,
    cell: 4,
  },
  {
    name: "a tiny window",
    viewport: { width: 320, height: 256 },
    deviceScaleFactor: 1,
    beside: false,
    roomForKeys: false,
    helpOpen: false,
    cell: 4,
  },
];

// How far a box stands from each edge of a window of view CSS pixels.
const marginsOf = (box, view) => ({
  left: box.left,
  top: box.top,
  right: view.width - box.right,
  bottom: view.height - box.bottom,
});

function assertMargins(box, view, what) {
  const margins = marginsOf(box, view);
  assert.ok(
    Object.values(margins).every((margin) => margin >= MARGIN - 0.01),
    `${what} keeps ${MARGIN} px from every edge: ${JSON.stringify(margins)}`,
  );
}

// Boxes in document coordinates, so that a page that scrolls is measured whole.
const measureLayout = (page) =>
  page.evaluate(() => {
    const box = (element) => {
      const { left, top, right, bottom, width, height } = element.getBoundingClientRect();
      return {
        left: left + scrollX,
        top: top + scrollY,
        right: right + scrollX,
        bottom: bottom + scrollY,
        width,
        height,
      };
    };
    return {
      screen: box(document.getElementById("screen")),
      notice: box(document.getElementById("notice")),
      controls: box(document.getElementById("controls")),
      keys: [...document.querySelectorAll("#keypad button, #tools button:not([hidden])")].map(box),
      pageWidth: document.documentElement.scrollWidth,
      viewWidth: document.documentElement.clientWidth,
      pageHeight: document.documentElement.scrollHeight,
    };
  });

// The layout shifts the page has reported since it began, summed as CLS sums them.
const layoutShift = (page) =>
  page.evaluate(
    () =>
      new Promise((resolve) => {
        let total = 0;
        new PerformanceObserver((list) => {
          for (const entry of list.getEntries()) total += entry.value;
        }).observe({ type: "layout-shift", buffered: true });
        setTimeout(() => resolve(total), 100);
      }),
  );

const overlaps = (a, b) =>
  a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

describe("the layout", () => {
  for (const {
    name,
    viewport,
    deviceScaleFactor,
    phone = false,
    beside,
    roomForKeys,
    helpOpen,
    cell,
  } of WINDOWS) {
    it(`fits ${name} (${viewport.width} x ${viewport.height})`, async () => {
      const page = await newGamePage({ viewport, deviceScaleFactor, phone });
      await waitForScreen(page, showsTitle);
      const layout = await measureLayout(page);
      const context = JSON.stringify(layout);
      const { screen, notice, controls } = layout;

      assert.ok(screen.left >= 0 && screen.top >= 0, `the screen begins on the page: ${context}`);
      assert.ok(
        screen.right <= layout.pageWidth + 0.01 && screen.bottom <= layout.pageHeight + 0.01,
        `the screen ends on the page: ${context}`,
      );
      assert.ok(
        !overlaps(screen, controls) && !overlaps(screen, notice) && !overlaps(notice, controls),
        `nothing covers anything: ${context}`,
      );
      if (beside) {
        assert.ok(controls.left >= screen.right, `the keypad beside the screen: ${context}`);
      } else {
        assert.ok(controls.top >= notice.bottom, `the keypad below the screen: ${context}`);
      }

      // A cell one device pixel wider would not fit: the screen is as wide as the window less
      // the keypad beside it, or as high as the window less the notice (and the keypad below).
      const spaceWidth = viewport.width - 2 * MARGIN - (beside ? GAP + controls.width : 0);
      const spaceHeight =
        viewport.height - 2 * MARGIN - NOTICE_HEIGHT - (beside ? 0 : GAP + controls.height);
      const widthFilled = screen.width > spaceWidth - 80 / deviceScaleFactor - 0.5;
      const heightFilled = screen.height > spaceHeight - 50 / deviceScaleFactor - 0.5;
      if (roomForKeys)
        assert.ok(widthFilled || heightFilled, `the screen fills the room it has: ${context}`);
      if (roomForKeys) {
        // Centred in the width the page has (without a scroll bar it had at load).
        const left = Math.min(screen.left, controls.left, notice.left);
        const right = layout.viewWidth - Math.max(screen.right, controls.right, notice.right);
        assert.ok(Math.abs(left - right) <= 2, `centred across: ${left} and ${right}: ${context}`);
      }

      if (cell) {
        assert.equal(screen.width, cell * 80, `the screen at ${cell} px a cell: ${context}`);
        // Scrolled only as far as the keypad needs, and never across.
        assert.ok(
          layout.pageWidth <= viewport.width &&
            layout.pageHeight <= Math.max(viewport.height, controls.bottom + MARGIN) + 0.5,
          `scrolls no further than it must: ${context}`,
        );
      }
      if (roomForKeys) {
        const view = { width: layout.viewWidth, height: viewport.height };
        for (const [what, box] of Object.entries({ screen, notice, controls }))
          assertMargins(box, view, what);
        assert.ok(
          layout.pageWidth <= viewport.width && layout.pageHeight <= viewport.height,
          `all in the window, no scrolling: ${context}`,
        );
        const small = layout.keys.filter(
          (key) => key.width < TOUCH_TARGET || key.height < TOUCH_TARGET,
        );
        assert.deepEqual(small, [], `every key at least ${TOUCH_TARGET} x ${TOUCH_TARGET}`);
      }
      assert.equal(
        await page.evaluate(() => document.getElementById("help").open),
        helpOpen,
        "how to play open where it fits",
      );
      assert.equal(await layoutShift(page), 0, "no layout shift at load");
    });
  }
});

describe("zoom", () => {
  // A 1366 x 657 window zoomed: the same device pixels, fewer CSS pixels at a higher ratio.
  const WINDOW = { width: 1366, height: 657 };
  const screenPixels = async (zoom) => {
    const page = await newGamePage({
      viewport: {
        width: Math.floor(WINDOW.width / zoom),
        height: Math.floor(WINDOW.height / zoom),
      },
      deviceScaleFactor: zoom,
    });
    await waitForScreen(page, showsTitle);
    const { box, view } = await page.evaluate(() => ({
      box: document.getElementById("screen").getBoundingClientRect().toJSON(),
      view: { width: document.documentElement.clientWidth, height: innerHeight },
    }));
    assertMargins(box, view, `the screen at ${Math.round(zoom * 100)} %`);
    return {
      page,
      pixels: { width: Math.round(box.width * zoom), height: Math.round(box.height * zoom) },
    };
  };

  it("enlarges: at 200 % and 300 % the screen is as large in device pixels as at 100 %, and the keypad still works", async () => {
    const { pixels: atFull } = await screenPixels(1);
    for (const zoom of [1.1, 2, 3]) {
      const { page, pixels } = await screenPixels(zoom);
      assert.ok(
        pixels.width >= atFull.width && pixels.height >= atFull.height,
        `${Math.round(zoom * 100)} %: ${JSON.stringify(pixels)} against ${JSON.stringify(atFull)}`,
      );
      // The keypad, below the screen now, is scrolled to and pressed.
      await page.click("#keypad button[data-key='5']");
      await waitForScreen(page, (screen) => !showsTitle(screen));
    }
  });
});

describe("the pixels", () => {
  // A 1366 x 768 laptop at 125 % and 150 %, less the browser's own bars, and the other
  // ratios screens have.
  for (const { deviceScaleFactor, viewport } of [
    { deviceScaleFactor: 1, viewport: { width: 1000, height: 600 } },
    { deviceScaleFactor: 1.25, viewport: { width: 1093, height: 542 } },
    { deviceScaleFactor: 1.5, viewport: { width: 911, height: 433 } },
    { deviceScaleFactor: 1.75, viewport: { width: 1000, height: 600 } },
    // 175 % scaling at 90 % zoom, as a browser reports it (a float's 1.575), and as Firefox
    // does: their placement steps, 40 and 19 px, are longer than the margin.
    { deviceScaleFactor: Math.fround(1.575), viewport: { width: 1000, height: 600 } },
    { deviceScaleFactor: Math.fround(1.5789), viewport: { width: 1000, height: 600 } },
    { deviceScaleFactor: 2, viewport: { width: 1000, height: 600 } },
    { deviceScaleFactor: 3, viewport: { width: 390, height: 844 } },
  ]) {
    it(`shows every canvas pixel as one device pixel, a margin from the edges, at pixel ratio ${deviceScaleFactor}`, async () => {
      const page = await newGamePage({ viewport, deviceScaleFactor });
      await waitForScreen(page, showsTitle);
      // Without the focus ring, which is not the canvas's and would lie next to it anyway.
      await page.evaluate(() => document.activeElement.blur());
      const shot = (await page.screenshot()).toString("base64");
      const result = await page.evaluate(async (png) => {
        const canvas = document.getElementById("screen");
        const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
        const image = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
        const copy = new OffscreenCanvas(image.width, image.height).getContext("2d");
        copy.drawImage(image, 0, 0);
        const box = canvas.getBoundingClientRect();
        const left = box.left * devicePixelRatio;
        const top = box.top * devicePixelRatio;
        const shown = copy.getImageData(
          Math.round(left),
          Math.round(top),
          canvas.width,
          canvas.height,
        ).data;
        const drawn = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        let differing = 0;
        for (let at = 0; at < drawn.length; at += 4) {
          if (
            drawn[at] !== shown[at] ||
            drawn[at + 1] !== shown[at + 1] ||
            drawn[at + 2] !== shown[at + 2]
          )
            ++differing;
        }
        return {
          differing,
          left,
          top,
          width: box.width * devicePixelRatio,
          pixelWidth: canvas.width,
          box: box.toJSON(),
          view: { width: document.documentElement.clientWidth, height: innerHeight },
        };
      }, shot);
      const context = JSON.stringify(result);
      assertMargins(result.box, result.view, "the screen");
      assert.ok(
        Math.abs(result.left - Math.round(result.left)) < 0.03,
        `on a whole device pixel across: ${context}`,
      );
      assert.ok(
        Math.abs(result.top - Math.round(result.top)) < 0.03,
        `on a whole device pixel down: ${context}`,
      );
      assert.ok(
        Math.abs(result.width - result.pixelWidth) < 0.03,
        `one device pixel per canvas pixel: ${context}`,
      );
      assert.equal(result.differing, 0, `pixels shown otherwise than drawn: ${context}`);
    });
  }
});

describe("every page", checkOpenedPages);
