// A new choice made at any moment of an earlier one: while 1,000 files are read, and while a
// file's fix is made. The moments are drawn from a seeded generator over the waits the page
// makes on the browser (each read of a stream, each Blob or Response read, each turn it asks
// for), so that a failure is made again by its seed. After each, the page shows, lists,
// announces and offers the new files alone, each with the command line's bytes.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { openSession } = require('./browser.js');
const { environment, crafted, header, palette, withNativeOutputs, unzip, zipped } = require('./support.js');

let session;
const directory = fs.mkdtempSync(path.join(os.tmpdir(), 'huebridge-race-'));
// The files of the choice that comes while another is under way; set by each round.
let anew = [];

test.before(async () => {
  session = await openSession(environment('HUEBRIDGE_PAGE'));
  await session.page.exposeFunction('chooseAnew', async () => {
    await (await session.page.$('#file')).uploadFile(...anew);
  });
  // Each of the page's waits on the browser is counted; at the one numbered `race.at`, the new
  // choice is made before the wait ends, and everything the page shows once that choice is taken
// is kept.
  await session.page.evaluate(() => {
    window.race = { calls: 0, at: 0, fired: false, taken: false, runAt: 0, said: [] };
    // The policy lets the page fetch nothing, its own links included: each link's Blob is kept.
    window.blobs = new Map();
    const objectURL = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      const url = objectURL(blob);
      window.blobs.set(url, blob);
      return url;
    };
    const input = document.getElementById('file');
    const watched = ['status', 'taken', 'progress', 'files', 'all'].map((id) => document.getElementById(id));
    new MutationObserver(() => {
      if (window.race.taken) {
        window.race.said.push(watched.map((element) => element.textContent).join(' | '));
      }
    }).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
    const counted = (owner, name) => {
      const original = owner[name];
      owner[name] = async function (...args) {
        const result = await original.apply(this, args);
        if (++window.race.calls === window.race.at) {
          const taken = new Promise((resolve) => input.addEventListener('change', resolve, { once: true }));
          window.race.fired = true;
          window.race.runAt = Number(document.body.dataset.run || 0);
          window.chooseAnew();
          await taken;
          // The new choice has begun: from here on, all the page says must be of it.
          window.race.taken = true;
        }
        return result;
      };
    };
    counted(ReadableStreamBYOBReader.prototype, 'read');
    counted(ReadableStreamDefaultReader.prototype, 'read');
    counted(Blob.prototype, 'arrayBuffer');
    counted(Response.prototype, 'blob');
    counted(Response.prototype, 'arrayBuffer');
    if (globalThis.scheduler?.yield) {
      counted(scheduler, 'yield');
    }
  });
});

test.after(async () => {
  await session?.close();
  fs.rmSync(directory, { recursive: true, force: true });
});

// A small generator whose numbers follow from its seed alone.
function generator(seed) {
  let state = seed >>> 0;
  return (below) => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return Math.floor((((t ^ (t >>> 14)) >>> 0) / 2 ** 32) * below);
  };
}

// Palettes with and without findings and fixes, the fixes' own fixtures among them.
function sources() {
  const fixes = environment('HUEBRIDGE_FIXES');
  const fixable = ['commas.pal', 'gimp-plain.gpl', 'hexadecimal.pal', 'fractions.pal', 'no-header.pal']
    .map((name) => ({ name, bytes: fs.readFileSync(path.join(fixes, name)) }));
  // Its reading stops at the word after the palette, short of the file's end: the file is
  // checked once more after the conversion is done.
  const early = { name: 'the end.pal', bytes: Buffer.from(`${header}${palette(256)}The end.\r\n${'.'.repeat(4096)}`) };
  return [early, ...crafted.filter((c) => c.bytes.length < 8192), ...fixable];
}

// `count` files named `prefix`-N-NAME in a folder of their own, each a copy of one source, with
// the command line's output and the checker's summary of that source.
function filesOf(prefix, count, outputs) {
  const folder = fs.mkdtempSync(path.join(directory, `${prefix}-`));
  return Array.from({ length: count }, (_, i) => {
    const source = outputs[(i * 7 + prefix.length) % outputs.length];
    const name = `${prefix}-${i}-${source.name}`;
    const file = path.join(folder, name);
    fs.copyFileSync(source.file, file);
    return { name, file, expected: source.expected, summary: source.summary, findings: source.findings };
  });
}

const state = () => session.page.evaluate(() => ({ ...window.race }));

// Chooses `earlier`, makes the choice of `later` at wait number `at` of it, and returns whether
// it came while `earlier` was under way (the page may have made fewer waits than that).
async function race(earlier, later, at) {
  anew = later.map((f) => f.file);
  await session.page.evaluate((n) => Object.assign(window.race, { calls: 0, at: n, fired: false, taken: false, said: [] }), at);
  const before = await session.runCount();
  await (await session.page.$('#file')).uploadFile(...earlier.map((f) => f.file));
  await session.page.waitForFunction((n) => window.race.fired || Number(document.body.dataset.run || 0) > n,
    { timeout: 120000 }, before);
  const { fired, runAt } = await state();
  if (!fired) {
    // The earlier choice ended first: the later one is made after it.
    await session.waitForRun(before);
    await session.choose(anew);
    return false;
  }
  await session.waitForRun(runAt, 60000);
  return true;
}

// Everything the page shows, lists, announces and offers is of `later` alone.
async function showsOnly(later, what) {
  const shown = await session.shown();
  const names = later.map((f) => f.name);
  assert.deepEqual(shown.files.map((f) => f.name), names, what);
  assert.deepEqual(shown.files.map((f) => f.download), names.map((name) => `${name}.ms`), what);
  assert.deepEqual(shown.files.map((f) => f.stop), later.map((f) => f.summary), what);
  assert.equal(shown.coloursOf, names[0], what);
  if (later.length > 1) {
    assert.equal(shown.status, `Converted ${later.length} of ${later.length} files.`, what);
  } else {
    assert.match(shown.status, new RegExp(`^Converted ${names[0]}: `), what);
  }
  const { said } = await state();
  assert.deepEqual(said.filter((text) => text.includes('old-')), [], `${what}: nothing of the earlier choice is said`);
  // Every link's bytes are the command line's, the fixes' beside them.
  const offered = await session.page.evaluate(async () => Promise.all(
    [...document.querySelectorAll('#files a[href^="blob:"]')].map(async (a) => ({
      name: a.getAttribute('download'), bytes: [...new Uint8Array(await window.blobs.get(a.href).arrayBuffer())],
    }))));
  for (const f of later) {
    const link = offered.find((o) => o.name === `${f.name}.ms`);
    assert.deepEqual(Buffer.from(link.bytes), f.expected, `${what}: ${f.name}`);
  }
  assert.deepEqual(offered.filter((o) => !o.name.startsWith('new-')), [], what);
  if (later.length > 1) {
    const zip = unzip((await session.download('#zip', what)).bytes);
    const plain = zip.filter((e) => !e.name.includes('.fixed.pal'));
    assert.deepEqual(plain.map((e) => e.name), later.map(zipped), what);
    plain.forEach((e, i) => assert.deepEqual(e.bytes, later[i].expected, `${what}: ${e.name}`));
    assert.deepEqual(zip.filter((e) => !e.name.startsWith('new-')), [], what);
  }
}

test('a new choice at any moment of 1,000 files, or of a fix, leaves only the new files', async (t) => {
  const outputs = withNativeOutputs(sources());
  const thousand = filesOf('old', 1000, outputs);
  // How many waits the 1,000 files take when nothing comes between.
  await session.page.evaluate(() => Object.assign(window.race, { calls: 0, at: 0 }));
  await session.choose(thousand.map((f) => f.file), 120000);
  const total = (await state()).calls;
  assert.ok(total > 2000, `${total} waits for 1,000 files`);
  const early = outputs.filter((o) => o.name === 'the end.pal');
  const fixable = outputs.filter((o) => ['commas.pal', 'gimp-plain.gpl', 'hexadecimal.pal'].includes(o.name));
  const rounds = [
    { what: 'while 1,000 files are read', seed: 1, count: 8, earlier: () => thousand, waits: total },
    { what: 'while a file whose reading stops early is checked', seed: 4, count: 8, earlier: () => filesOf('old', 1, early) },
    { what: 'while a file is read and fixed', seed: 2, count: 16, earlier: (i) => [filesOf('old', 1, [fixable[i % 3]])[0]] },
    { what: 'while two files are fixed and zipped', seed: 3, count: 16, earlier: (i) => filesOf('old', 2, fixable.slice(i % 2)) },
  ];
  for (const { what, seed, count, earlier, waits } of rounds) {
    await t.test(what, async () => {
      const next = generator(seed);
      let raced = 0;
      for (let i = 0; i < count; ++i) {
        const files = earlier(i);
        let most = waits;
        if (!most) {
          await session.page.evaluate(() => Object.assign(window.race, { calls: 0, at: 0 }));
          await session.choose(files.map((f) => f.file));
          most = (await state()).calls;
        }
        const at = 1 + next(most);
        const later = filesOf('new', 1 + next(3), outputs);
        raced += await race(files, later, at) ? 1 : 0;
        await showsOnly(later, `${what}, seed ${seed}, round ${i}, at wait ${at} of ${most}`);
      }
      assert.ok(raced >= count / 2, `${raced} of ${count} new choices came while the earlier one was under way`);
    });
  }
  assert.deepEqual(session.problems, []);
});
