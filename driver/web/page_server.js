// Serves the built page (build-web/web/) on 127.0.0.1 only: the files of one folder, read-only,
// no listings, under the headers a static host should send with it (SECURITY_HEADERS). Used by
// scripts/web, and by the browser tests, scripts/bench-web and scripts/audit-web in their own
// process. Run directly: node driver/web/page_server.js FOLDER [PORT] (PORT defaults to $PORT,
// then 8080; 0 takes any free port). Prints the URL once it listens.
"use strict";

const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");

const { openFolder } = require("./page_files.js");
const { planResponse } = require("./page_request.js");

const HOST = "127.0.0.1";
// The page runs no inline script and fetches only its own files; its service worker, manifest
// and icons are its own too. Styles stay inline in index.html.
const CONTENT_SECURITY_POLICY = [
  "default-src 'none'",
  "script-src 'self' 'wasm-unsafe-eval'",
  "style-src 'unsafe-inline'",
  "connect-src 'self'",
  "img-src 'self'",
  "manifest-src 'self'",
  "worker-src 'self'",
  "base-uri 'none'",
  "form-action 'none'",
  "frame-ancestors 'none'",
].join("; ");
const SECURITY_HEADERS = {
  "Content-Security-Policy": CONTENT_SECURITY_POLICY,
  "X-Content-Type-Options": "nosniff",
  "Referrer-Policy": "no-referrer",
  "Cross-Origin-Opener-Policy": "same-origin",
  // Another site's page can name these files in a <script> or <img> (the Host is then ours);
  // the browser must not hand them to it.
  "Cross-Origin-Resource-Policy": "same-origin",
};
// Slow clients are cut off well before they could hold the server's sockets for long: headers
// unfinished after headersTimeoutMs (a request line with no end) are answered 408, a request
// unfinished after requestTimeoutMs too, and a connection that neither sends nor takes a byte for
// idleTimeoutMs (one that never sent anything, or never reads its answer) is closed.
// At most maxConnections are open at once, and no more than the process's descriptors allow
// beside its own files, so that a flood of connections cannot starve the others.
const DEFAULT_LIMITS = {
  headersTimeoutMs: 10_000,
  requestTimeoutMs: 20_000,
  idleTimeoutMs: 20_000,
  maxConnections: 1000,
};
// Descriptors kept for what is not a connection: node's own, the listening socket, files read.
const RESERVED_DESCRIPTORS = 64;

// The soft limit on this process's open files, where the system tells it (Linux); else null.
function readDescriptorLimit() {
  try {
    const limits = fs.readFileSync("/proc/self/limits", "utf8");
    const limit = /^Max open files\s+(\d+)/m.exec(limits);
    return limit ? Number(limit[1]) : null;
  } catch {
    return null;
  }
}

// Holds the server to cap open connections: one more arriving drops the connection that has
// waited longest without an answer under way (idle between requests, or its request
// unfinished), the newcomer itself when every other is being answered.
function capConnections(server, cap) {
  // Least recently busy first: a Set keeps the order in which its members were added.
  const waiting = new Set();
  let open = 0;
  server.on("connection", (socket) => {
    ++open;
    waiting.add(socket);
    socket.once("close", () => {
      --open;
      waiting.delete(socket);
    });
    if (open > cap) waiting.values().next().value.destroy();
  });
  server.on("request", (request, response) => {
    const { socket } = request;
    waiting.delete(socket);
    response.once("close", () => {
      if (!socket.destroyed) waiting.add(socket);
    });
  });
}

function answer(response, status, text, extraHeaders = {}) {
  response.writeHead(status, {
    ...SECURITY_HEADERS,
    ...extraHeaders,
    "Content-Type": "text/plain; charset=utf-8",
    "Content-Length": Buffer.byteLength(text),
    "Cache-Control": "no-store",
  });
  response.end(text);
}

// Whether the client takes gzip: named with a q above 0, or a "*" above 0 without gzip refused.
function acceptsGzip(header) {
  if (typeof header !== "string") return false;
  const weights = new Map();
  for (const part of header.split(",")) {
    const [coding, ...parameters] = part.split(";").map((piece) => piece.trim().toLowerCase());
    const q = parameters.find((parameter) => parameter.startsWith("q="));
    weights.set(coding, q === undefined ? 1 : Number(q.slice(2)));
  }
  const weight = weights.get("gzip") ?? weights.get("*") ?? 0;
  return weight > 0;
}

function matchesTag(header, etag) {
  if (typeof header !== "string") return false;
  return header.split(",").some((tag) => {
    const trimmed = tag.trim();
    return trimmed === "*" || trimmed.replace(/^W\//, "") === etag;
  });
}

async function serveFile(folder, request, response) {
  const plan = planResponse(request, request.socket.localPort);
  if (plan.status)
    return answer(response, plan.status, plan.text, plan.allow ? { Allow: plan.allow } : {});
  const entry = await folder.lookUp(plan.name);
  if (entry === null) return answer(response, 404, "Not found\n");
  const form =
    entry.gzip && acceptsGzip(request.headers["accept-encoding"]) ? entry.gzip : entry.plain;
  const headers = {
    ...SECURITY_HEADERS,
    "Content-Type": entry.type,
    ETag: form.etag,
    // Always checked again (a rebuild must show at once), and cheap to check: a 304.
    "Cache-Control": "no-cache",
  };
  if (entry.compressible) headers.Vary = "Accept-Encoding";
  if (matchesTag(request.headers["if-none-match"], form.etag)) {
    response.writeHead(304, headers);
    return response.end();
  }
  if (form === entry.gzip) headers["Content-Encoding"] = "gzip";
  headers["Content-Length"] = form.body.length;
  response.writeHead(200, headers);
  response.end(request.method === "HEAD" ? undefined : form.body);
}

// No request may end the process: whatever goes wrong is that request's 500, or its
// connection dropped when the answer had already begun.
function handle(folder, request, response) {
  serveFile(folder, request, response).catch((error) => {
    if (response.headersSent) return response.destroy();
    try {
      answer(response, 500, "Internal error\n");
    } catch {
      response.destroy();
    }
    console.error(`page_server: ${request.method} ${request.url}: ${error.message}`);
  });
}

// Resolves to { url, close } once the server listens. limits: any of DEFAULT_LIMITS.
async function startPageServer(folderPath, port = 0, limits = {}) {
  const { headersTimeoutMs, requestTimeoutMs, idleTimeoutMs, maxConnections } = {
    ...DEFAULT_LIMITS,
    ...limits,
  };
  const folder = await openFolder(folderPath);
  const server = http.createServer(
    {
      headersTimeout: headersTimeoutMs,
      requestTimeout: requestTimeoutMs,
      keepAliveTimeout: idleTimeoutMs,
      connectionsCheckingInterval: 250,
    },
    (request, response) => handle(folder, request, response),
  );
  // Node's own checks above watch a request once it has begun, and the time between two; this
  // one watches the socket, also before its first byte.
  server.setTimeout(idleTimeoutMs, (socket) => socket.destroy());
  const descriptors = readDescriptorLimit();
  capConnections(
    server,
    descriptors === null
      ? maxConnections
      : Math.max(1, Math.min(maxConnections, descriptors - RESERVED_DESCRIPTORS)),
  );
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, HOST, resolve);
  });
  server.removeAllListeners("error");
  // Once listening, an error is one connection's (out of file descriptors, say), never the end.
  server.on("error", (error) => console.error(`page_server: ${error.message}`));
  return {
    url: `http://${HOST}:${server.address().port}/`,
    close: () =>
      new Promise((done) => {
        server.close(done);
        server.closeAllConnections();
      }),
  };
}

module.exports = { startPageServer, SECURITY_HEADERS, DEFAULT_LIMITS };

if (require.main === module) {
  const [folder, portArgument] = process.argv.slice(2);
  if (!folder || !fs.existsSync(path.join(folder, "index.html"))) {
    console.error(
      "usage: node driver/web/page_server.js FOLDER [PORT]   (FOLDER holds index.html)",
    );
    process.exit(2);
  }
  const port = Number(portArgument ?? process.env.PORT ?? 8080);
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`page_server: not a port: ${portArgument ?? process.env.PORT}`);
    process.exit(2);
  }
  startPageServer(folder, port).then(
    ({ url }) => console.log(`Zarnovik is served on ${url} (Ctrl+C stops)`),
    (error) => {
      console.error(`page_server: cannot listen on ${HOST}:${port}: ${error.message}`);
      process.exit(1);
    },
  );
}
