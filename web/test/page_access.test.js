// The page for every reader, in headless Chromium: names cannot turn the page's words around,
// the policy stops inline script, the swatches work from the keyboard with a ring that shows on
// any colour, a choice is announced, and the page fits any width in at most 64 KiB.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { openSession } = require('./browser.js');
const { environment, crafted, withNativeOutputs, craftedInput, namedInput } = require('./support.js');

const pageFile = environment('HUEBRIDGE_PAGE');
let session;

test.before(async () => {
  session = await openSession(pageFile);
});

test.after(async () => {
  await session?.close();
});


test('a name with a right-to-left override reorders none of the page\'s own words', async () => {
  const input = namedInput('\u202Eevil.pal', crafted[0].bytes);
  // Every text on the page that holds the override, each isolated by a <bdi>.
  const unisolated = () => session.page.evaluate(() => {
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    const found = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const isolated = node.parentElement.closest('bdi');
      if (node.data.includes('\u202E') && (!isolated || getComputedStyle(isolated).unicodeBidi !== 'isolate')) {
        found.push(node.parentElement.id || node.parentElement.className);
      }
    }
    return found;
  });

  await session.choose(input.file);
  assert.deepEqual(await unisolated(), []);
  // The status's own words stay on either side of the name, in reading order.
  const layout = await session.page.evaluate(() => {
    const status = document.getElementById('status');
    // The box of a text's first line: the words after the name may run on over more lines.
    const box = (node) => { const range = document.createRange(); range.selectNodeContents(node); return range.getClientRects()[0]; };
    const [before, name, after] = status.childNodes;
    return { status: status.textContent, order: [box(before).left < box(name).left, box(name).right <= box(after).left + 1] };
  });
  assert.match(layout.status, /^Converted \u202Eevil\.pal: /);
  assert.deepEqual(layout.order, [true, true]);

  // With another file, in the list, the note on the saved name and the status; and as a failure.
  await session.choose([input.file, craftedInput('comma.pal').file]);
  assert.equal((await session.shown()).files.length, 2);
  assert.deepEqual(await unisolated(), []);
  const folder = path.join(path.dirname(input.file), '\u202Esprites');
  fs.mkdirSync(folder);
  const cdp = await session.page.createCDPSession();
  const before = await session.runCount();
  for (const type of ['dragEnter', 'dragOver', 'drop']) {
    await cdp.send('Input.dispatchDragEvent', { type, x: 100, y: 100, data: { items: [], files: [folder], dragOperationsMask: 1 } });
  }
  await session.waitForRun(before);
  assert.equal((await session.shown()).status, '\u202Esprites is a folder, not a file.');
  assert.deepEqual(await unisolated(), []);
  assert.deepEqual(session.problems, []);
});

test('the policy runs the page\'s one script and no inline handler, form or base', async () => {
  const html = fs.readFileSync(pageFile, 'utf8');
  const policy = html.match(/http-equiv="Content-Security-Policy" content="([^"]+)"/)[1];
  const script = html.match(/<script>([\s\S]*)<\/script>/)[1];
  const hash = require('node:crypto').createHash('sha256').update(script).digest('base64');
  assert.match(policy, new RegExp(`script-src 'sha256-${hash.replace(/[+/]/g, '\\$&')}' 'wasm-unsafe-eval';`));
  assert.doesNotMatch(policy, /unsafe-inline/);
  assert.match(policy, /form-action 'none'/);
  assert.match(policy, /base-uri 'none'/);

  const outcome = await session.page.evaluate(async () => {
    const violated = [];
    document.addEventListener('securitypolicyviolation', (event) => violated.push(event.effectiveDirective));
    const button = document.createElement('button');
    button.setAttribute('onclick', 'window.handlerRan = true');
    document.body.append(button);
    button.click();
    const base = document.createElement('base');
    base.href = 'https://example.invalid/';
    document.head.append(base);
    const form = document.createElement('form');
    form.method = 'post';
    form.action = 'https://example.invalid/';
    document.body.append(form);
    form.submit();
    await new Promise((resolve) => setTimeout(resolve, 200));
    const baseURI = document.baseURI;
    button.remove();
    base.remove();
    form.remove();
    return { ran: window.handlerRan === true, violated: violated.sort(), baseURI };
  });
  assert.deepEqual(outcome, { ran: false, violated: ['base-uri', 'form-action', 'script-src-attr'], baseURI: `file://${pageFile}` });
  session.problems.splice(0, session.problems.length, ...session.problems.filter((p) => !/Content Security Policy/.test(p)));
  assert.deepEqual(session.problems, []);
});

test('the swatches are reached and read out from the keyboard, and a click moves the tab stop', async () => {
  await session.choose(craftedInput('short.pal').file);
  // Away from the grid, so that no swatch under the pointer describes itself instead.
  await session.page.mouse.move(0, 0);
  await session.page.focus('#grid [data-entry="0"]');
  await session.page.keyboard.press('ArrowRight');
  await session.page.keyboard.press('ArrowDown');
  const state = () => session.page.evaluate(() => ({
    entry: document.activeElement.dataset.entry,
    tabbable: [...document.querySelectorAll('#grid [tabindex="0"]')].map((s) => s.dataset.entry),
    detail: document.getElementById('detail').textContent,
  }));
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

// The contrast ratio of two colours, as WCAG defines it.
function contrast(a, b) {
  const luminance = (rgb) => {
    const [r, g, b] = rgb.map((c) => { const s = c / 255; return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4; });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (high + 0.05) / (low + 0.05);
}

test('the focus ring stands out from white, black and pure blue swatches', async () => {
  const input = namedInput('ring.pal', Buffer.from('JASC-PAL\n0100\n3\n255 255 255\n0 0 0\n0 0 255\n'));
  await session.choose(input.file);
  await session.page.setViewport({ width: 760, height: 900 });
  await session.page.focus('#grid [data-entry="0"]');
  // The screenshots are decoded in a blank page, where no policy forbids it.
  const blank = await session.browser.newPage();
  await session.page.bringToFront();
  for (const [entry, colour] of [[0, [255, 255, 255]], [1, [0, 0, 0]], [2, [0, 0, 255]]]) {
    if (entry > 0) {
      await session.page.keyboard.press('ArrowRight');
    }
    const box = await session.page.evaluate(() => {
      const r = document.activeElement.getBoundingClientRect();
      return { x: r.x + window.scrollX, y: r.y + window.scrollY, width: r.width, height: r.height };
    });
    // The screenshot is taken a few pixels beyond the swatch, where the ring is drawn.
    const margin = 6;
    const shot = await session.page.screenshot({
      clip: { x: box.x - margin, y: box.y - margin, width: box.width + 2 * margin, height: box.height + 2 * margin },
      encoding: 'base64', type: 'png',
    });
    const pixels = await blank.evaluate(async (png, margin) => {
      const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const y = Math.floor(image.height / 2);
      const at = (x) => [...context.getImageData(x, y, 1, 1).data.slice(0, 3)];
      // One and three pixels out from the swatch's left edge: the light ring, then the dark one.
      return { inner: at(margin - 1), outer: at(margin - 3), swatch: at(margin + 4) };
    }, shot, margin);
    assert.deepEqual(pixels.swatch, colour, `entry ${entry}`);
    const best = Math.max(contrast(pixels.inner, colour), contrast(pixels.outer, colour));
    assert.ok(best >= 3, `entry ${entry}: ring ${JSON.stringify(pixels)} contrasts ${best.toFixed(2)}`);
    assert.ok(contrast(pixels.inner, pixels.outer) >= 3, `entry ${entry}: the two rings ${JSON.stringify(pixels)}`);
  }
  await blank.close();
  await session.page.bringToFront();
  assert.deepEqual(session.problems, []);
});

test('a choice is announced, and the file input says what it took', async () => {
  const input = craftedInput('full.pal');
  await session.choose(input.file);
  const said = await session.page.evaluate(() => ({
    live: document.getElementById('status').getAttribute('aria-live'),
    status: document.getElementById('status').textContent,
    description: document.getElementById(document.getElementById('file').getAttribute('aria-describedby')).textContent,
  }));
  assert.deepEqual(said, { live: 'polite', status: said.status, description: 'Taken: full.pal' });
  assert.match(said.status, /^Converted full\.pal: /);
  assert.deepEqual(session.problems, []);
});

test('the page fits any width, and a screenshot of it is saved', async () => {
  const vga = fs.readFileSync(path.join(environment('HUEBRIDGE_EXAMPLES'), 'vga16.pal'));
  const [one, two] = withNativeOutputs([{ name: 'vga16.pal', bytes: vga }, crafted.find((c) => c.name === 'full.pal')]);
  // A long name without a break, and one that Chromium saves otherwise, beside them.
  const long = namedInput(`${'n'.repeat(200)}.pal`, vga);
  const renamed = namedInput('a:b*c.pal', vga);
  await session.choose([one.file, long.file, renamed.file]);
  for (const width of [320, 480, 800, 1280]) {
    await session.page.setViewport({ width, height: 900 });
    const overflow = await session.page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(overflow <= 0, `${overflow} pixels too wide at ${width}`);
  }
  await session.choose([one.file, two.file]);
  await session.page.setViewport({ width: 760, height: 900 });
  await session.page.mouse.move(0, 0);
  await session.page.evaluate(() => document.activeElement.blur());
  await session.page.screenshot({ path: environment('HUEBRIDGE_SCREENSHOT'), fullPage: true });
  assert.deepEqual(session.problems, []);
});

test('the page is one file of at most 64 KiB that asks for nothing, and keeps its zip library\'s licence', () => {
  const html = fs.readFileSync(pageFile, 'utf8');
  assert.ok(Buffer.byteLength(html) <= 64 * 1024, `${Buffer.byteLength(html)} bytes`);
  assert.doesNotMatch(html, /\b(src|href)=["'](?!["'])/);
  assert.doesNotMatch(html, /https?:\/\//);
  assert.match(html, /client-zip [\d.]+, MIT licence:\nCopyright 2020 David Junger\n[\s\S]*Permission is hereby granted/);
});
