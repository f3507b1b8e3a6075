// The page around the module: the loading bar, the phone's aspect in portrait and landscape,
// touches and the back navigation, the screen orientation, storage when the page is hidden,
// teacher's packs from the file picker and the page's address, the service worker, and the
// script driver for tests (window.survexa).
// Sections: notices, layout, history, packs, the module, start.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const bar = document.querySelector('#bar div');
  const status = document.getElementById('status');
  const menuScene = 'StartSceneTS';

  // ---- notices ----
  function notice(text, restart) {
    loading.hidden = true;
    document.getElementById('notice').hidden = false;
    document.getElementById('notice-text').textContent = text;
    const button = document.getElementById('notice-button');
    button.hidden = !restart;
    button.onclick = () => location.reload();
  }

  // ---- layout ----
  // The phone's screen is 9:16; it fills the window as far as that aspect allows, in the
  // orientation the scene asks for. The drawing size is the shown size in device pixels.
  let orientation = 'portrait';
  function fit(wide, w = window.innerWidth, h = window.innerHeight) {
    const across = wide ? 16 : 9, down = wide ? 9 : 16;
    const unit = Math.min(w / across, h / down);
    return { width: unit * across, height: unit * down };
  }
  // A landscape screen on an upright window (a phone held upright, where the browser may not
  // turn the screen) is shown turned a quarter counterclockwise, as it is held in landscape-left.
  let turned = false;
  function layout() {
    const wide = orientation !== 'portrait';
    const nowTurned = wide && window.innerHeight > window.innerWidth;
    const box = nowTurned ? fit(true, window.innerHeight, window.innerWidth) : fit(wide);
    const left = (window.innerWidth - box.width) / 2, top = (window.innerHeight - box.height) / 2;
    Object.assign(canvas.style, { width: box.width + 'px', height: box.height + 'px', left: left + 'px',
                                  top: top + 'px', transform: nowTurned ? 'rotate(-90deg)' : '' });
    if (nowTurned !== turned) {
      turned = nowTurned;
      document.body.dataset.turned = turned ? 'yes' : 'no';
      if (Module.started) Module.setTurned(turned);
    }
  }
  window.addEventListener('resize', layout);
  // The portrait drawing size: the shown size in device pixels, in steps of 9x16.
  function drawingSize() {
    const box = fit(false);
    const unit = Math.max(16, Math.floor((box.width * (window.devicePixelRatio || 1)) / 9));
    return `${9 * unit}x${16 * unit}`;
  }
  function turn(to) {
    orientation = to;
    layout();
    // Where the browser allows it (installed, full screen) the screen itself turns.
    if (screen.orientation && screen.orientation.lock)
      screen.orientation.lock(to === 'portrait' ? 'portrait-primary' : 'landscape-primary').catch(() => {});
  }

  // ---- history ----
  // The menu is the page's own history entry; every other scene has one above it, so that the
  // browser's back (a phone's back gesture) is the app's back key.
  let depth = 0, scene = menuScene, poppedByUs = 0, pushAfterPop = false;
  history.replaceState({ survexa: 0 }, '');
  function followScene(name) {
    scene = name;
    if (Module.scripted) return;  // a scripted run's scenes are not the learner's way
    const wanted = name === menuScene ? 0 : 1;
    if (wanted > depth) {
      // A step back of our own still under way is finished first.
      if (poppedByUs > 0) pushAfterPop = true;
      else history.pushState({ survexa: 1 }, '');
    } else if (wanted < depth) {
      poppedByUs += 1;
      history.back();
    }
    depth = wanted;
  }
  window.addEventListener('popstate', () => {
    if (poppedByUs > 0) {
      poppedByUs -= 1;
      if (poppedByUs === 0 && pushAfterPop) { pushAfterPop = false; history.pushState({ survexa: 1 }, ''); }
      return;
    }
    depth = 0;
    if (!Module.started || Module.scripted) return;
    Module.back();
    // A back key that leaves the scene where it is (it closed a panel) keeps the entry.
    setTimeout(() => { if (scene !== menuScene && depth === 0) { history.pushState({ survexa: 1 }, ''); depth = 1; } },
               400);
  });

  // ---- packs ----
  // A teacher's pack comes from the file picker (OPEN PACK on the task list) or from the page's
  // address (?pack=packs/week3.json, a path on this site; no other site's file is fetched). The
  // page reads at most one byte over the program's limit and hands the bytes over as they are:
  // the program reads them as --pack reads a file, and a refused pack's line is shown here.
  const shownLine = document.getElementById('line');
  let lineTimer = 0;
  function say(text) {
    shownLine.textContent = text;
    shownLine.hidden = false;
    clearTimeout(lineTimer);
    lineTimer = setTimeout(() => { shownLine.hidden = true; }, 10000);
  }
  function openPack(name, bytes) {
    const refused = Module.openPack(name, bytes);
    if (refused) say(refused);
  }
  const picker = document.createElement('input');
  Object.assign(picker, { type: 'file', accept: '.json,application/json', hidden: true });
  document.body.appendChild(picker);
  picker.addEventListener('change', async () => {
    const file = picker.files[0];
    picker.value = '';
    if (!file) return;
    try {
      openPack(file.name, new Uint8Array(await file.slice(0, Module.packLimit() + 1).arrayBuffer()));
    } catch (e) {
      say(`The pack ${file.name} could not be read (${e.message})`);
    }
  });
  async function packFromAddress(path) {
    let address = null;
    try { address = new URL(path, location.href); } catch (e) { /* refused below */ }
    if (!address || address.origin !== location.origin) {
      say(`The pack ${path} is refused: only a pack on this site (${location.origin}) is opened`);
      return;
    }
    try {
      const response = await fetch(address, { credentials: 'same-origin' });
      if (new URL(response.url).origin !== location.origin) throw new Error('it was sent on to another site');
      if (!response.ok) throw new Error(`${response.status} ${response.statusText}`.trim());
      const most = Module.packLimit() + 1, parts = [];
      let size = 0;
      const reader = response.body.getReader();
      while (size < most) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        size += value.length;
      }
      reader.cancel().catch(() => {});
      const bytes = new Uint8Array(Math.min(size, most));
      let at = 0;
      for (const part of parts) {
        const n = Math.min(part.length, bytes.length - at);
        bytes.set(part.subarray(0, n), at);
        at += n;
      }
      openPack(path, bytes);
    } catch (e) {
      say(`The pack ${path} could not be fetched (${e.message})`);
    }
  }
  const packAddress = new URLSearchParams(location.search).get('pack');

  // ---- the module ----
  const errors = [];
  let fileProgress = 0, dependencies = 0;
  function progress() {
    const value = Math.min(1, 0.1 + 0.8 * fileProgress + (Module.calledRun ? 0.1 : 0));
    bar.style.width = `${Math.round(value * 100)}%`;
  }
  const args = new URLSearchParams(location.search).getAll('arg');
  const Module = window.Module = {
    canvas,
    arguments: ['--size', drawingSize(), ...args],
    print: (line) => console.log(line),
    printErr: (line) => { console.warn(line); errors.push(line); },
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) fileProgress = Number(m[1]) / Number(m[2]);
      status.textContent = text ? 'Loading…' : 'Starting…';
      progress();
    },
    monitorRunDependencies: (left) => { dependencies = Math.max(dependencies, left); progress(); },
    started: false,
    pickPack: () => { picker.click(); return true; },
    appStarted: () => {
      Module.firstFrameAt = performance.now();  // since the navigation began
      Module.started = true;
      loading.hidden = true;
      layout();
      if (turned) Module.setTurned(true);
      canvas.focus();
      if (Module.onFirstFrame) Module.onFirstFrame();
      if (packAddress !== null) packFromAddress(packAddress);
    },
    sceneShown: (name, to) => {
      if (to !== orientation) turn(to);
      followScene(name);
      document.body.dataset.scene = name;
    },
    appQuit: () => notice('Survexa has closed.', true),
    appFailed: (message) => notice(`Survexa stopped: ${message}`, true),
    postRun: [() => { if (!Module.started) notice(errors[errors.length - 1] || 'Survexa could not start.', true); }],
  };
  window.survexa = {
    startScript: (preferences) => { Module.scripted = true; Module.startScript(preferences); },
    script: (line) => Module.script(line),
    tapShare: (name) => Module.tapShare(name),
    snapshot: () => JSON.parse(Module.snapshot()),
    storeNow: () => new Promise((resolve) => { Module.storageSynced = () => resolve(); Module.syncStorage(); }),
  };
  // A page may be closed at any time once hidden: what was set is saved then.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden' && Module.started) Module.pageHidden();
  });
  window.addEventListener('pagehide', () => { if (Module.started) Module.pageHidden(); });

  // ---- start ----
  if (!document.createElement('canvas').getContext('webgl2')) {
    notice('Survexa draws its instrument with WebGL 2, which this browser does not offer (or has turned off). ' +
           'A current Chrome, Firefox, Edge or Safari has it.', false);
    return;
  }
  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn(`survexa: no offline use: ${e}`));
  layout();
  const script = document.createElement('script');
  script.src = 'survexa.js';
  script.onerror = () => notice('Survexa could not be loaded. Check the connection and try again.', true);
  document.body.appendChild(script);
})();
