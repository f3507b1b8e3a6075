// Files between the page and the learner in headless Chromium: a teacher's pack opened from the
// page's address and from the file picker (OPEN PACK), hostile packs refused with their one line
// and nothing changed, a pack on another site refused unfetched, the field book and the results
// file received as downloads under their own names with the program's contents, and the
// packaged fonts read.
//   node tests/web/files_test.mjs WEB_BUILD_FOLDER [SCREENSHOT_FOLDER]
// Exits 77 (skipped) without the browser build: `./dev web` makes it.
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { browserBuild, checker, openBrowser, scene, serve, settled, started, touchTap } from './browser.mjs';
import { here } from './snapshots.mjs';

const [webArgument, shotsArgument] = process.argv.slice(2);
const { web, site, shots } = browserBuild(webArgument, shotsArgument);
const { check, failures } = checker();

// The teacher's packs the site serves (under packs/), as a teacher would put them beside the page.
const weekThree = JSON.stringify({ version: 1, title: 'Week 3', due: '2027-01-15',
                                   tasks: [{ task: 'levelling', site: 4021 }, { task: 'two-face', site: 'learner' }] });
const weekFour = JSON.stringify({ version: 1, title: 'Week 4', tasks: [{ task: 'two-face', site: 77 }] });
const served = { '/packs/week3.json': weekThree,
                 '/packs/huge.json': `{"version": 1, "title": "${'x'.repeat(4 << 20)}", "tasks": []}` };


// What the page shows of a refused pack, once it shows it (in a screenshot when `shot` names one).
async function shownLine(page, shot) {
  await page.waitForFunction(() => !document.getElementById('line').hidden, null, { timeout: 10000 }).catch(() => {});
  if (shot) await page.screenshot({ path: join(shots, shot) });
  return page.evaluate(() => {
    const line = document.getElementById('line');
    const text = line.hidden ? '' : line.textContent;
    line.hidden = true;
    return text;
  });
}

// Chooses a file in the browser's picker, opened by a touch on OPEN PACK.
async function choosePack(page, name, bytes) {
  const chooser = page.waitForEvent('filechooser', { timeout: 10000 });
  await touchTap(page, 'OpenPackBtn');
  await (await chooser).setFiles({ name, mimeType: 'application/json', buffer: Buffer.from(bytes) });
}

function packTitle(page) {
  return page.evaluate(() => { const pack = survexa.snapshot().pack; return pack ? pack.title : null; });
}

// Runs script lines in the page's scripted run; resolves to the last snapshot.
async function script(page, lines) {
  return page.evaluate((all) => {
    let last = '';
    for (const line of all) last = survexa.script(line);
    return JSON.parse(survexa.script('dump'));
  }, lines);
}

// The downloads one press starts, as { name: text }.
async function downloads(page, count, press) {
  const received = [];
  const listener = (download) => received.push(download);
  page.on('download', listener);
  await press();
  const end = Date.now() + 15000;
  while (received.length < count && Date.now() < end) await page.waitForTimeout(100);
  page.off('download', listener);
  const files = {};
  for (const download of received) files[download.suggestedFilename()] = readFileSync(await download.path(), 'utf8');
  return files;
}

const server = await serve(resolve(here, '../..'), site);
const { browser, newPhone } = await openBrowser(join(web, 'npm'));
try {
  // The packs are answered by the test; with the service worker off every request reaches it.
  const { context, page } = await newPhone({ serviceWorkers: 'block' });
  await context.route('**/packs/**', (route) => {
    const body = served[new URL(route.request().url()).pathname];
    return body === undefined ? route.fulfill({ status: 404, body: 'not found' })
                              : route.fulfill({ status: 200, contentType: 'application/json', body });
  });

  // ---- a pack from the page's address ----
  await page.goto(`${server.address}?pack=packs/week3.json`);
  check(await started(page) === '', 'the page starts with a pack in its address');
  // The page's fonts are cut to the characters the program draws: they are still sound fonts.
  check(!page.warnings.some((w) => w.startsWith('font:')), `the page's fonts are read (${page.warnings})`);
  await page.waitForFunction(() => document.body.dataset.scene === 'FieldPracticeTS', null, { timeout: 20000 })
    .catch(() => {});
  const opened = await page.evaluate(() => survexa.snapshot().pack);
  check(await scene(page) === 'FieldPracticeTS' && opened && opened.title === 'Week 3' && opened.due === '2027-01-15' &&
        JSON.stringify(opened.tasks.map((t) => t.task)) === '["levelling","two-face"]' && opened.tasks[0].site === 4021,
        `the address's pack shows the teacher's tasks (${JSON.stringify(opened)})`);
  check(await settled(page, 'ExportResultsBtn') && await page.evaluate(() => survexa.tapShare('OpenPackBtn')) === null,
        'under the pack the task list offers its export and no other pack');
  await page.screenshot({ path: join(shots, 'pack.png') });

  // ---- downloads: the field book and the results file ----
  await page.evaluate(() => survexa.startScript('{"RATEUS": "DONE", "Assignments.LearnerName": "Ann"}'));
  const sightAndBook = ['tap AimKey', 'tap AtrKey', 'tap MeasKey', 'tap RecKey'];
  const booked = await script(page, ['tap PackTask2Btn', ...sightAndBook, 'tap FaceKey', ...sightAndBook, 'tap BookKey']);
  const book = await downloads(page, 2, () => script(page, ['tap ExportBtn']));
  const csv = (book['fieldbook.csv'] || '').trim().split('\n');
  const json = book['fieldbook.json'] ? JSON.parse(book['fieldbook.json']) : null;
  check(csv[0] === 'point,face,HAR,ZA,SD,IH,TH,time' && csv.length === 3 && csv[2].startsWith('T1,FR,') &&
        JSON.stringify(json) === JSON.stringify(booked.fieldBook),
        `the field book arrives as fieldbook.csv and fieldbook.json with its two records (${Object.keys(book)})`);
  const bookLine = (await script(page, [])).objects.ExportText.text;
  check(bookLine === 'Saved 2 records: fieldbook.csv and fieldbook.json are in your downloads',
        `the book page says where the files went ("${bookLine}")`);
  const graded = await script(page, ['tap BookCloseBtn', 'tap DoneKey', 'tap TasksBtn']);
  const hash = createHash('sha256').update(weekThree).digest('hex');
  const name = `results-${hash.slice(0, 8)}.json`;
  const results = await downloads(page, 1, () => script(page, ['tap ExportResultsBtn']));
  const file = results[name] ? JSON.parse(results[name]) : null;
  check(file && file.pack === hash && file.learner === 'Ann' && file.records.length === 1 &&
        file.records[0].task === 'two-face' && file.records[0].site === graded.pack.tasks[1].site &&
        JSON.stringify(file.records[0].book.map((r) => [r.face, r.HAR])) ===
          JSON.stringify(booked.fieldBook.map((r) => [r.face, r.HAR])),
        `the results arrive as ${name} with the pack's hash and the graded task (${Object.keys(results)})`);
  const resultsLine = (await script(page, [])).objects.ResultsText.text;
  check(resultsLine === `Saved 1 results: ${name} is in your downloads`, `the task list says so ("${resultsLine}")`);

  // ---- packs from the picker: hostile ones refused with their line, nothing changed ----
  await page.goto(server.address);
  check(await started(page) === '', 'the page starts again without a pack');
  if (await settled(page, 'OnboardingBtn', 3000)) await touchTap(page, 'OnboardingBtn');
  check(await settled(page, 'FieldPracticeBtn'), 'the menu shows field practice');
  await touchTap(page, 'FieldPracticeBtn');
  check(await settled(page, 'OpenPackBtn'), 'the task list offers OPEN PACK');
  await page.screenshot({ path: join(shots, 'open_pack.png') });
  const hostile = [
    { name: 'latin1.json', bytes: Buffer.concat([Buffer.from('{"version": 1, "title": "Woche '), Buffer.from([0xfc]),
                                                 Buffer.from('", "tasks": []}')]), line: 'not UTF-8 text' },
    { name: 'deep.json', bytes: '{"a":' + '['.repeat(40) + ']'.repeat(40) + '}', line: 'nested deeper than 32' },
    { name: 'huge.json', bytes: `{"version": 1, "title": "${'x'.repeat(200000)}", "tasks": []}`,
      line: 'larger than 65536 bytes' },
    { name: 'unknown.json', bytes: '{"version": 1, "title": "T", "tasks": [{"task": "triangulation"}]}',
      line: 'tasks[0].task: unknown task "triangulation"' },
  ];
  for (const pack of hostile) {
    await choosePack(page, pack.name, pack.bytes);
    const text = await shownLine(page, pack === hostile[0] ? 'pack_refused.png' : '');
    check(text === `The pack ${pack.name} is refused: ${pack.line}` && await packTitle(page) === null &&
          await settled(page, 'OpenPackBtn', 5000), `${pack.name} is refused with its line and nothing changes ("${text}")`);
  }
  await choosePack(page, 'week4.json', weekFour);
  await page.waitForFunction(() => (survexa.snapshot().pack || {}).title === 'Week 4', null, { timeout: 10000 })
    .catch(() => {});
  check(await packTitle(page) === 'Week 4' && await settled(page, 'PackTask1Btn'),
        'a pack chosen in the picker shows its tasks');
  check(page.errors.length === 0, `no script errors${page.errors.length ? ': ' + page.errors.join('; ') : ''}`);

  // ---- a pack from the address that is too large: read no further than the limit ----
  await page.goto(`${server.address}?pack=packs/huge.json`);
  check(await started(page) === '', 'the page starts with a large pack in its address');
  const large = await shownLine(page);
  check(large === 'The pack packs/huge.json is refused: larger than 65536 bytes' && await packTitle(page) === null,
        `a 4 MB pack from the address is refused with its line and nothing opens ("${large}")`);

  // ---- a pack on another site is not fetched ----
  const outside = 'http://192.0.2.1/packs/week3.json';
  await page.goto(`${server.address}?pack=${encodeURIComponent(outside)}`);
  check(await started(page) === '', 'the page starts with another site\'s pack in its address');
  const text = await shownLine(page);
  check(text.startsWith(`The pack ${outside} is refused: only a pack on this site`) && await packTitle(page) === null &&
        await scene(page) === 'StartSceneTS', `another site's pack is refused and nothing opens ("${text}")`);
  await context.close();
} finally {
  await browser.close();
  server.stop();
}
console.log(failures.length ? `${failures.length} checks failed` : 'all checks passed');
process.exit(failures.length ? 1 : 0);
