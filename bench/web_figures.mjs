// Figures of the browser build in headless Chromium on this machine, beside the native program,
// written as Markdown (bench/web_report.md):
//   1. what a first visit transfers, compressed as the server sends it
//   2. navigation to the first drawn frame, first visit and warm (service worker and cache)
//   3. the frame at rest: GL calls per animation frame in the practical scene at rest
//   4. a frame in motion (the instrument turned by a drag, every frame drawn and finished),
//      in the page and in the native program offscreen
//   node bench/web_figures.mjs NATIVE_PROGRAM WEB_BUILD_FOLDER OUT.md [--runs N]
import { spawnSync } from 'node:child_process';
import { readFileSync, statSync, writeFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join, resolve } from 'node:path';
import { openBrowser, serve, started, touchTap } from '../tests/web/browser.mjs';
import { seedPreferences } from '../tests/web/snapshots.mjs';

const [native, webArgument, out] = process.argv.slice(2, 5);
const runsAt = process.argv.indexOf('--runs');
const runs = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 7;
const web = resolve(webArgument);
const site = join(web, 'site');
const top = resolve(new URL('..', import.meta.url).pathname);

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const range = (xs) => [Math.min(...xs), median(xs), Math.max(...xs)];
const ms = (x) => x.toFixed(x < 10 ? 2 : 0);
const kb = (x) => (x / 1024).toFixed(0);

// The way to the instrument: the observation exercise past its introduction, the prism moved
// and the instrument turned, the first touch down on the telescope view.
const toTheInstrument = ['tap OnboardingBtn', 'tap ObservationBtn', 'frames 2', 'tap InfoBtn', 'tap InfoBtn',
  'tap InfoBtn', 'tap MainBtn', 'tap MainBtn', 'tap MainBtn', 'touch 270 640'];
const motionFrames = 200;

const server = await serve(top, site);
const { browser, newPhone } = await openBrowser(join(web, 'npm'));
const report = [];
try {
  // ---- 1 and 2: the first visit, then warm reloads ----
  const { context, page } = await newPhone();
  const transfers = [];
  page.on('requestfinished', async (request) => {
    const sizes = await request.sizes().catch(() => null);
    const response = await request.response();
    if (sizes && response && !response.fromServiceWorker())
      transfers.push({ url: new URL(request.url()).pathname, body: sizes.responseBodySize, headers: sizes.responseHeadersSize });
  });
  await page.goto(server.address);
  if (await started(page) !== '') throw new Error('the app did not start');
  const first = await page.evaluate(() => Module.firstFrameAt);
  await page.evaluate(async () => { await navigator.serviceWorker.ready; });
  await page.waitForTimeout(1000);
  const firstTransfers = [...transfers];
  const warm = [];
  for (let i = 0; i < runs; ++i) {
    await page.reload();
    await started(page);
    warm.push(await page.evaluate(() => Module.firstFrameAt));
  }

  // ---- 3: at rest ----
  await page.evaluate(() => {
    window.glCalls = { draws: 0, blits: 0, clears: 0, frames: 0 };
    const proto = WebGL2RenderingContext.prototype;
    for (const [name, key] of [['drawArrays', 'draws'], ['drawElements', 'draws'], ['drawArraysInstanced', 'draws'],
                               ['drawElementsInstanced', 'draws'], ['blitFramebuffer', 'blits'], ['clear', 'clears']]) {
      const original = proto[name];
      proto[name] = function (...args) { window.glCalls[key] += 1; return original.apply(this, args); };
    }
    const count = () => { window.glCalls.frames += 1; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  });
  const settle = async (name) => { for (let i = 0; i < 60; ++i) { if (await page.evaluate((n) => !!survexa.tapShare(n), name)) return; await page.waitForTimeout(100); } };
  await settle('OnboardingBtn'); await page.waitForTimeout(1500); await touchTap(page, 'OnboardingBtn');
  await settle('ObservationBtn'); await page.waitForTimeout(1500); await touchTap(page, 'ObservationBtn');
  await page.waitForTimeout(3000);
  const rest = await page.evaluate(async () => {
    const before = { ...window.glCalls };
    await new Promise((r) => setTimeout(r, 2000));
    const after = window.glCalls;
    return { frames: after.frames - before.frames, draws: after.draws - before.draws, blits: after.blits - before.blits,
             clears: after.clears - before.clears };
  });
  await context.close();

  // ---- 4: in motion ----
  const webFrames = [];
  {
    const { context: other, page: drawn } = await newPhone();
    await drawn.goto(server.address + '?arg=--draw-every-frame');
    if (await started(drawn) !== '') throw new Error('the app did not start');
    for (let i = 0; i < runs; ++i) {
      webFrames.push(await drawn.evaluate(({ prefs, lines, n }) => {
        survexa.startScript(prefs);
        for (const l of lines) survexa.script(l);
        const t0 = performance.now(); survexa.script('drag -1 0 1');
        const t1 = performance.now(); survexa.script(`drag -1 0 ${n + 1}`);
        const t2 = performance.now();
        return ((t2 - t1) - (t1 - t0)) / n;
      }, { prefs: seedPreferences, lines: toTheInstrument, n: motionFrames }));
    }
    await other.close();
  }
  const nativeFrames = [];
  for (let i = 0; i < runs; ++i) {
    const time = (drags) => {
      const script = [...toTheInstrument, `drag -1 0 ${drags}`, 'quit'].join('\n') + '\n';
      const prefs = join(web, 'bench-prefs.json');
      writeFileSync(prefs, seedPreferences);
      const t = process.hrtime.bigint();
      const run = spawnSync(native, ['--offscreen', '--draw-every-frame', '--prefs', prefs, '--script', '-'],
                            { input: script, encoding: 'utf8' });
      if (run.status !== 0) throw new Error(`the native program failed: ${run.stderr}`);
      return Number(process.hrtime.bigint() - t) / 1e6;
    };
    nativeFrames.push((time(motionFrames + 1) - time(1)) / motionFrames);
  }

  // ---- the report ----
  const files = ['index.html', 'page.js', 'survexa.js', 'survexa.wasm', 'survexa.data', 'manifest.webmanifest',
                 'icon-192.png', 'icon-512.png', 'sw.js'];
  // The files the service worker alone asks for (itself, the manifest, the large icon) are not
  // seen by the page; they count as the server sends them.
  const sentOf = (f) => {
    const seen = firstTransfers.filter((t) => t.url.endsWith('/' + f) || (f === 'index.html' && t.url === '/'));
    if (seen.length) return { bytes: seen.reduce((s, t) => s + t.body, 0), seen: true };
    const body = readFileSync(join(site, f));
    return { bytes: f.endsWith('.png') ? body.length : gzipSync(body, { level: 9 }).length, seen: false };
  };
  const total = files.reduce((sum, f) => sum + sentOf(f).bytes, 0);
  const chromium = spawnSync('chromium', ['--version'], { encoding: 'utf8' }).stdout.trim();
  const [wMin, wMed, wMax] = range(warm);
  const [fMin, fMed, fMax] = range(webFrames);
  const [nMin, nMed, nMax] = range(nativeFrames);
  const motionRatio = fMed / nMed;
  report.push('# The browser build in headless Chromium', '',
    `Measured with ${chromium} (headless, SwiftShader for WebGL 2), a 540x960 window at a device pixel ratio of 2 ` +
    `(so the app draws 1080x1920), the native program \`${native}\`, the page served by \`web/serve.py\` on 127.0.0.1 (gzip -9), ${runs} runs where repeated. ` +
    `Written by \`bench/web_figures.mjs\` on ${new Date().toISOString().slice(0, 10)}.`, '',
    '| target | goal | measured | met |', '|---|---|---|---|',
    `| transferred at the first visit, compressed | < 2 MB | ${(total / 1e6).toFixed(2)} MB | ${total < 2e6 ? 'yes' : 'no'} |`,
    `| navigation to the first drawn frame, warm (median) | < 1.5 s | ${ms(wMed)} ms | ${wMed < 1500 ? 'yes' : 'no'} |`,
    `| scene draws per animation frame at rest | 0 (not drawn again) | ${(rest.draws / Math.max(1, rest.frames)).toFixed(2)} | ${rest.draws === 0 ? 'yes' : 'no'} |`,
    `| frame in motion, ratio to the native offscreen frame (medians) | ≤ 2× | ${motionRatio.toFixed(2)}× | ${motionRatio <= 2 ? 'yes' : 'no'} |`,
    '', '## What a first visit transfers', '',
    'Bodies as sent (gzip where the browser accepts it; the PNG icons as they are), from the browser\'s own count of ' +
    'the page\'s requests; the files only the service worker asks for (marked *) as the server compresses them. The ' +
    'service worker\'s copies of the page\'s files come from the browser\'s HTTP cache.', '',
    '| file | on disk KiB | transferred KiB |', '|---|---|---|',
    ...files.map((f) => {
      const sent = sentOf(f);
      return `| ${f} | ${kb(statSync(join(site, f)).size)} | ${kb(sent.bytes)}${sent.seen ? '' : ' *'} |`;
    }),
    `| all | | ${kb(total)} |`,
    '', '## Navigation to the first drawn frame', '',
    'From the start of the navigation (`performance.timeOrigin`) to the page being told that the first frame was drawn. ' +
    'Warm: reloads after the first visit, served by the service worker from its cache.', '',
    '| visit | min ms | median ms | max ms |', '|---|---|---|---|',
    `| first visit (nothing cached) | ${ms(first)} | ${ms(first)} | ${ms(first)} |`,
    `| warm reload | ${ms(wMin)} | ${ms(wMed)} | ${ms(wMax)} |`,
    '', '## The frame at rest', '',
    `In the practical scene at rest on its introduction, over 2 s of animation frames (${rest.frames} frames): ` +
    `${rest.draws} draw calls, ${rest.blits} copies of the frame (blitFramebuffer), ${rest.clears} clears. ` +
    'A frame like the last drawn is not drawn again, and the canvas keeps showing it.',
    '', '## A frame in motion', '',
    `The instrument turned by a touch drag of one pixel a frame, in the observation exercise (${motionFrames} frames; ` +
    'the difference of a run with them and one without), every frame drawn and finished: in the page through the script ' +
    'driver with `--draw-every-frame`, and in the native program offscreen (`--offscreen --draw-every-frame`), both at the phone\'s 540x960 ' +
    '(a scripted run draws at that size, as the native one does).', '',
    '| program | min ms | median ms | max ms |', '|---|---|---|---|',
    `| native, offscreen (llvmpipe) | ${ms(nMin)} | ${ms(nMed)} | ${ms(nMax)} |`,
    `| page, Chromium (SwiftShader) | ${ms(fMin)} | ${ms(fMed)} | ${ms(fMax)} |`, '');
} finally {
  await browser.close();
  server.stop();
}
writeFileSync(out, report.join('\n'));
console.log(report.slice(0, 10).join('\n'));
