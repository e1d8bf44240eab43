// Files as the page meets them on disk, in headless Chromium and Firefox: a file that changes
// while it is read, at any moment of it, gives no result, a folder is said to be one however it is chosen, and every reading
// that stops early closes the file's stream.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { openSession, onlyIn } = require('./browser.js');
const { environment, header, palette, withNativeOutputs, craftedInput } = require('./support.js');

let session;
const directory = fs.mkdtempSync(path.join(os.tmpdir(), 'huebridge-files-'));
// What the page's reading calls once a file's piece numbered `changeAt` is read; set by each test.
let change = () => {};
let changeAt = 2;

test.before(async () => {
  session = await openSession(environment('HUEBRIDGE_PAGE'));
  await session.page.exposeFunction('changeTheFile', () => change());
  await session.page.exposeFunction('changeAt', () => changeAt);
  // Each stream's reader is kept, with the bytes it read and whether it is closed.
  await session.page.evaluate(() => {
    window.readers = [];
    const read = ReadableStreamBYOBReader.prototype.read;
    ReadableStreamBYOBReader.prototype.read = async function (...args) {
      const result = await read.apply(this, args);
      const kept = window.readers.find((r) => r.reader === this);
      kept.read += result.value?.byteLength ?? 0;
      if (++kept.reads === await window.changeAt()) {
        await window.changeTheFile();
      }
      return result;
    };
    const getReader = ReadableStream.prototype.getReader;
    ReadableStream.prototype.getReader = function (...args) {
      const reader = getReader.apply(this, args);
      const kept = { reader, reads: 0, read: 0, closed: false };
      reader.closed.then(() => { kept.closed = true; }, () => { kept.closed = 'errored'; });
      window.readers.push(kept);
      return reader;
    };
  });
});

test.after(async () => {
  await session?.close();
  fs.rmSync(directory, { recursive: true, force: true });
});

const readers = () => session.page.evaluate(() => window.readers.map(({ reads, read, closed }) => ({ reads, read, closed })));
const forget = () => session.page.evaluate(() => { window.readers = []; });

// A file of 64 MiB, all zero but on no disk: one header token, read to the end.
function sparse(name, size = 64 << 20) {
  const file = path.join(directory, name);
  fs.rmSync(file, { force: true });
  fs.writeFileSync(file, '');
  fs.truncateSync(file, size);
  return file;
}

// Every change a file can undergo: each is seen, in Chromium because it refuses to read a file
// whose size or time changed since it was chosen, in Firefox because its stream reads the file as
// it is now (a file cut or grown ends at another length; one written over gives other first bytes).
const alterations = [
  ['cut short', (file) => fs.truncateSync(file, 10)],
  ['grown', (file) => fs.appendFileSync(file, `${header}${palette(3)}`)],
  ['written over, the size kept', (file) => {
    const descriptor = fs.openSync(file, 'r+');
    const first = Buffer.alloc(8);
    fs.readSync(descriptor, first, 0, 8, 0);
    fs.writeSync(descriptor, first.map((byte) => byte ^ 0xff), 0, 8, 0);
    fs.futimesSync(descriptor, new Date(), new Date(Date.now() + 5000));
    fs.closeSync(descriptor);
  }],
  ['removed', (file) => fs.rmSync(file)],
];

// The moments of a reading at which a file changes: in the middle of a large file, once a file
// with a fix has given its bytes (as its fix is made) and once a file whose reading stops early
// has given the piece where it stops.
const moments = [
  { what: 'while it is read', at: 2, make: (name) => sparse(name) },
  { what: 'as its fix is made', at: 1, make: (name) => copied(name, fs.readFileSync(path.join(environment('HUEBRIDGE_FIXES'), 'commas.pal'))) },
  { what: 'once its reading stopped early', at: 1, make: (name) => copied(name, Buffer.from(`${header}${palette(256)}The end.\r\n${'.'.repeat(4096)}`)) },
];

function copied(name, bytes) {
  const file = path.join(directory, name);
  fs.writeFileSync(file, bytes);
  return file;
}

test('a file that changes while it is read gives no result, only the sentence that says so', async (t) => {
  for (const moment of moments) {
    for (const [what, alter] of alterations) {
      await t.test(`${what} ${moment.what}`, async () => {
        const name = `${what} ${moment.at}.pal`;
        const file = moment.make(name);
        await session.choose(craftedInput('comma.pal').file);
        await forget();
        let altered = 0;
        change = () => {
          alter(file);
          ++altered;
        };
        changeAt = moment.at;
        await session.choose(file);
        change = () => {};
        const shown = await session.shown();
        assert.equal(altered, 1);
        assert.equal(shown.status, `The file ${name} changed while it was read; choose it again.`);
        assert.equal(shown.resultHidden, true);
        assert.deepEqual(shown.files, []);
        assert.deepEqual((await readers()).map((r) => r.closed !== false), [true]);
      });
    }
  }
  changeAt = 2;
  await t.test('a stream that runs past the size', async () => {
    const file = sparse('longer.pal', 4096);
    await session.page.evaluate(() => {
      const stream = File.prototype.stream;
      File.prototype.stream = function () {
        return this.name === 'longer.pal' ? new Blob([new Uint8Array(this.size + 1)]).stream() : stream.call(this);
      };
    });
    await session.choose(file);
    assert.equal((await session.shown()).status, 'The file longer.pal changed while it was read; choose it again.');
  });
  await t.test('a stream that fails once it has given bytes', async () => {
    const file = sparse('failing.pal', 4096);
    await session.page.evaluate(() => {
      const stream = File.prototype.stream;
      File.prototype.stream = function () {
        if (this.name !== 'failing.pal') {
          return stream.call(this);
        }
        let given = false;
        return new ReadableStream({ pull: (controller) => {
          if (given) {
            controller.error(new DOMException('The file could not be read.', 'NotReadableError'));
          } else {
            given = true;
            controller.enqueue(new Uint8Array(1024));
          }
        } });
      };
    });
    await session.choose(file);
    assert.equal((await session.shown()).status, 'The file failing.pal changed while it was read; choose it again.');
  });
  assert.deepEqual(session.problems, []);
});

test('a folder is said to be one, chosen in the file input as when dropped',
  { skip: onlyIn('chromium', 'only Chromium\'s file input takes a folder from the tests') }, async () => {
  const folder = path.join(directory, 'sprites');
  fs.mkdirSync(folder);
  await session.choose(folder);
  let shown = await session.shown();
  assert.equal(shown.status, 'sprites is a folder, not a file.');
  assert.deepEqual(shown.files, []);

  const [comma, short] = ['comma.pal', 'short.pal'].map(craftedInput);
  await session.choose([comma.file, folder, short.file]);
  shown = await session.shown();
  assert.deepEqual(shown.files.map((f) => [f.name, f.stop.startsWith('sprites') ? f.stop : null]),
    [['comma.pal', null], [null, 'sprites is a folder, not a file.'], ['short.pal', null]]);
  assert.equal(shown.status, 'Converted 2 of 3 files.');
  assert.deepEqual(session.problems, []);
});

test('200 files whose reading stops early leave no stream open', async () => {
  // A palette and a word after it, then NUL bytes to 2 MiB: reading stops at the word, in the
  // first piece.
  const bytes = Buffer.alloc(2 << 20);
  bytes.write(`${header}${palette(256)}The end.\r\n`);
  const [input] = withNativeOutputs([{ name: 'early.pal', bytes }]);
  const files = Array.from({ length: 200 }, (_, i) => {
    const file = path.join(directory, 'early', `${i}.pal`);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.copyFileSync(input.file, file);
    return file;
  });
  await forget();
  await session.choose(files, 120000);
  assert.match((await session.shown()).status, /^Converted 200 of 200 files\./);
  const read = await readers();
  assert.equal(read.length, 200);
  assert.deepEqual(read.filter((r) => r.read >= bytes.length), [], 'every reading stopped early');
  assert.deepEqual(read.filter((r) => r.closed !== true), [], 'every stream is closed');
  const zip = await session.download('#zip', 'zip');
  assert.equal(zip.bytes.length > 200 * 1052, true);
  assert.deepEqual(session.problems, []);
});
