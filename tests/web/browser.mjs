// The page served on 127.0.0.1 and opened in headless Chromium with a phone's screen and touch.
// Nothing leaves the machine: every request to another address is refused.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';

// The browser build's folders from the test's arguments; exits 77 (skipped) without the build
// or its test tools. The screenshot folder is made.
export function browserBuild(webArgument, shotsArgument) {
  const web = resolve(webArgument);
  const site = join(web, 'site');
  if (!existsSync(join(site, 'survexa.wasm')) || !existsSync(join(web, 'npm', 'node_modules', 'playwright-core'))) {
    console.log(`no browser build with its test tools in ${web}; ./dev web makes it`);
    process.exit(77);
  }
  const shots = shotsArgument || join(web, 'shots');
  mkdirSync(shots, { recursive: true });
  return { web, site, shots };
}

// A check that prints its line and keeps what failed, for the test's exit code.
export function checker() {
  const failures = [];
  const check = (ok, what) => {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (!ok) failures.push(what);
  };
  return { check, failures };
}

// Starts web/serve.py on a free port; resolves to { address, stop }.
export function serve(top, site) {
  const server = spawn('python3', [join(top, 'web', 'serve.py'), '--root', site, '--port', '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.on('exit', (code) => reject(new Error(`the server ended with ${code}`)));
    server.stdout.on('data', (data) => {
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(data));
      if (m) resolve({ address: m[1], stop: () => server.kill() });
    });
  });
}

function chromiumPath() {
  const found = spawnSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' });
  const path = found.stdout.trim();
  if (!path) throw new Error('no chromium on PATH (./dev installs it)');
  return path;
}

// Opens Chromium (playwright-core from `npmFolder`); resolves to { browser, newPhone }.
export async function openBrowser(npmFolder) {
  const { chromium } = createRequire(join(npmFolder, 'package.json'))('playwright-core');
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args });
  // A phone: 540x960 at twice the pixels, touch (`options` add to the context's or replace them).
  async function newPhone(options = {}) {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 2,
                                               hasTouch: true, serviceWorkers: 'allow', ...options });
    await context.route('**/*', (route) => {
      const url = new URL(route.request().url());
      if (url.hostname === '127.0.0.1') return route.continue();
      return route.abort('blockedbyclient');
    });
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    page.warnings = [];  // the program's warning lines, among others
    page.on('console', (m) => { if (m.type() === 'warning') page.warnings.push(m.text()); });
    return { context, page };
  }
  return { browser, newPhone };
}

// Waits until the app shows its first frame (or the page a notice); resolves to the notice's
// text, empty when the app started.
export async function started(page, timeout = 60000) {
  await page.waitForFunction(() => (window.Module && Module.started) ||
                                   !document.getElementById('notice').hidden, null, { timeout });
  return page.evaluate(() => (Module.started ? '' : document.getElementById('notice-text').textContent));
}

// Where a point of the app's screen (shares of its width and height from the top-left corner)
// is on the page; a landscape screen may be shown turned a quarter counterclockwise.
export function screenPoint(page, share) {
  return page.evaluate((at) => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    const turned = document.body.dataset.turned === 'yes';
    const x = turned ? at.y : at.x, y = turned ? 1 - at.x : at.y;
    return { x: box.left + x * box.width, y: box.top + y * box.height };
  }, share);
}

// Where a tap on the named object lands on the page; throws when it cannot be tapped now.
export async function objectPoint(page, name) {
  const share = await page.evaluate((n) => survexa.tapShare(n), name);
  if (!share) throw new Error(`${name} cannot be tapped now`);
  return screenPoint(page, share);
}

// Waits until the named object can be tapped and has stopped moving (entrance animations):
// the same place over 30 of the app's frames, however slowly the machine draws them.
export async function settled(page, name, timeout = 20000) {
  const end = Date.now() + timeout;
  let last = null, still = 0;
  while (Date.now() < end) {
    const at = await page.evaluate((n) => new Promise((resolve) => {
      let frames = 10;
      const next = () => (--frames > 0 ? requestAnimationFrame(next) : resolve(survexa.tapShare(n)));
      requestAnimationFrame(next);
    }), name);
    still = at && last && at.x === last.x && at.y === last.y ? still + 1 : 0;
    if (still >= 3) return true;
    last = at;
  }
  return false;
}

// Taps the named object with a real touch through the browser.
export async function touchTap(page, name) {
  const point = await objectPoint(page, name);
  await page.touchscreen.tap(point.x, point.y);
}

export function scene(page) { return page.evaluate(() => document.body.dataset.scene); }
