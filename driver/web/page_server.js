// Serves the built page (build-web/web/) on 127.0.0.1 only: the files of one folder, read-only,
// no listings. Used by scripts/web, and by the browser tests and scripts/bench-web in their
// own process. Run directly: node driver/web/page_server.js FOLDER [PORT] (PORT defaults to $PORT,
// then 8080; 0 takes any free port). Prints the URL once it listens.
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");

const HOST = "127.0.0.1";
const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".png": "image/png",
};

function answer(response, status, text) {
  response.writeHead(status, { "Content-Type": "text/plain; charset=utf-8" });
  response.end(text);
}

function handle(root, request, response) {
  if (request.method !== "GET" && request.method !== "HEAD") return answer(response, 405, "Only GET and HEAD\n");
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, `http://${HOST}`).pathname);
  } catch {
    return answer(response, 400, "Bad address\n");
  }
  if (name.endsWith("/")) name += "index.html";
  const file = path.join(root, path.normalize(name));
  // A name that climbs out of the folder ("..") is answered as if the file did not exist.
  if (!file.startsWith(root + path.sep)) return answer(response, 404, "Not found\n");
  fs.readFile(file, (error, data) => {
    if (error) return answer(response, 404, "Not found\n");
    response.writeHead(200, {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Content-Length": data.length,
      "Cache-Control": "no-cache",
    });
    response.end(request.method === "HEAD" ? undefined : data);
  });
}

// Resolves to { url, close } once the server listens.
function startPageServer(folder, port = 0) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => handle(root, request, response));
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, HOST, () => {
      resolve({
        url: `http://${HOST}:${server.address().port}/`,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

module.exports = { startPageServer };

if (require.main === module) {
  const [folder, portArgument] = process.argv.slice(2);
  if (!folder || !fs.existsSync(path.join(folder, "index.html"))) {
    console.error("usage: node driver/web/page_server.js FOLDER [PORT]   (FOLDER holds index.html)");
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
