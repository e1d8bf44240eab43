// The page's fixes in headless Chromium and Firefox, over the table of palettes that the native tests read,
// tests/fixes/cases.txt: a file with a fix says what it does and offers the fix, whose text is
// the palette of the colours meant as Paint Shop Pro writes it, and its RIFF palette, the bytes
// the command line makes of that text; a file whose findings have no fix says why; a clean one
// says nothing of fixes; and the zip holds the fixes' palettes beside the others.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { openSession } = require('./browser.js');
const { environment, unzip } = require('./support.js');

let session;

test.before(async () => {
  session = await openSession(environment('HUEBRIDGE_PAGE'));
});

test.after(async () => {
  await session?.close();
});

// The table: for each fixture, "fixed: SENTENCE" and its colours ("... N more" repeats the one
// before), "refused: LINE: SENTENCE" (shown with its line where it has one, as the checker
// shows it), or "clean".
function fixesTable() {
  const folder = environment('HUEBRIDGE_FIXES');
  const cases = [];
  for (const line of fs.readFileSync(path.join(folder, 'cases.txt'), 'latin1').split('\n')) {
    if (line === '' || line.startsWith('#')) {
      continue;
    }
    const c = cases.at(-1);
    if (line.startsWith('== ')) {
      cases.push({ name: line.slice(3), file: path.join(folder, line.slice(3)), colours: [] });
    } else if (line === 'clean') {
      c.clean = true;
    } else if (line.startsWith('fixed: ')) {
      c.fixed = line.slice(7);
    } else if (line.startsWith('refused: ')) {
      const place = Number.parseInt(line.slice(9), 10);
      c.refused = `${place > 0 ? `line ${place}: ` : ''}${line.slice(line.indexOf(': ', 9) + 2)}`;
    } else if (line.startsWith('... ')) {
      c.colours.push(...Array(Number.parseInt(line.slice(4), 10)).fill(c.colours.at(-1)));
    } else {
      c.colours.push(line);
    }
  }
  return cases;
}

// The palette the colours are, as Paint Shop Pro writes one, built here from the layout.
const jascText = (colours) => ['JASC-PAL', '0100', String(colours.length), ...colours].map((l) => `${l}\r\n`).join('');

// The RIFF palette the command line makes of `text`.
function converted(text) {
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), 'huebridge-fix-'));
  try {
    const file = path.join(directory, 'fixed.pal');
    fs.writeFileSync(file, text, 'latin1');
    execFileSync(environment('HUEBRIDGE_NATIVE'), [file]);
    return fs.readFileSync(`${file}.ms`);
  } finally {
    fs.rmSync(directory, { recursive: true, force: true });
  }
}

// The name the checker writes the fix of `file` under, were it named `name`: the one rule's.
function fixedName(file, name = path.basename(file)) {
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), 'huebridge-fix-'));
  try {
    fs.copyFileSync(file, path.join(directory, name));
    execFileSync(environment('HUEBRIDGE_NATIVE_CHECK'), ['--fix', name], { cwd: directory });
    return fs.readdirSync(directory).find((written) => written !== name);
  } finally {
    fs.rmSync(directory, { recursive: true, force: true });
  }
}

function shownFix() {
  return session.page.evaluate(() => {
    const part = document.querySelector('#files .fix');
    if (!part) {
      return { hidden: true };
    }
    return {
      hidden: part.hidden,
      said: part.querySelector('.fix-said').textContent,
      text: part.querySelector('.fixed-text')?.getAttribute('download') ?? null,
      palette: part.querySelector('.fixed-palette')?.getAttribute('download') ?? null,
    };
  });
}

test('each file of the fixes\' table is fixed, refused or left alone, as the checker does', async () => {
  for (const c of fixesTable()) {
    await session.choose(c.file);
    const fix = await shownFix();
    if (c.clean) {
      assert.equal(fix.hidden, true, c.name);
      continue;
    }
    assert.equal(fix.hidden, false, c.name);
    if (c.refused) {
      assert.equal(fix.said, `Not fixed: ${c.refused}.`, c.name);
      assert.equal(fix.text, null, c.name);
      continue;
    }
    const name = fixedName(c.file);
    assert.equal(fix.said, `A fix: ${c.fixed}.`, c.name);
    assert.deepEqual([fix.text, fix.palette], [name, `${name}.ms`], c.name);
    const text = await session.download('#files .fixed-text', c.name);
    assert.equal(text.bytes.toString('latin1'), jascText(c.colours), c.name);
    const palette = await session.download('#files .fixed-palette', c.name);
    assert.deepEqual(palette.bytes, converted(jascText(c.colours)), c.name);
  }
  assert.deepEqual(session.problems, []);
});

test('the fixed colours are shown on request, and the zip holds the fixes beside the others', async () => {
  const cases = fixesTable();
  const gimp = cases.find((c) => c.name === 'gimp-plain.gpl');
  const commas = cases.find((c) => c.name === 'commas.pal');
  await session.choose([gimp.file, commas.file]);
  await session.page.click('#files > li:nth-child(1) .pick-fix');
  const shown = await session.shown();
  assert.equal(shown.coloursOf, 'gimp-plain.fixed.pal');
  gimp.colours.forEach((colour, i) => {
    const [r, g, b] = colour.split(' ');
    assert.equal(shown.swatches[i].colour, `rgb(${r}, ${g}, ${b})`, `entry ${i}`);
  });
  assert.equal(shown.swatches[gimp.colours.length].carried, true);
  const zip = unzip((await session.download('#zip', 'zip')).bytes);
  assert.deepEqual(zip.map((e) => e.name),
    ['gimp-plain.gpl (not its colours).ms', 'commas.pal (not its colours).ms', 'gimp-plain.fixed.pal.ms', 'commas.fixed.pal.ms']);
  assert.deepEqual(zip[2].bytes, converted(jascText(gimp.colours)));
  assert.deepEqual(zip[3].bytes, converted(jascText(commas.colours)));
  assert.deepEqual(session.problems, []);
});

// What a file's item offers and says: each link's name to save, its words, and the note after it.
const offered = () => session.page.evaluate(() => [...document.querySelectorAll('#files .download, #files .fixed-text, #files .fixed-palette')]
  .map((link) => {
    const note = link.parentElement.nextElementSibling;
    return { download: link.download, bdi: link.querySelector('bdi').textContent, note: note.hidden ? null : note.textContent };
  }));

// Fixed files of names that Chromium saves otherwise: each download keeps its own extensions,
// shortened before them, and says so; the fix is named as the checker names it.
const n = (count) => 'n'.repeat(count);
const too = (name) => `Chromium cancels the download of a name over 244 bytes, so it is offered as ${name}.`;
const renamedAs = (name) => new RegExp(`^Chromium saves it as ${name.replace(/\./g, '\\.')}: it drops dots`);
const names = [
  { name: 'commas.pal', saved: ['commas.pal.ms', 'commas.fixed.pal', 'commas.fixed.pal.ms'], notes: [null, null, null] },
  { name: '.hidden.pal', saved: ['hidden.pal.ms', 'hidden.fixed.pal', 'hidden.fixed.pal.ms'],
    notes: [renamedAs('hidden.pal.ms'), renamedAs('hidden.fixed.pal'), renamedAs('hidden.fixed.pal.ms')] },
  // A colon is no separator on the page, as for the checker where a name can hold one.
  { name: 'x:.pal', saved: ['x_.pal.ms', 'x_.fixed.pal', 'x_.fixed.pal.ms'],
    notes: [renamedAs('x_.pal.ms'), renamedAs('x_.fixed.pal'), renamedAs('x_.fixed.pal.ms')] },
  // 255 bytes, the longest name a file can have: 244 bytes, each download its own.
  { what: '255 bytes of name', name: `${n(251)}.pal`, fix: `${n(251)}.fixed.pal`, saved: [`${n(237)}.pal.ms`, `${n(234)}.fixed.pal`, `${n(231)}.fixed.pal.ms`],
    notes: [too(`${n(237)}.pal.ms`), too(`${n(234)}.fixed.pal`), too(`${n(231)}.fixed.pal.ms`)] },
  // Cut a whole character at a time, and never into dots that would run into the extensions.
  { what: 'a cut between whole characters', name: `${'é'.repeat(120)}.pal`, saved: [`${'é'.repeat(118)}.pal.ms`, `${'é'.repeat(117)}.fixed.pal`, `${'é'.repeat(115)}.fixed.pal.ms`],
    notes: [too(`${'é'.repeat(118)}.pal.ms`), too(`${'é'.repeat(117)}.fixed.pal`), too(`${'é'.repeat(115)}.fixed.pal.ms`)] },
  { what: 'a cut at dots', name: `${n(236)}...pal`, saved: [`${n(236)}.pal.ms`, `${n(234)}.fixed.pal`, `${n(231)}.fixed.pal.ms`],
    notes: [too(`${n(236)}.pal.ms`), too(`${n(234)}.fixed.pal`), too(`${n(231)}.fixed.pal.ms`)] },
];

test('every download of a fixed file keeps its own extensions, and each one saved otherwise says so', async (t) => {
  const source = path.join(environment('HUEBRIDGE_FIXES'), 'commas.pal');
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), 'huebridge-names-'));
  let plain;
  try {
    for (const c of names) {
      await t.test(c.what ?? c.name, async () => {
        const file = path.join(directory, c.name);
        fs.copyFileSync(source, file);
        await session.choose(file);
        const fix = c.fix ?? fixedName(source, c.name);
        const shown = await offered();
        assert.deepEqual(shown.map((link) => link.bdi), [`${c.name}.ms`, fix, `${fix}.ms`]);
        shown.forEach((link, i) => {
          if (c.notes[i] instanceof RegExp) {
            assert.match(link.note ?? '', c.notes[i], link.bdi);
          } else {
            assert.equal(link.note, c.notes[i], link.bdi);
          }
        });
        const saved = [];
        for (const selector of ['.download', '.fixed-text', '.fixed-palette']) {
          saved.push(await session.download(`#files ${selector}`, `${c.name}: ${selector}`));
        }
        assert.deepEqual(saved.map((one) => one.name), c.saved);
        plain ??= saved.map((one) => one.bytes);
        assert.deepEqual(saved.map((one) => one.bytes), plain);
      });
    }
  } finally {
    fs.rmSync(directory, { recursive: true, force: true });
  }
  assert.deepEqual(session.problems, []);
});
