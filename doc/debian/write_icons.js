// write_icons.js FOLDER: the Debian package's icons, drawn by the page's own icon painter
// (web/icon.js), as FOLDER/SIZExSIZE/apps/zarnovik.png at the sizes of the hicolor theme that
// menus and software centres ask for. CMake runs it with node when the build is configured, so
// no picture is kept in the tree.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const { drawIcon } = require(path.join(__dirname, "..", "..", "web", "icon.js"));

const SIZES = [16, 24, 32, 48, 64, 128, 256, 512];

for (const size of SIZES) {
  const folder = path.join(process.argv[2], `${size}x${size}`, "apps");
  fs.mkdirSync(folder, { recursive: true });
  fs.writeFileSync(path.join(folder, "zarnovik.png"), drawIcon(size));
}
