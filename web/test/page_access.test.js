// The page for every reader, in headless Chromium: names cannot turn the page's words around,
// the policy stops inline script, axe-core finds nothing, what says something stands out in
// light and dark mode, every control is named apart under an outline of headings, the page
// asks for JavaScript where it has none, and it is one file of at most 96 KiB.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { openSession } = require('./browser.js');
const { environment, crafted, header, palette, withNativeOutputs, craftedInput, namedInput } = require('./support.js');
const { contrast } = require('./colours.js');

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

test('the page is one file of at most 96 KiB that asks for nothing, and keeps its zip library\'s licence', () => {
  const html = fs.readFileSync(pageFile, 'utf8');
  assert.ok(Buffer.byteLength(html) <= 96 * 1024, `${Buffer.byteLength(html)} bytes`);
  assert.doesNotMatch(html, /\b(src|href)=["'](?!["'])/);
  assert.doesNotMatch(html, /https?:\/\//);
  assert.match(html, /client-zip [\d.]+, MIT licence:\nCopyright 2020 David Junger\n[\s\S]*Permission is hereby granted/);
});

// Files chosen together that show every kind of item and finding: an error, a warning, a note
// whose place picks out entries, two findings at one place, two files of one name, a folder.
function showcase() {
  const findings = environment('HUEBRIDGE_FINDINGS');
  const two = namedInput('two at one place.pal', Buffer.from('JASC-PAL\r\n0100\r\n3\r\n1 2 3\r\n0400 5 6\r\n7 8 9\r\n'));
  // Both of one name have a fix, whose links are told apart too.
  const [first, second] = withNativeOutputs([crafted[0], crafted[0]].map(({ bytes }) => ({ name: 'palette.pal', bytes })));
  const folder = path.join(path.dirname(two.file), 'sprites');
  fs.mkdirSync(folder, { recursive: true });
  return [path.join(findings, 'commas.pal'), path.join(findings, 'bmp.bmp'), path.join(findings, 'sixteen.pal'),
    two.file, first.file, second.file, folder];
}

const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

test('axe-core finds nothing after a conversion with findings, in light and dark mode', async (t) => {
  await session.choose(showcase());
  assert.equal((await session.shown()).files.length, 7);
  await session.page.evaluate(axeSource);
  for (const scheme of ['light', 'dark']) {
    await t.test(scheme, async () => {
      await session.page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      const violations = await session.page.evaluate(async () => (await axe.run(document)).violations
        .map((v) => ({ rule: v.id, where: v.nodes.map((n) => n.target.join(' ')).slice(0, 5) })));
      assert.deepEqual(violations, []);
    });
  }
  await session.page.emulateMediaFeatures([]);
  assert.deepEqual(session.problems, []);
});

test('every icon and border that says something stands out 3:1 from what is beside it, in light and dark mode', async (t) => {
  await session.choose(showcase());
  for (const scheme of ['light', 'dark']) {
    await t.test(scheme, async () => {
      await session.page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      await session.page.focus('#file');
      const measured = await session.page.evaluate(() => {
        // Each colour laid over the backgrounds it stands on, from the page's down to its own.
        const canvas = new OffscreenCanvas(1, 1).getContext('2d', { willReadFrequently: true });
        const paint = (colours) => {
          canvas.fillStyle = '#fff';
          canvas.fillRect(0, 0, 1, 1);
          for (const colour of colours) {
            canvas.fillStyle = colour;
            canvas.fillRect(0, 0, 1, 1);
          }
          return [...canvas.getImageData(0, 0, 1, 1).data.slice(0, 3)];
        };
        const under = (element) => (element ? [...under(element.parentElement), getComputedStyle(element).backgroundColor] : []);
        // A border against what is outside it and inside it; an icon or an outline set off
        // from its element against what it stands on.
        const kinds = {
          border: (e, p) => [paint([...under(e), getComputedStyle(e)[p]]), [paint(under(e.parentElement)), paint(under(e))]],
          icon: (e, p) => [paint([...under(e), getComputedStyle(e)[p]]), [paint(under(e))]],
          outline: (e, p) => [paint([...under(e.parentElement), getComputedStyle(e)[p]]), [paint(under(e.parentElement))]],
        };
        const unsupported = document.getElementById('unsupported');
        unsupported.hidden = false;
        const found = [
          ['.finding.error', 'borderLeftColor', 'border'], ['.finding.error .icon', 'color', 'icon'],
          ['.finding.warning', 'borderLeftColor', 'border'], ['.finding.warning .icon', 'color', 'icon'],
          ['.finding.note', 'borderLeftColor', 'border'], ['.file.selected', 'borderTopColor', 'border'],
          ['.file.failed', 'borderTopColor', 'border'], ['.pick[aria-pressed="true"]', 'borderTopColor', 'border'],
          ['.pick[aria-pressed="false"]', 'borderTopColor', 'border'], ['.drop', 'borderTopColor', 'border'],
          ['.drop', 'outlineColor', 'outline'], ['#unsupported', 'borderTopColor', 'border'],
        ].map(([selector, property, kind]) => [`${selector} ${property}`, ...kinds[kind](document.querySelector(selector), property)]);
        unsupported.hidden = true;
        return found;
      });
      for (const [what, colour, against] of measured) {
        for (const backdrop of against) {
          const ratio = contrast(colour, backdrop);
          assert.ok(ratio >= 3, `${scheme}: ${what} ${JSON.stringify(colour)} on ${JSON.stringify(backdrop)}: ${ratio.toFixed(2)}`);
        }
      }
    });
  }
  await session.page.emulateMediaFeatures([]);
  assert.deepEqual(session.problems, []);
});

test('headings go h1, then h2 for each file; every control has a name of its own, and no title repeats one', async () => {
  await session.choose(showcase());
  const outline = await session.page.evaluate(() => [...document.querySelectorAll('h1, h2, h3, h4, h5, h6')]
    .filter((h) => h.checkVisibility()).map((h) => `${h.tagName} ${h.closest('.file') && h.matches('.name') ? 'file' : h.textContent}`));
  assert.deepEqual(outline.filter((h) => !h.startsWith('H2 Colours of')),
    ['H1 huebridge', ...Array(6).fill('H2 file')]);
  assert.equal(outline.filter((h) => h.startsWith('H2 Colours of')).length, 1);

  const controls = [];
  const walk = (node) => {
    if (['button', 'link', 'textbox', 'checkbox'].includes(node.role) || node.role === 'togglebutton') {
      controls.push(node.name);
    }
    node.children?.forEach(walk);
  };
  walk(await session.page.accessibility.snapshot());
  const repeated = controls.filter((name, i) => controls.indexOf(name) !== i);
  assert.deepEqual(repeated, []);
  assert.ok(controls.includes('Show the colours of palette.pal, file 5 of 7'), JSON.stringify(controls.filter((c) => /palette\.pal/.test(c))));
  for (const link of ['Download the fix, palette.fixed.pal', 'Download its RIFF palette, palette.fixed.pal.ms']) {
    // The words read out only come after a gap, as an element apart.
    assert.deepEqual(controls.filter((name) => name.startsWith(link)).map((name) => name.slice(link.length).trim()),
      [', file 5 of 7', ', file 6 of 7']);
  }
  assert.equal(controls.filter((name) => /^line 5, column 1 of two at one place\.pal: entry 2: /.test(name)).length, 2);
  const titled = await session.page.evaluate(() => [...document.querySelectorAll('[title]')]
    .filter((e) => e.title === (e.getAttribute('aria-label') ?? e.textContent)).map((e) => e.title));
  assert.deepEqual(titled, []);
  assert.deepEqual(session.problems, []);
});

test('without JavaScript the page says that it needs it, and shows nothing that would not work', async () => {
  const page = await session.browser.newPage();
  try {
    await page.setJavaScriptEnabled(false);
    await page.goto(`file://${pageFile}`, { waitUntil: 'load' });
    const seen = [];
    const walk = (node) => {
      if (node.role !== 'RootWebArea' && node.role !== 'generic' && node.role !== 'none') {
        seen.push(`${node.role}: ${node.name}`);
      }
      node.children?.forEach(walk);
    };
    walk(await page.accessibility.snapshot());
    assert.deepEqual(seen.filter((s) => !/^(StaticText|paragraph|code|main|banner|contentinfo|InlineTextBox|LineBreak): /.test(s)),
      ['heading: huebridge']);
    assert.ok(seen.includes('StaticText: This page needs JavaScript to convert palettes, and it is turned off: turn it on for this page, or use the '),
      JSON.stringify(seen));
  } finally {
    await page.close();
  }
  await session.page.bringToFront();
  const shown = await session.page.evaluate(() => ({
    needsScript: [...document.querySelectorAll('.needs-script')].some((p) => p.checkVisibility()),
    app: document.getElementById('app').checkVisibility(),
  }));
  assert.deepEqual(shown, { needsScript: false, app: true });
});

test('the status speaks once as a reading starts and once with its outcome, never for each piece or file', async (t) => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'huebridge-said-'));
  // Every text the live region holds, as a screen reader would be told it, and what is only shown.
  const listen = () => session.page.evaluate(() => {
    window.listening?.forEach((observer) => observer.disconnect());
    const [said, shown] = [[], new Set()];
    Object.assign(window, { said, shown });
    const status = document.getElementById('status');
    const progress = document.getElementById('progress');
    window.listening = [[status, () => said.push(status.textContent)], [progress, () => shown.add(progress.textContent)]]
      .map(([element, record]) => {
        const observer = new MutationObserver(record);
        observer.observe(element, { childList: true, characterData: true, subtree: true });
        return observer;
      });
  });
  const heard = () => session.page.evaluate(() => ({ said: window.said, shown: window.shown.size }));
  try {
    await t.test('300 files', async () => {
      const files = Array.from({ length: 300 }, (_, i) => {
        const file = path.join(folder, `palette number ${i + 1}.pal`);
        fs.writeFileSync(file, `${header}${palette(i % 256)}`);
        return file;
      });
      await listen();
      await session.choose(files, 120000);
      const { said, shown } = await heard();
      assert.deepEqual(said, ['Reading 300 files…', said[1]]);
      assert.match(said[1], /^Converted 300 of 300 files\./);
      assert.ok(shown >= 300, `the progress showed ${shown} texts`);
      assert.equal(await session.page.$eval('#taken', (p) => p.textContent),
        'Taken: palette number 1.pal, palette number 2.pal, palette number 3.pal and 297 more');
    });
    await t.test('a file of 64 MiB', async () => {
      const file = path.join(folder, 'large.pal');
      fs.writeFileSync(file, '');
      fs.truncateSync(file, 64 << 20);
      await listen();
      await session.choose(file);
      const { said, shown } = await heard();
      assert.deepEqual(said, ['Reading large.pal…', said[1]]);
      assert.match(said[1], /^Converted large\.pal: 67,108,864 bytes read\./);
      assert.ok(shown >= 10, `the progress showed ${shown} texts`);
    });
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  // Only the status speaks: not the progress, nor the line that the focused colour's name says.
  const live = await session.page.evaluate(() => [...document.querySelectorAll('[aria-live], [role="status"], [role="alert"], [role="log"]')]
    .map((e) => e.id));
  assert.deepEqual(live, ['unsupported', 'status']);
  assert.deepEqual(session.problems, []);
});
