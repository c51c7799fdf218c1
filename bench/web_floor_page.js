// The floor for the page's time to its title (bench/web_page_bench.js): the least page that
// shows the same title, served the same way — one HTML file and one script that draws the
// title's cells, given as data, on a canvas of the page's size in the page's font, with no
// module, no layout and no worker. It marks its first frame as the page does, so that the two
// are timed by one measure.
"use strict";

const fs = require("node:fs");
const path = require("node:path");

const HTML = `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Zarnovik floor</title>
<script src="floor.js" defer></script>
<style>html { background: #000; } body { margin: 0; }</style>
</head>
<body><canvas id="screen" width="640" height="400"></canvas></body>
</html>
`;

// The script, the screen ({ text: 25 strings, fg: 25 arrays of colour indices }) and the
// palette (16 "#rrggbb", as web/game_facts.json holds it) built in.
function floorScript(screen, palette) {
  return `"use strict";
const TEXT = ${JSON.stringify(screen.text)};
const FG = ${JSON.stringify(screen.fg)};
const PALETTE = ${JSON.stringify(palette)};
const canvas = document.getElementById("screen");
const context = canvas.getContext("2d", { alpha: false });
context.font = '12px "DejaVu Sans Mono", "Liberation Mono", monospace';
context.textAlign = "center";
context.textBaseline = "middle";
for (let row = 0; row < 25; ++row) {
  for (let column = 0; column < 80; ++column) {
    if (TEXT[row][column] === " ") continue;
    context.fillStyle = PALETTE[FG[row][column] & 15];
    context.fillText(TEXT[row][column], column * 8 + 4, row * 16 + 8);
  }
}
performance.mark("zarnovik:first-frame");
`;
}

// Writes the floor page into folder (made if need be): index.html and floor.js.
function writeFloorPage(folder, screen, palette) {
  fs.mkdirSync(folder, { recursive: true });
  fs.writeFileSync(path.join(folder, "index.html"), HTML);
  fs.writeFileSync(path.join(folder, "floor.js"), floorScript(screen, palette));
}

module.exports = { writeFloorPage };
