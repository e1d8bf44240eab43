// The page's zip in headless Chromium and Firefox, unpacked by Info-ZIP's unzip and by Python's zipfile:
// files of hostile names, and two of the same name from two folders, each extract as one file
// of its own with the command line's bytes.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { openSession } = require('./browser.js');
const { environment, palette, withNativeOutputs, unzip } = require('./support.js');

let session;

test.before(async () => {
  session = await openSession(environment('HUEBRIDGE_PAGE'));
});

test.after(async () => {
  await session?.close();
});

// Each file is chosen under its name, and is converted by the command line under a short one
// (the longest name leaves no room for the ".ms"): the bytes do not depend on the name. Each
// holds colours of its own, so that no entry can pass for another.
const n251 = 'n'.repeat(251);
const named = [
  ['palette.pal', 'palette.pal.ms'],
  ['palette.pal', 'palette (2).pal.ms'],
  ['..\\..\\evil.pal', '.._.._evil.pal.ms'],
  ['C:\\Windows\\x.pal', 'C:_Windows_x.pal.ms'],
  ['tab\there.pal', 'tab_here.pal.ms'],
  ['line\nfeed.pal', 'line_feed.pal.ms'],
  ['one\x01.pal', 'one_.pal.ms'],
  ['del\x7f.pal', 'del_.pal.ms'],
  ['one_.pal', 'one_ (2).pal.ms'],
  [`${n251}.pal`, `${'n'.repeat(248)}.pal.ms`],
  // Shortened as a download, never as an entry of the zip.
  [`${'n'.repeat(238)}.pal`, `${'n'.repeat(238)}.pal.ms`],
].map(([name, entry], i) => ({ name, entry, bytes: Buffer.from(`JASC-PAL\r\n0100\r\n${i + 3}\r\n${palette(i + 3)}`) }));

function chosenFiles() {
  const converted = withNativeOutputs(named.map(({ bytes }, i) => ({ name: `${i}.pal`, bytes })));
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'huebridge-zip-names-'));
  return converted.map((input, i) => {
    const file = path.join(folder, String(i), named[i].name);
    fs.mkdirSync(path.dirname(file));
    fs.writeFileSync(file, input.bytes);
    return { ...named[i], file, expected: input.expected, folder };
  });
}

// Every file under `folder`, by name, with its bytes.
function extracted(folder) {
  return Object.fromEntries(fs.readdirSync(folder, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => [path.relative(folder, path.join(entry.parentPath ?? entry.path, entry.name)),
      fs.readFileSync(path.join(entry.parentPath ?? entry.path, entry.name))]));
}

test('every entry of the zip unpacks as a file of its own, with the command line\'s bytes', async () => {
  const inputs = chosenFiles();
  try {
    await session.choose(inputs.map((input) => input.file));
    const zip = await session.download('#zip', 'zip');
    assert.deepEqual(unzip(zip.bytes).map((entry) => entry.name), inputs.map((input) => input.entry));
    const expected = Object.fromEntries(inputs.map((input) => [input.entry, input.expected]));

    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'huebridge-unzip-'));
    try {
      const file = path.join(work, 'palettes.zip');
      fs.writeFileSync(file, zip.bytes);
      // Overwriting without asking: two entries of one name would leave one file.
      execFileSync('unzip', ['-q', '-o', file, '-d', path.join(work, 'info-zip')], { stdio: ['ignore', 'ignore', 'pipe'] });
      assert.deepEqual(extracted(path.join(work, 'info-zip')), expected, 'unzip');
      execFileSync('python3', ['-c', 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])',
        file, path.join(work, 'python')]);
      assert.deepEqual(extracted(path.join(work, 'python')), expected, 'zipfile');
    } finally {
      fs.rmSync(work, { recursive: true, force: true });
    }
  } finally {
    fs.rmSync(inputs[0].folder, { recursive: true, force: true });
  }
  assert.deepEqual(session.problems, []);
});
