// What the page says of a screen (web/spoken_screen.js), in node, on small sketched screens:
// the eight cells around the Q clockwise from up with the walls among them, the nearest few
// chasers and wrecks nearest first, a level's start, the callouts, the whole board, and the
// words of screens without a board. No browser.
"use strict";

const assert = require("node:assert/strict");
const { describe, it } = require("./timed_cases.js");

const spoken = require("../../web/spoken_screen.js");

// A board screen with pieces at { "row,column": character } (rows and columns from 0, as the
// screen counts them: the walls are rows 0 and 22 and columns 0 and 79) and a status line.
function boardScreen(pieces, { energy = 0, stock = 0, below = [] } = {}) {
  const rows = Array.from({ length: 25 }, (_, row) =>
    row === 0 ? "#".repeat(80) : row < 22 ? `#${" ".repeat(78)}#` : " ".repeat(80),
  );
  const status = `## Energy = ${energy} ${"#".repeat(28)} Safe Teleports = ${stock} `;
  rows[22] = status + "#".repeat(80 - status.length);
  for (const [place, text] of Object.entries(pieces)) {
    const [row, column] = place.split(",").map(Number);
    rows[row] = rows[row].slice(0, column) + text + rows[row].slice(column + text.length);
  }
  below.forEach((text, at) => (rows[23 + at] = text.padEnd(80)));
  return rows;
}

describe("after a turn", () => {
  const cases = [
    {
      name: "in the top left corner, walls on five sides",
      pieces: { "1,1": "Q", "1,2": "K", "2,2": "@" },
      said: /^Q at column 1, row 1\. Around: up wall, up right wall, right K, down right wreck, down left wall, left wall, up left wall\. /,
    },
    {
      name: "in the open, every neighbour a piece, clockwise from up",
      pieces: {
        "10,40": "Q",
        "9,40": "M",
        "9,41": "S",
        "10,41": "@",
        "11,41": "H",
        "11,40": "K",
        "11,39": "@",
        "10,39": "M",
        "9,39": "S",
      },
      said: /^Q at column 40, row 10\. Around: up M, up right S, right wreck, down right H, down K, down left wreck, left M, up left S\. /,
    },
    {
      name: "by the bottom right corner",
      pieces: { "21,78": "Q" },
      said: /^Q at column 78, row 21\. Around: up right wall, right wall, down right wall, down wall, down left wall\. /,
    },
    {
      name: "alone: nothing around and no chaser left",
      pieces: { "5,5": "Q" },
      said: /^Q at column 5, row 5\. Nothing around\. No chaser left\. Energy 0, safe teleports 0\.$/,
    },
    {
      // Steps are a king's moves: 3 down and 1 right is 3 steps, as is 3 up; then fewer
      // rows and columns, then the higher.
      name: "the three nearest chasers and two nearest wrecks, nearest first",
      pieces: {
        "10,40": "Q",
        "13,41": "K",
        "7,40": "H",
        "10,50": "M",
        "10,30": "S",
        "1,1": "M",
        "10,44": "@",
        "12,40": "@",
        "20,70": "@",
      },
      said: /Nothing around\. Nearest: H 3 up; K 3 down, 1 right; S 10 left\. Wrecks: 2 down; 4 right\. /,
    },
  ];
  for (const { name, pieces, said } of cases) {
    it(name, () =>
      assert.match(spoken.describeTurn(spoken.readBoard(boardScreen(pieces)), null), said),
    );
  }

  it("tells the chasers left and the status line only when they changed", () => {
    const before = spoken.readBoard(boardScreen({ "5,5": "Q", "5,9": "K", "5,20": "M" }));
    const after = spoken.readBoard(
      boardScreen({ "5,5": "Q", "5,8": "@" }, { energy: 20, stock: 2 }),
    );
    const told = { chasers: 2, status: before.status };
    assert.doesNotMatch(spoken.describeTurn(before, told), /left\.|Energy/);
    assert.match(
      spoken.describeTurn(after, told),
      /No chaser left\. Wrecks: 3 right\. Energy 20, safe teleports 2\.$/,
    );
    const fewer = spoken.readBoard(boardScreen({ "5,5": "Q", "5,8": "@", "9,9": "S" }));
    assert.match(spoken.describeTurn(fewer, told), /\. 1 chaser left\.$/);
  });
});

describe("a level", () => {
  it("starts with how many chasers there are", () => {
    const board = spoken.readBoard(
      boardScreen({ "3,3": "Q", "4,10": "K", "8,8": "H", "9,70": "S" }),
    );
    assert.match(
      spoken.describeLevelStart(board),
      /^3 chasers\. Q at column 3, row 3\. .*Energy 0, safe teleports 0\.$/,
    );
  });

  const callouts = [
    [
      "caught, the callout on the right",
      { "6,10": "Q < AIEEEEEE!?", "6,30": "M" },
      "AIEEEEEE!? Caught.",
      ["M"],
    ],
    ["caught, the callout on the left", { "6,53": "AIEEEEEE!? > Q" }, "AIEEEEEE!? Caught.", []],
    ["cleared", { "6,69": "Yahoo! > Q", "7,70": "@" }, "Yahoo! Level cleared.", []],
  ];
  for (const [name, pieces, callout, chasers] of callouts) {
    it(`ends ${name}, and the callout's letters are no pieces`, () => {
      const board = spoken.readBoard(boardScreen(pieces));
      assert.equal(board.callout, callout);
      assert.deepEqual(
        board.chasers.map((chaser) => chaser.name),
        chasers,
      );
    });
  }
  it("reads no board while there is none in play", () =>
    assert.equal(spoken.readBoard(boardScreen({})), null));
});

describe("the whole board, asked for", () => {
  it("gives the walls' distances, every chaser and wreck nearest first, and the status line", () => {
    const board = spoken.readBoard(
      boardScreen(
        { "2,10": "Q", "2,12": "K", "20,70": "M", "3,10": "@", "15,1": "@" },
        { energy: 30, stock: 1 },
      ),
    );
    assert.equal(
      spoken.describeBoard(board),
      "The board is 78 columns by 21 rows. Q at column 10, row 2; walls 2 up, 20 down, 10 left, 69 right. " +
        "2 chasers: K 2 right; M 18 down, 60 right. 2 wrecks: 1 down; 13 down, 9 left. Energy 30, safe teleports 1.",
    );
  });
});

describe("screens without a board", () => {
  it("reads the title's words and the last game's status line it leaves", () => {
    const rows = boardScreen({}, { energy: 120, stock: 3 });
    for (let row = 0; row < 22; ++row) rows[row] = " ".repeat(80);
    rows[5] = `${" ".repeat(35)}Zarnovik`.padEnd(80);
    rows[7] = `${" ".repeat(34)}Hit Any Key`.padEnd(80);
    rows[12] = `   #      #          ######        ######     #`.padEnd(80);
    assert.deepEqual(spoken.readScreenWords(rows), [
      "Zarnovik",
      "Hit Any Key",
      "Last game: Energy 120, safe teleports 3",
    ]);
  });

  it("reads on a board only the prompt below it", () => {
    const rows = boardScreen(
      { "4,4": "Q", "4,9": "K" },
      { below: ["", "Press any key to continue"] },
    );
    assert.deepEqual(spoken.readScreenWords(rows), ["Press any key to continue"]);
  });
});
