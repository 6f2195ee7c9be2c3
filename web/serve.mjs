// Serves the browser build's pages on 127.0.0.1 with the headers that let a page
// share memory between threads (cross-origin isolation).
//   node serve.mjs FOLDER [PORT]      (PORT 0: any free one; the address is printed)
//   serve(folder, port) -> Promise of the listening server, refused when the
//                          port cannot be had (error.code EADDRINUSE, EACCES...)
// Only the pages' own files are served, whatever else the build folder holds
// (its cache names the build's paths); only to GET and HEAD, and only when the
// request names this server as its Host, so that a page of another site that
// rebinds its name to 127.0.0.1 gets nothing. Any request is answered or
// dropped without stopping the server.
import { createServer } from 'node:http';
import { existsSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { basename, extname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

// The explorer's page and the benchmark's, as web/web.cmake puts them in the
// build folder (the worker files only from emscripten versions that make them).
const pageFiles = new Set([
  'index.html', 'page.js', 'orvi.js', 'orvi.wasm', 'orvi.worker.js',
  'bench.html', 'orvi_image_timing.js', 'orvi_image_timing.wasm', 'orvi_image_timing.worker.js',
]);
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const common = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
  'Cache-Control': 'no-store',
  'X-Content-Type-Options': 'nosniff',
};

function knownHost(host, port) {
  if (typeof host !== 'string') return false;
  const names = ['127.0.0.1', 'localhost'];
  const lower = host.toLowerCase();
  return names.some((name) => lower === `${name}:${port}` || (port === 80 && lower === name));
}

// The page file a request's target names, or null. Undecodable escapes name none.
function pageFile(target) {
  const path = target.split('?')[0];
  if (path === '/') return 'index.html';
  let name;
  try {
    name = decodeURIComponent(path.slice(1));
  } catch {
    return null;
  }
  return path.startsWith('/') && pageFiles.has(name) ? name : null;
}

function send(response, status, type, body, extra = {}) {
  response.writeHead(status, { ...common, 'Content-Type': type, 'Content-Length': body.length, ...extra });
  response.end(body);
}

function refuse(response, status, text, extra = {}) {
  send(response, status, 'text/plain; charset=utf-8', Buffer.from(`${text}\n`), extra);
}

async function answer(root, request, response) {
  if (!knownHost(request.headers.host, request.socket.localPort)) {
    return refuse(response, 403, 'unknown host');
  }
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    return refuse(response, 405, 'method not allowed', { Allow: 'GET, HEAD' });
  }
  const name = pageFile(request.url);
  if (name === null) return refuse(response, 404, 'not found');
  let body;
  try {
    body = await readFile(join(root, name));
  } catch {
    return refuse(response, 404, 'not found');
  }
  send(response, 200, types[extname(name)], body);
}

export function serve(folder, port = 0) {
  const root = resolve(folder);
  // A request without a Host is refused here, with the headers of every answer.
  const server = createServer({ requireHostHeader: false }, (request, response) => {
    answer(root, request, response).catch(() => {
      if (!response.headersSent) refuse(response, 500, 'internal error');
      else response.destroy();
    });
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', fail);
      done(server);
    });
  });
}

function quit(status, message) {
  console.error(`${basename(process.argv[1])}: ${message}`);
  process.exit(status);
}

async function main(folder = '.', portText = '8080') {
  if (!/^[0-9]{1,5}$/.test(portText) || Number(portText) > 65535) {
    quit(2, `the port must be a whole number from 0 to 65535, not "${portText}"`);
  }
  if (!existsSync(join(folder, 'index.html'))) {
    quit(1, `${folder} holds no index.html: build the page first (scripts/web.sh build)`);
  }
  const port = Number(portText);
  const server = await serve(folder, port).catch((error) => {
    if (error.code === 'EADDRINUSE') quit(1, `port ${port} is in use already: give another one`);
    if (error.code === 'EACCES') quit(1, `port ${port} needs privileges this user lacks: give one above 1023`);
    quit(1, `can't listen on 127.0.0.1:${port}: ${error.message}`);
  });
  console.log(`Serving ${folder} at http://127.0.0.1:${server.address().port}/`);
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) await main(process.argv[2], process.argv[3]);
