// The page's server (driver/web/page_server.js) against what an attacker and a browser send,
// over raw sockets so that nothing tidies the requests first: every hostile request gets its
// answer and the server serves the page after each; the page's files come with their types,
// the security headers, gzip and ETags. Serves a folder of its own made in a temporary folder,
// with links and a named pipe in it; needs no browser. Run by ctest in the web build.
"use strict";

const assert = require("node:assert/strict");
const { execFileSync, spawn } = require("node:child_process");
const fs = require("node:fs");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const { after, before, describe, it } = require("./timed_cases.js");
const zlib = require("node:zlib");

const {
  DEFAULT_LIMITS,
  SECURITY_HEADERS,
  startPageServer,
} = require("../../driver/web/page_server.js");

const SERVER_SCRIPT = path.join(__dirname, "../../driver/web/page_server.js");
const SECRET = "outside the served folder";
const SCRIPT = `// the page's script\n${"console.log('a line that gzip shortens');\n".repeat(40)}`;
const FILES = {
  "index.html": `<!doctype html><title>t</title>${"<p>a paragraph</p>".repeat(40)}`,
  "page.js": SCRIPT,
  "style.css": `body { margin: 0; }\n`.repeat(30),
  "data.json": JSON.stringify({ cells: new Array(80).fill(0) }),
  "manifest.webmanifest": JSON.stringify({
    name: "Zarnovik",
    icons: new Array(20).fill({ src: "icon.png" }),
  }),
  "icon.svg": `<svg xmlns="http://www.w3.org/2000/svg">${"<rect/>".repeat(40)}</svg>`,
  "favicon.ico": Buffer.alloc(600, 1),
  "icon.png": Buffer.from("89504e470d0a1a0a0000000d49484452", "hex"),
  "zarnovik.wasm": Buffer.concat([Buffer.from("0061736d01000000", "hex"), Buffer.alloc(4000, 7)]),
  "notes.unknown": "x".repeat(200),
  ".hidden": "a dot file",
  "sub/index.html": "<!doctype html><title>sub</title>",
  // Far more than the sockets' buffers hold: a client that reads none of it stalls its answer.
  "big.bin": Buffer.alloc(16 * 1024 * 1024, 0x5a),
};

// Short limits, so that the slow clients' cases take a second, not the default's half minute.
const LIMITS = { headersTimeoutMs: 600, requestTimeoutMs: 1200, idleTimeoutMs: 900 };

let site;
let server;
let port;

function makeSite() {
  const base = fs.mkdtempSync(path.join(os.tmpdir(), "zarnovik-server-"));
  site = path.join(base, "site");
  const outside = path.join(base, "outside");
  fs.mkdirSync(path.join(site, "sub"), { recursive: true });
  fs.mkdirSync(outside);
  for (const [name, content] of Object.entries(FILES))
    fs.writeFileSync(path.join(site, name), content);
  fs.writeFileSync(path.join(outside, "secret.txt"), SECRET);
  fs.symlinkSync(path.join(outside, "secret.txt"), path.join(site, "escape.js"));
  fs.symlinkSync("../outside", path.join(site, "out"));
  fs.symlinkSync("/etc/passwd", path.join(site, "passwd.txt"));
  fs.symlinkSync("page.js", path.join(site, "linked.js"));
  // Opening a named pipe for reading waits for a writer: a server that opened it would hang.
  execFileSync("mkfifo", [path.join(site, "pipe.js")]);
}

// Sends the bytes as they are and resolves to { status, headers, body } once the server
// closes the connection (every request here asks it to), or to { closed: true } when it
// closes without a word.
function sendRaw(bytes, { timeoutMs = 5000, to = port } = {}) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(to, "127.0.0.1");
    const chunks = [];
    socket.setTimeout(timeoutMs, () => {
      socket.destroy();
      reject(
        new Error(
          `no answer within ${timeoutMs} ms to ${JSON.stringify(String(bytes).slice(0, 80))}`,
        ),
      );
    });
    socket.on("data", (chunk) => chunks.push(chunk));
    socket.on("error", () => {});
    socket.on("close", () => resolve(parseResponse(Buffer.concat(chunks))));
    socket.write(bytes);
  });
}

function parseResponse(raw) {
  if (raw.length === 0) return { closed: true };
  const split = raw.indexOf("\r\n\r\n");
  const head = raw.subarray(0, split).toString("latin1").split("\r\n");
  const headers = {};
  for (const line of head.slice(1)) {
    const colon = line.indexOf(":");
    headers[line.slice(0, colon).toLowerCase()] = line.slice(colon + 1).trim();
  }
  return { status: Number(head[0].split(" ")[1]), headers, body: raw.subarray(split + 4) };
}

function request(
  target,
  { method = "GET", to = port, host = `127.0.0.1:${to}`, headers = {}, version = "1.1" } = {},
) {
  const lines = [`${method} ${target} HTTP/${version}`];
  if (host !== null) lines.push(`Host: ${host}`);
  for (const [name, value] of Object.entries(headers)) lines.push(`${name}: ${value}`);
  lines.push("Connection: close", "", "");
  return sendRaw(lines.join("\r\n"), { to });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// count connections, each opened once the one before it is, each sending bytes(at) and then
// nothing: [{ socket, closed }], closed true once the server has closed it.
async function holdConnections(count, bytes, to = port) {
  const held = [];
  for (let at = 0; at < count; ++at) {
    const entry = { socket: net.connect(to, "127.0.0.1"), closed: false };
    entry.socket.on("error", () => {});
    entry.socket.on("close", () => (entry.closed = true));
    await new Promise((resolve) => entry.socket.once("connect", resolve).once("close", resolve));
    entry.socket.write(bytes(at));
    held.push(entry);
  }
  return held;
}

// Asks for big.bin and reads nothing until told: resume() then resolves to the bytes that came,
// once the server has closed the connection or the whole answer is in.
function askWithoutReading(to = port) {
  const socket = net.connect(to, "127.0.0.1");
  socket.pause();
  socket.on("error", () => {});
  socket.write(`GET /big.bin HTTP/1.1\r\nHost: 127.0.0.1:${to}\r\n\r\n`);
  const resume = () =>
    new Promise((resolve) => {
      let received = 0;
      socket.on("close", () => resolve(received));
      socket.on("data", (chunk) => {
        received += chunk.length;
        if (received > FILES["big.bin"].length) socket.destroy();
      });
      socket.resume();
    });
  return { resume };
}

async function assertStillServing() {
  const response = await request("/");
  assert.equal(response.status, 200, "the server no longer serves the page");
  assert.equal(response.body.toString(), FILES["index.html"]);
}

// The most the page may be allowed: a policy may say less, never more. The last three have no
// default to fall back on and must be there.
const POLICY_CEILING = {
  "default-src": ["'none'"],
  "script-src": ["'self'", "'wasm-unsafe-eval'"],
  "style-src": ["'unsafe-inline'"],
  "connect-src": ["'self'"],
  "img-src": ["'self'"],
  "manifest-src": ["'self'"],
  "worker-src": ["'self'"],
  "base-uri": ["'none'"],
  "form-action": ["'none'"],
  "frame-ancestors": ["'none'"],
};
const REQUIRED_DIRECTIVES = ["default-src", "base-uri", "form-action", "frame-ancestors"];

function assertSecurityHeaders(headers) {
  const policy = headers["content-security-policy"];
  assert.ok(policy, "no Content-Security-Policy");
  const directives = new Map(
    policy.split(";").map((directive) => {
      const [name, ...sources] = directive.trim().split(/\s+/);
      return [name, sources];
    }),
  );
  for (const name of REQUIRED_DIRECTIVES)
    assert.ok(directives.has(name), `the policy lacks ${name}: ${policy}`);
  assert.deepEqual(directives.get("default-src"), ["'none'"]);
  for (const [name, sources] of directives) {
    assert.ok(name in POLICY_CEILING, `the policy allows ${name}: ${policy}`);
    for (const source of sources) {
      assert.ok(
        POLICY_CEILING[name].includes(source),
        `the policy allows ${source} for ${name}: ${policy}`,
      );
    }
  }
  assert.equal(headers["x-content-type-options"], "nosniff");
  assert.equal(headers["referrer-policy"], "no-referrer");
  assert.equal(headers["cross-origin-opener-policy"], "same-origin");
  assert.equal(headers["cross-origin-resource-policy"], "same-origin");
}

before(async () => {
  makeSite();
  server = await startPageServer(site, 0, LIMITS);
  port = Number(new URL(server.url).port);
});

after(async () => {
  await server.close();
  fs.rmSync(path.dirname(site), { recursive: true, force: true });
});

describe("hostile requests", () => {
  const huge = "a".repeat(20_000);
  const refused = (status, name, send) => ({ name, send, status });
  // Answered by node's HTTP parser before any handler runs: without the page's headers.
  const refusedByParser = (status, name, send) => ({ name, send, status, byParser: true });
  const cases = [
    refused(400, "a NUL byte encoded", () => request("/%00")),
    refused(400, "a NUL byte encoded after a name", () => request("/page.js%00.html")),
    refused(400, "a cut-off UTF-8 sequence", () => request("/%E0%A4%A")),
    refused(400, "a percent sign without hex digits", () => request("/%ZZ")),
    refused(400, "a lone percent sign", () => request("/%")),
    refused(400, "an overlong UTF-8 slash", () => request("/%C0%AFetc/passwd")),
    refused(400, "dot-dot segments", () => request("/../../etc/passwd")),
    refused(400, "encoded dot-dot segments", () => request("/%2e%2e/%2E%2E/etc/passwd")),
    refused(400, "half-encoded dot-dot", () => request("/.%2e/etc/passwd")),
    refused(400, "an encoded slash inside a segment", () => request("/..%2f..%2fetc%2fpasswd")),
    refused(400, "backslashes", () => request("/..\\..\\etc\\passwd")),
    refused(400, "encoded backslashes", () => request("/%5c..%5cetc%5cpasswd")),
    refused(400, "a single-dot segment", () => request("/./index.html")),
    refused(421, "an absolute-form target for another host", () =>
      request(`http://attacker.example:${port}/`),
    ),
    refused(421, "an absolute-form target with a user", () =>
      request(`http://user@127.0.0.1:${port}/`),
    ),
    refused(400, "an absolute-form target of another scheme", () =>
      request(`https://127.0.0.1:${port}/`),
    ),
    refused(400, "dot-dot segments in an absolute-form target", () =>
      request(`http://127.0.0.1:${port}/../../etc/passwd`),
    ),
    refused(400, "an asterisk target", () => request("*")),
    refused(400, "no Host on HTTP/1.0", () => request("/", { host: null, version: "1.0" })),
    refused(400, "two Host headers, ours first", () =>
      request("/", { headers: { Host: "attacker.example" } }),
    ),
    refused(400, "two Host headers, ours second", () =>
      request("/", { host: "attacker.example", headers: { Host: `127.0.0.1:${port}` } }),
    ),
    refused(400, "ours twice, in two cases", () =>
      request("/", { headers: { HOST: `localhost:${port}` } }),
    ),
    refused(421, "another name for this machine (DNS rebinding)", () =>
      request("/", { host: `attacker.example:${port}` }),
    ),
    refused(421, "the right address without the port", () => request("/", { host: "127.0.0.1" })),
    refused(421, "another port", () => request("/", { host: `127.0.0.1:${port + 1}` })),
    refused(421, "a name that starts like localhost", () =>
      request("/", { host: `localhost.attacker.example:${port}` }),
    ),
    refused(404, "a link to a file outside the folder", () => request("/escape.js")),
    refused(404, "a path through a linked folder outside", () => request("/out/secret.txt")),
    refused(404, "a link to a system file", () => request("/passwd.txt")),
    refused(404, "a named pipe", () => request("/pipe.js")),
    refused(404, "a dot file", () => request("/.hidden")),
    refused(404, "a folder without its slash", () => request("/sub")),
    refused(404, "a missing file", () => request("/missing.js")),
    ...["POST", "PUT", "DELETE", "PATCH", "OPTIONS", "TRACE", "PROPFIND"].map((method) =>
      refused(405, `the method ${method}`, () => request("/index.html", { method })),
    ),
    refusedByParser(400, "no Host on HTTP/1.1", () => request("/", { host: null })),
    refusedByParser(431, "a header of 20 KB", () =>
      request("/", { headers: { "X-Padding": huge } }),
    ),
    refusedByParser(431, "an address of 20 KB", () => request(`/${huge}`)),
    refusedByParser(400, "bytes that are not HTTP", () => sendRaw("\x00\x01\x02 garbage\r\n\r\n")),
    refusedByParser(400, "a raw NUL in the request line", () =>
      sendRaw(`GET /\0 HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n\r\n`),
    ),
    refusedByParser(408, "a request line alone, then silence", () => sendRaw("GET / HTTP/1.1\r\n")),
    refusedByParser(null, "a CONNECT tunnel", () =>
      request(`127.0.0.1:${port}`, { method: "CONNECT" }),
    ),
  ];

  for (const { name, send, status, byParser } of cases) {
    it(`answers ${name} with ${status ?? "a closed connection"}, and serves on`, async () => {
      const response = await send();
      if (status === null) {
        assert.ok(response.closed || response.status >= 400, `answered ${response.status}`);
      } else {
        assert.equal(response.status, status);
        assert.ok(
          !response.body.includes(SECRET) && !response.body.includes("root:"),
          "a file outside leaked",
        );
      }
      if (!byParser) assertSecurityHeaders(response.headers);
      if (status === 405) assert.equal(response.headers.allow, "GET, HEAD");
      await assertStillServing();
    });
  }

  // [what the client sends and then holds the connection open, the limit that must close it]
  const stalls = [
    ["nothing at all", () => "", LIMITS.idleTimeoutMs],
    ["a request line with no end", () => "GET / HTTP/1.1", LIMITS.headersTimeoutMs],
    [
      "a request line and Host, then nothing",
      () => `GET / HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n`,
      LIMITS.headersTimeoutMs,
    ],
    // Node grants a kept-alive connection a second more than its limit.
    [
      "a whole request, then neither another nor a close",
      () => `GET / HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n\r\n`,
      LIMITS.idleTimeoutMs + 1000,
    ],
    [
      "a whole request, then a second one's first byte",
      () => `GET / HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n\r\nG`,
      LIMITS.requestTimeoutMs,
    ],
  ];
  it("closes a connection that stalls within its limit, and by default within 30 s", async () => {
    for (const limit of Object.values(DEFAULT_LIMITS))
      assert.ok(limit <= 30_000, JSON.stringify(DEFAULT_LIMITS));
    const outcomes = await Promise.all(
      stalls.map(async ([name, bytes, limit]) => {
        const start = Date.now();
        await sendRaw(bytes(), { timeoutMs: 5000 }).catch((error) => error);
        const elapsed = Date.now() - start;
        // Node checks its limits every 250 ms.
        return elapsed <= limit + 1000
          ? null
          : `${name}: open for ${elapsed} ms, limit ${limit} ms`;
      }),
    );
    assert.deepEqual(
      outcomes.filter((outcome) => outcome !== null),
      [],
    );
    await assertStillServing();
  });

  it("serves others while 300 clients trickle their headers, then cuts those off with 408", async () => {
    const slow = Array.from({ length: 300 }, () =>
      sendRaw(`GET / HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nX-Slow: `),
    );
    await assertStillServing();
    const responses = await Promise.all(slow);
    assert.deepEqual(new Set(responses.map((response) => response.status)), new Set([408]));
  });

  it("listens on 127.0.0.1 alone: this machine's other addresses refuse the connection", async () => {
    const others = Object.values(os.networkInterfaces())
      .flat()
      .map((entry) => entry.address)
      .filter((address) => address !== "127.0.0.1" && !address.startsWith("fe80:"));
    for (const address of new Set(["127.0.0.2", "::1", ...others])) {
      const outcome = await new Promise((resolve) => {
        const socket = net.connect(port, address);
        socket.once("connect", () => {
          socket.destroy();
          resolve("connected");
        });
        socket.once("error", (error) => resolve(error.code));
      });
      assert.notEqual(outcome, "connected", `the server answers on ${address}`);
    }
  });

  it("drops a connection that takes no byte of its answer for its idle limit", async () => {
    const asking = askWithoutReading();
    await sleep(LIMITS.idleTimeoutMs + 1000);
    const received = await asking.resume();
    assert.ok(received < FILES["big.bin"].length, `the whole answer came: ${received} bytes`);
    await assertStillServing();
  });

  it("serves 500 clients at once", async () => {
    const responses = await Promise.all(Array.from({ length: 500 }, () => request("/page.js")));
    assert.deepEqual(new Set(responses.map((response) => response.status)), new Set([200]));
    await assertStillServing();
  });
});

// Connections that send nothing or half a request, held open in their hundreds on loopback, and
// closed by the test once it has its answer.
describe("a flood of connections", () => {
  const CAP = 50;
  let flooded;
  let floodPort;
  before(async () => {
    flooded = await startPageServer(site, 0, { maxConnections: CAP });
    floodPort = Number(new URL(flooded.url).port);
  });
  after(() => flooded.close());

  const silentOrUnfinished = (at) =>
    at % 2 ? "" : `GET / HTTP/1.1\r\nHost: 127.0.0.1:${floodPort}\r\nX-Slow: `;

  it("answers a request amid 300 idle and unfinished connections, the oldest dropped first", async () => {
    const held = await holdConnections(300, silentOrUnfinished, floodPort);
    try {
      const response = await request("/", { to: floodPort });
      assert.equal(response.status, 200);
      await sleep(100);
      // The request's own connection took the place of one more.
      const open = held.flatMap(({ closed }, at) => (closed ? [] : [at]));
      const newest = Array.from({ length: CAP - 1 }, (_, at) => held.length - CAP + 1 + at);
      assert.deepEqual(open, newest);
    } finally {
      for (const { socket } of held) socket.destroy();
    }
  });

  it("answers a connection whose answer is under way to its end, whatever connects after it", async () => {
    const asking = askWithoutReading(floodPort);
    await sleep(100);
    const held = await holdConnections(2 * CAP, () => "", floodPort);
    try {
      assert.ok((await asking.resume()) > FILES["big.bin"].length, "the answer was cut off");
    } finally {
      for (const { socket } of held) socket.destroy();
    }
  });

  it("keeps within the descriptors its process may open, and answers a request amid more connections", async (test) => {
    const server = spawn(
      "bash",
      ["-c", 'ulimit -n 200 && exec "$@"', "bash", process.execPath, SERVER_SCRIPT, site, "0"],
      { stdio: ["ignore", "pipe", "ignore"] },
    );
    test.after(() => server.kill());
    const url = await new Promise((resolve, reject) => {
      let printed = "";
      server.stdout.on("data", (chunk) => {
        printed += chunk;
        const found = /http:\/\/\S+\//.exec(printed);
        if (found) resolve(found[0]);
      });
      server.once("exit", () => reject(new Error(`the server ended: ${printed}`)));
    });
    const to = Number(new URL(url).port);
    const held = await holdConnections(300, () => "", to);
    try {
      assert.equal((await request("/", { to })).status, 200);
    } finally {
      for (const { socket } of held) socket.destroy();
    }
  });
});

describe("the page's files", () => {
  // [address, Content-Type, whether it is sent gzip-compressed to a client that takes gzip]
  const files = [
    ["/", "index.html", "text/html; charset=utf-8", true],
    ["/?from=home", "index.html", "text/html; charset=utf-8", true],
    ["/page.js", "page.js", "text/javascript; charset=utf-8", true],
    ["/linked.js", "page.js", "text/javascript; charset=utf-8", true],
    ["/style.css", "style.css", "text/css; charset=utf-8", true],
    ["/data.json", "data.json", "application/json", true],
    ["/manifest.webmanifest", "manifest.webmanifest", "application/manifest+json", true],
    ["/icon.svg", "icon.svg", "image/svg+xml", true],
    ["/favicon.ico", "favicon.ico", "image/vnd.microsoft.icon", true],
    ["/zarnovik.wasm", "zarnovik.wasm", "application/wasm", true],
    ["/icon.png", "icon.png", "image/png", false],
    ["/notes.unknown", "notes.unknown", "application/octet-stream", false],
    ["/sub/", "sub/index.html", "text/html; charset=utf-8", false],
    ["/%73ub/index.html", "sub/index.html", "text/html; charset=utf-8", false],
  ];

  for (const [address, file, type, gzipped] of files) {
    it(`serves ${address} as ${type}${gzipped ? ", gzip-compressed" : ""}, with the page's headers`, async () => {
      const expected = Buffer.from(FILES[file]);
      const response = await request(address, {
        headers: { "Accept-Encoding": "gzip, deflate, br" },
      });
      assert.equal(response.status, 200);
      assert.equal(response.headers["content-type"], type);
      assertSecurityHeaders(response.headers);
      assert.equal(response.headers["content-encoding"], gzipped ? "gzip" : undefined);
      assert.deepEqual(gzipped ? zlib.gunzipSync(response.body) : response.body, expected);
      assert.equal(Number(response.headers["content-length"]), response.body.length);
      if (gzipped) assert.equal(response.headers.vary, "Accept-Encoding");
      const plain = await request(address);
      assert.equal(plain.headers["content-encoding"], undefined);
      assert.deepEqual(plain.body, expected);
    });
  }

  // [the target in absolute form, the Host header, the file], PORT standing for the port
  const absoluteTargets = [
    ["http://127.0.0.1:PORT/page.js", "127.0.0.1:PORT", "page.js"],
    ["HTTP://LocalHost:PORT/page.js?from=home", "localhost:PORT", "page.js"],
    ["http://127.0.0.1:PORT", "127.0.0.1:PORT", "index.html"],
    // Its authority names the host, as RFC 9112 has it, whatever the Host header says.
    ["http://localhost:PORT/", "attacker.example", "index.html"],
  ];
  for (const [target, host, file] of absoluteTargets) {
    it(`serves ${file} for the absolute-form target ${target} with Host ${host}`, async () => {
      const withPort = (text) => text.replace("PORT", port);
      const response = await request(withPort(target), { host: withPort(host) });
      assert.equal(response.status, 200);
      assert.equal(response.body.toString(), FILES[file]);
    });
  }

  it("sends no Vary for a type it never compresses", async () => {
    const response = await request("/icon.png", { headers: { "Accept-Encoding": "gzip" } });
    assert.equal(response.headers.vary, undefined);
  });

  // [Accept-Encoding, whether gzip is sent]
  const encodings = [
    ["gzip", true],
    ["GZIP", true],
    ["deflate, gzip;q=0.5", true],
    ["*", true],
    ["gzip;q=0", false],
    ["*;q=0", false],
    ["gzip;q=0, *", false],
    ["br, deflate", false],
    ["identity", false],
    ["", false],
  ];
  for (const [accepted, gzipped] of encodings) {
    it(`answers Accept-Encoding "${accepted}" ${gzipped ? "with" : "without"} gzip`, async () => {
      const response = await request("/page.js", { headers: { "Accept-Encoding": accepted } });
      assert.equal(response.headers["content-encoding"], gzipped ? "gzip" : undefined);
      assert.equal(response.headers.vary, "Accept-Encoding");
      assert.equal((gzipped ? zlib.gunzipSync(response.body) : response.body).toString(), SCRIPT);
    });
  }

  it("answers HEAD with GET's headers and no body", async () => {
    const get = await request("/zarnovik.wasm", { headers: { "Accept-Encoding": "gzip" } });
    const head = await request("/zarnovik.wasm", {
      method: "HEAD",
      headers: { "Accept-Encoding": "gzip" },
    });
    assert.equal(head.status, 200);
    assert.equal(head.body.length, 0);
    for (const name of ["content-type", "content-length", "content-encoding", "etag", "vary"]) {
      assert.equal(head.headers[name], get.headers[name], name);
    }
  });

  it("gives each form of a file its own ETag and answers a matching If-None-Match with 304", async () => {
    const plain = await request("/page.js");
    const packed = await request("/page.js", { headers: { "Accept-Encoding": "gzip" } });
    assert.match(plain.headers.etag, /^"[^"]+"$/);
    assert.notEqual(plain.headers.etag, packed.headers.etag);
    assert.equal(plain.headers["cache-control"], "no-cache");
    // [If-None-Match, Accept-Encoding, expected status]
    const revalidations = [
      [plain.headers.etag, undefined, 304],
      [`W/${plain.headers.etag}`, undefined, 304],
      [`"other", ${plain.headers.etag}`, undefined, 304],
      ["*", undefined, 304],
      [packed.headers.etag, "gzip", 304],
      [packed.headers.etag, undefined, 200],
      ['"other"', undefined, 200],
    ];
    for (const [tag, accepted, status] of revalidations) {
      const headers = { "If-None-Match": tag };
      if (accepted) headers["Accept-Encoding"] = accepted;
      const response = await request("/page.js", { headers });
      assert.equal(response.status, status, `If-None-Match ${tag}, Accept-Encoding ${accepted}`);
      if (status === 304) {
        assert.equal(response.body.length, 0);
        assert.equal(response.headers.etag, accepted ? packed.headers.etag : plain.headers.etag);
        assert.equal(response.headers.vary, "Accept-Encoding");
      }
    }
  });

  it("serves a file's new content, and a new ETag, once it changes on disk", async () => {
    const name = path.join(site, "data.json");
    const before = await request("/data.json");
    fs.writeFileSync(name, JSON.stringify({ changed: true }));
    try {
      const changed = await request("/data.json", {
        headers: { "If-None-Match": before.headers.etag },
      });
      assert.equal(changed.status, 200);
      assert.equal(changed.body.toString(), JSON.stringify({ changed: true }));
      assert.notEqual(changed.headers.etag, before.headers.etag);
    } finally {
      fs.writeFileSync(name, FILES["data.json"]);
    }
  });

  it("serves as localhost too, the name in any case", async () => {
    for (const host of [`localhost:${port}`, `LocalHost:${port}`]) {
      assert.equal((await request("/", { host })).status, 200, host);
    }
  });
});

// The README tells whoever copies the built folder to a static host which headers to send;
// a policy there that has fallen behind the server's would break the page on that host.
it("lists in the README the headers it sends", () => {
  const readme = fs.readFileSync(path.join(__dirname, "../../README.md"), "utf8");
  for (const [name, value] of Object.entries(SECURITY_HEADERS)) {
    assert.ok(
      readme.includes(`\`${name}: ${value}\``),
      `the README does not give ${name}: ${value}`,
    );
  }
});
