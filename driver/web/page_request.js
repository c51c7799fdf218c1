// What the page's server will serve for one request, decided from the request line and the
// headers alone: either { name } (a file's path inside the folder, in segments) or { status,
// text } (the refusal). Never throws, whatever the request holds. Used by page_server.js.
"use strict";

const METHODS = new Set(["GET", "HEAD"]);

function refuse(status, text) {
  return { status, text };
}

// Only the names this machine knows itself by: a page on another name that resolves here
// (DNS rebinding) must not read the files.
function isOwnHost(host, port) {
  if (typeof host !== "string") return false;
  const name = host.toLowerCase();
  return name === `127.0.0.1:${port}` || name === `localhost:${port}`;
}

function decodeSegment(segment) {
  try {
    return decodeURIComponent(segment);
  } catch {
    return null;
  }
}

// A segment that, decoded, could climb, hide or reach beyond a file name. Browsers resolve
// "." and ".." before they send an address, so these come only from someone probing.
function isHostileSegment(segment) {
  // The control characters are what this looks for.
  // eslint-disable-next-line no-control-regex
  return segment === "." || segment === ".." || /[\\/:\0-\x1f\x7f]/.test(segment);
}

// The path of the request target, without its query, as decoded segments; null when the
// target is not a plain absolute path or does not decode.
function pathSegments(target) {
  if (typeof target !== "string" || !target.startsWith("/")) return null;
  const pathPart = target.split(/[?#]/, 1)[0];
  const segments = pathPart.slice(1).split("/").map(decodeSegment);
  if (segments.some((segment) => segment === null || isHostileSegment(segment))) return null;
  // A folder's address names its index.
  if (segments[segments.length - 1] === "") segments[segments.length - 1] = "index.html";
  return segments.filter((segment) => segment !== "");
}

// RFC 9112 (3.2): a request with more than one Host field is answered 400. Node keeps only the
// first, so the raw list (name, value, name, value, ...) is counted.
function countHostFields(request) {
  const raw = request.rawHeaders || [];
  let count = 0;
  for (let at = 0; at < raw.length; at += 2) if (raw[at].toLowerCase() === "host") ++count;
  return count;
}

// A target in absolute form ("http://host:port/path"), which RFC 9112 (3.2.2) has a server
// accept: its authority names the host, whatever the Host header says.
const ABSOLUTE_FORM = /^http:\/\/([^/?#]*)(.*)$/i;

// The host asked for and the target's path and query: { host, target }.
function splitTarget(request) {
  const absolute = typeof request.url === "string" && ABSOLUTE_FORM.exec(request.url);
  if (!absolute) return { host: request.headers.host, target: request.url };
  const [, host, rest] = absolute;
  return { host, target: rest.startsWith("/") ? rest : `/${rest}` };
}

function planResponse(request, port) {
  if (countHostFields(request) > 1) return refuse(400, "One Host header, not more\n");
  const { host, target } = splitTarget(request);
  if (!isOwnHost(host, port)) {
    return host === undefined
      ? refuse(400, "A Host header is required\n")
      : refuse(421, `Served only as 127.0.0.1:${port} or localhost:${port}\n`);
  }
  if (!METHODS.has(request.method))
    return { ...refuse(405, "Only GET and HEAD\n"), allow: "GET, HEAD" };
  const segments = pathSegments(target);
  if (segments === null) return refuse(400, "Bad address\n");
  // Dot files are never part of the page; they are answered as absent.
  if (segments.some((segment) => segment.startsWith("."))) return refuse(404, "Not found\n");
  return { name: segments };
}

module.exports = { planResponse };
