// The served folder's files for page_server.js: a name is looked up only as a regular file
// whose real path (every symlink resolved) is inside the folder's real path; each file is
// read with its type, its ETag and, for text and wasm, its gzip form, kept until the file
// changes on disk (a rebuild while scripts/web serves).
"use strict";

const crypto = require("node:crypto");
const fs = require("node:fs/promises");
const path = require("node:path");
const { promisify } = require("node:util");
const zlib = require("node:zlib");

const gzip = promisify(zlib.gzip);

// The type, and whether gzip pays (images are compressed already; .ico and .svg are not).
const TYPES = {
  ".html": ["text/html; charset=utf-8", true],
  ".js": ["text/javascript; charset=utf-8", true],
  ".css": ["text/css; charset=utf-8", true],
  ".json": ["application/json", true],
  ".webmanifest": ["application/manifest+json", true],
  ".svg": ["image/svg+xml", true],
  ".ico": ["image/vnd.microsoft.icon", true],
  ".txt": ["text/plain; charset=utf-8", true],
  ".wasm": ["application/wasm", true],
  ".png": ["image/png", false],
};
const UNKNOWN_TYPE = ["application/octet-stream", false];

function typeOf(file) {
  return TYPES[path.extname(file).toLowerCase()] ?? UNKNOWN_TYPE;
}

function etagOf(data, suffix) {
  const digest = crypto.createHash("sha256").update(data).digest("base64url").slice(0, 22);
  return `"${digest}${suffix}"`;
}

function isInside(file, root) {
  return file.startsWith(root + path.sep);
}

// Resolves to the file's real path, or null when there is no regular file of that name
// inside the folder (missing, a folder, a device, or a link that leads out).
async function resolveFile(root, segments) {
  let real;
  try {
    real = await fs.realpath(path.join(root, ...segments));
  } catch {
    return null;
  }
  return isInside(real, root) ? real : null;
}

function isUnchanged(entry, stats) {
  return ["size", "mtimeMs", "ctimeMs", "ino"].every((field) => entry[field] === stats[field]);
}

async function makeEntry(file, stats, data) {
  const [type, compressible] = typeOf(file);
  const { size, mtimeMs, ctimeMs, ino } = stats;
  const entry = { size, mtimeMs, ctimeMs, ino, type, compressible };
  entry.plain = { body: data, etag: etagOf(data, "") };
  if (compressible) {
    const packed = await gzip(data, { level: zlib.constants.Z_BEST_COMPRESSION });
    // A tiny file can grow under gzip; then the plain body is sent to everyone.
    if (packed.length < data.length) entry.gzip = { body: packed, etag: etagOf(data, "-gzip") };
  }
  return entry;
}

// One served folder. lookUp resolves to null (answered 404) or { type, compressible, plain,
// gzip? }, each form { body, etag }.
async function openFolder(folder) {
  const root = await fs.realpath(folder);
  const entries = new Map();
  async function lookUp(segments) {
    const file = await resolveFile(root, segments);
    if (file === null) return null;
    try {
      // Stat before opening: opening a named pipe would wait for a writer.
      const stats = await fs.stat(file);
      if (!stats.isFile()) return null;
      const known = entries.get(file);
      if (known && isUnchanged(known, stats)) return known;
      const entry = await makeEntry(file, stats, await fs.readFile(file));
      entries.set(file, entry);
      return entry;
    } catch {
      return null;
    }
  }
  return { root, lookUp };
}

module.exports = { openFolder };
