// Snapshots of the native program and of the browser build, and their comparison. Names, texts,
// flags and counts must be equal; a number may differ in its last bits only (within 1e-6),
// since the C libraries round sin and acos differently in the last bit.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const here = dirname(fileURLToPath(import.meta.url));
// Every walkthrough starts on these preferences (the rating question already answered).
export const seedPreferences = '{"RATEUS": "DONE"}';

export function walkthroughs() {
  const folder = join(here, 'walkthroughs');
  return readdirSync(folder).filter((n) => n.endsWith('.txt')).sort().map((n) => ({
    name: basename(n, '.txt'), path: join(folder, n),
    lines: readFileSync(join(folder, n), 'utf8').split('\n').filter((l) => l.length > 0),
  }));
}

// Runs a program (argument vector) headless on a script with the seed preferences.
export function runHeadless(command, scriptPath) {
  const folder = mkdtempSync(join(tmpdir(), 'survexa-web-'));
  try {
    const prefs = join(folder, 'prefs.json');
    writeFileSync(prefs, seedPreferences);
    const run = spawnSync(command[0], [...command.slice(1), '--headless', '--prefs', prefs, '--script', scriptPath],
      { encoding: 'utf8', timeout: 300000, maxBuffer: 1 << 30 });
    return { code: run.status, stdout: run.stdout, stderr: run.stderr, prefs: readFileSync(prefs, 'utf8') };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

function differences(a, b, path, out) {
  if (out.length > 10) return;
  if (typeof a === 'number' && typeof b === 'number') {
    if (a !== b && Math.abs(a - b) > 1e-6 * Math.max(1, Math.abs(a))) out.push(`${path}: ${a} != ${b}`);
  } else if (Array.isArray(a) && Array.isArray(b)) {
    if (a.length !== b.length) out.push(`${path}: ${a.length} != ${b.length} entries`);
    else a.forEach((x, i) => differences(x, b[i], `${path}[${i}]`, out));
  } else if (a && b && typeof a === 'object' && typeof b === 'object') {
    const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
    for (const k of keys) {
      if (!(k in a) || !(k in b)) out.push(`${path}.${k}: only on one side`);
      else differences(a[k], b[k], `${path}.${k}`, out);
    }
  } else if (a !== b) {
    out.push(`${path}: ${JSON.stringify(a)} != ${JSON.stringify(b)}`);
  }
}

// The differences between two runs' printed snapshots (one JSON object a line); empty if none.
export function compareSnapshots(expected, actual) {
  const a = expected.split('\n').filter((l) => l.startsWith('{'));
  const b = actual.split('\n').filter((l) => l.startsWith('{'));
  const out = [];
  if (a.length !== b.length) out.push(`${a.length} snapshots != ${b.length}`);
  for (let i = 0; i < Math.min(a.length, b.length) && out.length <= 10; ++i)
    if (a[i] !== b[i]) differences(JSON.parse(a[i]), JSON.parse(b[i]), `snapshot ${i + 1}`, out);
  return out;
}
