// The page with files of 2 GiB and 4 GiB, made sparse when the test runs: each converts to the
// command line's bytes, past the offsets that a signed 32-bit number cannot hold.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { openSession } = require('./browser.js');
const { environment } = require('./support.js');

let session;
const directory = fs.mkdtempSync(path.join(os.tmpdir(), 'huebridge-large-'));

test.before(async () => {
  session = await openSession(environment('HUEBRIDGE_PAGE'));
});

test.after(async () => {
  await session?.close();
  fs.rmSync(directory, { recursive: true, force: true });
});

// A file of `size` bytes, all of them zero and none of them on disk, and the tail it ends with.
function sparse(name, size, tail = '') {
  const file = path.join(directory, name);
  const descriptor = fs.openSync(file, 'w');
  try {
    fs.ftruncateSync(descriptor, size - tail.length);
    fs.writeSync(descriptor, tail, size - tail.length);
  } finally {
    fs.closeSync(descriptor);
  }
  execFileSync(environment('HUEBRIDGE_NATIVE'), [file]);
  return { file, name, expected: fs.readFileSync(`${file}.ms`) };
}

const GiB = 2 ** 30;
const cases = [
  { name: 'zeros 2 GiB.pal', size: 2 * GiB },
  { name: 'zeros 4 GiB.pal', size: 4 * GiB },
  // Zeros as the header's first token, then a palette at the end: offsets past 2 to the power 32.
  { name: 'palette after 4 GiB.pal', size: 4 * GiB + 64, tail: ' 0100 256 1 2 3 4 5 6 0x1F 0377 -1' },
];

// Every one of them begins with NUL bytes, which no text holds.
const stop = '1 error: the colours are not all those the file means.';

for (const { name, size, tail } of cases) {
  test(`${name} converts to the command line's bytes`, async () => {
    const input = sparse(name, size, tail);
    try {
      await session.choose(input.file, 600000);
      const shown = await session.shown();
      assert.equal(shown.status, `Converted ${name}: ${size.toLocaleString('en')} bytes read.`);
      assert.deepEqual(shown.files.map((f) => [f.name, f.stop]), [[name, stop]]);
      const saved = await session.download('#files .download', name);
      assert.deepEqual(saved.bytes, input.expected);
      assert.deepEqual(session.problems, []);
    } finally {
      fs.rmSync(input.file, { force: true });
    }
  });
}
