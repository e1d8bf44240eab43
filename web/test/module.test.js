// The module alone, under Node: it imports nothing, and for every input, in pieces of every
// size, it gives the command line's bytes and says what it read.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const HueBridge = require('../driver.js');
const { environment, header, palette, crafted, paletteFiles, withNativeOutputs } = require('./support.js');

const moduleBytes = fs.readFileSync(environment('HUEBRIDGE_WASM'));

// The bytes in pieces of `size`, and how many pieces were asked for.
function piecesOf(bytes, size, pulls = { count: 0 }) {
  return (async function* () {
    for (let offset = 0; offset < bytes.length; offset += size) {
      ++pulls.count;
      yield bytes.subarray(offset, offset + size);
    }
  })();
}

test('the module imports nothing and exports its memory and its calls', () => {
  const compiled = new WebAssembly.Module(moduleBytes);
  assert.deepEqual(WebAssembly.Module.imports(compiled), []);
  const exported = WebAssembly.Module.exports(compiled).map((e) => e.name).sort();
  assert.deepEqual(exported, ['begin', 'components', 'memory', 'palette', 'palette_size', 'piece', 'push',
    'stop_byte', 'stop_column', 'stop_kind', 'stop_line', 'stop_offset']);
});

test('every input converts to the command line\'s bytes, whatever the piece size', async () => {
  const converter = await HueBridge.load(moduleBytes);
  const files = paletteFiles().map((file) => ({ name: 'input.pal', bytes: fs.readFileSync(file), source: file }));
  const inputs = withNativeOutputs([...crafted, ...files]);
  for (const input of inputs) {
    for (const size of [1, 3, 7, 64, 4096, 1 << 20]) {
      const result = await converter.convert(piecesOf(input.bytes, size));
      assert.deepEqual(Buffer.from(result.palette), input.expected, `${input.source ?? input.name} in pieces of ${size}`);
    }
  }
});

test('the stop and the carried-over entries are those the rules give', async (t) => {
  const converter = await HueBridge.load(moduleBytes);
  for (const input of crafted.filter((c) => c.sentence)) {
    await t.test(input.name, async () => {
      const result = await converter.convert(piecesOf(input.bytes, 5));
      assert.equal(HueBridge.stopSentence(result), input.sentence);
    });
  }

  const counts = async (text) => (await converter.convert(piecesOf(Buffer.from(text), 2))).entries
    .slice(0, 6).map((e) => [e.components, e.red, e.green, e.blue]);
  assert.deepEqual(await counts('H H H\n1 2 3\n4 5 - 6 7 8 9'),
    [[3, 1, 2, 3], [2, 4, 5, 3], [3, 6, 7, 8], [1, 9, 7, 8], [-1, 9, 7, 8], [-1, 9, 7, 8]]);
  assert.deepEqual(await counts('H H H 255,0,0 1 2 3'),
    [[1, 255, 0, 0], [0, 255, 0, 0], [0, 255, 0, 0], [0, 255, 0, 0], [0, 255, 0, 0], [0, 255, 0, 0]]);
  assert.deepEqual(await counts('H H H 256 0 -1 0x10 -0x1 0377 2 \x1a 3 4 5'),
    [[3, 0, 0, 255], [3, 16, 255, 255], [1, 2, 255, 255], [-1, 2, 255, 255], [-1, 2, 255, 255], [-1, 2, 255, 255]]);
});

test('reading stops where the 256th entry ends', async () => {
  const converter = await HueBridge.load(moduleBytes);
  const text = Buffer.from(`${header}${palette(256)}${'9 9 9\r\n'.repeat(2000)}`);
  const pulls = { count: 0 };
  const result = await converter.convert(piecesOf(text, 100, pulls));
  // The line end after the 256th entry's last digit ends it; nothing after that piece is asked for.
  const end = Buffer.byteLength(`${header}${palette(256)}`) - 2;
  assert.equal(result.stop.kind, 'all entries');
  assert.equal(result.stop.offset, end);
  assert.equal(pulls.count, Math.floor(end / 100) + 1);
  assert.equal(result.bytesRead, pulls.count * 100);
});

test('white space before the palette is not held, however long', async () => {
  const converter = await HueBridge.load(moduleBytes);
  const text = Buffer.from(`${header}${palette(256)}`);
  const white = Buffer.alloc(1 << 20, ' \t\r\n\v\f  ');
  async function* pieces() {
    for (let i = 0; i < 48; ++i) {
      yield white;
    }
    yield text;
  }
  const result = await converter.convert(pieces());
  const expected = await converter.convert(piecesOf(text, 1 << 20));
  assert.deepEqual(result.palette, expected.palette);
  assert.equal(result.stop.offset, 48 * white.length + text.length - 2);
  assert.equal(result.stop.line, 48 * (white.length / 8) + 259);
  // One piece and the module itself, not the 48 MiB before the palette.
  assert.ok(converter.memorySize() <= 4 << 20, `${converter.memorySize()} bytes of module memory`);
});
