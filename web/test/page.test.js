// The page in headless Chromium and Firefox, opened from disk: each input chosen or dropped downloads the
// command line's bytes under the command line's name, alone or with others in a zip, and the
// page shows the colours, the carried-over entries, and the checker's findings and summary.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { engine, onlyIn, openSession } = require('./browser.js');
const { environment, crafted, exampleFiles, corpusFiles, corpusSkip, withNativeOutputs, unzip, asThePageAdvises, zipped } = require('./support.js');

let session;

test.before(async () => {
  session = await openSession(environment('HUEBRIDGE_PAGE'));
});

test.after(async () => {
  await session?.close();
});

function assertColours(swatches, expected, what) {
  assert.equal(swatches.length, 256, what);
  swatches.forEach((swatch, i) => {
    const at = 24 + 4 * i;
    const [r, g, b] = expected.subarray(at, at + 3);
    assert.equal(swatch.entry, i);
    assert.equal(swatch.colour, `rgb(${r}, ${g}, ${b})`, `${what}, entry ${i}`);
    assert.match(swatch.label, new RegExp(`^Entry ${i + 1} of 256: red ${r}, green ${g}, blue ${b} `));
  });
}

async function downloadsCommandLineBytes(inputs) {
  for (const input of withNativeOutputs(inputs)) {
    const what = input.source ?? input.name;
    await session.choose(input.file);
    const shown = await session.shown();
    assert.equal(shown.files.length, 1, what);
    const [listed] = shown.files;
    assert.equal(listed.name, input.name, what);
    assert.equal(listed.download, `${input.name}.ms`, what);
    const error = input.findings.some((line) => line.includes(': error: '));
    assert.equal(listed.linkText, `Download ${input.name}.ms${error ? ' anyway: these are not the file\'s colours' : ''}`, what);
    assert.match(listed.href, /^blob:/, what);
    assert.equal(shown.coloursOf, input.name, what);
    assert.equal(shown.zip, null, what);
    assertColours(shown.swatches, input.expected, what);
    assert.equal(listed.stop, input.summary, what);
    // Said once: the summary and the findings in the item, the outcome alone in the status.
    assert.ok(shown.status.startsWith(`Converted ${input.name}: `), what);
    assert.match(shown.status.slice(`Converted ${input.name}: `.length), /^[\d,]+ bytes? read\.$/, what);
    const saved = await session.download('#files .download', what);
    assert.equal(saved.name, `${input.name}.ms`, what);
    assert.deepEqual(saved.bytes, input.expected, what);
  }
}

// The inputs named as the files are, so that the download's name can be checked.
const named = (files) => files.map((file) => ({ name: path.basename(file), bytes: fs.readFileSync(file), source: file }));

test('every input downloads the command line\'s bytes, named as the command line names them', async (t) => {
  await t.test('crafted inputs and the examples', () => downloadsCommandLineBytes([...crafted, ...named(exampleFiles())]));
  // Every engine runs the same module; the corpus, a few hundred files, is read in Chromium alone
  // to keep the run short.
  const corpus = corpusSkip || (engine === 'chromium' ? false : 'the corpus is read in Chromium alone');
  await t.test('the corpus', { skip: corpus }, () => downloadsCommandLineBytes(named(corpusFiles())));
  assert.deepEqual(session.problems, []);
});

test('entries with fewer than three numbers read are marked as carried over', async () => {
  const marked = async (name) => {
    const [input] = withNativeOutputs(crafted.filter((c) => c.name === name));
    await session.choose(input.file);
    return (await session.shown()).swatches.filter((s) => s.carried).map((s) => s.entry);
  };
  const range = (from, to) => Array.from({ length: to - from }, (_, i) => from + i);
  assert.deepEqual(await marked('short.pal'), range(16, 256));
  assert.deepEqual(await marked('comma.pal'), range(4, 256));
  assert.deepEqual(await marked('stray-sign.pal'), [1, ...range(3, 256)]);
  assert.deepEqual(await marked('full.pal'), []);
  const labels = (await session.shown()).swatches.map((s) => s.label);
  assert.ok(labels.every((label) => !label.includes('carried')));
  // Their words, by how many components were read: none past the end of the file, one, two, or
  // none of an entry the reading stopped in.
  const words = async (name, entries) => {
    await marked(name);
    const swatches = (await session.shown()).swatches;
    return entries.map((i) => swatches[i].label.replace(/^.*\)/, ''));
  };
  assert.deepEqual(await words('short.pal', [15, 16]), ['', ', all components carried over']);
  assert.deepEqual(await words('stray-sign.pal', [1, 3]), [', 1 of 3 components carried over', ', 2 of 3 components carried over']);
  assert.deepEqual(await words('letters.pal', [0, 1]), [', 2 of 3 components carried over', ', all components carried over']);
  assert.deepEqual(session.problems, []);
});

test('a dropped file converts like a chosen one', async () => {
  const [input] = withNativeOutputs(crafted.filter((c) => c.name === 'comma.pal'));
  const before = await session.runCount();
  await session.page.evaluate((bytes) => {
    const data = new DataTransfer();
    data.items.add(new File([new Uint8Array(bytes)], 'dropped palette.pal'));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, [...input.bytes]);
  await session.waitForRun(before);
  assert.equal((await session.shown()).files[0].download, 'dropped palette.pal.ms');
  const saved = await session.download('#files .download');
  assert.equal(saved.name, 'dropped palette.pal.ms');
  assert.deepEqual(saved.bytes, input.expected);
  assert.deepEqual(session.problems, []);
});

test('several files convert in order, each with its download, and all of them in one zip', async () => {
  const inputs = withNativeOutputs(['short.pal', 'comma.pal', 'full.pal', 'letters.pal']
    .map((name) => crafted.find((c) => c.name === name)));
  await session.choose(inputs.map((input) => input.file));
  let shown = await session.shown();
  assert.deepEqual(shown.files.map((f) => f.name), inputs.map((input) => input.name));
  assert.deepEqual(shown.files.map((f) => f.stop), inputs.map((input) => input.summary));
  assert.deepEqual(shown.files.map((f) => f.selected), [true, false, false, false]);
  assert.equal(shown.coloursOf, 'short.pal');
  assertColours(shown.swatches, inputs[0].expected, 'short.pal');
  assert.equal(shown.status, 'Converted 4 of 4 files.');

  // The third one's own download, then its colours once it is selected.
  const third = await session.download('#files > li:nth-child(3) .download', 'full.pal');
  assert.equal(third.name, 'full.pal.ms');
  assert.deepEqual(third.bytes, inputs[2].expected);
  await session.page.click('#files > li:nth-child(3) .pick');
  shown = await session.shown();
  assert.deepEqual(shown.files.map((f) => f.selected), [false, false, true, false]);
  assert.equal(shown.coloursOf, 'full.pal');
  assertColours(shown.swatches, inputs[2].expected, 'full.pal');
  assert.deepEqual(await session.page.$$eval('#files .pick', (picks) => picks.map((p) => p.getAttribute('aria-pressed'))),
    ['false', 'false', 'true', 'false']);

  assert.equal(shown.zip, 'palettes.zip');
  const zip = await session.download('#zip', 'zip');
  assert.equal(zip.name, 'palettes.zip');
  const entries = unzip(zip.bytes);
  // comma.pal has a fix, whose palette follows the others under a name of its own; its own
  // palette, and any other whose colours are not those the file means, says so in its name.
  assert.deepEqual(entries.map((e) => e.name), [...inputs.map(zipped), 'comma.fixed.pal.ms']);
  assert.equal(entries[1].name, 'comma.pal (not its colours).ms');
  inputs.forEach((input, i) => assert.deepEqual(entries[i].bytes, input.expected, entries[i].name));
  assert.deepEqual(session.problems, []);
});

test('dropped files convert in order too, a folder among them said to be one',
  { skip: onlyIn('chromium', 'only Chromium\'s DevTools protocol drops a folder') }, async () => {
  const inputs = withNativeOutputs(['comma.pal', 'short.pal'].map((name) => crafted.find((c) => c.name === name)));
  const folder = path.join(path.dirname(inputs[0].file), 'sprites');
  fs.mkdirSync(folder);
  const cdp = await session.page.createCDPSession();
  const data = { items: [], files: [inputs[0].file, folder, inputs[1].file], dragOperationsMask: 1 };
  const before = await session.runCount();
  for (const type of ['dragEnter', 'dragOver', 'drop']) {
    await cdp.send('Input.dispatchDragEvent', { type, x: 100, y: 100, data });
  }
  await session.waitForRun(before);
  const shown = await session.shown();
  assert.deepEqual(shown.files.map((f) => f.name), ['comma.pal', null, 'short.pal']);
  assert.equal(shown.files[1].stop, 'sprites is a folder, not a file.');
  assert.equal(shown.status, 'Converted 2 of 3 files.');
  const zip = unzip((await session.download('#zip', 'zip')).bytes);
  assert.deepEqual(zip.map((e) => e.name), ['comma.pal (not its colours).ms', 'short.pal.ms', 'comma.fixed.pal.ms']);
  inputs.forEach((input, i) => assert.deepEqual(zip[i].bytes, input.expected, zip[i].name));
  assert.deepEqual(session.problems, []);
});

// Names that Chromium saves otherwise, with what the page says of each, as measured on Linux.
const renamed = [
  { name: 'plain name.pal', saved: 'plain name.pal.ms', note: null },
  { name: '.pal', saved: 'pal.ms', note: /^Chromium saves it as pal\.ms: / },
  { name: '..hidden.pal', saved: 'hidden.pal.ms', note: /^Chromium saves it as hidden\.pal\.ms: / },
  { name: 'a"b<c>d\\e:f*g?h|i.pal', saved: 'a_b_c_d_e_f_g_h_i.pal.ms', note: /^Chromium saves it as a_b_c_d_e_f_g_h_i\.pal\.ms: / },
  { name: 'tab\there\x01.pal', saved: 'tab_here_.pal.ms', note: /^Chromium saves it as tab_here_\.pal\.ms: / },
  { name: ' ~lead.pal', saved: '_~lead.pal.ms', note: /^Chromium saves it as _~lead\.pal\.ms: / },
  { name: '~tilde~.pal', saved: '_tilde~.pal.ms', note: /^Chromium saves it as _tilde~\.pal\.ms: / },
  { name: 'zero\u200bwidth.pal', saved: 'zero_width.pal.ms', note: /^Chromium saves it as zero_width\.pal\.ms: / },
  { name: 'grün パレット.pal', saved: 'grün パレット.pal.ms', note: null },
  { name: `${'n'.repeat(237)}.pal`, saved: `${'n'.repeat(237)}.pal.ms`, note: null },
  // Shortened before its extensions, which it keeps.
  { name: `${'n'.repeat(238)}.pal`, saved: `${'n'.repeat(237)}.pal.ms`,
    note: /^Chromium cancels the download of a name over 244 bytes, so it is offered as n{237}\.pal\.ms\.$/ },
  { name: `${'é'.repeat(120)}.pal`, saved: `${'é'.repeat(118)}.pal.ms`, note: /^Chromium cancels the download of a name over 244 bytes, so it is offered as é{118}\.pal\.ms\.$/ },
  { name: `${'n'.repeat(238)}.act`, saved: `${'n'.repeat(237)}.act.ms`, note: /^Chromium cancels .* n{237}\.act\.ms\.$/ },
  { name: `${'n'.repeat(242)}`, saved: `${'n'.repeat(241)}.ms`, note: /^Chromium cancels .* n{241}\.ms\.$/ },
];

test('the page says when the browser saves a download under another name, and which', async () => {
  const inputs = withNativeOutputs(renamed.map((c) => ({ ...c, bytes: crafted[0].bytes })));
  for (const input of inputs) {
    await session.choose(input.file);
    const [listed] = (await session.shown()).files;
    assert.equal(listed.name, input.name);
    assert.equal(listed.linkText, `Download ${input.name}.ms`, input.name);
    if (input.note) {
      assert.match(listed.savedAs ?? '', input.note, input.name);
    } else {
      assert.equal(listed.savedAs, null, input.name);
    }
    // The names saved are Chromium's: Firefox has rules of its own, which the page does not follow.
    if (engine === 'chromium') {
      const saved = await session.download('#files .download', input.name);
      assert.equal(saved.name, input.saved, input.name);
      assert.deepEqual(saved.bytes, input.expected, input.name);
    }
  }
  assert.deepEqual(session.problems, []);
});

// The table that the native tests read too: for each small palette, the lines that
// huebridge-check --notes prints. The page shows the same findings, in the same order.
function findingsTable() {
  const folder = environment('HUEBRIDGE_FINDINGS');
  const cases = [];
  for (const line of fs.readFileSync(path.join(folder, 'cases.txt'), 'utf8').split('\n')) {
    if (line.startsWith('== ')) {
      const [, file, status] = line.split(' ');
      cases.push({ file: path.join(folder, file), name: file, status: Number(status), lines: [] });
    } else if (line !== '' && !line.startsWith('#')) {
      cases.at(-1).lines.push(asThePageAdvises(line));
    }
  }
  return cases;
}

function shownFindings() {
  return session.page.evaluate(() => [...document.querySelectorAll('#files .finding')].map((item) => ({
    severity: item.dataset.severity,
    line: item.dataset.line,
    column: item.dataset.column,
    word: item.querySelector('strong').textContent,
    icon: item.querySelector('.icon').textContent,
    sentence: item.querySelector('.sentence').textContent,
    picks: item.querySelector('button.place') !== null,
    aboveDownload: Boolean(item.compareDocumentPosition(item.closest('.file').querySelector('.download')) &
      Node.DOCUMENT_POSITION_FOLLOWING),
  })));
}

test('the page shows the findings of the shared table, as the checker prints them, and the status does not repeat them', async () => {
  const words = { error: 'Error:', warning: 'Warning:', note: 'Note:' };
  for (const c of findingsTable()) {
    await session.choose(c.file);
    const shown = await shownFindings();
    const lines = shown.map((f) => `${c.name}:${f.line}:${f.column}: ${f.severity}: ${f.sentence}`);
    assert.deepEqual(lines, c.lines, c.name);
    for (const f of shown) {
      assert.equal(f.word, words[f.severity], c.name);
      assert.notEqual(f.icon, '', c.name);
      assert.ok(f.aboveDownload, `${c.name}: the findings come before the download`);
    }
    // The status says the outcome alone, and leaves the findings and their summary to the item.
    const { status, files } = await session.shown();
    assert.match(status, new RegExp(`^Converted ${c.name.replace(/[.]/g, '\\.')}: [\\d,]+ bytes? read\\.$`), c.name);
    const error = shown.some((f) => f.severity === 'error');
    assert.equal(files[0].linkText, `Download ${c.name}.ms${error ? ' anyway: these are not the file\'s colours' : ''}`, c.name);
  }
  assert.deepEqual(session.problems, []);
});

test('choosing a finding\'s place picks out the entries it concerns', async () => {
  const picks = async (name, selector) => {
    const c = findingsTable().find((one) => one.name === name);
    await session.choose(c.file);
    await session.page.click(selector);
    return session.page.evaluate(() => ({
      entries: [...document.querySelectorAll('#grid .picked')].map((s) => Number(s.dataset.entry)),
      focused: document.activeElement.dataset.entry,
    }));
  };
  // "entry 3 follows and is in the palette too": the third swatch, counted from 0 as 2.
  assert.deepEqual(await picks('more-than-declared.pal', '#files .finding.warning button.place'),
    { entries: [2], focused: '2' });
  // "entries 17 to 256 repeat entry 16": every one of them.
  assert.deepEqual(await picks('sixteen.pal', '#files .finding.note button.place'),
    { entries: Array.from({ length: 240 }, (_, i) => 16 + i), focused: '16' });
});
