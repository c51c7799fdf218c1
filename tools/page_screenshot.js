// The README's pictures of the page: the built page (build-web/web/) in headless Chromium at a
// laptop's real viewport and on a phone held both ways, the title screen with the keypad
// beside or below it, written as PNGs into the folder given.
// Usage: node tools/page_screenshot.js PAGE_FOLDER OUTPUT_FOLDER   (scripts/web-screenshot runs it)
"use strict";

const path = require("node:path");

const {
  launchChromium,
  openPage,
  waitForScreen,
  showsTitle,
} = require("../driver/web/page_driver.js");
const { startPageServer } = require("../driver/web/page_server.js");

// A phone at pixel ratio 2 rather than its own 3 keeps the picture small and still sharp.
const PICTURES = [
  { name: "web-laptop.png", viewport: { width: 1366, height: 657 }, deviceScaleFactor: 1 },
  {
    name: "web-phone.png",
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 2,
    phone: true,
  },
  {
    name: "web-phone-landscape.png",
    viewport: { width: 844, height: 390 },
    deviceScaleFactor: 2,
    phone: true,
  },
];

async function main() {
  const [folder, output] = process.argv.slice(2);
  if (!folder || !output) {
    console.error("usage: node tools/page_screenshot.js PAGE_FOLDER OUTPUT_FOLDER");
    process.exit(2);
  }
  const server = await startPageServer(folder);
  const browser = await launchChromium();
  try {
    for (const { name, ...options } of PICTURES) {
      const { page, errors } = await openPage(browser, server.url, options);
      await waitForScreen(page, showsTitle);
      if (errors.length) throw new Error(errors.join("\n"));
      // Without the focus ring, which only a keyboard user would see on a real visit.
      await page.evaluate(() => document.activeElement.blur());
      await page.screenshot({ path: path.join(output, name) });
      console.log(path.join(output, name));
      await page.context().close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
