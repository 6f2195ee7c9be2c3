// The page around the explorer: the canvas, the mouse and keys handed to the
// program's thread, downloads of its saves, the parameter file for Load Parm and
// the status line. Options come from the address: index.html?args=--screen+640x480x24
'use strict';

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d');
const statusLine = document.getElementById('status');
const rightAmigaKeys = ['ControlRight', 'AltRight', 'MetaRight', 'OSRight', 'ContextMenu'];
const storedParm = 'orvi.Mand.prm';
let running = false;
let ramigaHeld = 0;

function pageArguments() {
  const args = new URLSearchParams(location.search).get('args');
  return args ? args.trim().split(/\s+/) : [];
}

function showStatus(text) { statusLine.textContent = text; }

function toBase64(bytes) {
  let text = '';
  for (const b of bytes) text += String.fromCharCode(b);
  return btoa(text);
}

function fromBase64(text) { return Uint8Array.from(atob(text), (c) => c.charCodeAt(0)); }

function offer(name, bytes) {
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
}

// The screen pixel under a mouse event, whatever size the canvas is shown at.
function screenPosition(event) {
  const box = canvas.getBoundingClientRect();
  const x = Math.floor((event.clientX - box.left) * canvas.width / box.width);
  const y = Math.floor((event.clientY - box.top) * canvas.height / box.height);
  return [Math.max(0, Math.min(canvas.width - 1, x)), Math.max(0, Math.min(canvas.height - 1, y))];
}

function pointer(kind, event) {
  if (!running) return;
  const [x, y] = screenPosition(event);
  Module._orvi_page_pointer(kind, x, y, event.button || 0);
}

function key(event, down) {
  const ramiga = rightAmigaKeys.includes(event.code);
  if (ramiga) ramigaHeld = down;
  // Right-Amiga and what is typed with it are the program's, not the browser's.
  if (ramiga || ramigaHeld) event.preventDefault();
  if (!running || event.repeat) return;
  const typed = event.key.length === 1 ? event.key.charCodeAt(0) : 0;
  if (ramiga || typed) Module._orvi_page_key(down ? 1 : 0, ramiga ? 1 : 0, typed);
}

canvas.addEventListener('mousemove', (e) => pointer(0, e));
canvas.addEventListener('mousedown', (e) => { canvas.focus(); pointer(1, e); e.preventDefault(); });
window.addEventListener('mouseup', (e) => pointer(2, e));
canvas.addEventListener('contextmenu', (e) => e.preventDefault());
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

var Module = {
  arguments: pageArguments(),
  preRun: [restoreParm],
  print: (text) => { console.log(text); if (text.trim()) showStatus(text); },
  printErr: (text) => { console.error(text); if (text.trim()) showStatus(text); },
  onRuntimeInitialized: () => { running = true; showStatus('Click the drawing window for the first image'); },
  onExit: (code) => {
    running = false;
    showStatus(`The explorer has ended (exit code ${code}). Reload the page to start again.`);
  },
  orviFrame: (frame) => {
    if (canvas.width !== frame.width || canvas.height !== frame.height) {
      canvas.width = frame.width;
      canvas.height = frame.height;
    }
    context.putImageData(frame, 0, 0);
    window.orviFrames = (window.orviFrames || 0) + 1;
  },
  orviStatus: showStatus,
  orviOffer: offer,
};
