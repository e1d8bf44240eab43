// The page in headless Chromium, opened from disk: each input chosen through the file input
// downloads the command line's bytes under the command line's name, and the page shows the
// colours, the carried-over entries and the sentence on where reading stopped.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launch, openPage } = require('./browser.js');
const { environment, crafted, exampleFiles, corpusFiles, corpusSkip, withNativeOutputs } = require('./support.js');

const pageFile = environment('HUEBRIDGE_PAGE');

let chromium;
let page;
const problems = [];
const downloads = { directory: fs.mkdtempSync(path.join(os.tmpdir(), 'huebridge-downloads-')), finished: null };

test.before(async () => {
  chromium = await launch();
  page = await openPage(chromium.browser, pageFile, problems);
  const session = await chromium.browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads.directory, eventsEnabled: true });
  session.on('Browser.downloadWillBegin', () => { downloads.began = true; });
  session.on('Browser.downloadProgress', (event) => {
    if (event.state === 'completed' || event.state === 'canceled') {
      downloads.finished?.(event.state);
    }
  });
});

test.after(async () => {
  await chromium?.close();
  fs.rmSync(downloads.directory, { recursive: true, force: true });
});

async function runCount() {
  return page.evaluate(() => Number(document.body.dataset.run || 0));
}

async function waitForRun(before) {
  await page.waitForFunction((n) => Number(document.body.dataset.run || 0) > n, { timeout: 30000 }, before);
}

async function choose(file) {
  const before = await runCount();
  const input = await page.$('#file');
  await input.uploadFile(file);
  await waitForRun(before);
}

// What the page shows now.
async function shown() {
  return page.evaluate(() => {
    const link = document.getElementById('download');
    return {
      name: document.getElementById('file-name').textContent,
      download: link.getAttribute('download'),
      href: link.href,
      stop: document.getElementById('stop').textContent,
      swatches: [...document.querySelectorAll('#grid [data-entry]')].map((s) => ({
        entry: Number(s.dataset.entry),
        colour: getComputedStyle(s).backgroundColor,
        carried: s.classList.contains('carried'),
        label: s.getAttribute('aria-label'),
      })),
    };
  });
}

// Clicks the download link and returns the file it saved: its name and its bytes.
async function download(what = '') {
  for (const name of fs.readdirSync(downloads.directory)) {
    fs.rmSync(path.join(downloads.directory, name));
  }
  // Chromium lets a burst of clicks start only ten downloads or so; a click that started none
  // is made again.
  let state = 'not started';
  for (let attempt = 0; attempt < 5 && state === 'not started'; ++attempt) {
    downloads.began = false;
    const finished = new Promise((resolve) => {
      downloads.finished = resolve;
      setTimeout(() => resolve(downloads.began ? 'not finished after 10 s' : 'not started'), downloads.began ? 10000 : 1000).unref();
    });
    await page.click('#download');
    state = await finished;
  }
  assert.equal(state, 'completed', what);
  const saved = fs.readdirSync(downloads.directory);
  assert.equal(saved.length, 1);
  return { name: saved[0], bytes: fs.readFileSync(path.join(downloads.directory, saved[0])) };
}

function sentence(text) {
  return text.charAt(0).toUpperCase() + text.slice(1) + '.';
}

async function downloadsCommandLineBytes(inputs) {
  for (const input of withNativeOutputs(inputs)) {
    const what = input.source ?? input.name;
    await choose(input.file);
    const page = await shown();
    assert.equal(page.name, input.name, what);
    assert.equal(page.download, `${input.name}.ms`, what);
    assert.match(page.href, /^blob:/, what);
    assert.equal(page.swatches.length, 256, what);
    page.swatches.forEach((swatch, i) => {
      const at = 24 + 4 * i;
      const [r, g, b] = input.expected.subarray(at, at + 3);
      assert.equal(swatch.entry, i);
      assert.equal(swatch.colour, `rgb(${r}, ${g}, ${b})`, `${what}, entry ${i}`);
      assert.match(swatch.label, new RegExp(`^Entry ${i + 1} of 256: red ${r}, green ${g}, blue ${b} `));
    });
    if (input.sentence) {
      assert.equal(page.stop, sentence(input.sentence), what);
    } else {
      assert.match(page.stop, /^(All 256 entries were read;|Reading stopped at|A 0x1A byte at|The file) .*\.$/, what);
    }
    const saved = await download(what);
    assert.equal(saved.name, `${input.name}.ms`, what);
    assert.deepEqual(saved.bytes, input.expected, what);
  }
}

// The inputs named as the files are, so that the download's name can be checked.
const named = (files) => files.map((file) => ({ name: path.basename(file), bytes: fs.readFileSync(file), source: file }));

test('every input downloads the command line\'s bytes, named as the command line names them', async (t) => {
  await t.test('crafted inputs and the examples', () => downloadsCommandLineBytes([...crafted, ...named(exampleFiles())]));
  await t.test('the corpus', { skip: corpusSkip }, () => downloadsCommandLineBytes(named(corpusFiles())));
  assert.deepEqual(problems, []);
});

test('entries with fewer than three numbers read are marked as carried over', async () => {
  const marked = async (name) => {
    const [input] = withNativeOutputs(crafted.filter((c) => c.name === name));
    await choose(input.file);
    return (await shown()).swatches.filter((s) => s.carried).map((s) => s.entry);
  };
  const range = (from, to) => Array.from({ length: to - from }, (_, i) => from + i);
  assert.deepEqual(await marked('short.pal'), range(16, 256));
  assert.deepEqual(await marked('comma.pal'), range(4, 256));
  assert.deepEqual(await marked('stray-sign.pal'), [1, ...range(3, 256)]);
  assert.deepEqual(await marked('full.pal'), []);
  const labels = (await shown()).swatches.map((s) => s.label);
  assert.ok(labels.every((label) => !label.includes('carried')));
  assert.deepEqual(problems, []);
});

test('a dropped file converts like a chosen one', async () => {
  const [input] = withNativeOutputs(crafted.filter((c) => c.name === 'comma.pal'));
  const before = await runCount();
  await page.evaluate((bytes) => {
    const data = new DataTransfer();
    data.items.add(new File([new Uint8Array(bytes)], 'dropped palette.pal'));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, [...input.bytes]);
  await waitForRun(before);
  assert.equal((await shown()).download, 'dropped palette.pal.ms');
  const saved = await download();
  assert.equal(saved.name, 'dropped palette.pal.ms');
  assert.deepEqual(saved.bytes, input.expected);
  assert.deepEqual(problems, []);
});

test('the swatches are reached and read out from the keyboard', async () => {
  const [input] = withNativeOutputs(crafted.filter((c) => c.name === 'short.pal'));
  await choose(input.file);
  await page.focus('#grid [data-entry="0"]');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowDown');
  const focused = await page.evaluate(() => ({
    entry: document.activeElement.dataset.entry,
    tabbable: [...document.querySelectorAll('#grid [tabindex="0"]')].map((s) => s.dataset.entry),
    detail: document.getElementById('detail').textContent,
  }));
  assert.equal(focused.entry, '17');
  assert.deepEqual(focused.tabbable, ['17']);
  assert.match(focused.detail, /^Entry 18 of 256: red \d+, green \d+, blue \d+ \(#[0-9A-F]{6}\), all components carried over$/);
  await page.keyboard.press('End');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.entry), '255');
  assert.deepEqual(problems, []);
});

test('the page fits any width, and a screenshot of it is saved', async () => {
  const [input] = withNativeOutputs([{ name: 'vga16.pal', bytes: fs.readFileSync(path.join(environment('HUEBRIDGE_EXAMPLES'), 'vga16.pal')) }]);
  await choose(input.file);
  for (const width of [320, 480, 800, 1280]) {
    await page.setViewport({ width, height: 900 });
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(overflow <= 0, `${overflow} pixels too wide at ${width}`);
  }
  await page.setViewport({ width: 760, height: 900 });
  await page.mouse.move(0, 0);
  await page.evaluate(() => document.activeElement.blur());
  await page.screenshot({ path: environment('HUEBRIDGE_SCREENSHOT'), fullPage: true });
  assert.deepEqual(problems, []);
});

test('the page is one file of at most 64 KiB that asks for nothing', () => {
  const html = fs.readFileSync(pageFile, 'utf8');
  assert.ok(Buffer.byteLength(html) <= 64 * 1024, `${Buffer.byteLength(html)} bytes`);
  assert.doesNotMatch(html, /\b(src|href)=["'](?!["'])/);
  assert.doesNotMatch(html, /https?:\/\//);
});
