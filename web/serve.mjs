// Serves a folder over HTTP (the web build: build/web). `node web/serve.mjs DIR [PORT] [HOST]`;
// HOST 0.0.0.0 lets a phone on the same network open the page. Also used by the browser test.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json",
  ".webmanifest": "application/manifest+json",
};

export function serve(dir, port = 0, host = "127.0.0.1") {
  const root = resolve(dir);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = normalize(join(root, path === "/" ? "/index.html" : path));
    if (!file.startsWith(root)) { response.writeHead(403).end(); return; }
    try {
      const body = await readFile(file);
      // The length lets the page show how much of a download has arrived.
      response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream",
                                "Content-Length": body.length, "Cache-Control": "no-cache" });
      response.end(body);
    } catch {
      response.writeHead(404).end("not found");
    }
  });
  return new Promise((done) => server.listen(port, host, () => done(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir = "build/web", port = "8080", host = "0.0.0.0"] = process.argv.slice(2);
  const server = await serve(dir, Number(port), host);
  console.log(`PuffRun on http://${host === "0.0.0.0" ? "<this machine's address>" : host}:${server.address().port}/`);
}
