// What the module's and the page's tests share: the inputs, and the command line's output for them.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync, spawnSync } = require('node:child_process');

function environment(name) {
  const value = process.env[name];
  if (!value) {
    throw new Error(`${name} is not set; run the tests through ctest (cmake --workflow --preset web)`);
  }
  return value;
}

const header = 'JASC-PAL\r\n0100\r\n256\r\n';

// Distinct values per component and per entry, so that a shifted entry or a swapped
// component cannot pass.
function palette(count, lineEnd = '\r\n', padding = '') {
  let text = '';
  for (let i = 0; i < count; ++i) {
    text += `${(i * 37) % 256} ${(i * 91 + 17) % 256} ${(i * 151 + 101) % 256}${padding}${lineEnd}`;
  }
  return text;
}

function randomBytes(size, seed) {
  const bytes = Buffer.alloc(size);
  let state = seed;
  for (let i = 0; i < size; ++i) {
    state = (state * 1103515245 + 12345) >>> 0;
    bytes[i] = state >>> 24;
  }
  return bytes;
}

// Crafted inputs, among them files with findings of several kinds.
const crafted = [
  { name: 'comma.pal', bytes: Buffer.from(`${header}1 2 3\n4 5 6\n7 8 9\n10 11 12\n255,0,0\n6 6 6\n`) },
  { name: 'end-of-text.pal', bytes: Buffer.from(`${header}1 2 3\r\n4 5 6\r\n\x1a7 8 9\r\n`) },
  { name: 'short.pal', bytes: Buffer.from(`JASC-PAL\n0100\n16\n${palette(16, '\n')}`) },
  { name: 'last line short.pal', bytes: Buffer.from(`${header}${palette(40)}9 8`) },
  { name: 'no-header.pal', bytes: Buffer.from('1 2 3\n4 5 6\n7 8 9\n') },
  { name: 'empty.pal', bytes: Buffer.alloc(0) },
  { name: 'header only.pal', bytes: Buffer.from(header) },
  { name: 'stray-sign.pal', bytes: Buffer.from('H H H\n1 2 3\n4 5 - 6 7 8 9') },
  { name: 'numbers.pal', bytes: Buffer.from('a b c 4294967551 -1 0x1F 010 08 9 +5 -0x1f 0377 2147483648 0x 7') },
  { name: 'letters.pal', bytes: Buffer.from(`${header}12abc 1 2 3\n`) },
  { name: 'nul.pal', bytes: Buffer.from(`${header}1 2 3\n\0 4 5 6\n`) },
  { name: 'full.pal', bytes: Buffer.from(`${header}${palette(300)}`) },
  { name: 'random.bin', bytes: randomBytes(4096, 12) },
  { name: 'long header token.pal',
    bytes: Buffer.concat([Buffer.alloc(100 * 1024, 'A'), Buffer.from(`\n0100\n256\n${palette(256)}`)]) },
  { name: 'over 64 KiB.pal', bytes: Buffer.from(`${header}${palette(256, '\n', ' '.repeat(300))}`) },
];

// The palettes in examples/.
function exampleFiles() {
  const examples = environment('HUEBRIDGE_EXAMPLES');
  return fs.readdirSync(examples).filter((name) => name.endsWith('.pal')).map((name) => path.join(examples, name));
}

// The real-world palettes under HUEBRIDGE_CORPUS, the build's HUEBRIDGE_CORPUS_DIR. Where that
// is empty there are none, and the tests of them are skipped for the reason given here.
const corpusSkip = process.env.HUEBRIDGE_CORPUS ? false : 'no corpus: HUEBRIDGE_CORPUS_DIR is empty';

function corpusFiles() {
  if (corpusSkip) {
    return [];
  }
  const corpus = process.env.HUEBRIDGE_CORPUS;
  const files = fs.readdirSync(corpus, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile() && entry.name.endsWith('.pal'))
    .map((entry) => path.join(entry.parentPath ?? entry.path, entry.name));
  if (files.length === 0) {
    throw new Error(`no palette under ${corpus}`);
  }
  return files;
}

// What the checker prints for a file, with its notes, a line each, the file named as it is;
// and the summary the page must give of it, told from the severities of those lines.
// A line of the checker as the page says it: where the file has a fix, its advice is the fix
// below it on the page, not the checker's --fix; the module writes both.
const asThePageAdvises = (line) => line.replace(
  '; huebridge-check --fix writes the colours it means as a JASC-PAL palette', '; the fix below gives the colours it means');

// The name of a file's RIFF palette in the page's zip: the command line's, or one that says its
// colours are not those the file means, where the checker has an error or a warning for it.
const zipped = (input) => (input.findings.some((line) => / (error|warning): /.test(line))
  ? `${input.name} (not its colours).ms` : `${input.name}.ms`);

function checkedNatively(file) {
  const checked = spawnSync(environment('HUEBRIDGE_NATIVE_CHECK'), ['--notes', path.basename(file)],
    { cwd: path.dirname(file), encoding: 'latin1' });
  const findings = checked.stdout.split('\n').filter((line) => line !== '').map(asThePageAdvises);
  const count = (severity) => findings.filter((line) => line.includes(`: ${severity}: `)).length;
  const serious = [[count('error'), 'error'], [count('warning'), 'warning']].filter(([n]) => n > 0)
    .map(([n, word]) => `${n} ${word}${n === 1 ? '' : 's'}`);
  const summary = serious.length === 0 ? 'The colours are read as the file writes them.'
    : `${serious.join(' and ')}: the colours are not all those the file means.`;
  return { findings, summary };
}

// Writes each input to a fresh directory and converts it there with the command line, and
// checks it there with the checker.
function withNativeOutputs(inputs) {
  const native = environment('HUEBRIDGE_NATIVE');
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), 'huebridge-web-'));
  process.on('exit', () => fs.rmSync(directory, { recursive: true, force: true }));
  return inputs.map((input, i) => {
    const file = path.join(directory, String(i), input.name);
    fs.mkdirSync(path.dirname(file));
    fs.writeFileSync(file, input.bytes);
    execFileSync(native, [file]);
    return { ...input, file, expected: fs.readFileSync(`${file}.ms`), ...checkedNatively(file) };
  });
}

// One file with its command line output: a crafted input by name, or any name and bytes.
const craftedInput = (name) => withNativeOutputs([crafted.find((c) => c.name === name)])[0];
const namedInput = (name, bytes) => withNativeOutputs([{ name, bytes }])[0];

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) {
    c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  }
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) {
    c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  }
  return (c ^ 0xffffffff) >>> 0;
}

// The entries of a zip whose files are stored, not compressed, as the page writes them: read
// from the central directory, each checked against its local header and its CRC-32.
function unzip(zip) {
  const end = zip.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]));
  if (end < 0) {
    throw new Error('no end of central directory');
  }
  const count = zip.readUInt16LE(end + 10);
  let at = zip.readUInt32LE(end + 16);
  const entries = [];
  for (let i = 0; i < count; ++i) {
    if (zip.readUInt32LE(at) !== 0x02014b50) {
      throw new Error(`central directory entry ${i} is damaged`);
    }
    const method = zip.readUInt16LE(at + 10);
    const crc = zip.readUInt32LE(at + 16);
    const size = zip.readUInt32LE(at + 24);
    const nameLength = zip.readUInt16LE(at + 28);
    const extraLength = zip.readUInt16LE(at + 30);
    const commentLength = zip.readUInt16LE(at + 32);
    const local = zip.readUInt32LE(at + 42);
    const name = zip.subarray(at + 46, at + 46 + nameLength).toString('utf8');
    if (method !== 0 || zip.readUInt32LE(local) !== 0x04034b50) {
      throw new Error(`${name}: not stored, or no local header`);
    }
    const data = local + 30 + zip.readUInt16LE(local + 26) + zip.readUInt16LE(local + 28);
    const bytes = zip.subarray(data, data + size);
    if (crc32(bytes) !== crc) {
      throw new Error(`${name}: CRC-32 does not match`);
    }
    entries.push({ name, bytes });
    at += 46 + nameLength + extraLength + commentLength;
  }
  return entries;
}

module.exports = {
  environment, palette, header, crafted, exampleFiles, corpusFiles, corpusSkip, withNativeOutputs, craftedInput, namedInput,
  unzip, asThePageAdvises, zipped,
};
