// write_icon.js OUT.ico: zarnovik.exe's icon, drawn by the page's own icon painter (web/icon.js)
// at the sizes Explorer and the taskbar ask for, each image a PNG, which an .ico may hold since
// Windows Vista. The Windows build runs it with node, so no picture is kept in the tree.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const { drawIcon } = require(path.join(__dirname, "..", "..", "..", "web", "icon.js"));

const SIZES = [16, 24, 32, 48, 256];
const HEADER_BYTES = 6;
const ENTRY_BYTES = 16;

const images = SIZES.map((size) => drawIcon(size));
const header = Buffer.alloc(HEADER_BYTES);
header.writeUInt16LE(0, 0); // reserved
header.writeUInt16LE(1, 2); // an icon, not a cursor
header.writeUInt16LE(images.length, 4);
let offset = HEADER_BYTES + ENTRY_BYTES * images.length;
const entries = images.map((image, index) => {
  const entry = Buffer.alloc(ENTRY_BYTES);
  // 256 is written as 0: the field is one byte.
  entry[0] = SIZES[index] % 256;
  entry[1] = SIZES[index] % 256;
  entry.writeUInt16LE(1, 4); // colour planes
  entry.writeUInt16LE(24, 6); // bits per pixel: the PNGs are RGB
  entry.writeUInt32LE(image.length, 8);
  entry.writeUInt32LE(offset, 12);
  offset += image.length;
  return entry;
});
fs.writeFileSync(process.argv[2], Buffer.concat([header, ...entries, ...images]));
