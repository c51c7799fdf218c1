// The page's icons, drawn from the game's own look: the white Q among its chasers on the
// black board, in the board's colours (web/game_facts.json), as pixel letters. Writes RGB PNGs
// with node's zlib; web/build_page.js and the Windows build call it at build time, so no
// picture is kept in the tree.
"use strict";

const zlib = require("node:zlib");

const facts = require("./game_facts.json");

// 5 x 7 letters, as the game's text screen draws them, roughly.
const GLYPHS = {
  Q: [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
  M: ["#...#", "##.##", "#.#.#", "#...#", "#...#", "#...#", "#...#"],
  S: [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
  K: ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
  "@": [".###.", "#...#", "#.###", "#.#.#", "#.###", "#....", ".####"],
};

const rgbOf = (index) =>
  [1, 3, 5].map((at) => parseInt(facts.palette[index].slice(at, at + 2), 16));
const { player, chasers, wreck } = facts.looks;

// On a 32 x 32 grid: the player large in the middle, a chaser in three corners (the first of
// its three letters, M, S and K) and a wreck in the fourth, in the letters and colours the
// board gives them.
const PIECES = [
  { look: player, x: 11, y: 9, scale: 2 },
  { look: chasers[0], x: 3, y: 3, scale: 1 },
  { look: chasers[2], x: 24, y: 3, scale: 1 },
  { look: chasers[3], x: 3, y: 22, scale: 1 },
  { look: wreck, x: 24, y: 22, scale: 1 },
];
const GRID = 32;

// The colour of each grid cell, black where no piece is.
function paintGrid() {
  const grid = Array.from({ length: GRID }, () => Array(GRID).fill(rgbOf(0)));
  for (const { look, x, y, scale } of PIECES) {
    const colour = rgbOf(look.colour);
    if (!(look.glyph in GLYPHS))
      throw new Error(`icon.js has no picture of the letter ${look.glyph}`);
    GLYPHS[look.glyph].forEach((line, row) => {
      [...line].forEach((mark, column) => {
        if (mark !== "#") return;
        for (let dy = 0; dy < scale; ++dy) {
          for (let dx = 0; dx < scale; ++dx)
            grid[y + row * scale + dy][x + column * scale + dx] = colour;
        }
      });
    });
  }
  return grid;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let bit = 0; bit < 8; ++bit) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const typed = Buffer.concat([Buffer.from(type, "ascii"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(typed));
  return Buffer.concat([length, typed, crc]);
}

// A size x size PNG of the grid; padding is the share of each side left black, which a
// maskable icon needs so that a round mask never cuts a piece.
function drawIcon(size, padding = 0) {
  const grid = paintGrid();
  const inner = size * (1 - 2 * padding);
  const rows = [];
  for (let y = 0; y < size; ++y) {
    const row = Buffer.alloc(1 + 3 * size);
    for (let x = 0; x < size; ++x) {
      const gridX = Math.floor(((x - size * padding) * GRID) / inner);
      const gridY = Math.floor(((y - size * padding) * GRID) / inner);
      const inside = gridX >= 0 && gridY >= 0 && gridX < GRID && gridY < GRID;
      const [r, g, b] = inside ? grid[gridY][gridX] : [0, 0, 0];
      row[1 + 3 * x] = r;
      row[2 + 3 * x] = g;
      row[3 + 3 * x] = b;
    }
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits per channel
  header[9] = 2; // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", zlib.deflateSync(Buffer.concat(rows), { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

module.exports = { drawIcon };
