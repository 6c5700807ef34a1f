// The page around the programs: choosing one and starting it, the folder of files kept in the
// browser (shown, downloaded, uploaded, reset), the message line and full screen.
'use strict';

const DIR = '/tegel';
const TITLE = document.title;
const NAMES = { kavel: 'KAVEL', dorne: 'DORNE', velkor: 'VELKOR' };
const $ = (id) => document.getElementById(id);
const canvas = $('screen');

let manager = null; // the folder module: owns the folder while no program runs
let running = null; // {name, module, ready}
let audioContext = null;
let messageTimer = null;

// ---- Sound: browsers start audio only after a gesture of the user --------------------------
// Made at the first one and suspended at once: the program's tones start and stop it.
function unlockAudio() {
  if (audioContext) return;
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  try {
    audioContext = new Context();
    audioContext.suspend();
  } catch (e) {
    audioContext = null;
  }
}
window.addEventListener('pointerdown', unlockAudio, true);
window.addEventListener('keydown', unlockAudio, true);

// ---- The message line ------------------------------------------------------------------------
function message(text) {
  $('message').textContent = text;
  clearTimeout(messageTimer);
  if (text) messageTimer = setTimeout(() => { $('message').textContent = ''; }, 6000);
}

// ---- The folder --------------------------------------------------------------------------------
// The module whose file system is the folder now.
function owner() {
  return running ? (running.ready ? running.module : null) : manager;
}

function entries(FS) {
  const out = [];
  for (const name of FS.readdir(DIR)) {
    if (name.startsWith('.')) continue; // ".", "..", a save's temporary file
    const st = FS.stat(DIR + '/' + name);
    if (FS.isFile(st.mode)) out.push({ name, size: st.size });
  }
  return out.sort((a, b) => a.name.toLowerCase().localeCompare(b.name.toLowerCase()) ||
    (a.name < b.name ? -1 : 1));
}

function refreshFiles() {
  const list = $('file-list');
  const mod = owner();
  if (!mod) return;
  list.textContent = '';
  for (const e of entries(mod.FS)) {
    const li = document.createElement('li');
    const a = document.createElement('a');
    a.href = '#';
    a.textContent = e.name;
    a.title = 'Download ' + e.name;
    a.dataset.file = e.name;
    a.addEventListener('click', (ev) => {
      ev.preventDefault();
      download(e.name);
    });
    const size = document.createElement('span');
    size.className = 'size';
    size.textContent = e.size + ' bytes';
    li.append(a, size);
    list.append(li);
  }
  $('reset').disabled = !!running;
}

function download(name) {
  const mod = owner();
  if (!mod) return;
  const data = mod.FS.readFile(DIR + '/' + name);
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([data], { type: 'application/octet-stream' }));
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}

function store(mod) {
  return new Promise((resolve) => mod.tegelStore((err) => {
    if (err) message('could not store the folder in the browser: ' + err);
    resolve(!err);
  }));
}

// Names the programs could open: no folders, no control characters or characters DOS refused.
function acceptable(name) {
  return name.length > 0 && name.length <= 255 && !name.startsWith('.') &&
    !/[\x00-\x1f"*+,/:;<=>?[\\\]|\x7f]/.test(name);
}

async function upload(files) {
  const mod = owner();
  if (!mod) {
    message('wait until the program has started');
    return;
  }
  const added = [], refused = [];
  for (const file of files) {
    if (!acceptable(file.name)) {
      refused.push(file.name);
      continue;
    }
    const data = new Uint8Array(await file.arrayBuffer());
    // A name that matches a file without regard to case replaces that file, as a save does.
    const same = entries(mod.FS).find((e) => e.name.toLowerCase() === file.name.toLowerCase());
    const path = DIR + '/' + (same ? same.name : file.name);
    const temp = DIR + '/.tegel-upload';
    mod.FS.writeFile(temp, data);
    mod.FS.rename(temp, path);
    added.push(file.name);
  }
  await store(mod);
  refreshFiles();
  const parts = [];
  if (added.length) parts.push('added ' + added.join(', '));
  if (refused.length) parts.push('refused ' + refused.join(', ') + ' (not a DOS file name)');
  message(parts.join('; '));
}

// The default data, mkdata's output, as the web build keeps it beside the page.
async function fillDefault(mod) {
  const list = await fetch('default/files.txt');
  if (!list.ok) throw new Error('no default data beside the page');
  for (const name of (await list.text()).split('\n').filter((n) => n && n !== 'files.txt')) {
    const got = await fetch('default/' + encodeURIComponent(name));
    if (!got.ok) throw new Error('the default ' + name + ' is missing');
    mod.FS.writeFile(DIR + '/' + name, new Uint8Array(await got.arrayBuffer()));
  }
  return store(mod);
}

async function resetData() {
  if (running || !manager) return;
  if (!confirm('Replace every file of the folder with the default data?')) return;
  $('reset').disabled = true;
  try {
    for (const e of entries(manager.FS)) manager.FS.unlink(DIR + '/' + e.name);
    await fillDefault(manager);
    message('the folder holds the default data again');
  } catch (e) {
    message('could not write the default data: ' + e.message);
  }
  refreshFiles();
}

// ---- Programs ----------------------------------------------------------------------------------
// A program's loader, fetched when it is first chosen (its module follows from there).
const loaders = {};
function loadProgram(name) {
  if (!loaders[name]) {
    loaders[name] = new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = name + '.js';
      script.onload = resolve;
      script.onerror = () => {
        delete loaders[name];
        script.remove();
        reject(new Error('could not fetch ' + script.src));
      };
      document.head.append(script);
    });
  }
  return loaders[name];
}

function showChooser(endedText) {
  $('ended').hidden = !endedText;
  $('ended').textContent = endedText || '';
  $('choose-text').textContent = endedText ? 'Start one again:' : 'Choose a program:';
  $('loading').hidden = true;
  $('choices').hidden = false;
  $('chooser').hidden = false;
  $('stop').disabled = true;
  const first = document.querySelector('#choices button');
  if (first) first.focus();
}

async function start(name) {
  if (running || !manager) return;
  $('choices').hidden = true;
  $('loading').hidden = false;
  $('output').hidden = true;
  $('output').textContent = '';
  message('');
  await store(manager); // everything the page changed is in the browser's store first
  const page = {
    canvas,
    audio: () => audioContext,
    // A missing file's hint names mkdata; here the reset button is the way to the default data.
    message: (text) => message(text.replace(/ \(the default data: .*\)$/,
      ' (the reset button below the files brings back the default data)')),
    fullscreen: toggleFullscreen,
    // Keys typed into the page's own controls and its question stay there.
    keysElsewhere: (e) => e.target instanceof HTMLInputElement || $('ask').open,
    ask,
  };
  let ended = false;
  // A fault inside a resumed wait surfaces as an error of the page, not as an abort.
  const fault = (e) => finish('stopped: ' + (e.message || e.reason || 'an error'));
  const finish = (how) => {
    if (ended) return;
    ended = true;
    running.ended = true;
    window.removeEventListener('error', fault);
    window.removeEventListener('unhandledrejection', fault);
    const mod = running.module;
    // The program's last save may still be on its way into the store; the folder is read
    // again only after it.
    store(mod).then(() => {
      running = null;
      manager.FS.syncfs(true, (err) => {
        if (err) message('could not read the folder kept in the browser: ' + err);
        refreshFiles();
        document.title = TITLE;
        showChooser(NAMES[name] + ' ' + how + '.');
      });
    });
  };
  const mod = {
    tegelPage: page,
    tegelEnv: {},
    arguments: [],
    print: (text) => {
      $('output').hidden = false;
      $('output').textContent += text + '\n';
    },
    // Standard error goes where a terminal would show it; the file lines also come to the
    // message line through the backend.
    printErr: (text) => {
      console.warn(text);
      $('output').hidden = false;
      $('output').textContent += text + '\n';
    },
    tegelStored: () => refreshFiles(),
    onExit: (status) => finish(status ? 'ended with status ' + status : 'has ended'),
    onAbort: (what) => finish('stopped: ' + what),
  };
  running = { name, module: mod, ready: false };
  window.addEventListener('error', fault);
  window.addEventListener('unhandledrejection', fault);
  try {
    await loadProgram(name);
    await window['create' + NAMES[name]](mod);
  } catch (e) {
    if (!ended) finish('could not start: ' + e);
    return;
  }
  if (ended) return;
  running.ready = true;
  keepForOffline();
  $('chooser').hidden = true;
  $('stop').disabled = false;
  refreshFiles();
  canvas.focus();
}

// The question before a program with unsaved work is stopped: the answer's number. Escape
// goes back.
function ask(text) {
  const dialog = $('ask');
  $('ask-text').textContent = text;
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => {
      const answer = Number(dialog.returnValue);
      resolve(answer === 0 || answer === 1 ? answer : 2);
      canvas.focus();
    }, { once: true });
    dialog.returnValue = '';
    dialog.showModal();
  });
}

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else $('stage').requestFullscreen().catch((e) => message('no full screen: ' + e.message));
  canvas.focus();
}

// ---- Leaving the page -------------------------------------------------------------------------
// With unsaved work the browser asks before the page is left. When it goes anyway, or is only
// hidden (after which a browser may end it without a word), the work goes into the recovery
// files at once, as on a signal, and the folder is stored.
function runningModule() {
  return running && running.ready && !running.ended ? running.module : null;
}

function unsavedWork() {
  const mod = runningModule();
  return !!mod && mod._tegel_web_unsaved() === 1;
}

function keepWork() {
  if (!unsavedWork()) return;
  const mod = runningModule();
  mod.tegelHurry = true;
  try {
    mod._tegel_web_keep_work();
  } finally {
    mod.tegelHurry = false;
  }
  mod.tegelStoreNow();
}

window.addEventListener('beforeunload', (e) => {
  if (!unsavedWork()) return;
  e.preventDefault();
  e.returnValue = '';
});
window.addEventListener('pagehide', keepWork);
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') keepWork();
});

// ---- Offline -----------------------------------------------------------------------------------
// The service worker keeps the page; every program and the default data too once a program has
// started or the page has stood ready for a while (not sooner: the first visit fetches what it
// uses first). When all are kept, body's data-offline says "kept".
let keepAsked = false;
function keepForOffline() {
  if (keepAsked || !navigator.serviceWorker) return;
  keepAsked = true;
  navigator.serviceWorker.ready.then((registration) => registration.active.postMessage('keep-all'));
}

function workOffline() {
  if (!navigator.serviceWorker) return; // not a secure context, or an old browser
  navigator.serviceWorker.addEventListener('message', (e) => {
    document.body.dataset.offline = e.data;
  });
  navigator.serviceWorker.register('sw.js')
    .catch((e) => message('the page will not start without its server: ' + e.message));
  setTimeout(keepForOffline, 10000);
}

// ---- Layout ----------------------------------------------------------------------------------
// The largest whole scale (in device pixels) at which the picture and its message line fit
// beside the side column, or, in a window too narrow for that, above it with room left for a
// few names of the file list.
const SIDE = 240, GAP = 16, PAD = 16, LIST_ROOM = 220;
function layout() {
  const ratio = window.devicePixelRatio || 1;
  const width = document.documentElement.clientWidth - 2 * PAD;
  const height = document.documentElement.clientHeight - 2 * 8 - $('message').offsetHeight - 4;
  const fit = (w, h) => Math.floor(Math.min(w * ratio / 320, h * ratio / 200));
  const beside = fit(width - GAP - SIDE, height);
  const under = fit(width, height - GAP - LIST_ROOM);
  document.querySelector('main').classList.toggle('under', under > beside);
  const scale = Math.max(1, Math.max(beside, under));
  document.documentElement.style.setProperty('--px', scale / ratio + 'px');
}

// ---- Start-up ------------------------------------------------------------------------------------
async function main() {
  layout();
  window.addEventListener('resize', layout);
  for (const b of document.querySelectorAll('#choices button'))
    b.addEventListener('click', () => start(b.dataset.program));
  $('fullscreen').addEventListener('click', toggleFullscreen);
  $('stop').addEventListener('click', () => {
    if (running && running.module.tegelPage.quit) running.module.tegelPage.quit();
  });
  $('upload').addEventListener('change', (e) => {
    upload(Array.from(e.target.files));
    e.target.value = '';
  });
  $('reset').addEventListener('click', resetData);
  const zone = $('files');
  zone.addEventListener('dragover', (e) => {
    e.preventDefault();
    zone.classList.add('dropping');
  });
  zone.addEventListener('dragleave', () => zone.classList.remove('dropping'));
  zone.addEventListener('drop', (e) => {
    e.preventDefault();
    zone.classList.remove('dropping');
    upload(Array.from(e.dataTransfer.files));
  });

  $('choices').hidden = true;
  $('loading').hidden = false;
  manager = await createFolder({ print: () => {}, printErr: (text) => message(text) });
  // The first visit (or an emptied store): the default data.
  if (entries(manager.FS).length === 0) await fillDefault(manager);
  refreshFiles();
  showChooser('');
  document.body.dataset.ready = '1';
  workOffline();
}

main().catch((e) => message('the page could not start: ' + e));
