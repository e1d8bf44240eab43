// The page on every screen, in headless Chromium: it fits widths from 320 to 1280 pixels; on a
// narrow or a touch screen its hint does not speak of dropping and its marks stay round; with
// several files the colours of the one chosen are in view, beside the list where the screen is
// wide; and a screenshot of it is saved.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { openSession } = require('./browser.js');
const { environment, crafted, header, palette, withNativeOutputs, craftedInput, namedInput } = require('./support.js');

let session;

test.before(async () => {
  session = await openSession(environment('HUEBRIDGE_PAGE'));
});

test.after(async () => {
  await session?.close();
});

// Files stuck at their first read (their names start with "stuck"), for the page while it reads.
const injectStuckReads = () => session.page.evaluate(() => {
  const stream = File.prototype.stream;
  File.prototype.stream = function () {
    if (!this.name.startsWith('stuck')) {
      return stream.call(this);
    }
    const reader = { read: () => new Promise(() => {}), cancel: () => Promise.resolve(), releaseLock: () => {} };
    return { getReader: () => reader };
  };
});

test('every state of the page fits any width, 320 pixels and up, and a screenshot of it is saved', async (t) => {
  const vga = fs.readFileSync(path.join(environment('HUEBRIDGE_EXAMPLES'), 'vga16.pal'));
  const [one, two] = withNativeOutputs([{ name: 'vga16.pal', bytes: vga }, crafted.find((c) => c.name === 'full.pal')]);
  const findings = environment('HUEBRIDGE_FINDINGS');
  // Long names without a break, one of 255 bytes with a fix, one that Chromium saves otherwise,
  // findings of every severity, a folder, and the longest sentences beside them.
  const long = namedInput(`${'n'.repeat(200)}.pal`, vga);
  const renamed = namedInput('a:b*c.pal', vga);
  const longest = path.join(path.dirname(long.file), `${'f'.repeat(251)}.pal`);
  fs.copyFileSync(path.join(findings, 'commas.pal'), longest);
  const folder = path.join(path.dirname(long.file), 's'.repeat(250));
  fs.mkdirSync(folder);
  const stuck = path.join(path.dirname(long.file), `stuck${'s'.repeat(240)}.pal`);
  fs.writeFileSync(stuck, vga);
  const many = [one.file, long.file, renamed.file, longest, path.join(findings, 'bmp.bmp'), path.join(findings, 'sixteen.pal'),
    path.join(findings, 'more-than-declared.pal'), folder];
  await injectStuckReads();
  const states = [
    ['before any choice', async () => {}],
    ['while a file of a long name is read', async () => {
      await (await session.page.$('#file')).uploadFile(stuck, long.file);
      await session.page.waitForFunction(() => document.getElementById('progress').textContent.includes('stuck'));
    }],
    ['a file of 255 bytes of name, with a fix', () => session.choose(longest)],
    ['many files: long names, fixes, findings and a folder', () => session.choose(many)],
    ['the same, with a finding\'s entries picked and a swatch focused', async () => {
      await session.page.click('#files > li:nth-child(6) .finding button.place');
    }],
    ['the same, with the fixed colours shown', () => session.page.click('#files > li:nth-child(4) .pick-fix')],
    ['a folder alone', () => session.choose(folder)],
  ];
  for (const [what, reach] of states) {
    await t.test(what, async () => {
      await session.page.setViewport({ width: 1280, height: 900 });
      await reach();
      for (const width of [320, 480, 800, 1280]) {
        await session.page.setViewport({ width, height: 900 });
        const overflow = await session.page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
        assert.ok(overflow <= 0, `${overflow} pixels too wide at ${width}`);
      }
    });
  }
  await session.page.reload({ waitUntil: 'load' });
  await session.choose([one.file, two.file]);
  await session.page.setViewport({ width: 760, height: 900 });
  await session.page.mouse.move(0, 0);
  await session.page.evaluate(() => document.activeElement.blur());
  await session.page.screenshot({ path: environment('HUEBRIDGE_SCREENSHOT'), fullPage: true });
  assert.deepEqual(session.problems, []);
});


const screens = [
  { what: 'a phone', viewport: { width: 375, height: 700, isMobile: true, hasTouch: true }, coarse: true },
  { what: 'a narrow window', viewport: { width: 320, height: 700 }, coarse: false },
  { what: 'a wide touch screen', viewport: { width: 1280, height: 800, hasTouch: true }, coarse: true },
];

test('on a narrow or a touch screen the hint does not speak of dropping, and the marks are round', async (t) => {
  const short = craftedInput('short.pal').file;
  for (const { what, viewport, coarse } of screens) {
    await t.test(what, async () => {
      // A change of touch reloads the page.
      await session.page.setViewport(viewport);
      await session.choose(short);
      assert.equal(await session.page.evaluate(() => matchMedia('(pointer: coarse)').matches), coarse);
      const seen = await session.page.evaluate(() => ({
        label: document.getElementById('drop').innerText,
        // Each carried-over mark, and the one beside the sentence about them, as laid out.
        marks: [...document.querySelectorAll('#grid .carried'), ...document.querySelectorAll('#carried .mark')].map((element) => {
          const box = element.classList.contains('mark') ? getComputedStyle(element) : getComputedStyle(element, '::after');
          return [parseFloat(box.width), parseFloat(box.height)];
        }),
        swatches: [...document.querySelectorAll('#grid .swatch')].map((s) => [s.offsetWidth, s.offsetHeight]),
      }));
      assert.doesNotMatch(seen.label, /drop/i);
      assert.match(seen.label, /Choose palettes/);
      assert.equal(seen.marks.length, 241);
      assert.deepEqual(seen.marks.filter(([width, height]) => Math.abs(width - height) > 0.01 || width < 3), []);
      assert.deepEqual(seen.swatches.filter(([width, height]) => width !== height), []);
    });
  }
  await session.page.setViewport({ width: 1280, height: 800 });
  assert.match(await session.page.$eval('#drop', (d) => d.innerText), /drop them anywhere/);
  assert.deepEqual(session.problems, []);
});

test('with several files, the colours of the one chosen are in view, beside the list where the screen is wide', async (t) => {
  const inputs = withNativeOutputs(Array.from({ length: 12 }, (_, i) => ({ name: `file ${i + 1}.pal`, bytes: Buffer.from(`${header}${palette(i + 2)}`) })));
  // Where the grid is: in the window, beside the list, and before the file after the one chosen.
  const where = () => session.page.evaluate(() => {
    const grid = document.getElementById('grid').getBoundingClientRect();
    const list = document.getElementById('files').getBoundingClientRect();
    const next = document.querySelector('#files > .selected + li')?.getBoundingClientRect();
    return {
      // In view: its top in the upper part of the window, so that most of it shows.
      inWindow: grid.top >= 0 && grid.top < 0.6 * window.innerHeight,
      besideList: grid.left >= list.right,
      beforeNextFile: !next || grid.bottom <= next.top,
      of: document.getElementById('colours-name').textContent,
    };
  });
  for (const [what, width, wide] of [['wide', 1280, true], ['narrow', 400, false]]) {
    await t.test(what, async () => {
      await session.page.setViewport({ width, height: 800 });
      await session.choose(inputs.map((input) => input.file));
      await session.page.evaluate(() => window.scrollTo(0, 0));
      // On a narrow screen, the first file's colours come right after it, below the fold.
      assert.deepEqual(await where(), { inWindow: wide, besideList: wide, beforeNextFile: !wide, of: 'file 1.pal' });
      // A file far down the list: its colours are in view where its button was pressed.
      await session.page.click('#files > li:nth-child(10) .pick');
      assert.deepEqual(await where(), { inWindow: true, besideList: wide, beforeNextFile: !wide, of: 'file 10.pal' });
      assert.equal(await session.page.$eval('#grid .swatch', (s) => s.style.backgroundColor),
        `rgb(${[...inputs[9].expected.subarray(24, 27)].join(', ')})`);
    });
  }
  assert.deepEqual(session.problems, []);
});

test('the focus stays on its swatch when a resize moves the colours beside the list or under the file', async () => {
  const inputs = withNativeOutputs(['full.pal', 'short.pal'].map((name) => crafted.find((c) => c.name === name)));
  await session.page.setViewport({ width: 400, height: 800 });
  await session.choose(inputs.map((input) => input.file));
  await session.page.focus('#grid [data-entry="40"]');
  await session.page.keyboard.press('ArrowRight');
  const where = () => session.page.evaluate(() => ({
    focused: document.activeElement.dataset.entry,
    visible: document.activeElement.matches(':focus-visible'),
    underFile: document.getElementById('colours').parentElement.classList.contains('file'),
  }));
  const seen = [await where()];
  for (const width of [1280, 400]) {
    await session.page.setViewport({ width, height: 800 });
    // The page hears of the new width a moment after the window has it.
    await session.page.waitForFunction((narrow) => document.getElementById('colours').parentElement.classList.contains('file') === narrow,
      { timeout: 5000 }, width < 960);
    seen.push(await where());
  }
  assert.deepEqual(seen, [{ focused: '41', visible: true, underFile: true }, { focused: '41', visible: true, underFile: false },
    { focused: '41', visible: true, underFile: true }]);
  assert.deepEqual(session.problems, []);
});
