// node:test's describe, it, before and after as the browser tests use them, with a time limit
// on every case and hook: a hung page or browser fails its own case, by name, after a minute,
// and the file goes on, where node:test alone would wait for ever and ctest would end the whole
// file at its limit with no case named. The longest case takes about 14 s on a loaded machine.
"use strict";

const nodeTest = require("node:test");

const CASE_LIMIT_MS = 60000;

function it(name, options, work) {
  if (typeof options === "function") return it(name, {}, options);
  return nodeTest.it(name, { timeout: CASE_LIMIT_MS, ...options }, work);
}

const before = (work, options = {}) =>
  nodeTest.before(work, { timeout: CASE_LIMIT_MS, ...options });
const after = (work, options = {}) => nodeTest.after(work, { timeout: CASE_LIMIT_MS, ...options });

// Once every case has run, a handle a hung case left open (a browser's socket, a timer) would
// keep node from ending: it ends all the same, with the runner's status, once the other hooks
// after the last case (closing the browsers and servers, which take a second or two) have had
// ample time.
const CLOSING_MS = 10000;
nodeTest.after(() => {
  setTimeout(() => process.exit(), CLOSING_MS).unref();
});

module.exports = { describe: nodeTest.describe, it, before, after, CASE_LIMIT_MS };
