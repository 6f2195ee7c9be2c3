// The page around the explorer: the canvas, scaled to the room the window leaves
// it, the mouse and keys handed to the program's thread, downloads of its saves,
// the parameter file for Load Parm and the status line, where the program's
// messages and the reason it ended show. A browser that cannot share memory
// between threads gets a page that says why instead of the program.
// Options come from the address: index.html?args=--screen+640x480x24
'use strict';

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d');
const stage = document.getElementById('stage');
const statusLine = document.getElementById('status');
const smooth = document.getElementById('smooth');
const rightAmigaKeys = ['ControlRight', 'AltRight', 'MetaRight', 'OSRight', 'ContextMenu'];
const storedParm = 'orvi.Mand.prm';
let running = false;
let ramigaHeld = 0;
let lastError = '';
let linkWanted = false;
// The status line's news of the link's save, which may come before or after the
// save itself, tells of the link instead.
let linkMade = false;
const linkMessage = 'The address holds this view now: copy it to share or bookmark the view';
const viewMark = '#view=';

function pageArguments() {
  const args = new URLSearchParams(location.search).get('args');
  return args ? args.trim().split(/\s+/) : [];
}

// A link holds a view as the 48 bytes of its Mand.prm after #view= (base64url).
function linkedView() {
  if (!location.hash.startsWith(viewMark)) return null;
  try {
    const bytes = fromBase64(location.hash.slice(viewMark.length).replace(/-/g, '+').replace(/_/g, '/'));
    return bytes.length === 48 ? bytes : null;
  } catch (e) {
    return null;
  }
}

function screenSize() {
  const args = pageArguments();
  const at = args.findIndex((a) => a === '--screen' || a.startsWith('--screen='));
  const value = at < 0 ? '' : args[at].includes('=') ? args[at].split('=')[1] : args[at + 1] || '';
  const [w, h] = value.split('x').map(Number);
  return w > 0 && h > 0 ? [w, h] : [1024, 768];
}

// The linked view is opened as orvi --resume opens a saved one: the first image,
// the drawing window at the size the view was saved from (its centre pixel and
// the window's borders, within the screen), and Load Parm.
function resumeScript(view) {
  const data = new DataView(view.buffer, view.byteOffset, view.byteLength);
  const [screenWidth, screenHeight] = screenSize();
  const width = Math.min(Math.floor(2 * data.getFloat64(16)) + 1 + 22, screenWidth);
  const height = Math.min(Math.floor(2 * data.getFloat64(24)) + 1 + 21, screenHeight);
  return `wait 10\nstart\nwait 10\nresize ${width} ${height}\nwait 10\nmenu Project/Load Parm\n`;
}

function programArguments() {
  return linkedView() ? [...pageArguments(), '--script', 'link.txt'] : pageArguments();
}

function showStatus(text, error = false) {
  statusLine.textContent = text;
  statusLine.classList.toggle('error', error);
}

// --scale N of the address fixes the factor, as on the desktop.
function askedScale() {
  const args = pageArguments();
  const at = args.findIndex((a) => a === '--scale' || a.startsWith('--scale='));
  if (at < 0) return 0;
  const value = args[at].includes('=') ? args[at].split('=')[1] : args[at + 1];
  return Math.max(0, Math.floor(Number(value)) || 0);
}

// The canvas as large as the room below the heading and above the status line
// and the controls allows: by the largest whole factor (at least 1) that fits,
// or, with Smooth fit or when even 1 does not fit, by the exact ratio.
function fit() {
  const full = document.fullscreenElement === stage;
  let roomWidth = window.innerWidth, roomHeight = window.innerHeight;
  if (!full) {
    for (const id of ['failed', 'status', 'controls']) roomHeight -= document.getElementById(id).offsetHeight;
    roomHeight -= document.querySelector('header').offsetHeight + 12;
  }
  const ratio = Math.min(roomWidth / canvas.width, roomHeight / canvas.height);
  const fixed = full ? 0 : askedScale();
  let factor = fixed || Math.floor(ratio);
  const whole = !smooth.checked && factor >= 1;
  if (!whole) factor = ratio;
  canvas.classList.toggle('whole', whole);
  canvas.style.width = `${Math.floor(canvas.width * factor)}px`;
  canvas.style.height = `${Math.floor(canvas.height * factor)}px`;
}

function toBase64(bytes) {
  let text = '';
  for (const b of bytes) text += String.fromCharCode(b);
  return btoa(text);
}

function fromBase64(text) { return Uint8Array.from(atob(text), (c) => c.charCodeAt(0)); }

function offer(name, bytes) {
  // A Save Parm asked for by the link button makes the link, not a download.
  if (name === 'Mand.prm' && linkWanted) {
    linkWanted = false;
    linkMade = true;
    setTimeout(() => { linkMade = false; }, 1000);
    showLink(bytes);
    showStatus(linkMessage);
    return;
  }
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
  if (name === 'Mand.prm') {
    try { localStorage.setItem(storedParm, toBase64(bytes)); } catch (e) { /* storage off */ }
  }
}

function restoreParm() {
  let kept = null;
  try { kept = localStorage.getItem(storedParm); } catch (e) { /* storage off */ }
  if (kept) Module.FS.writeFile('Mand.prm', fromBase64(kept));
  const view = linkedView();
  if (view) {
    Module.FS.writeFile('Mand.prm', view);
    Module.FS.writeFile('link.txt', resumeScript(view));
  }
}

// The address of the page with this view: the page's own options and the view.
function showLink(bytes) {
  const view = toBase64(bytes).replace(/\+/g, '-').replace(/\//g, '_');
  const url = `${location.origin}${location.pathname}${location.search}${viewMark}${view}`;
  history.replaceState(null, '', url);
  const field = document.getElementById('link-address');
  field.value = url;
  field.style.display = 'inline';
  field.select();
}

// Right-Amiga with a key, as the user would type it.
function shortcut(letter) {
  Module._orvi_page_key(1, 1, 0, 0, 0);
  Module._orvi_page_key(1, 0, letter.charCodeAt(0), 0, 0);
  Module._orvi_page_key(0, 0, letter.charCodeAt(0), 0, 0);
  Module._orvi_page_key(0, 1, 0, 0, 0);
}

// Shift, Ctrl and Alt held, as the backend's bits.
function held(event) {
  return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
}

// The keys that type nothing but mean something to the explorer, by their place
// in the backend's list; they are the explorer's while the canvas has the focus.
const namedKeys = { Escape: 1, Home: 2, ArrowLeft: 3, ArrowRight: 4, ArrowUp: 5, ArrowDown: 6, F2: 7 };
const repeating = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown'];

// The screen pixel under a mouse event, whatever size the canvas is shown at.
function screenPosition(event) {
  const box = canvas.getBoundingClientRect();
  const x = Math.floor((event.clientX - box.left) * canvas.width / box.width);
  const y = Math.floor((event.clientY - box.top) * canvas.height / box.height);
  return [Math.max(0, Math.min(canvas.width - 1, x)), Math.max(0, Math.min(canvas.height - 1, y))];
}

// The mouse's back and forward buttons (3 and 4) are keys to the explorer, as
// on the desktop, and never the browser's history.
function pointer(kind, event) {
  if (!running) return;
  const button = event.button || 0;
  if (button === 3 || button === 4) {
    if (kind !== 0) Module._orvi_page_key(kind === 1 ? 1 : 0, 0, 0, button + 5, held(event));
    return;
  }
  const [x, y] = screenPosition(event);
  Module._orvi_page_pointer(kind, x, y, button, held(event));
}

function key(event, down) {
  const ramiga = rightAmigaKeys.includes(event.code);
  if (ramiga) ramigaHeld = down;
  const named = document.activeElement === canvas ? namedKeys[event.key] || 0 : 0;
  // Right-Amiga and what is typed with it are the program's, not the browser's.
  if (ramiga || ramigaHeld || named) event.preventDefault();
  if (!running || (event.repeat && !repeating.includes(event.key))) return;
  const typed = event.key.length === 1 ? event.key.charCodeAt(0) : 0;
  if (ramiga || typed || named)
    Module._orvi_page_key(down ? 1 : 0, ramiga ? 1 : 0, typed, named, held(event));
}

// The wheel as the desktop's: a notch is 100 pixels of scrolling (or 3 lines),
// towards the user (scrolling down) or away; the host's wheel does the rest.
const notch = 100;
let scrolled = 0;
function wheel(event) {
  event.preventDefault();
  if (!running) return;
  scrolled += event.deltaY * [1, notch / 3, notch * 8][event.deltaMode];
  const [x, y] = screenPosition(event);
  for (; Math.abs(scrolled) >= notch; scrolled -= Math.sign(scrolled) * notch)
    Module._orvi_page_wheel(x, y, Math.sign(scrolled), held(event));
}

// Touch: one finger is the left button; two fingers pinch, a notch of the wheel
// about their middle each time their distance grows or shrinks by half: apart
// as the wheel away from the user (closer), together as towards.
const pinchStep = 1.5;
let pinchBase = 0;
let fingerDown = false;
function fingers(event) {
  const [a, b] = event.touches;
  const middle = { clientX: (a.clientX + b.clientX) / 2, clientY: (a.clientY + b.clientY) / 2 };
  return [Math.hypot(a.clientX - b.clientX, a.clientY - b.clientY), middle];
}
function touch(event) {
  event.preventDefault();
  if (!running) return;
  if (event.touches.length >= 2) {
    // The first finger's press is let go: a pinch is no click.
    if (fingerDown) pointer(2, event.touches[0]);
    fingerDown = false;
    const [distance, middle] = fingers(event);
    if (!pinchBase) pinchBase = distance;
    const ratio = distance / pinchBase;
    if (ratio >= pinchStep || ratio <= 1 / pinchStep) {
      const [x, y] = screenPosition(middle);
      Module._orvi_page_wheel(x, y, ratio > 1 ? -1 : 1, 0);
      pinchBase = distance;
    }
    return;
  }
  pinchBase = 0;
  const finger = event.type === 'touchend' ? event.changedTouches[0] : event.touches[0];
  const kind = { touchstart: 1, touchmove: 0, touchend: 2 }[event.type];
  if (!finger || (kind !== 1 && !fingerDown)) return;
  fingerDown = kind !== 2;
  pointer(kind, finger);
}

canvas.addEventListener('wheel', wheel, { passive: false });
for (const type of ['touchstart', 'touchmove', 'touchend']) canvas.addEventListener(type, touch, { passive: false });
canvas.addEventListener('mousemove', (e) => pointer(0, e));
canvas.addEventListener('mousedown', (e) => { canvas.focus(); pointer(1, e); e.preventDefault(); });
window.addEventListener('mouseup', (e) => pointer(2, e));
canvas.addEventListener('contextmenu', (e) => e.preventDefault());
canvas.addEventListener('auxclick', (e) => e.preventDefault());
window.addEventListener('keydown', (e) => key(e, true));
window.addEventListener('keyup', (e) => key(e, false));
window.addEventListener('blur', () => { ramigaHeld = 0; });

document.getElementById('parm').addEventListener('change', async (event) => {
  const file = event.target.files[0];
  if (!file || !running) return;
  Module.FS.writeFile('Mand.prm', new Uint8Array(await file.arrayBuffer()));
  showStatus(`${file.name} is Mand.prm now: choose Project > Load Parm`);
});
document.getElementById('close').addEventListener('click', () => {
  if (running) Module._orvi_page_quit();
});
document.getElementById('full').addEventListener('click', () => {
  stage.requestFullscreen().catch((e) => showStatus(`Full screen was refused: ${e.message}`, true));
});
document.getElementById('link').addEventListener('click', () => {
  if (!running) return;
  linkWanted = true;
  shortcut('l');
});
smooth.addEventListener('change', fit);
window.addEventListener('resize', fit);
document.addEventListener('fullscreenchange', fit);

// What the program writes to its error stream is a message to the user (a bad
// option, a refused file), not a fault of the page: a warning on the console.
// The pointer to the command line's help means nothing here.
function programError(text) {
  console.warn(text);
  if (!text.trim() || text.startsWith("Try 'orvi --help'")) return;
  lastError = text.replace(/^orvi: /, '');
  showStatus(text, true);
}

function ended(code) {
  running = false;
  if (code === 0) showStatus('The explorer has ended. Reload the page to start again.');
  else showStatus(`The explorer has ended: ${lastError || `exit code ${code}`}. ` +
                  'Reload the page to start again.', true);
}

// The program's console messages ("The file Mand.prm can't be found!"), which
// the host cannot see in the browser, hold the status line for as long as the
// host's own notices do; the image's progress waits meanwhile.
const messageShows = 4000;
let heldUntil = 0;
let heldBack = null;
function consoleMessage(text) {
  console.log(text);
  if (!text.trim()) return;
  showStatus(text);
  heldUntil = Date.now() + messageShows;
  setTimeout(() => {
    if (Date.now() < heldUntil || heldBack === null) return;
    showStatus(heldBack);
    heldBack = null;
  }, messageShows);
}

function hostStatus(text) {
  if (linkMade && text.startsWith('Saved Mand.prm')) text = linkMessage;
  if (Date.now() < heldUntil && /^(Drawing line|Image complete)/.test(text)) {
    heldBack = text;
    return;
  }
  heldUntil = 0;
  heldBack = null;
  showStatus(text);
}

var Module = {
  arguments: programArguments(),
  preRun: [restoreParm],
  print: consoleMessage,
  printErr: programError,
  onRuntimeInitialized: () => { running = true; showStatus('Click the drawing window for the first image'); },
  onExit: ended,
  // An abort (memory exhausted, a fault) ends the program without onExit.
  onAbort: (what) => showStatus(`The explorer stopped: ${what}`, true),
  orviFrame: (frame) => {
    if (canvas.width !== frame.width || canvas.height !== frame.height) {
      canvas.width = frame.width;
      canvas.height = frame.height;
      fit();
    }
    context.putImageData(frame, 0, 0);
    window.orviFrames = (window.orviFrames || 0) + 1;
  },
  orviStatus: hostStatus,
  orviOffer: offer,
};

// Threads need memory shared between them, which the browser grants only to a
// cross-origin isolated page; without it the program cannot even load.
function start() {
  fit();
  if (window.crossOriginIsolated && typeof SharedArrayBuffer !== 'undefined') {
    const program = document.createElement('script');
    program.src = 'orvi.js';
    document.body.appendChild(program);
    return;
  }
  const why = location.protocol === 'file:'
    ? 'This page was opened as a file, and a browser shares no memory between the threads of a file\'s page.'
    : 'This page was served without the headers that isolate it from other sites, so the browser shares no memory between its threads.';
  document.getElementById('failed-why').textContent = why;
  document.getElementById('failed').style.display = 'block';
  stage.style.display = 'none';
  showStatus(`The explorer cannot start: ${why}`, true);
}

start();
