// The page in headless Chromium, as a learner on a phone meets it: it loads and starts; a touch
// on the observation button starts the exercise; the browser's back returns to the menu; the
// panel turns the screen and takes a two-finger touch as its first finger's; a
// finish chosen by touch survives a reload; share, contact and privacy open through the browser;
// the five walkthroughs run through the page's script
// driver with the native program's snapshots; with the network cut, a reload still starts the
// app (the service worker serves it). A bad option and a browser without WebGL 2 each get their
// one clear message.
//   node tests/web/browser_test.mjs NATIVE_PROGRAM WEB_BUILD_FOLDER [SCREENSHOT_FOLDER]
// Exits 77 (skipped) without the browser build: `./dev web` makes it.
import { join, resolve } from 'node:path';
import { browserBuild, checker, objectPoint, openBrowser, scene, screenPoint, serve, settled, started, touchTap } from './browser.mjs';
import { compareSnapshots, here, runHeadless, seedPreferences, walkthroughs } from './snapshots.mjs';

const [native, webArgument, shotsArgument] = process.argv.slice(2);
const { web, site, shots } = browserBuild(webArgument, shotsArgument);
const { check, failures } = checker();

async function untilScene(page, name, timeout = 20000) {
  await page.waitForFunction((n) => document.body.dataset.scene === n, name, { timeout }).catch(() => {});
  return scene(page);
}

const server = await serve(resolve(here, '../..'), site);
const { browser, newPhone } = await openBrowser(join(web, 'npm'));
try {
  const { context, page } = await newPhone();

  // ---- the first visit, touch, back ----
  await page.goto(server.address);
  check(await started(page) === '', 'the page loads and the app starts');
  check(await settled(page, 'OnboardingBtn'), 'the onboarding button is shown');
  await touchTap(page, 'OnboardingBtn');
  check(await settled(page, 'ObservationBtn'), 'the menu shows the observation button');
  await touchTap(page, 'ObservationBtn');
  const inExercise = await untilScene(page, 'PracticalSceneTS') === 'PracticalSceneTS';
  if (!inExercise) await page.screenshot({ path: join(shots, 'no_exercise.png') });
  check(inExercise, 'a touch on the observation button starts the exercise');
  // Through the introduction by touch, to the instrument on its tripod.
  let paged = 0;
  while (paged < 3 && await settled(page, 'InfoBtn', 5000)) {
    await touchTap(page, 'InfoBtn');
    paged += 1;
  }
  check(paged === 3 && await settled(page, 'MainBtn'), 'touches page through the introduction to the main button');
  await page.waitForTimeout(500);
  await page.screenshot({ path: join(shots, 'practical.png') });
  await page.evaluate(() => history.back());
  check(await untilScene(page, 'StartSceneTS') === 'StartSceneTS', 'the browser\'s back returns to the menu');

  // ---- a finish chosen by touch survives a reload ----
  if (await settled(page, 'OnboardingBtn', 3000)) await touchTap(page, 'OnboardingBtn');
  check(await settled(page, 'FinishesBtn'), 'the menu shows the finishes button');
  await touchTap(page, 'FinishesBtn');
  const finishScene = await page.waitForFunction(() => document.body.dataset.scene !== 'StartSceneTS', null,
                                                 { timeout: 20000 }).then(() => scene(page), () => '');
  check(finishScene !== '' && await settled(page, 'GoldBtn'), `the finishes scene (${finishScene}) shows the gold button`);
  // Links open as a phone's browser opens them: the share sheet, mail, a new tab.
  await page.evaluate(() => {
    window.opened = [];
    window.shared = [];
    window.open = (url) => { window.opened.push(url); return null; };
    Object.defineProperty(navigator, 'share', { configurable: true,
                                                value: (data) => { window.shared.push(data); return Promise.resolve(); } });
  });
  for (const button of ['ShareBtn', 'ContactBtn', 'PrivacyBtn']) {
    const before = await page.evaluate(() => window.opened.length + window.shared.length);
    await touchTap(page, button);
    await page.waitForFunction((n) => window.opened.length + window.shared.length > n, before, { timeout: 5000 })
      .catch(() => {});
  }
  const links = await page.evaluate(() => ({ opened: window.opened, shared: window.shared }));
  check(links.shared.length === 1 && /https?:\/\//.test(links.shared[0].text || ''),
        `sharing goes to the share sheet with the app's address (${JSON.stringify(links.shared)})`);
  check(links.opened.some((u) => /^mailto:[^?]+@[^?]+\?subject=/.test(u)) && links.opened.some((u) => /^https:\/\/.*privacy/.test(u)),
        `contact opens a mail, the privacy policy a tab (${JSON.stringify(links.opened)})`);
  await page.evaluate(() => { window.storedSaves = 0; Module.storageSynced = () => { window.storedSaves += 1; }; });
  await touchTap(page, 'GoldBtn');
  const stored = await page.waitForFunction(() => window.storedSaves > 0, null, { timeout: 10000 }).then(() => true, () => false);
  check(stored, 'the choice is saved and stored in the browser');
  await page.reload();
  check(await started(page) === '', 'the app starts again after a reload');
  const prefs = await page.evaluate(() => { survexa.startScript(); return JSON.parse(survexa.script('dump')).prefs; });
  check(prefs.GoldAL === 'ACTIVE', `the preferences survive the reload (GoldAL ${prefs.GoldAL})`);

  // ---- the panel in landscape on an upright phone, two fingers ----
  await page.reload();  // the learner's run again (the scripted one took its place)
  await started(page);
  if (await settled(page, 'OnboardingBtn', 3000)) await touchTap(page, 'OnboardingBtn');
  check(await settled(page, 'StationOrientationBtn'), 'the menu shows the station orientation button');
  await touchTap(page, 'StationOrientationBtn');
  for (let i = 0; i < 6 && !(await settled(page, 'MainBtn', 1500)) && await settled(page, 'InfoBtn', 5000); ++i)
    await touchTap(page, 'InfoBtn');
  const mainShown = await settled(page, 'MainBtn');
  if (!mainShown) await page.screenshot({ path: join(shots, 'no_main_button.png') });
  check(mainShown, 'the main button is shown');
  await touchTap(page, 'MainBtn');
  const turned = await page.waitForFunction(() => document.body.dataset.turned === 'yes', null, { timeout: 10000 })
    .then(() => true, () => false);
  check(turned && (await page.evaluate(() => survexa.snapshot())).orientation === 'landscape-left',
        'the panel turns the screen to landscape-left, shown turned on the upright page');
  check(await settled(page, 'FOne'), 'the panel shows its keys');
  // The first finger presses the cued key; a second one on the panel's label does nothing.
  const key = await objectPoint(page, 'FOne');
  const label = await screenPoint(page, { x: 0.5, y: 0.03 });
  const touch = await context.newCDPSession(page);
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: key.x, y: key.y, id: 1 }] });
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart',
    touchPoints: [{ x: key.x, y: key.y, id: 1 }, { x: label.x, y: label.y, id: 2 }] });
  await page.waitForTimeout(100);
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ x: label.x, y: label.y, id: 2 }] });
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(600);
  const pressed = await page.evaluate(() => survexa.snapshot());
  check(JSON.stringify(pressed.sounds) === '["key"]',
        `a two-finger touch presses the first finger's key once (sounds ${JSON.stringify(pressed.sounds)})`);
  await page.screenshot({ path: join(shots, 'panel_turned.png') });

  // ---- the walkthroughs through the page's script driver ----
  let panelShot = false;
  for (const walk of walkthroughs()) {
    const expected = runHeadless([native], walk.path);
    let printed = '', error = '';
    await page.evaluate((p) => survexa.startScript(p), seedPreferences);
    for (const line of walk.lines) {
      const reply = await page.evaluate((l) => { try { return { out: survexa.script(l) }; } catch (e) { return { error: e.message }; } }, line);
      if (reply.error) { error = `${line}: ${reply.error}`; break; }
      printed += reply.out;
      if (!panelShot && reply.out.includes('"orientation":"landscape-left"')) {
        await page.waitForTimeout(300);
        await page.screenshot({ path: join(shots, 'panel.png') });
        panelShot = true;
      }
    }
    const problems = compareSnapshots(expected.stdout, printed);
    if (error) problems.unshift(error);
    if (expected.code !== 0) problems.unshift(`the native run ended with ${expected.code}`);
    check(problems.length === 0, `the ${walk.name} walkthrough gives the native snapshots${problems.length ? ':\n    ' + problems.join('\n    ') : ''}`);
  }
  check(panelShot, 'the panel was shown in landscape');

  // ---- offline ----
  const controlled = await page.evaluate(async () => { await navigator.serviceWorker.ready; return !!navigator.serviceWorker.controller; });
  check(controlled, 'the service worker serves the page');
  await context.setOffline(true);
  await page.reload();
  check(await started(page) === '', 'with the network cut a reload still starts the app');
  await context.setOffline(false);
  check(page.errors.length === 0, `no script errors${page.errors.length ? ': ' + page.errors.join('; ') : ''}`);
  await context.close();

  // ---- clear messages ----
  {
    const { context: other, page: bad } = await newPhone();
    await bad.goto(server.address + '?arg=--platform&arg=ios');
    const text = await started(bad);
    check(/--platform/.test(text), `a bad option gives its line on the page ("${text}")`);
    await other.close();
  }
  {
    const { context: other, page: old } = await newPhone();
    await old.addInitScript(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
      };
    });
    await old.goto(server.address);
    const text = await started(old);
    check(/WebGL 2/.test(text), 'a browser without WebGL 2 is told so');
    await other.close();
  }
} finally {
  await browser.close();
  server.stop();
}
console.log(failures.length ? `${failures.length} checks failed` : 'all checks passed');
process.exit(failures.length ? 1 : 0);
