// Debian's WebKitGTK through its WebDriver (WebKitWebDriver, package webkit2gtk-driver), which
// drives WebKitGTK's MiniBrowser, over WebDriver's HTTP protocol with node's own fetch: the same
// small page interface as firefox_page.js. MiniBrowser needs an X display; the tests run under
// xvfb-run.
"use strict";

const { spawn } = require("node:child_process");
const fs = require("node:fs");
const net = require("node:net");
const path = require("node:path");

// WebDriver's code points for the named keys the tests press.
const KEYS = { Escape: "\uE00C", Enter: "\uE007" };

// $WEBKIT_BROWSER, else MiniBrowser from whichever WebKitGTK API version is installed.
function findMiniBrowser() {
  if (process.env.WEBKIT_BROWSER) return process.env.WEBKIT_BROWSER;
  for (const folder of fs.readdirSync("/usr/lib")) {
    for (const api of ["webkit2gtk-4.1", "webkitgtk-6.0", "webkit2gtk-4.0"]) {
      const candidate = path.join("/usr/lib", folder, api, "MiniBrowser");
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error(
    "WebKitGTK's MiniBrowser is not installed (scripts/test installs Debian's webkit2gtk-driver)",
  );
}

function findFreePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// One command to the driver; resolves to its value, or fails with the driver's error.
async function command(base, method, address, body) {
  const response = await fetch(`${base}${address}`, {
    method,
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const reply = await response.json();
  if (!response.ok)
    throw new Error(
      `WebKitWebDriver: ${method} ${address}: ${reply.value.error}: ${reply.value.message}`,
    );
  return reply.value;
}

async function startDriver() {
  if (!process.env.DISPLAY && !process.env.WAYLAND_DISPLAY)
    throw new Error("WebKitGTK needs a display: run under xvfb-run");
  const port = await findFreePort();
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], { stdio: "ignore" });
  const stop = () => driver.kill();
  process.once("exit", stop);
  const base = `http://127.0.0.1:${port}`;
  const deadline = Date.now() + 10000;
  for (;;) {
    try {
      await command(base, "GET", "/status");
      return { base, stop };
    } catch (error) {
      if (Date.now() > deadline || driver.exitCode !== null) {
        stop();
        throw new Error(`WebKitWebDriver did not start: ${error.message}`, { cause: error });
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
}

// Resolves to { name, version, openPage(url, viewport), close() }. One MiniBrowser window
// serves every page in turn: opening a page navigates it.
async function launchWebKit() {
  const { base, stop } = await startDriver();
  const options = { binary: findMiniBrowser(), args: ["--automation"] };
  let session;
  try {
    session = await command(base, "POST", "/session", {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": options } },
    });
  } catch (error) {
    stop();
    throw error;
  }
  const send = (method, address, body) =>
    command(base, method, `/session/${session.sessionId}${address}`, body);
  const openPage = async (url, viewport) => {
    await send("POST", "/window/rect", viewport);
    await send("POST", "/url", { url });
    const press = (key) => {
      const value = KEYS[key] ?? key;
      return send("POST", "/actions", {
        actions: [
          {
            type: "key",
            id: "keyboard",
            actions: [
              { type: "keyDown", value },
              { type: "keyUp", value },
            ],
          },
        ],
      });
    };
    return {
      // No log of the page's errors reaches a WebDriver client of this protocol.
      errors: [],
      evaluate: (work, argument) =>
        send("POST", "/execute/sync", {
          script: `return (${work}).call(null, arguments[0]);`,
          args: [argument ?? null],
        }),
      press,
      click: async (selector) => {
        // The reference's one key is WebDriver's element identifier, whatever its spelling.
        const [element] = Object.values(
          await send("POST", "/element", { using: "css selector", value: selector }),
        );
        await send("POST", `/element/${element}/click`, {});
      },
      goto: (address) => send("POST", "/url", { url: address }).then(() => {}),
      reload: () => send("POST", "/refresh", {}).then(() => {}),
      screenshot: async (file) =>
        fs.writeFileSync(file, Buffer.from(await send("GET", "/screenshot"), "base64")),
      close: async () => {},
    };
  };
  const close = async () => {
    await send("DELETE", "").catch(() => {});
    stop();
  };
  return { name: "WebKitGTK", version: session.capabilities.browserVersion, openPage, close };
}

module.exports = { launchWebKit };
