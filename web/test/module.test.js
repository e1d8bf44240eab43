// The module alone, under Node: it imports nothing, and for every input, in pieces of every
// size, it gives the command line's bytes and says what it read.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const { execFileSync } = require('node:child_process');
const HueBridge = require('../driver.js');
const path = require('node:path');
const { environment, header, palette, crafted, exampleFiles, corpusFiles, corpusSkip, withNativeOutputs } = require('./support.js');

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
  assert.deepEqual(exported, ['begin', 'bytes_read', 'colour', 'components_read', 'finding_column', 'finding_count',
    'finding_first_entry', 'finding_last_entry', 'finding_line', 'finding_offset', 'finding_sentence',
    'finding_severity', 'fix', 'fix_line', 'fix_sentence', 'fixed_colour', 'fixed_components_read', 'fixed_name',
    'fixed_palette', 'fixed_palette_size', 'fixed_text', 'fixed_text_size', 'memory', 'name_room',
    'palette', 'palette_size', 'piece', 'push', 'summary', 'text_length', 'use_rules_only']);
});

test('every input converts to the command line\'s bytes, whatever the piece size', async (t) => {
  const converter = await HueBridge.load(moduleBytes);
  const convertsAll = async (inputs) => {
    for (const input of withNativeOutputs(inputs)) {
      for (const size of [1, 3, 7, 64, 4096, 1 << 20]) {
        const result = await converter.check(piecesOf(input.bytes, size));
        assert.deepEqual(Buffer.from(result.palette), input.expected, `${input.source ?? input.name} in pieces of ${size}`);
      }
    }
  };
  const read = (files) => files.map((file) => ({ name: 'input.pal', bytes: fs.readFileSync(file), source: file }));
  await t.test('crafted inputs and the examples', () => convertsAll([...crafted, ...read(exampleFiles())]));
  await t.test('the corpus', { skip: corpusSkip }, () => convertsAll(read(corpusFiles())));
});

// Pieces that come only after a turn of the event loop, so that conversions run side by side.
async function* slowPiecesOf(bytes, size) {
  for (let offset = 0; offset < bytes.length; offset += size) {
    await new Promise((resolve) => setImmediate(resolve));
    yield bytes.subarray(offset, offset + size);
  }
}

test('conversions begun together each have the module to themselves, their fixes too', async () => {
  const converter = await HueBridge.load(moduleBytes);
  const fixes = environment('HUEBRIDGE_FIXES');
  const inputs = withNativeOutputs([...crafted, ...['commas.pal', 'gimp-plain.gpl', 'fractions.pal']
    .map((name) => ({ name, bytes: fs.readFileSync(path.join(fixes, name)) }))]);
  const alone = [];
  for (const input of inputs) {
    alone.push(await converter.check(piecesOf(input.bytes, 1 << 20), { name: input.name }));
  }
  const together = await Promise.all(inputs.map((input, i) =>
    converter.check(slowPiecesOf(input.bytes, 3 + (i % 5)), { name: input.name })));
  inputs.forEach((input, i) => {
    assert.deepEqual(Buffer.from(together[i].palette), input.expected, input.name);
    assert.deepEqual(together[i].findings, alone[i].findings, input.name);
    assert.equal(together[i].summary, input.summary, input.name);
    assert.deepEqual(together[i].fix, alone[i].fix, input.name);
  });
  assert.ok(alone.some((result) => result.fix?.fixed), 'a fix among them');

  // One given up half way lets the next have the module, and says it was given up.
  const choice = new AbortController();
  const [first, second] = inputs;
  const given = converter.check(slowPiecesOf(first.bytes, 1), { signal: choice.signal });
  const next = converter.check(slowPiecesOf(second.bytes, 2));
  await new Promise((resolve) => setImmediate(resolve));
  choice.abort();
  await assert.rejects(given, { name: 'AbortError' });
  assert.deepEqual(Buffer.from((await next).palette), second.expected);
});

test('the findings are the checker\'s, and the carried-over entries those the rules give', async (t) => {
  const converter = await HueBridge.load(moduleBytes);
  for (const input of withNativeOutputs(crafted)) {
    await t.test(input.name, async () => {
      const result = await converter.check(piecesOf(input.bytes, 5));
      const lines = result.findings.map((f) => `${input.name}:${f.line}:${f.column}: ${f.severity}: ${f.sentence}`);
      assert.deepEqual(lines, input.findings);
      assert.equal(result.summary, input.summary);
      // The colours are the palette's own, entry by entry.
      result.entries.forEach((e, i) => assert.deepEqual([e.red, e.green, e.blue], [...result.palette.subarray(24 + 4 * i, 27 + 4 * i)]));
    });
  }

  const counts = async (text) => (await converter.check(piecesOf(Buffer.from(text), 2))).entries
    .slice(0, 6).map((e) => [e.components, e.red, e.green, e.blue]);
  assert.deepEqual(await counts('H H H\n1 2 3\n4 5 - 6 7 8 9'),
    [[3, 1, 2, 3], [2, 4, 5, 3], [3, 6, 7, 8], [1, 9, 7, 8], [-1, 9, 7, 8], [-1, 9, 7, 8]]);
  assert.deepEqual(await counts('H H H 255,0,0 1 2 3'),
    [[1, 255, 0, 0], [0, 255, 0, 0], [0, 255, 0, 0], [0, 255, 0, 0], [0, 255, 0, 0], [0, 255, 0, 0]]);
  assert.deepEqual(await counts('H H H 256 0 -1 0x10 -0x1 0377 2 \x1a 3 4 5'),
    [[3, 0, 0, 255], [3, 16, 255, 255], [1, 2, 255, 255], [-1, 2, 255, 255], [-1, 2, 255, 255], [-1, 2, 255, 255]]);
});

test('reading stops where the 256th entry ends, and the fix reads on only where there is one', async () => {
  const converter = await HueBridge.load(moduleBytes);
  const end = Buffer.byteLength(`${header}${palette(256)}`) - 2;
  // A comment after the palette is only a note: nothing after the piece of its first word is asked for.
  const commented = Buffer.from(`${header}${palette(256)}# end\r\n${'9 9 9\r\n'.repeat(2000)}`);
  const pulls = { count: 0 };
  const result = await converter.check(piecesOf(commented, 100, pulls));
  assert.deepEqual(result.findings.map((f) => [f.severity, f.line, f.column]), [['note', 260, 1]]);
  assert.equal(result.fix, null);
  assert.equal(pulls.count, Math.floor((end + 3) / 100) + 1);
  assert.equal(result.bytesRead, end);
  assert.equal(result.bytesFetched, pulls.count * 100);
  // More colours after the 256th call for a fix, which reads the whole file, but the
  // conversion still stops where the 256th entry ends.
  const more = Buffer.from(`${header}${palette(256)}${'9 9 9\r\n'.repeat(2000)}`);
  const morePulls = { count: 0 };
  const fixed = await converter.check(piecesOf(more, 100, morePulls));
  assert.deepEqual(fixed.findings.map((f) => [f.severity, f.line, f.column]), [['warning', 260, 1]]);
  assert.equal(fixed.fix.fixed, false);
  assert.equal(morePulls.count, Math.ceil(more.length / 100));
  assert.equal(fixed.bytesRead, end);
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
  const result = await converter.check(pieces());
  const expected = await converter.check(piecesOf(text, 1 << 20));
  assert.deepEqual(result.palette, expected.palette);
  assert.equal(result.bytesRead, 48 * white.length + text.length - 2);
  // The file's first MiB, which its view keeps, one piece and the module itself, not the 48 MiB
  // before the palette.
  assert.ok(converter.memorySize() <= 4 << 20, `${converter.memorySize()} bytes of module memory`);
});

test('no run of bytes is held, however long: a token, NUL bytes or a number\'s digits', async () => {
  const converter = await HueBridge.load(moduleBytes);
  const run = (bytes) => Buffer.alloc(16 << 20, bytes);
  // The run stands in place of the signature; the rest of the header and the colours follow it.
  const rest = Buffer.from(`\n0100\n256\n${palette(256)}`);
  const inputs = withNativeOutputs([
    { name: 'token.pal', bytes: Buffer.concat([run('A'), rest]) },
    { name: 'nul.pal', bytes: Buffer.concat([run(0), rest]) },
    { name: 'digits.pal', bytes: Buffer.concat([Buffer.from(`${header}1`), run('0123456789'), Buffer.from(` 2 3\n${palette(255)}`)]) },
  ]);
  for (const input of inputs) {
    const result = await converter.check(piecesOf(input.bytes, 1 << 20));
    assert.deepEqual(Buffer.from(result.palette), input.expected, input.name);
    // The file's first MiB, which its view keeps, one piece and the module itself, not the
    // 16 MiB of the run.
    assert.ok(converter.memorySize() <= 3 << 20, `${input.name}: ${converter.memorySize()} bytes of module memory`);
  }
});

test('a 4 GiB sparse file converts as the command line converts it, its length past 32 bits', async () => {
  const converter = await HueBridge.load(moduleBytes);
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), 'huebridge-sparse-'));
  try {
    const file = path.join(directory, 'sparse.pal');
    // Made at run time, and sparse: it takes no room on the disk.
    fs.closeSync(fs.openSync(file, 'w'));
    fs.truncateSync(file, 4 * 2 ** 30);
    const result = await converter.check(fs.createReadStream(file, { highWaterMark: 1 << 20 }));
    execFileSync(environment('HUEBRIDGE_NATIVE'), [file]);
    assert.deepEqual(Buffer.from(result.palette), fs.readFileSync(`${file}.ms`));
    assert.equal(result.bytesRead, 4 * 2 ** 30);
    assert.ok(converter.memorySize() <= 3 << 20, `${converter.memorySize()} bytes of module memory`);
  } finally {
    fs.rmSync(directory, { recursive: true, force: true });
  }
});

// The raw module calls, without the driver's promises, so that many conversions stay quick:
// everything the module says of `bytes` handed in pieces of `size`.
function convertSync(exports, bytes, size) {
  exports.begin();
  let complete = false;
  for (let offset = 0; offset < bytes.length && !complete; offset += size) {
    const piece = bytes.subarray(offset, offset + size);
    // Memory may grow at piece(), which replaces its buffer.
    const at = exports.piece(piece.length);
    new Uint8Array(exports.memory.buffer, at, piece.length).set(piece);
    complete = exports.push(piece.length, 0) !== 0;
  }
  if (!complete) {
    exports.push(0, 1);
  }
  const memory = exports.memory.buffer;
  const said = [];
  for (let i = 0; i < exports.finding_count(); ++i) {
    const at = exports.finding_sentence(i);
    said.push(exports.finding_line(i), exports.finding_column(i),
      Buffer.from(new Uint8Array(memory, at, exports.text_length())).toString('latin1'));
  }
  return [
    Buffer.from(new Uint8Array(memory, exports.palette(), exports.palette_size())).toString('hex'),
    Array.from({ length: 256 }, (_, i) => exports.components_read(i)).join(','),
    exports.bytes_read(), ...said,
  ].join(' ');
}

// Plain lines with one odd byte or number inserted at each offset of the first two 64-byte
// stretches after the header and of the last stretch before the 256th entry.
function plainLinesWithIntruders() {
  const intruders = ['x', '-7 ', '+7 ', '08 ', '010 ', '0 ', '00 ', '1234 ', '0x1f ', '\x1a', '\v', '\t9\f', '\0',
    '\xff', '12,'];
  const inputs = [];
  for (const plain of [`${header}${palette(256)}`, `${header}${palette(256, '\n', '  ')}`]) {
    const near = (from, to) => Array.from({ length: to - from }, (_, i) => from + i);
    for (const at of [...near(header.length, header.length + 140), ...near(plain.length - 140, plain.length)]) {
      for (const intruder of intruders) {
        inputs.push(Buffer.from(plain.slice(0, at) + intruder + plain.slice(at), 'latin1'));
      }
    }
  }
  return inputs;
}

test('the fast paths read what the rules alone read', async (t) => {
  const instance = async () => (await WebAssembly.instantiate(moduleBytes, {})).instance.exports;
  const fast = await instance();
  const rules = await instance();
  rules.use_rules_only(1);
  const check = (bytes, sizes, name) => {
    for (const size of [bytes.length || 1, ...sizes]) {
      assert.equal(convertSync(fast, bytes, size), convertSync(rules, bytes, size), `${name} in pieces of ${size}`);
    }
  };

  const allSizes = Array.from({ length: 100 }, (_, i) => i + 1);
  // Large files, and the many of the corpus, in a few sizes each, all sizes across them.
  const fewSizes = (i) => [1, 64, 1 + (i % 100)];
  const seeds = environment('HUEBRIDGE_FUZZ_CORPUS');
  const files = fs.readdirSync(seeds).map((name) => path.join(seeds, name)).concat(exampleFiles());
  files.forEach((file, i) => {
    const bytes = fs.readFileSync(file);
    check(bytes, bytes.length > 16384 ? fewSizes(i) : allSizes, file);
  });
  crafted.forEach((input) => check(input.bytes, allSizes, input.name));
  plainLinesWithIntruders().forEach((bytes, i) => check(bytes, [1 + (i % 100)], JSON.stringify(bytes.toString('latin1'))));
  await t.test('the corpus', { skip: corpusSkip }, () => {
    corpusFiles().forEach((file, i) => check(fs.readFileSync(file), fewSizes(i), file));
  });
});
