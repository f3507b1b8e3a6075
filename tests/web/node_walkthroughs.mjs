// The program built for Node plays each scripted walkthrough with the snapshots, the preferences
// file and the exit code of the native program, each back at the menu at its end; numbers at
// the edges of what a script line takes are read alike, and a refused line gives the same message.
//   node tests/web/node_walkthroughs.mjs NATIVE_PROGRAM WEB_BUILD_FOLDER
// Exits 77 (skipped) without the browser build: `./dev web` makes it.
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { compareSnapshots, runHeadless, walkthroughs } from './snapshots.mjs';

const [native, web] = process.argv.slice(2);
const nodeProgram = join(web, 'bin', 'survexa.js');
if (!existsSync(nodeProgram)) {
  console.log(`no browser build in ${web}; ./dev web makes it`);
  process.exit(77);
}
const node = [process.execPath, '--no-experimental-fetch', nodeProgram];
const folder = mkdtempSync(join(tmpdir(), 'survexa-bad-'));
// Lines the two C++ libraries could read differently: numbers at the edges of what the script
// takes, and a misspelt command. A refused line ends the script with the same message from both.
const edgeLines = ['frmes 3', 'wait +1', 'wait  0x1p3', 'wait 0x10', 'wait 1e999', 'wait inf', 'wait nan', 'wait .5x',
                  'drag 1e-400 0 1', 'drag -0 0 1', 'wait 1.', 'touch 1e3 -2.5e1', 'frames 1.5', 'wait -'];
const edges = edgeLines.map((line, i) => {
  const path = join(folder, `edge_${i}.txt`);
  writeFileSync(path, `tap OnboardingBtn\n${line}\ndump\n`);
  return { name: `line "${line}"`, path, edge: true };
});
const cases = [...walkthroughs(), ...edges];
const failures = [];
for (const c of cases) {
  const a = runHeadless([native], c.path);
  const b = runHeadless(node, c.path);
  const problems = compareSnapshots(a.stdout, b.stdout);
  if (a.code !== b.code) problems.push(`exit code ${a.code} != ${b.code}`);
  if (a.stderr !== b.stderr) problems.push(`messages ${JSON.stringify(a.stderr)} != ${JSON.stringify(b.stderr)}`);
  if (a.prefs !== b.prefs) problems.push(`preferences ${a.prefs} != ${b.prefs}`);
  if (!c.edge && a.code !== 0) problems.push(`the walkthrough ended with ${a.code}: ${a.stderr.trim()}`);
  const last = a.stdout.trim().split('\n').pop();
  if (!c.edge && (!last || JSON.parse(last).scene !== 'StartSceneTS'))
    problems.push('the walkthrough does not end back at the menu');
  if (problems.length) failures.push(`${c.name}:\n  ${problems.join('\n  ')}`);
  else console.log(`${c.name}: the same ${a.stdout.split('\n').length - 1} snapshots, exit code ${a.code}` +
                   (c.edge && a.stderr ? `, ${a.stderr.trim()}` : ''));
}
// A first run makes the preferences file: the same file, with the same mode, from both.
{
  const made = [[native], node].map((command, i) => {
    const prefs = join(folder, `first_${i}`, 'preferences.json');
    const run = spawnSync(command[0], [...command.slice(1), '--headless', '--prefs', prefs, '--script',
                                       walkthroughs()[0].path], { encoding: 'utf8' });
    return existsSync(prefs) ? { code: run.status, mode: statSync(prefs).mode & 0o777, text: readFileSync(prefs, 'utf8') }
                             : { code: run.status };
  });
  const [a, b] = made;
  if (JSON.stringify(a) !== JSON.stringify(b) || !a.mode)
    failures.push(`a first run's preferences file: native ${JSON.stringify(a)}, node ${JSON.stringify(b)}`);
  else console.log(`a first run makes the same preferences file, mode ${a.mode.toString(8)}`);
}
rmSync(folder, { recursive: true, force: true });
failures.forEach((f) => console.log(f));
process.exit(failures.length ? 1 : 0);
