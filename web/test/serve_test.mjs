// The page's server (web/serve.mjs): what it serves and refuses, its headers, a
// storm of random requests it must survive, and its command line's messages.
//   node --test serve_test.mjs
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { rmSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../serve.mjs';
import { makeFolder, pageAnswered, send, storm, secret } from './request_storm.mjs';

const script = fileURLToPath(new URL('../serve.mjs', import.meta.url));
let fixture, server, port;

before(async () => {
  fixture = makeFolder();
  server = await serve(fixture.folder);
  port = server.address().port;
});
after(() => {
  server.close();
  rmSync(fixture.top, { recursive: true, force: true });
});

async function exchange(method, target, host = `127.0.0.1:${port}`) {
  const hostLine = host === null ? '' : `Host: ${host}\r\n`;
  const reply = await send(port, Buffer.from(`${method} ${target} HTTP/1.1\r\n${hostLine}Connection: close\r\n\r\n`, 'latin1'));
  assert.notEqual(reply, null, `${method} ${target} got no answer`);
  const [head, body] = reply.split('\r\n\r\n');
  const [statusLine, ...lines] = head.split('\r\n');
  const headers = Object.fromEntries(lines.map((l) => [l.slice(0, l.indexOf(':')).toLowerCase(), l.slice(l.indexOf(':') + 1).trim()]));
  return { status: Number(statusLine.split(' ')[1]), headers, body };
}

test('serves the page files and nothing else of the build folder', async () => {
  const cases = [
    ['GET', '/', 200, 'page file index.html', 'text/html; charset=utf-8'],
    ['GET', '/?args=--screen+800x600x8', 200, 'page file index.html', 'text/html; charset=utf-8'],
    ['GET', '/orvi.wasm', 200, 'page file orvi.wasm', 'application/wasm'],
    ['GET', '/page.js', 200, 'page file page.js', 'text/javascript'],
    ['GET', '/bench.html', 200, 'page file bench.html', 'text/html; charset=utf-8'],
    ['GET', '/CMakeCache.txt', 404], ['GET', '/CMakeFiles/secret.txt', 404],
    ['GET', '/orvi_node.js', 404], ['GET', '/index.html.bak', 404], ['GET', '/orvi.worker.js', 404],
    ['GET', '/../outside.txt', 404], ['GET', '/%2e%2e/outside.txt', 404], ['GET', '/%2e%2e%2foutside.txt', 404],
    ['GET', '/CMakeFiles/../index.html', 404], ['GET', '//index.html', 404], ['GET', 'index.html', 400],
    ['GET', '/%', 404], ['GET', '/%E0%A4%A', 404], ['GET', '/__proto__', 404], ['GET', '*', 404],
    ['GET', 'http://evil.example/index.html', 404],
  ];
  for (const [method, target, status, body, type] of cases) {
    const got = await exchange(method, target);
    assert.equal(got.status, status, `${method} ${target}`);
    assert.ok(!got.body.includes(secret), `${method} ${target} served a file that is not a page's`);
    if (status === 400) continue;  // refused by node's parser, before the server sees it
    assert.equal(got.headers['x-content-type-options'], 'nosniff', `${method} ${target}`);
    if (status !== 200) continue;
    assert.equal(got.body, `${body}\n`, `${method} ${target}`);
    assert.equal(got.headers['content-type'], type, `${method} ${target}`);
    assert.equal(got.headers['cross-origin-opener-policy'], 'same-origin');
    assert.equal(got.headers['cross-origin-embedder-policy'], 'require-corp');
  }
});

test('answers only GET and HEAD, and only for its own host names', async () => {
  const cases = [
    ['HEAD', '/page.js', `127.0.0.1:${port}`, 200], ['GET', '/', `localhost:${port}`, 200],
    ['GET', '/', `LocalHost:${port}`, 200],
    ['POST', '/', `127.0.0.1:${port}`, 405], ['PUT', '/index.html', `127.0.0.1:${port}`, 405],
    ['DELETE', '/index.html', `127.0.0.1:${port}`, 405], ['OPTIONS', '/', `127.0.0.1:${port}`, 405],
    ['GET', '/', 'evil.example', 403], ['GET', '/', `evil.example:${port}`, 403],
    ['GET', '/', '127.0.0.1', 403], ['GET', '/', `127.0.0.1:${port + 1}`, 403],
    ['GET', '/', `127.0.0.1.evil.example:${port}`, 403], ['GET', '/', null, 403],
  ];
  for (const [method, target, host, status] of cases) {
    const got = await exchange(method, target, host);
    assert.equal(got.status, status, `${method} ${target} Host: ${host}`);
    assert.equal(got.headers['x-content-type-options'], 'nosniff', `${method} ${target} Host: ${host}`);
    if (status === 405) assert.equal(got.headers.allow, 'GET, HEAD');
    if (status === 403) assert.ok(!got.body.includes('page file'));
  }
  assert.equal((await exchange('HEAD', '/page.js')).body, '');
});

test('survives 10,000 random requests and still answers the page', async () => {
  const result = await storm(port, 10000, 33);
  assert.deepEqual(result.leaked, []);
  assert.equal(result.answered + result.dropped, 10000);
  assert.ok(result.answered > 9000, `only ${result.answered} answered`);
  assert.ok(await pageAnswered(port));
});

test('a bad port, a busy port and a folder without the page get one line each', () => {
  const run = (...args) => spawnSync(process.execPath, [script, ...args], { encoding: 'utf8', timeout: 10000 });
  const cases = [
    [[fixture.folder, 'eighty'], 2, /^serve\.mjs: the port must be a whole number from 0 to 65535, not "eighty"$/],
    [[fixture.folder, '70000'], 2, /^serve\.mjs: the port must be a whole number from 0 to 65535, not "70000"$/],
    [[fixture.folder, '-1'], 2, /not "-1"$/],
    [[fixture.folder, String(port)], 1, new RegExp(`^serve\\.mjs: port ${port} is in use already: give another one$`)],
    [[join(fixture.top, 'missing'), '0'], 1, /holds no index\.html: build the page first \(scripts\/web\.sh build\)$/],
  ];
  for (const [args, status, message] of cases) {
    const got = run(...args);
    assert.equal(got.status, status, `serve.mjs ${args.join(' ')}: ${got.stderr}`);
    assert.equal(got.stderr.trimEnd().split('\n').length, 1, got.stderr);
    assert.match(got.stderr.trimEnd(), message);
  }
});
