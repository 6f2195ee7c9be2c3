// The browser build in Debian's chromium (headless, driven by puppeteer-core, no
// browser downloaded): the page is cross-origin isolated, and a user's session
// (the first image, Magnify by menu, Right-Amiga S, a zoom box, Save Image and
// Save Parm by menu, Load Parm of a picked file), the wheel and a middle drag, shows in the canvas, step by
// step, exactly what the native build's headless run of the same session shows,
// and downloads the very bytes that run saves; a link to the view opens on it;
// Close ends it cleanly, and no
// step writes an error to the console. A bad option's reason shows on the page;
// a page served without the isolation headers, or opened as a file, says why it
// cannot start.
//   node page_test.mjs WEB_BUILD_DIR NATIVE_ORVI
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';

const webDir = process.argv[2], nativeOrvi = resolve(process.argv[3]);
const screen = '640x480x24';
const area = { x: 4, y: 11, width: 323, height: 251 };  // the drawing area at the start
const work = mkdtempSync(join(tmpdir(), 'orvi-page-'));
let failed = false;

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failed = true;
  return ok;
}

// The session as the native headless run plays it; "shot" lines name the
// pictures the page must show after the step before them.
const zoomMoves = [114, 134, 164, 204];
// Where the wheel turns and the middle button drags, on the edge of the first
// image's set.
const wheelAt = [150, 60], dragTo = [200, 90];
const steps = [
  'wait 40', 'screenshot colours.bmp', 'start', 'wait 10', 'screenshot first.bmp',
  'click 200 5', 'wait 10', 'menu Changes/Magnify', 'wait 10', 'screenshot magnified.bmp',
  'key ramiga+s', 'wait 10', 'quit-if-first',
  'menu Changes/Zoom', 'wait 10', 'move 104 61', 'wait 2', 'press left', 'wait 2',
  ...zoomMoves.flatMap((x) => [`move ${x} 61`, 'wait 2']), 'release left', 'wait 10',
  'screenshot zoomed.bmp', 'menu Project/Save Image (bmp)', 'wait 10', 'menu Project/Save Parm', 'wait 10', 'quit',
];

// Two native runs: one that ends after the shortcut's save (the page's first
// download) with a Save Parm of the magnified view (for Load Parm), and the
// whole session.
function native(name, upToShortcut) {
  const dir = join(work, name);
  spawnSync('mkdir', ['-p', dir]);
  const lines = [];
  for (const line of steps) {
    if (line === 'quit-if-first') {
      if (!upToShortcut) continue;
      lines.push('menu Project/Save Parm', 'wait 10', 'quit');  // and the magnified view's Mand.prm
      break;
    }
    lines.push(line);
  }
  writeFileSync(join(dir, 'session.txt'), lines.join('\n') + '\n');
  const run = spawnSync(nativeOrvi, ['--headless', '--clock', 'fast', '--screen', screen,
    '--script', 'session.txt'], { cwd: dir, encoding: 'utf8' });
  if (!check(run.status === 0, `the native run ${name} ends with code 0`)) console.log(run.stdout, run.stderr);
  return dir;
}

// A 24-bit BMP's pixels in the part box, as R, G, B bytes row by row from the top.
function bmpArea(file, box) {
  const b = readFileSync(file);
  const offset = b.readUInt32LE(10), width = b.readInt32LE(18), height = b.readInt32LE(22);
  const row = (width * 3 + 3) & ~3;
  const out = Buffer.alloc(box.width * box.height * 3);
  for (let y = 0; y < box.height; ++y) {
    for (let x = 0; x < box.width; ++x) {
      const at = offset + (height - 1 - (box.y + y)) * row + (box.x + x) * 3;
      out.set([b[at + 2], b[at + 1], b[at]], (y * box.width + x) * 3);
    }
  }
  return out;
}

async function canvasArea(page, box) {
  const rgba = await page.evaluate((b) => Array.from(document.getElementById('screen')
    .getContext('2d').getImageData(b.x, b.y, b.width, b.height).data), box);
  const out = Buffer.alloc(box.width * box.height * 3);
  for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) out.set([rgba[i], rgba[i + 1], rgba[i + 2]], j);
  return out;
}

function differing(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; i += 3) if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++n;
  return n;
}

// Waits (at most seconds) until the canvas's drawing area is the native picture.
async function awaitSame(page, picture, what, seconds = 30) {
  const expected = bmpArea(picture, area);
  let pixels = 0;
  for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
    pixels = differing(await canvasArea(page, area), expected);
    if (pixels === 0) break;
    await new Promise((r) => setTimeout(r, 100));
  }
  if (pixels) await (await page.$('#screen')).screenshot({ path: join(work, 'canvas.png') });
  return check(pixels === 0, `${what}: the canvas shows the native run's pixels` +
    (pixels ? ` (${pixels} differ; the canvas is in canvas.png)` : ''));
}

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// A page's console errors and uncaught exceptions, gathered into errors; with
// warnings, its warnings too: the page writes the program's error stream (and
// the runtime's own complaints) as warnings, and a session that goes well has
// none.
function watchErrors(page, errors, warnings = false) {
  page.on('pageerror', (e) => errors.push(`${e.message} ${e.stack || ''}`));
  page.on('console', (m) => {
    // The test's own reading of the canvas, which the page never does.
    if (m.text().startsWith('Canvas2D: Multiple readback operations')) return;
    if (m.type() === 'error' || (warnings && m.type() === 'warn')) errors.push(m.text());
  });
}

const statusOf = (page) => page.evaluate(() => document.getElementById('status').textContent);

async function awaitStatus(page, pattern, seconds = 20) {
  let text = '';
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await pause(100)) {
    text = await statusOf(page);
    if (pattern.test(text)) break;
  }
  return text;
}

// The wheel and the middle button, in a page of its own, against a native run
// of the same notches and drag as script lines (which the host plays as the
// desktop's wheel and button): a notch away from the user on the first image,
// one towards, then a drag with the middle button.
async function wheelSteps(browser) {
  const dir = join(work, 'wheel');
  spawnSync('mkdir', ['-p', dir]);
  writeFileSync(join(dir, 'wheel.txt'), ['wait 40', 'start', 'wait 10', 'screenshot first.bmp',
    `move ${wheelAt[0]} ${wheelAt[1]}`, 'wait 2', 'wheel away', 'wait 20', 'screenshot closer.bmp',
    'wheel towards', 'wait 20', 'screenshot back.bmp', 'press middle', 'wait 2',
    `move ${dragTo[0]} ${dragTo[1]}`, 'wait 2', 'release middle', 'wait 20', 'screenshot dragged.bmp',
    'quit'].join('\n') + '\n');
  spawnSync(nativeOrvi, ['--headless', '--clock', 'fast', '--screen', screen, '--script', 'wheel.txt'], { cwd: dir });
  const errors = [];
  const page = await browser.newPage();
  watchErrors(page, errors, true);
  await page.goto(`http://127.0.0.1:${serverPort}/?args=--screen+${screen}`);
  await page.waitForFunction(() => window.orviFrames > 0, { timeout: 30000 });
  const origin = await (await page.$('#screen')).boundingBox();
  const at = async (x, y) => page.mouse.move(origin.x + x + 0.5, origin.y + y + 0.5);
  await pause(1500);
  await at(172, 200); await page.mouse.down(); await pause(120); await page.mouse.up();
  const steps = [
    ['a notch of the wheel away from the user', 'closer.bmp', async () => { await at(...wheelAt); await page.mouse.wheel({ deltaY: -100 }); }],
    ['a notch towards the user', 'back.bmp', () => page.mouse.wheel({ deltaY: 100 })],
    ['a drag with the middle button', 'dragged.bmp', async () => {
      await page.mouse.down({ button: 'middle' }); await pause(100);
      await at(...dragTo); await pause(100);
      await page.mouse.up({ button: 'middle' });
    }],
  ];
  if (await awaitSame(page, join(dir, 'first.bmp'), 'the first image, for the wheel')) {
    for (const [what, picture, act] of steps) {
      await act();
      if (!await awaitSame(page, join(dir, picture), `${what} acts as the desktop's`)) break;
    }
  }
  check(errors.length === 0, `no errors in the wheel's page${errors.length ? ': ' + errors.join('; ') : ''}`);
  await page.close();
}

// The link button puts the view into the address; that address, opened in a page
// of its own, starts on the view (the magnified one, just loaded).
async function sharedLink(page, expected) {
  await page.click('#link');
  await page.waitForFunction(() => document.getElementById('link-address').value !== '', { timeout: 20000 });
  const link = await page.evaluate(() => document.getElementById('link-address').value);
  check(link === await page.evaluate(() => location.href) && link.includes('#view='),
    'the link is the page\'s address, with the view');
  const status = await awaitStatus(page, /address holds this view/);
  check(/address holds this view/.test(status), `the status line tells of the link ("${status}")`);
  const errors = [];
  const linked = await page.browser().newPage();
  watchErrors(linked, errors, true);
  await linked.goto(link);
  await awaitSame(linked, join(expected, 'magnified.bmp'), 'a shared link restores the view');
  check(errors.length === 0, `no errors in the linked page${errors.length ? ': ' + errors.join('; ') : ''}`);
  await linked.close();
}

// The program's own messages on the status line: Load Parm in a browser that
// keeps no Mand.prm (a context of its own, with empty storage).
async function programMessage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  watchErrors(page, errors, true);
  await page.goto(`http://127.0.0.1:${serverPort}/?args=--screen+${screen}`);
  await page.waitForFunction(() => window.orviFrames > 0, { timeout: 30000 });
  const origin = await (await page.$('#screen')).boundingBox();
  await pause(1500);
  await page.mouse.click(origin.x + 172.5, origin.y + 200.5, { delay: 120 });
  await pause(500);
  await page.keyboard.down('ControlRight');
  await page.keyboard.press('KeyN');
  await page.keyboard.up('ControlRight');
  const status = await awaitStatus(page, /can't be found/);
  check(status.includes("The file Mand.prm can't be found!"), `the program's message shows on the status line ("${status}")`);
  check(errors.length === 0, `no errors in the message's page${errors.length ? ': ' + errors.join('; ') : ''}`);
  await context.close();
}

// The pages that cannot or must not start the program, each in a page of its own.
async function refusals(browser, port) {
  const errors = [];
  const page = await browser.newPage();
  watchErrors(page, errors);
  await page.goto(`http://127.0.0.1:${port}/?args=--screen+100x100x24`);
  const status = await awaitStatus(page, /has ended/);
  check(/has ended: .*--screen/.test(status), `a bad option's reason shows on the page ("${status}")`);
  // The page's files served as a plain server would, without the isolation headers.
  const plain = createServer((request, response) => {
    const name = request.url === '/' ? 'index.html' : request.url.slice(1).split('?')[0];
    if (!['index.html', 'page.js'].includes(name)) { response.writeHead(404); response.end(); return; }
    response.writeHead(200, { 'Content-Type': name.endsWith('.js') ? 'text/javascript' : 'text/html' });
    response.end(readFileSync(join(webDir, name)));
  });
  await new Promise((r) => plain.listen(0, '127.0.0.1', r));
  const failedText = () => page.evaluate(() => {
    const panel = document.getElementById('failed');
    return getComputedStyle(panel).display === 'none' ? '' : panel.textContent;
  });
  await page.goto(`http://127.0.0.1:${plain.address().port}/`);
  check(/served without the headers/.test(await failedText()) && /Cross-Origin-Opener-Policy/.test(await failedText()),
    'a page served without the isolation headers says why it cannot start and what to do');
  plain.close();
  await page.goto(`file://${resolve(webDir, 'index.html')}`);
  check(/opened as a file/.test(await failedText()), 'a page opened as a file says why it cannot start');
  check(errors.length === 0, `no console errors in the refused pages${errors.length ? ': ' + errors.join('; ') : ''}`);
  await page.close();
}

async function session(page, origin, downloads, expected, magnifiedParm) {
  const at = async (x, y) => page.mouse.move(origin.x + x + 0.5, origin.y + y + 0.5);
  const click = async (x, y) => { await at(x, y); await page.mouse.down(); await pause(120); await page.mouse.up(); };
  // Item (row) of the menu whose title is at x, with the right button, as a user does.
  const pick = async (x, item) => {
    await at(x, 5); await page.mouse.down({ button: 'right' }); await pause(50);
    await at(x, 8); await at(x, 17 + 9 * item); await pause(100);
    await page.mouse.up({ button: 'right' });
  };
  const project = 36, changes = 392;
  // A click before the program waits for it is not seen, as on the desktop.
  if (!await awaitSame(page, join(expected, 'colours.bmp'), 'the colour display')) return;
  await pause(300);
  await click(172, 200);
  if (!await awaitSame(page, join(expected, 'first.bmp'), 'the first image')) return;
  await click(200, 5);
  await pick(changes, 4);
  if (!await awaitSame(page, join(expected, 'magnified.bmp'), 'Magnify by the menu')) return;
  await page.keyboard.down('ControlRight');
  await page.keyboard.press('KeyS');
  await page.keyboard.up('ControlRight');
  await downloads.awaitCount(1, 'Right-Amiga S saves');
  await pick(changes, 0);
  await pause(200);
  await at(104, 61); await page.mouse.down(); await pause(100);
  for (const x of zoomMoves) { await at(x, 61); await pause(100); }
  await page.mouse.up();
  if (!await awaitSame(page, join(expected, 'zoomed.bmp'), 'the zoom box')) return;
  await pick(project, 2);
  await downloads.awaitCount(2, 'Save Image by the menu saves');
  await pick(project, 4);
  await downloads.awaitCount(3, 'Save Parm saves');
  const status = await page.evaluate(() => document.getElementById('status').textContent);
  check(status === 'Saved Mand.prm: offered as a download', `the status line names the save a download ("${status}")`);
  const kept = await page.evaluate(() => localStorage.getItem('orvi.Mand.prm'));
  check(kept === readFileSync(join(expected, 'Mand.prm')).toString('base64'),
    'the page keeps the saved Mand.prm in its storage');
  // Load Parm of a file the user picks: the magnified view again.
  await (await page.$('#parm')).uploadFile(magnifiedParm);
  await pause(300);
  await pick(project, 5);
  await awaitSame(page, join(expected, 'magnified.bmp'), 'Load Parm of a picked file');
  await sharedLink(page, expected);
  // Close, as the window's close button: the program ends with code 0.
  await page.click('#close');
  const ended = await awaitStatus(page, /has ended/);
  check(/^The explorer has ended\. /.test(ended), `Close ends the explorer cleanly ("${ended}")`);
}

// Chromium's downloads, in the order they began, as (file name, path).
async function watchDownloads(browser, folder) {
  const session = await browser.target().createCDPSession();
  const started = [], done = new Map();
  session.on('Browser.downloadWillBegin', (e) => started.push(e));
  session.on('Browser.downloadProgress', (e) => { if (e.state === 'completed') done.set(e.guid, true); });
  await session.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: folder, eventsEnabled: true });
  return {
    list: () => started.filter((e) => done.has(e.guid)).map((e) => ({ name: e.suggestedFilename, path: join(folder, e.guid) })),
    async awaitCount(n, what) {
      for (const end = Date.now() + 20000; Date.now() < end && this.list().length < n;) await pause(100);
      check(this.list().length >= n, `${what} (download ${n})`);
    },
  };
}

const firstSave = native('shortcut', true);
const whole = native('session', false);
const server = await serve(webDir);
const serverPort = server.address().port;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
});
try {
  const folder = join(work, 'downloads');
  spawnSync('mkdir', ['-p', folder]);
  const downloads = await watchDownloads(browser, folder);
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 800 });
  const errors = [];
  watchErrors(page, errors, true);
  await page.goto(`http://127.0.0.1:${server.address().port}/?args=--screen+${screen}`);
  check(await page.evaluate(() => crossOriginIsolated), 'the page is cross-origin isolated');
  await page.waitForFunction(() => window.orviFrames > 0, { timeout: 30000 });
  const box = await (await page.$('#screen')).boundingBox();
  await session(page, box, downloads, whole, join(firstSave, 'Mand.prm'));
  const got = downloads.list();
  const want = [['Mand.bmp', join(firstSave, 'Mand.bmp')], ['Mand.bmp', join(whole, 'Mand.bmp')],
    ['Mand.prm', join(whole, 'Mand.prm')]];
  want.forEach(([name, file], i) => {
    const d = got[i];
    check(d && d.name === name && readFileSync(d.path).equals(readFileSync(file)),
      `download ${i + 1} is ${name}, byte for byte the native run's`);
  });
  check(errors.length === 0, `no errors or warnings in the page${errors.length ? ': ' + errors.join('; ') : ''}`);
  await wheelSteps(browser);
  await programMessage(browser);
  await refusals(browser, server.address().port);
} finally {
  await browser.close();
  server.close();
  if (!failed) rmSync(work, { recursive: true, force: true });
  else console.log(`pictures and downloads kept in ${work}`);
}
process.exit(failed ? 1 : 0);
