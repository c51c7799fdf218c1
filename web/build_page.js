// Makes the page's folder (build-web/web/): the HTML, the scripts (minified when Debian's
// terser is installed), the module, the manifest, the icons and the service worker, whose
// cache is named for this build's files so that a new build replaces its old cache.
// Run by the build (src/web/CMakeLists.txt): node web/build_page.js SOURCE_DIR MODULE_DIR PAGE_DIR
"use strict";

const crypto = require("node:crypto");
const fs = require("node:fs");
const path = require("node:path");

const { drawIcon } = require("./icon.js");

// The page's script, page.js, is the game's constants (game_facts.json, as pageFacts) and the
// page's rooms (each a file of its own here) joined in one scope before page.js, which puts them
// together: one request, and names the minifier shortens.
const PAGE_ROOMS = ["page_drawing.js", "page_layout.js", "page_speech.js", "page_input.js"];

// A maskable icon's pieces stay inside the circle every launcher's mask leaves whole.
const MASKABLE_PADDING = 0.16;
const ICONS = {
  "favicon.png": drawIcon(32),
  "apple-touch-icon.png": drawIcon(180),
  "icon-192.png": drawIcon(192),
  "icon-512.png": drawIcon(512),
  "icon-maskable-512.png": drawIcon(512, MASKABLE_PADDING),
};

const MANIFEST = {
  id: "./",
  name: "Zarnovik",
  short_name: "Zarnovik",
  description: "A terminal arcade game: you are the Q, and every letter on the board chases you.",
  start_url: "./",
  scope: "./",
  display: "standalone",
  background_color: "#000000",
  theme_color: "#000000",
  icons: [
    { src: "icon-192.png", sizes: "192x192", type: "image/png" },
    { src: "icon-512.png", sizes: "512x512", type: "image/png" },
    { src: "icon-maskable-512.png", sizes: "512x512", type: "image/png", purpose: "maskable" },
  ],
};

async function minified(source) {
  let terser;
  try {
    terser = require("terser");
  } catch {
    return source;
  }
  const { code } = await terser.minify(source, {
    compress: { passes: 2 },
    mangle: true,
    ecma: 2020,
  });
  return code;
}

function joinedPage(read) {
  // Only what the page draws and counts with: the board and its looks are the module's.
  const { screen, keyQueueLength, palette, printable } = JSON.parse(
    read("game_facts.json").toString("utf8"),
  );
  const facts = JSON.stringify({ screen, keyQueueLength, palette, printable });
  const sources = [...PAGE_ROOMS, "page.js"].map((name) => read(name).toString("utf8"));
  return `"use strict";\n(() => {\nconst pageFacts = ${facts};\n${sources.join("\n")}\n})();\n`;
}

// The HTML as it is sent: its style sheet without the comments and the lines' indentation,
// which only the source's reader needs.
function sentHtml(html) {
  return html.replace(/(<style>)([\s\S]*?)(<\/style>)/, (_, open, sheet, close) =>
    [open, sheet.replace(/\/\*[\s\S]*?\*\/\n?/g, "").replace(/^[ \t]+/gm, ""), close].join(""),
  );
}

async function main() {
  const [sourceDir, moduleDir, outDir] = process.argv.slice(2);
  if (!sourceDir || !moduleDir || !outDir) {
    console.error("usage: node web/build_page.js SOURCE_DIR MODULE_DIR PAGE_DIR");
    process.exit(2);
  }
  const readModule = (name) => fs.readFileSync(path.join(moduleDir, name));
  const read = (name) => fs.readFileSync(path.join(sourceDir, "web", name));
  const files = {
    "index.html": Buffer.from(sentHtml(read("index.html").toString("utf8"))),
    "start.js": Buffer.from(await minified(read("start.js").toString("utf8"))),
    "page.js": Buffer.from(await minified(joinedPage(read))),
    "zarnovik.js": Buffer.from(await minified(readModule("zarnovik.js").toString("utf8"))),
    "zarnovik.wasm": readModule("zarnovik.wasm"),
    "manifest.webmanifest": Buffer.from(`${JSON.stringify(MANIFEST)}\n`),
    ...ICONS,
  };

  const hash = crypto.createHash("sha256");
  for (const name of Object.keys(files).sort()) hash.update(name).update(files[name]);
  const build = hash.digest("hex").slice(0, 16);
  const precached = [
    "./",
    ...Object.keys(files)
      .filter((name) => name !== "index.html")
      .sort(),
  ];
  const worker = read("service_worker.js")
    .toString("utf8")
    .replace('"@BUILD@"', JSON.stringify(build))
    .replace('["@PRECACHED@"]', JSON.stringify(precached));
  files["service_worker.js"] = Buffer.from(await minified(worker));

  fs.mkdirSync(outDir, { recursive: true });
  for (const [name, bytes] of Object.entries(files)) {
    const target = path.join(outDir, name);
    if (fs.existsSync(target) && fs.readFileSync(target).equals(bytes)) continue;
    fs.writeFileSync(target, bytes);
  }
}

main().catch((error) => {
  console.error(`build_page: ${error.message}`);
  process.exit(1);
});
