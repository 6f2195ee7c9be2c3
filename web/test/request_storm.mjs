// Random requests thrown at web/serve.mjs over raw sockets, as a hostile page or
// program could send them: any method, any target (broken escapes, dot
// segments, bytes past ASCII, very long), any Host. The server must answer or
// drop each one, never serve what is not a page file, and answer a normal
// request afterwards.
//   makeFolder() -> a build folder of page files and files that must stay unserved
//   send(port, bytes) -> the reply on a connection of its own (latin1), or null if dropped
//   storm(port, count, seed) -> { answered, dropped, leaked: [targets that got a secret] }
//   node request_storm.mjs SECONDS [SEED]   storms until the time is up (the fuzz run)
import { connect } from 'node:net';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { serve } from '../serve.mjs';

export const secret = 'SECRET-NOT-A-PAGE-FILE';

export function makeFolder() {
  const top = mkdtempSync(join(tmpdir(), 'orvi-serve-'));
  const folder = join(top, 'build-web');
  mkdirSync(join(folder, 'CMakeFiles'), { recursive: true });
  for (const name of ['index.html', 'page.js', 'orvi.js', 'orvi.wasm', 'bench.html']) {
    writeFileSync(join(folder, name), `page file ${name}\n`);
  }
  for (const name of ['CMakeCache.txt', 'CMakeFiles/secret.txt', 'orvi_node.js', 'index.html.bak']) {
    writeFileSync(join(folder, name), `${secret} ${name}\n`);
  }
  writeFileSync(join(top, 'outside.txt'), `${secret} outside\n`);
  return { top, folder };
}

// A small seeded generator, so a failing storm can be played again.
function generator(seed) {
  let s = seed >>> 0;
  const next = () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = Math.imul(s ^ (s >>> 15), 1 | s);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const below = (n) => Math.floor(next() * n);
  return { below, pick: (list) => list[below(list.length)] };
}

const methods = ['GET', 'HEAD', 'POST', 'PUT', 'DELETE', 'OPTIONS', 'TRACE', 'CONNECT', 'PATCH',
  'PROPFIND', 'get', 'G ET', '', 'GET\0', 'X'.repeat(300)];
const pieces = ['/', '/', '%', '%E0%A4%A', '%2e%2e', '..', '.', '%2f', '%00', '%', '%%', '%zz',
  'index.html', 'page.js', 'orvi.js', 'CMakeCache.txt', 'CMakeFiles', 'secret.txt', 'outside.txt',
  'orvi_node.js', '?', '?args=--screen+800x600x8', '#', '\\', '//', '%5c', 'é', '\u{1F600}', '\uD800',
  '\xff', ' ', '*', 'http://evil.example/', '__proto__', 'constructor', 'toString'];

function target(r) {
  let text = r.below(8) === 0 ? '' : '/';
  for (let i = r.below(12); i > 0; i--) {
    const kind = r.below(10);
    if (kind < 7) text += r.pick(pieces);
    else if (kind < 9) text += String.fromCharCode(r.below(kind === 7 ? 128 : 0x3000));
    else text += r.pick(pieces).repeat(r.below(3000));
  }
  return text;
}

const extras = ['', '', '', 'Expect: 100-continue\r\n', 'Transfer-Encoding: chunked\r\n', 'Content-Length: 0\r\n',
  'Content-Length: x\r\n', 'Upgrade: websocket\r\n', 'Host: evil.example\r\n', 'Origin: http://evil.example\r\n',
  'Range: bytes=0-3\r\n', 'X: \xff\xfe\r\n', 'Bad Header\r\n'];

function request(r, port) {
  const host = r.pick([`127.0.0.1:${port}`, `localhost:${port}`, `LOCALHOST:${port}`, 'evil.example',
    `evil.example:${port}`, '127.0.0.1', '', null, `127.0.0.1:${port}, evil.example`]);
  const url = target(r);
  const headers = (host === null ? '' : `Host: ${host}\r\n`) + r.pick(extras) + r.pick(extras);
  const text = `${r.pick(methods)} ${url} HTTP/1.${r.below(2)}\r\n${headers}Connection: close\r\n\r\n`;
  return { url, bytes: Buffer.from(text, r.below(2) ? 'utf8' : 'latin1') };
}

// One request on its own connection: what came back, or null when it was dropped.
// The connection stays open for the answer (a client that half-closes first gets
// none from node's server), which ends it, the request asking so.
export function send(port, bytes) {
  return new Promise((done) => {
    const chunks = [];
    const socket = connect(port, '127.0.0.1', () => socket.write(bytes));
    socket.setTimeout(5000, () => socket.destroy());
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('error', () => {});
    socket.on('close', () => done(chunks.length ? Buffer.concat(chunks).toString('latin1') : null));
  });
}

export async function storm(port, count, seed, parallel = 32) {
  const r = generator(seed);
  const result = { answered: 0, dropped: 0, leaked: [] };
  for (let start = 0; start < count; start += parallel) {
    const batch = [];
    for (let i = start; i < Math.min(count, start + parallel); i++) batch.push(request(r, port));
    const replies = await Promise.all(batch.map(({ bytes }) => send(port, bytes)));
    replies.forEach((reply, i) => {
      if (reply === null) result.dropped++;
      else result.answered++;
      if (reply !== null && reply.includes(secret)) result.leaked.push(batch[i].url);
    });
  }
  return result;
}

// A normal request after the storm: the page itself.
export async function pageAnswered(port) {
  const reply = await send(port, Buffer.from(`GET / HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nConnection: close\r\n\r\n`));
  return reply !== null && reply.startsWith('HTTP/1.1 200') && reply.includes('page file index.html');
}

async function main(seconds, seed) {
  const { top, folder } = makeFolder();
  const server = await serve(folder);
  const port = server.address().port;
  let total = 0;
  let failure = '';
  for (const end = Date.now() + seconds * 1000; Date.now() < end && !failure; seed++) {
    const result = await storm(port, 2000, seed);
    total += result.answered + result.dropped;
    if (result.leaked.length) failure = `seed ${seed} served a file that is not a page's: ${JSON.stringify(result.leaked[0])}`;
    else if (!(await pageAnswered(port))) failure = `after seed ${seed} the page was not answered`;
  }
  server.close();
  rmSync(top, { recursive: true, force: true });
  console.log(failure || `${total} requests, every one answered or dropped, the page answered after each 2000`);
  process.exit(failure ? 1 : 0);
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  await main(Number(process.argv[2] || 30), Number(process.argv[3] || Date.now() % 1000000));
}
