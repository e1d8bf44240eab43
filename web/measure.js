// Measures the page for docs/performance.md, by hand, never as a test: its size, the time from
// a file chosen to the swatches shown, the module's conversion time, and, against a small
// palette, the memory and time that large files take: sparse files of 4 GiB and of 16 GiB, the
// second in a visible tab and in a hidden one, and 1 GiB of one token, of NUL bytes and of one
// number's digits. Each large file's download is compared with the command line's output. Run
// from the top directory after the web build:
//   node web/measure.js build/web [HUEBRIDGE]
// HUEBRIDGE is the command line to compare with; the web build's own native build by default.
// HUEBRIDGE_MEASURE_ONLY, a regular expression, keeps the large files whose names it matches.
// The large files are made in a temporary directory, one at a time, and removed.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const HueBridge = require('./driver.js');
const { launch, openPage } = require('./test/browser.js');
const { header, palette } = require('./test/support.js');

const { execFileSync } = require('node:child_process');

const build = path.resolve(process.argv[2] || 'build/web');
const pageFile = path.join(build, 'huebridge.html');
const moduleFile = path.join(build, 'web', 'huebridge.wasm');
const native = path.resolve(process.argv[3] || path.join(build, 'web', 'host', 'huebridge'));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'huebridge-measure-'));

// The benchmark's typical palette: 256 colours with CR LF line ends.
const typical = Buffer.from(`${header}${palette(256)}`);
const typicalFile = path.join(work, 'typical.pal');
fs.writeFileSync(typicalFile, typical);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The raw module calls for one conversion of `bytes` held whole, in microseconds per conversion.
function moduleTime(exports, bytes, runs) {
  const convert = () => {
    exports.begin();
    // piece() may grow the memory, which replaces its buffer: take the buffer after it.
    const at = exports.piece(bytes.length);
    new Uint8Array(exports.memory.buffer, at, bytes.length).set(bytes);
    exports.push(bytes.length, 1);
  };
  for (let i = 0; i < 1000; ++i) {
    convert();
  }
  const start = performance.now();
  for (let i = 0; i < runs; ++i) {
    convert();
  }
  return ((performance.now() - start) * 1000) / runs;
}

async function inNode() {
  const { instance } = await WebAssembly.instantiate(fs.readFileSync(moduleFile), {});
  const samples = [];
  for (let round = 0; round < 9; ++round) {
    samples.push(moduleTime(instance.exports, typical, 20000));
  }
  return samples;
}

// Peak resident memory of the renderer processes under `browser`, in KiB, from /proc.
function rendererPeak(browser) {
  const browserPid = browser.process().pid;
  const parentOf = (pid) => Number(/^PPid:\s+(\d+)/m.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
  let peak = 0;
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) {
        continue;
      }
      // Renderers are started by the zygote, which the browser started.
      let ancestor = Number(pid);
      for (let depth = 0; depth < 4 && ancestor > 1 && ancestor !== browserPid; ++depth) {
        ancestor = parentOf(ancestor);
      }
      if (ancestor === browserPid) {
        const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
        peak = Math.max(peak, Number(/^VmHWM:\s+(\d+)/m.exec(status)[1]));
      }
    } catch {
      // The process ended meanwhile.
    }
  }
  return peak;
}

async function choose(page, file) {
  const before = await page.evaluate(() => Number(document.body.dataset.run || 0));
  await (await page.$('#file')).uploadFile(file);
  // Watched for changes, not at each frame: a hidden tab draws none. Each wait ends before the
  // browser's protocol gives up on a call (180 s), and is made again, for up to 10 minutes.
  for (const deadline = Date.now() + 600000; ;) {
    try {
      await page.waitForFunction((n) => Number(document.body.dataset.run || 0) > n, { timeout: 60000, polling: 'mutation' }, before);
      return;
    } catch (error) {
      if (error.name !== 'TimeoutError' || Date.now() > deadline) {
        throw error;
      }
    }
  }
}

async function inChromium() {
  const chromium = await launch();
  const problems = [];
  const page = await openPage(chromium.browser, pageFile, problems);
  // From the change event on the file input to the frame after the swatches were filled in.
  const times = [];
  for (let i = 0; i < 25; ++i) {
    await page.evaluate(() => {
      window.measured = new Promise((resolve) => {
        let chosen = 0;
        window.addEventListener('change', () => { chosen = performance.now(); }, { capture: true, once: true });
        new MutationObserver((_, observer) => {
          observer.disconnect();
          requestAnimationFrame(() => resolve(performance.now() - chosen));
        }).observe(document.body, { attributes: true, attributeFilter: ['data-run'] });
      });
    });
    await choose(page, typicalFile);
    times.push(await page.evaluate(() => window.measured));
  }
  // The same raw module calls as in Node, in the page's own engine.
  const inPage = await page.evaluate(async (source, bytes) => {
    const moduleTime = new Function(`return ${source}`)();
    const deflated = Uint8Array.from(atob(kModuleDeflated), (c) => c.charCodeAt(0));
    const unpacked = new Blob([deflated]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
    const { instance } = await WebAssembly.instantiate(await new Response(unpacked).arrayBuffer(), {});
    const samples = [];
    for (let round = 0; round < 9; ++round) {
      samples.push(moduleTime(instance.exports, new Uint8Array(bytes), 20000));
    }
    return samples;
  }, moduleTime.toString(), [...typical]);
  await chromium.close();
  return { times, problems, inPage };
}

// A fresh browser for each file, so that each peak is that file's alone; with `hidden`, another
// tab is in front while the page reads. Returns the peak, the time, the longest task, the
// page's sentence and the bytes it downloads.
async function peakFor(file, hidden = false) {
  const chromium = await launch();
  const page = await openPage(chromium.browser, pageFile, []);
  if (hidden) {
    await (await chromium.browser.newPage()).bringToFront();
    if (await page.evaluate(() => document.visibilityState) !== 'hidden') {
      throw new Error('the page is not hidden behind the other tab');
    }
  }
  const downloads = fs.mkdtempSync(path.join(work, 'downloads-'));
  const session = await chromium.browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
  const downloaded = new Promise((resolve) => {
    session.on('Browser.downloadProgress', (event) => {
      if (event.state === 'completed' || event.state === 'canceled') {
        resolve(event.state);
      }
    });
  });
  // The longest stretch the page's thread was busy without a break, while it converted.
  await page.evaluate(() => {
    window.longest = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        window.longest = Math.max(window.longest, entry.duration);
      }
    }).observe({ type: 'longtask' });
  });
  const started = Date.now();
  await choose(page, file);
  const seconds = (Date.now() - started) / 1000;
  const longest = await page.evaluate(() => window.longest);
  const stop = await page.evaluate(() => document.querySelector('#files .stop').textContent);
  const peak = rendererPeak(chromium.browser);
  await page.bringToFront();
  await page.click('#files a.download');
  if (await downloaded !== 'completed') {
    throw new Error(`the download of ${file} did not complete`);
  }
  const [saved] = fs.readdirSync(downloads);
  const bytes = fs.readFileSync(path.join(downloads, saved));
  await chromium.close();
  return { peak, seconds, stop, longest, bytes };
}

// The module alone in Node, fed the file as the page feeds it, in pieces of 1 MiB: its memory
// afterwards, and the time.
async function moduleFor(converter, file) {
  const started = performance.now();
  const result = await converter.check(fs.createReadStream(file, { highWaterMark: 1 << 20 }));
  return { memory: converter.memorySize(), seconds: (performance.now() - started) / 1000, palette: result.palette };
}

// Writes `size` bytes of `run` (repeated) to `out`, a MiB at a time.
function writeRun(out, run, size) {
  const mebibyte = Buffer.alloc(1 << 20, run);
  for (let written = 0; written < size; written += mebibyte.length) {
    fs.writeSync(out, mebibyte, 0, Math.min(mebibyte.length, size - written));
  }
}

// Each large file, made when it is measured: its name and how to write it.
const gibibyte = 1 << 30;
// The run stands in place of the signature: the rest of the header and the colours follow it.
const afterSignature = typical.subarray(typical.indexOf('\r\n'));
const largeFiles = [
  ['4 GiB sparse file', (file) => execFileSync('truncate', ['-s', '4G', file])],
  ['16 GiB sparse file', (file) => execFileSync('truncate', ['-s', '16G', file])],
  ['16 GiB sparse file, hidden tab', (file) => execFileSync('truncate', ['-s', '16G', file]), { hidden: true }],
  ['64 GiB sparse file, hidden tab', (file) => execFileSync('truncate', ['-s', '64G', file]), { hidden: true }],
  ['1 GiB of one token, then the palette', (file) => {
    const out = fs.openSync(file, 'w');
    writeRun(out, 'A', gibibyte);
    fs.writeSync(out, afterSignature);
    fs.closeSync(out);
  }],
  ['1 GiB of NUL bytes, then the palette', (file) => {
    const out = fs.openSync(file, 'w');
    writeRun(out, 0, gibibyte);
    fs.writeSync(out, afterSignature);
    fs.closeSync(out);
  }],
  // The first entry's red is one number of 1 GiB of decimal digits, read modulo 2 to the 32.
  ['1 GiB of one number\'s digits in the first entry', (file) => {
    const out = fs.openSync(file, 'w');
    fs.writeSync(out, `${header}1`);
    writeRun(out, '0123456789', gibibyte);
    fs.writeSync(out, ` 2 3\r\n${palette(255)}`);
    fs.closeSync(out);
  }],
];

function report(name, { peak, seconds, stop, longest, bytes }, inNode, expected, baseline) {
  const same = Buffer.compare(bytes, expected) === 0 && Buffer.compare(Buffer.from(inNode.palette), expected) === 0;
  console.log(`${name}: renderer peak ${(peak / 1024).toFixed(1)} MiB` +
    `${baseline === undefined ? '' : ` (${((peak - baseline) / 1024).toFixed(1)} MiB over the 3 KB palette)`}, ` +
    `converted in ${seconds.toFixed(2)} s, longest task ${longest === 0 ? 'under 50 ms' : `${longest.toFixed(0)} ms`}; ` +
    `module in Node: ${(inNode.memory / 1024).toFixed(0)} KiB of memory, ${inNode.seconds.toFixed(2)} s; ` +
    `${same ? 'the command line\'s bytes' : 'NOT THE COMMAND LINE\'S BYTES'}; ${stop}`);
  return same;
}

// The command line's output for `file`, which it writes beside it.
function nativeOutput(file) {
  execFileSync(native, [file]);
  const bytes = fs.readFileSync(`${file}.ms`);
  fs.rmSync(`${file}.ms`);
  return bytes;
}

async function main() {
  const size = fs.statSync(pageFile).size;
  console.log(`page: ${size} bytes (${(size / 1024).toFixed(1)} KiB), module ${fs.statSync(moduleFile).size} bytes`);
  console.log(`typical palette: ${typical.length} bytes`);
  const rounds = (samples) => `median ${median(samples).toFixed(2)} us per conversion ` +
    `(${Math.min(...samples).toFixed(2)} to ${Math.max(...samples).toFixed(2)} over 9 rounds of 20000)`;
  console.log(`module in Node: ${rounds(await inNode())}`);

  const { times, problems, inPage } = await inChromium();
  console.log(`module in Chromium: ${rounds(inPage)}`);
  console.log(`file chosen to swatches shown in Chromium: median ${median(times).toFixed(1)} ms, ` +
    `min ${Math.min(...times).toFixed(1)} ms, max ${Math.max(...times).toFixed(1)} ms over ${times.length} runs`);
  if (problems.length) {
    console.log('problems:', problems);
  }

  // A fresh module for each file, so that its memory is that file's alone.
  const fresh = async () => HueBridge.load(fs.readFileSync(moduleFile));
  // The small palette in each kind of tab, which the large files of that kind are measured against.
  const baseline = {};
  let allSame = true;
  for (const hidden of [false, true]) {
    const small = await peakFor(typicalFile, hidden);
    allSame = report(`3 KB palette${hidden ? ', hidden tab' : ''}`, small, await moduleFor(await fresh(), typicalFile),
      nativeOutput(typicalFile)) && allSame;
    baseline[hidden] = small.peak;
  }
  const only = new RegExp(process.env.HUEBRIDGE_MEASURE_ONLY ?? '');
  for (const [name, make, { hidden = false } = {}] of largeFiles.filter(([name]) => only.test(name))) {
    const file = path.join(work, 'large.pal');
    make(file);
    const expected = nativeOutput(file);
    allSame = report(name, await peakFor(file, hidden), await moduleFor(await fresh(), file), expected, baseline[hidden]) && allSame;
    fs.rmSync(file);
  }
  fs.rmSync(work, { recursive: true, force: true });
  if (!allSame) {
    process.exitCode = 1;
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
