// The colour grid from the keyboard, in headless Chromium: one tab stop moved by the arrow keys
// and by a click, a detail line that follows the focus, and a focus ring that shows on any
// colour and that looks like neither a picked entry nor the pointer's, in light and dark mode.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { openSession } = require('./browser.js');
const { environment, craftedInput, namedInput } = require('./support.js');
const { contrast, pixelsAround } = require('./colours.js');

let session;
let blank;

test.before(async () => {
  session = await openSession(environment('HUEBRIDGE_PAGE'));
  // The screenshots are decoded here, where no policy forbids it.
  blank = await session.browser.newPage();
  await session.page.bringToFront();
  await session.page.setViewport({ width: 760, height: 900 });
});

// Media features emulated, through the protocol: puppeteer knows no forced-colors. The
// emulation lasts as long as the protocol's session.
let media;
async function emulate(features) {
  media ??= await session.page.createCDPSession();
  await media.send('Emulation.setEmulatedMedia', { media: '', features });
}

test.after(async () => {
  await session?.close();
});

const state = () => session.page.evaluate(() => ({
  entry: document.activeElement.dataset.entry,
  focusVisible: document.activeElement.matches(':focus-visible'),
  tabbable: [...document.querySelectorAll('#grid [tabindex="0"]')].map((s) => s.dataset.entry),
  detail: document.getElementById('detail').textContent,
}));

test('the swatches are reached and read out from the keyboard, and a click moves the tab stop', async () => {
  await session.choose(craftedInput('short.pal').file);
  // Away from the grid, so that no swatch under the pointer describes itself instead.
  await session.page.mouse.move(0, 0);
  await session.page.focus('#grid [data-entry="0"]');
  await session.page.keyboard.press('ArrowRight');
  await session.page.keyboard.press('ArrowDown');
  let focused = await state();
  assert.equal(focused.entry, '17');
  assert.deepEqual(focused.tabbable, ['17']);
  assert.match(focused.detail, /^Entry 18 of 256: red \d+, green \d+, blue \d+ \(#[0-9A-F]{6}\), all components carried over$/);
  await session.page.keyboard.press('End');
  assert.equal((await state()).entry, '255');

  await session.page.click('#grid [data-entry="40"]');
  await session.page.keyboard.press('Tab');
  await session.page.keyboard.down('Shift');
  await session.page.keyboard.press('Tab');
  await session.page.keyboard.up('Shift');
  focused = await state();
  assert.equal(focused.entry, '40');
  assert.deepEqual(focused.tabbable, ['40']);
  assert.deepEqual(session.problems, []);
});

test('while the keyboard is used, the detail line follows the focus and not the pointer', async () => {
  await session.choose(craftedInput('full.pal').file);
  const centre = (entry) => session.page.$eval(`#grid [data-entry="${entry}"]`, (s) => {
    // In the window, wherever the lines above the grid have put it.
    s.scrollIntoView({ block: 'nearest' });
    const r = s.getBoundingClientRect();
    return [r.x + r.width / 2, r.y + r.height / 2];
  });
  await session.page.mouse.move(...await centre(100));
  assert.match((await state()).detail, /^Entry 101 of 256:/);
  // Into the grid from the keyboard, the pointer resting on another swatch.
  await session.page.focus('#file');
  await session.page.keyboard.press('Tab');
  while ((await state()).entry === undefined) {
    await session.page.keyboard.press('Tab');
  }
  // The grid's tab stop is where the focus last was in it.
  const start = Number((await state()).entry);
  await session.page.keyboard.press('ArrowRight');
  let now = await state();
  assert.deepEqual([now.entry, now.focusVisible], [String(start + 1), true]);
  const told = new RegExp(`^Entry ${start + 2} of 256:`);
  assert.match(now.detail, told);
  const [x, y] = await centre(100);
  await session.page.mouse.move(x + 1, y + 1);
  await session.page.mouse.move(...await centre(101));
  assert.match((await state()).detail, told);
  // The pointer, once the keyboard's focus is gone, tells of its swatch again.
  await session.page.click('#grid [data-entry="7"]');
  await session.page.mouse.move(...await centre(9));
  now = await state();
  assert.deepEqual([now.entry, now.focusVisible], ['7', false]);
  assert.match(now.detail, /^Entry 10 of 256:/);
  assert.deepEqual(session.problems, []);
});

// Each row: the entry focused (counted from 0), the key, and the entry it moves to. The grid
// keeps its columns: at its top and bottom edges Up and Down do nothing.
const moves = [
  [20, 'ArrowUp', 4], [5, 'ArrowUp', 5], [0, 'ArrowUp', 0], [15, 'ArrowUp', 15],
  [230, 'ArrowDown', 246], [245, 'ArrowDown', 245], [240, 'ArrowDown', 240], [255, 'ArrowDown', 255],
  [0, 'ArrowLeft', 0], [16, 'ArrowLeft', 15], [15, 'ArrowRight', 16], [255, 'ArrowRight', 255],
  [100, 'Home', 0], [0, 'Home', 0], [100, 'End', 255], [255, 'End', 255],
];

test('at the grid\'s edges the keys do nothing; Home and End go to the first and last entry', async () => {
  await session.choose(craftedInput('full.pal').file);
  await session.page.mouse.move(0, 0);
  const landed = [];
  for (const [from, key] of moves) {
    await session.page.focus(`#grid [data-entry="${from}"]`);
    await session.page.keyboard.press(key);
    const now = await state();
    landed.push([from, key, Number(now.entry)]);
    assert.deepEqual(now.tabbable, [now.entry]);
  }
  assert.deepEqual(landed, moves);
  assert.deepEqual(session.problems, []);
});

test('the focus ring stands out from white, black and pure blue swatches', async () => {
  const input = namedInput('ring.pal', Buffer.from('JASC-PAL\n0100\n3\n255 255 255\n0 0 0\n0 0 255\n'));
  await session.choose(input.file);
  await session.page.mouse.move(0, 0);
  await session.page.focus('#grid [data-entry="0"]');
  for (const [entry, colour] of [[0, [255, 255, 255]], [1, [0, 0, 0]], [2, [0, 0, 255]]]) {
    if (entry > 0) {
      await session.page.keyboard.press('ArrowRight');
    }
    const margin = 6;
    const pixels = await pixelsAround(session.page, blank, await session.page.evaluateHandle(() => document.activeElement), margin);
    const y = Math.floor(pixels.height / 2);
    // One and three pixels out from the swatch's left edge: the ring's two lines.
    const [inner, outer, swatch] = [pixels.at(margin - 1, y), pixels.at(margin - 3, y), pixels.at(margin + 4, y)];
    assert.deepEqual(swatch, colour, `entry ${entry}`);
    const best = Math.max(contrast(inner, colour), contrast(outer, colour));
    assert.ok(best >= 3, `entry ${entry}: ring ${JSON.stringify([inner, outer])} contrasts ${best.toFixed(2)}`);
    assert.ok(contrast(inner, outer) >= 3, `entry ${entry}: the two lines ${JSON.stringify([inner, outer])}`);
  }
  assert.deepEqual(session.problems, []);
});

// The pixels within `band` pixels around a swatch, itself with them.
const around = async (swatch, band = 6) => pixelsAround(session.page, blank, swatch, band);

// The share of the pixels within `band` pixels around two swatches' boxes (or the pixels taken
// `around` them) that differ clearly between the two, the swatches themselves left out.
async function ringsDiffer(a, b, band = 6) {
  const [one, two] = [a.at ? a : await around(a, band), b.at ? b : await around(b, band)];
  let differ = 0;
  let all = 0;
  for (let y = 0; y < one.height; ++y) {
    for (let x = 0; x < one.width; ++x) {
      if (x >= band && x < one.width - band && y >= band && y < one.height - band) {
        continue;
      }
      ++all;
      differ += one.at(x, y).some((c, i) => Math.abs(c - two.at(x, y)[i]) > 64) ? 1 : 0;
    }
  }
  return differ / all;
}

test('a focused colour looks like neither a picked one nor the pointer\'s, in light and dark mode and in a contrast theme', async (t) => {
  // 16 colours: a finding's place picks out entries 17 to 256, all of one colour, carried over.
  const sixteen = `${environment('HUEBRIDGE_FINDINGS')}/sixteen.pal`;
  const swatch = (entry) => session.page.$(`#grid [data-entry="${entry}"]`);
  for (const [scheme, forced] of [['light', false], ['dark', false], ['light', true], ['dark', true]]) {
    await t.test(`${scheme}${forced ? ', in a contrast theme' : ''}`, async () => {
      await emulate([{ name: 'prefers-color-scheme', value: scheme }, { name: 'forced-colors', value: forced ? 'active' : 'none' }]);
      await session.choose(sixteen);
      await session.page.mouse.move(0, 0);
      const unpicked = await around(await swatch(17));
      await session.page.focus('#files .finding button.place');
      await session.page.keyboard.press('Enter');
      const picked = await state();
      assert.deepEqual([picked.entry, picked.focusVisible], ['16', true]);
      const shares = {
        'picked, against the same not picked': await ringsDiffer(await swatch(17), unpicked),
        'focused and picked, against picked': await ringsDiffer(await swatch(16), await swatch(17)),
      };

      // The same swatch focused from the keyboard, then only under the pointer.
      await session.choose(craftedInput('full.pal').file);
      await session.page.mouse.move(0, 0);
      await session.page.focus('#grid [data-entry="40"]');
      await session.page.keyboard.press('ArrowRight');
      assert.equal((await state()).focusVisible, true);
      const focused = await pixelsAround(session.page, blank, await swatch(41), 6);
      await session.page.evaluate(() => document.activeElement.blur());
      await session.page.hover('#grid [data-entry="41"]');
      const hovered = await pixelsAround(session.page, blank, await swatch(41), 6);
      let differ = 0;
      for (let y = 0; y < focused.height; ++y) {
        for (let x = 0; x < focused.width; ++x) {
          differ += focused.at(x, y).some((c, i) => Math.abs(c - hovered.at(x, y)[i]) > 64) ? 1 : 0;
        }
      }
      shares['focused, against under the pointer'] = differ / (focused.width * focused.height);
      for (const [what, share] of Object.entries(shares)) {
        assert.ok(share >= 0.25, `${scheme}: ${what}: ${(100 * share).toFixed(0)}% of the ring's pixels differ`);
      }
    });
  }
  await emulate([]);
  assert.deepEqual(session.problems, []);
});

test('in a contrast theme the swatches keep their colours, and the carried-over marks show', async (t) => {
  const vga = namedInput('vga16.pal', require('node:fs').readFileSync(`${environment('HUEBRIDGE_EXAMPLES')}/vga16.pal`));
  for (const scheme of ['light', 'dark']) {
    await t.test(scheme, async () => {
      await emulate([{ name: 'prefers-color-scheme', value: scheme }, { name: 'forced-colors', value: 'active' }]);
      await session.choose(vga.file);
      await session.page.mouse.move(0, 0);
      assert.equal(await session.page.evaluate(() => matchMedia('(forced-colors: active)').matches), true);
      const grid = await session.page.$('#grid');
      const pixels = await pixelsAround(session.page, blank, grid, 0);
      // Each swatch's box within the grid's, and where its mark would be, low and right in it.
      const boxes = await grid.evaluate((g) => {
        const origin = g.getBoundingClientRect();
        return [...g.querySelectorAll('.swatch')].map((swatch) => {
          const r = swatch.getBoundingClientRect();
          return { x: r.x - origin.x, y: r.y - origin.y, width: r.width, height: r.height };
        });
      });
      const wrong = [];
      boxes.forEach((box, i) => {
        const at = (fx, fy) => pixels.at(Math.round(box.x + fx * box.width), Math.round(box.y + fy * box.height));
        const colour = [...vga.expected.subarray(24 + 4 * i, 27 + 4 * i)];
        const centre = at(0.4, 0.4);
        const mark = at(0.74, 0.74);
        const meant = i < 16 ? colour : [255, 255, 255];
        if (centre.some((c, k) => Math.abs(c - colour[k]) > 2) || mark.some((c, k) => Math.abs(c - meant[k]) > 2)) {
          wrong.push(`entry ${i}: ${JSON.stringify([centre, mark])} where ${JSON.stringify([colour, meant])}`);
        }
      });
      assert.deepEqual(wrong, []);
    });
  }
  await emulate([]);
  assert.deepEqual(session.problems, []);
});
