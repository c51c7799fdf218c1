// Debian's Firefox ESR through puppeteer-core over WebDriver BiDi, behind the same small page
// interface as webkit_page.js (evaluate, press, click, reload, screenshot), which
// tests/browser/engine_test.js drives. puppeteer's own browser downloads are never used.
"use strict";

const fs = require("node:fs");

function requirePuppeteer() {
  try {
    return require("puppeteer-core");
  } catch (error) {
    throw new Error(
      `puppeteer-core is not installed: run "npm ci --prefix driver/web" (scripts/test does)\n${error.message}`,
      { cause: error },
    );
  }
}

// $FIREFOX, else Debian's firefox-esr.
function findFirefox() {
  if (process.env.FIREFOX) return process.env.FIREFOX;
  for (const candidate of [
    "/usr/bin/firefox-esr",
    "/usr/lib/firefox-esr/firefox-esr",
    "/usr/bin/firefox",
  ]) {
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error("Firefox ESR is not installed (scripts/test installs Debian's firefox-esr)");
}

// Resolves to { name, version, openPage(url, viewport), close() }; a page records its errors.
async function launchFirefox() {
  const browser = await requirePuppeteer().launch({
    browser: "firefox",
    executablePath: findFirefox(),
    headless: true,
  });
  const version = await browser.version();
  const openPage = async (url, viewport) => {
    const page = await browser.newPage();
    const errors = [];
    page.on("pageerror", (error) => errors.push(`page error: ${error.message}`));
    page.on("console", (message) => {
      if (message.type() === "error") errors.push(`console error: ${message.text()}`);
    });
    await page.setViewport(viewport);
    // Keys go to the tab in front.
    await page.bringToFront();
    await page.goto(url);
    return {
      errors,
      evaluate: (work, argument) => page.evaluate(work, argument),
      press: (key) => page.keyboard.press(key),
      click: (selector) => page.click(selector),
      goto: (address) => page.goto(address).then(() => {}),
      reload: () => page.reload().then(() => {}),
      screenshot: (file) => page.screenshot({ path: file }).then(() => {}),
      close: () => page.close(),
    };
  };
  return { name: "Firefox", version, openPage, close: () => browser.close() };
}

module.exports = { launchFirefox };
