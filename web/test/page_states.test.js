// What the page shows around a conversion, in headless Chromium and Firefox: a new choice wins
// over a read that never ends, a failure clears the result and says what went wrong, and a browser without
// WebAssembly is told so at load.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { engine, openSession } = require('./browser.js');
const { environment, crafted, header, palette, withNativeOutputs, craftedInput, namedInput } = require('./support.js');

const pageFile = environment('HUEBRIDGE_PAGE');
let session;

test.before(async () => {
  session = await openSession(pageFile);
});

test.after(async () => {
  await session?.close();
});


// Files whose names start with "stuck" give a stream whose reads, and whose cancel, never settle.
async function injectStuckReads() {
  await session.page.evaluate(() => {
    window.stuck = { reads: 0, cancels: 0 };
    window.streamed = [];
    const stream = File.prototype.stream;
    File.prototype.stream = function () {
      window.streamed.push(this.name);
      if (!this.name.startsWith('stuck')) {
        return stream.call(this);
      }
      const reader = {
        read: () => { ++window.stuck.reads; return new Promise(() => {}); },
        cancel: () => { ++window.stuck.cancels; return new Promise(() => {}); },
        releaseLock: () => {},
      };
      return { getReader: () => reader };
    };
  });
}

// Chooses files without waiting for the page to finish with them.
async function chooseNow(files) {
  await (await session.page.$('#file')).uploadFile(...files);
}

test('a new choice wins over a read that never settles, and nothing queued behind it is read', async () => {
  await injectStuckReads();
  const stuck = namedInput('stuck.pal', crafted[0].bytes);
  const [queued, next] = withNativeOutputs(['short.pal', 'full.pal'].map((name) => crafted.find((c) => c.name === name)));
  await session.choose(craftedInput('comma.pal').file);
  const runs = await session.runCount();

  await chooseNow([stuck.file, queued.file]);
  await session.page.waitForFunction(() => window.stuck.reads > 0, { timeout: 5000 });
  // While it is read, the previous file's result is gone, its download with it.
  const reading = await session.shown();
  assert.equal(reading.resultHidden, true);
  assert.deepEqual(reading.files, []);
  assert.equal(reading.status, 'Reading 2 files…');
  assert.equal(await session.page.$eval('#progress', (p) => p.textContent), 'File 1 of 2: stuck.pal');

  await session.choose(next.file);
  const shown = await session.shown();
  assert.deepEqual(shown.files.map((f) => f.name), ['full.pal']);
  // Read up to the end of the 256th entry, which the text after it follows.
  const end = Buffer.byteLength(`${header}${palette(256)}`) - 2;
  assert.equal(shown.status, `Converted full.pal: ${end.toLocaleString('en')} bytes read.`);
  const saved = await session.download('#files .download');
  assert.deepEqual(saved.bytes, next.expected);
  assert.deepEqual(await session.page.evaluate(() => window.stuck), { reads: 1, cancels: 1 });
  // short.pal, queued behind the stuck read, was never taken up, and the stuck choice never ended.
  assert.deepEqual(await session.page.evaluate(() => window.streamed), ['comma.pal', 'stuck.pal', 'full.pal']);
  assert.equal(await session.runCount(), runs + 1);
  assert.deepEqual(session.problems, []);
});

test('the drop zone is marked while files are dragged over the page, and not once they leave it', async () => {
  // Each step a drag event on an element of the page, then whether the zone is marked.
  const dragged = (steps) => session.page.evaluate((steps) => steps.map(([type, selector]) => {
    document.querySelector(selector).dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: new DataTransfer() }));
    return [type, selector, document.getElementById('drop').classList.contains('over')];
  }), steps);
  // Into the page, across into the drop zone (entered before the page is left), and out again.
  const steps = [['dragenter', 'header'], ['dragenter', '#drop'], ['dragleave', 'header'], ['dragover', '#drop'],
    ['dragleave', '#drop'], ['dragenter', 'footer'], ['dragleave', 'footer']];
  assert.deepEqual(await dragged(steps), steps.map((step, i) => [...step, i < 4 || i === 5]));
  assert.deepEqual(session.problems, []);
});

test('a failure clears the result and says what went wrong, in a user\'s words', async () => {
  const gone = namedInput('gone.pal', crafted[0].bytes);
  const folder = path.join(path.dirname(gone.file), 'sprites');
  fs.mkdirSync(folder);
  // A file is kept in a second input, out of the page's sight, then removed from disk.
  await session.page.evaluate(() => {
    const stash = document.createElement('input');
    stash.type = 'file';
    stash.id = 'stash';
    document.body.append(stash);
  });
  await (await session.page.$('#stash')).uploadFile(gone.file);
  fs.rmSync(gone.file);
  const cases = [
    { what: 'a folder dropped', message: 'sprites is a folder, not a file.', drop: async () => {
      const cdp = await session.page.createCDPSession();
      const data = { items: [], files: [folder], dragOperationsMask: 1 };
      for (const type of ['dragEnter', 'dragOver', 'drop']) {
        await cdp.send('Input.dispatchDragEvent', { type, x: 100, y: 100, data });
      }
    } },
    { what: 'a file removed after it was chosen',
      message: 'The file gone.pal could not be read from disk: it may have been moved, removed or changed since it was chosen.',
      drop: () => session.page.evaluate(() => {
        const data = new DataTransfer();
        data.items.add(document.getElementById('stash').files[0]);
        document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
      }) },
  ];
  // Only Chromium's DevTools protocol drops a folder.
  for (const { what, message, drop } of cases.filter((c) => engine === 'chromium' || c.what !== 'a folder dropped')) {
    await session.choose(craftedInput('comma.pal').file);
    const before = await session.runCount();
    await drop();
    await session.waitForRun(before);
    const shown = await session.shown();
    assert.equal(shown.status, message, what);
    assert.equal(shown.resultHidden, true, what);
    assert.deepEqual(shown.files, [], what);
    assert.equal(await session.page.$('#files a[href^="blob:"]'), null, what);
  }
  await session.page.evaluate(() => document.getElementById('stash').remove());
  assert.deepEqual(session.problems, []);
});

test('a browser without WebAssembly is told so at load, before any file is chosen', async () => {
  const jitless = await openSession(pageFile, engine === 'firefox' ? { 'javascript.options.wasm': false } : ['--js-flags=--jitless']);
  try {
    await jitless.page.waitForFunction(() => 'unsupported' in document.body.dataset, { timeout: 5000 });
    const state = await jitless.page.evaluate(() => ({
      alert: document.getElementById('unsupported').textContent,
      visible: document.getElementById('unsupported').checkVisibility(),
      disabled: document.getElementById('file').disabled,
    }));
    assert.deepEqual(state, {
      alert: 'This browser cannot run the converter: it has WebAssembly turned off, or does not have it.',
      visible: true,
      disabled: true,
    });
    assert.deepEqual(jitless.problems, []);
  } finally {
    await jitless.close();
  }
  assert.equal(await session.page.evaluate(() => document.getElementById('unsupported').hidden), true);
});
