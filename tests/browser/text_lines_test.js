// The web build's text streams, in node: each text written comes out as the lines it holds,
// on the stream it was written to, as the C library's stdout and stderr would give them.
// Run by ctest in the web build, with ZARNOVIK_TEXT_LINES naming the built text_lines.js.
"use strict";

const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");
const { describe, it } = require("./timed_cases.js");

const run = (stream, texts) => {
  const { status, stdout, stderr } = spawnSync(
    process.execPath,
    [process.env.ZARNOVIK_TEXT_LINES, stream, ...texts],
    { encoding: "utf8" },
  );
  assert.equal(status, 0, stderr);
  return { stdout, stderr };
};

const CASES = [
  {
    name: "a whole line",
    texts: ["zarnovik: Out of memory\n"],
    lines: "zarnovik: Out of memory\n",
  },
  { name: "two lines in one call", texts: ["one\ntwo\n"], lines: "one\ntwo\n" },
  { name: "calls that each end a line", texts: ["one\n", "two\n"], lines: "one\ntwo\n" },
  { name: "a text without its line end", texts: ["no end"], lines: "no end\n" },
  { name: "an empty line kept", texts: ["\n", "after\n"], lines: "\nafter\n" },
  { name: "UTF-8 whole", texts: ["Zarnovik – für dich ✓\n"], lines: "Zarnovik – für dich ✓\n" },
];

describe("web text streams", () => {
  for (const { name, texts, lines } of CASES) {
    it(`standard output: ${name}`, () => {
      assert.deepEqual(run("out", texts), { stdout: lines, stderr: "" });
    });
    it(`standard error: ${name}`, () => {
      assert.deepEqual(run("error", texts), { stdout: "", stderr: lines });
    });
  }
});
