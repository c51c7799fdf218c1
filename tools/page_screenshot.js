// The README's picture of the page: the built page (build-web/web/) in headless Chromium at a
// laptop's window size, its title screen with the keypad below, written as PNG.
// Usage: node tools/page_screenshot.js PAGE_FOLDER OUTPUT.png   (scripts/web-screenshot runs it)
"use strict";

const { launchChromium, openPage, waitForScreen } = require("../driver/web/page_driver.js");
const { startPageServer } = require("../driver/web/page_server.js");

async function main() {
  const [folder, output] = process.argv.slice(2);
  if (!folder || !output) {
    console.error("usage: node tools/page_screenshot.js PAGE_FOLDER OUTPUT.png");
    process.exit(2);
  }
  const server = await startPageServer(folder);
  const browser = await launchChromium();
  try {
    const { page, errors } = await openPage(browser, server.url, { viewport: { width: 1024, height: 720 } });
    await waitForScreen(page, (screen) => screen.text[7].includes("Hit Any Key"));
    if (errors.length) throw new Error(errors.join("\n"));
    await page.screenshot({ path: output });
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
