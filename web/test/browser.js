// Starts the system's Chromium or Firefox ESR, headless, through puppeteer-core (Chromium over
// its DevTools protocol, Firefox over WebDriver BiDi), with a fresh profile and everything that
// could reach the network on its own turned off.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

let puppeteer;
try {
  puppeteer = require('puppeteer-core');
} catch {
  throw new Error('puppeteer-core is missing: run npm ci in web/ first');
}

// The engine the tests run in: HUEBRIDGE_ENGINE is chromium (the default) or firefox. Where
// the engines differ, a test says which engine its rule belongs to with `onlyIn`.
const engine = process.env.HUEBRIDGE_ENGINE || 'chromium';
if (!['chromium', 'firefox'].includes(engine)) {
  throw new Error(`HUEBRIDGE_ENGINE is ${engine}: it is chromium or firefox`);
}

// For node:test's `skip`: false in `wanted`, else why the test does not run.
const onlyIn = (wanted, why) => (engine === wanted ? false : `${why}: a rule of ${wanted}`);

function executable() {
  if (engine === 'firefox') {
    const firefox = process.env.HUEBRIDGE_FIREFOX || '/usr/bin/firefox-esr';
    if (!fs.existsSync(firefox)) {
      throw new Error(`no Firefox at ${firefox}: install firefox-esr or set HUEBRIDGE_FIREFOX`);
    }
    return firefox;
  }
  if (process.env.HUEBRIDGE_CHROMIUM) {
    return process.env.HUEBRIDGE_CHROMIUM;
  }
  const candidates = ['/usr/bin/chromium'];
  for (const directory of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      candidates.push(path.join(directory, name));
    }
  }
  const found = candidates.find((file) => fs.existsSync(file));
  if (!found) {
    throw new Error('no Chromium found: install chromium or set HUEBRIDGE_CHROMIUM');
  }
  return found;
}

// Firefox's own calls home, turned off as Chromium's are by its switches.
const kFirefoxPreferences = {
  'app.update.enabled': false,
  'browser.safebrowsing.malware.enabled': false,
  'browser.safebrowsing.phishing.enabled': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'extensions.update.enabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'toolkit.telemetry.enabled': false,
  // A download is saved at once, with no dialog.
  'browser.download.useDownloadDir': true,
  'browser.download.always_ask_before_handling_new_types': false,
};

// `extra` are further Chromium switches, such as --js-flags=--jitless to turn WebAssembly off,
// or for Firefox, preferences.
async function launch(extra = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `huebridge-${engine}-`));
  if (engine === 'firefox') {
    const browser = await puppeteer.launch({ browser: 'firefox', executablePath: executable(), headless: true,
      userDataDir: profile, extraPrefsFirefox: { ...kFirefoxPreferences, ...(Array.isArray(extra) ? {} : extra) } });
    const close = async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    };
    return { browser, close };
  }
  const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', ...extra];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  const browser = await puppeteer.launch({ executablePath: executable(), headless: true, userDataDir: profile, args });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  };
  return { browser, close };
}

// Opens the page from disk and records every request other than the page itself, and every
// console error and uncaught exception into `problems`.
async function openPage(browser, file, problems) {
  const page = await browser.newPage();
  const url = `file://${file}`;
  page.on('request', (request) => {
    // The page's own download links are blob: URLs; nothing else may be asked for.
    if (request.url() !== url && !request.url().startsWith('blob:')) {
      problems.push(`request: ${request.url()}`);
    }
  });
  page.on('console', (message) => {
    if (message.type() === 'error') {
      problems.push(`console error: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

// A browser with the page open and its downloads saved to a fresh directory, and what the
// page tests do with it: choose files, read what the page shows, download what it offers.
async function openSession(file, extra = []) {
  const launched = await launch(extra);
  const problems = [];
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), 'huebridge-downloads-'));
  const downloads = { began: false, finished: null };
  let page;
  if (engine === 'firefox') {
    // Firefox tells no download's end over WebDriver BiDi here: the folder is watched instead.
    const context = await launched.browser.createBrowserContext({ downloadBehavior: { policy: 'allow', downloadPath: directory } });
    page = await openPage(context, file, problems);
  } else {
    page = await openPage(launched.browser, file, problems);
    const cdp = await launched.browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: directory, eventsEnabled: true });
    cdp.on('Browser.downloadWillBegin', () => { downloads.began = true; });
    cdp.on('Browser.downloadProgress', (event) => {
      if (event.state === 'completed' || event.state === 'canceled') {
        downloads.finished?.(event.state);
      }
    });
  }

  // In Firefox, a download has begun once a file is in the folder, and is done once only one
  // is and it is not a .part file: Firefox writes the bytes to NAME.part beside an empty NAME,
  // then moves the one over the other.
  function watch(resolve) {
    const look = () => {
      const names = fs.readdirSync(directory);
      if (names.length > 0) {
        downloads.began = true;
      }
      if (names.length === 1 && !names[0].endsWith('.part')) {
        resolve('completed');
        return;
      }
      setTimeout(look, 10).unref();
    };
    look();
  }

  const runCount = () => page.evaluate(() => Number(document.body.dataset.run || 0));
  const waitForRun = (before, timeout = 30000) =>
    page.waitForFunction((n) => Number(document.body.dataset.run || 0) > n, { timeout }, before);

  // Chooses the files through the file input and waits for the page to finish with them.
  async function choose(files, timeout = 30000) {
    const before = await runCount();
    const input = await page.$('#file');
    await input.uploadFile(...[files].flat());
    await waitForRun(before, timeout);
  }

  // What the page shows now: the files listed, and the colours of the one selected.
  function shown() {
    return page.evaluate(() => ({
      status: document.getElementById('status').textContent,
      resultHidden: document.getElementById('result').hidden,
      files: [...document.querySelectorAll('#files > li')].map((item) => ({
        name: item.querySelector('.name')?.textContent ?? null,
        download: item.querySelector('.download')?.getAttribute('download') ?? null,
        linkText: item.querySelector('.download')?.textContent ?? null,
        href: item.querySelector('.download')?.href ?? null,
        stop: item.querySelector('.stop').textContent,
        savedAs: item.querySelector('.saved-as')?.hidden === false ? item.querySelector('.saved-as').textContent : null,
        selected: item.classList.contains('selected'),
      })),
      zip: document.getElementById('all').hidden ? null : document.getElementById('zip').getAttribute('download'),
      coloursOf: document.getElementById('colours-name').textContent,
      swatches: [...document.querySelectorAll('#grid [data-entry]')].map((s) => ({
        entry: Number(s.dataset.entry),
        colour: getComputedStyle(s).backgroundColor,
        carried: s.classList.contains('carried'),
        label: s.getAttribute('aria-label'),
      })),
    }));
  }

  // Clicks a link and returns the file it saved: its name (null if the browser cancelled it)
  // and its bytes.
  async function download(selector, what = '') {
    for (const name of fs.readdirSync(directory)) {
      fs.rmSync(path.join(directory, name));
    }
    // Chromium lets a burst of clicks start only ten downloads or so; a click that started none
    // is made again.
    let state = 'not started';
    for (let attempt = 0; attempt < 5 && state === 'not started'; ++attempt) {
      downloads.began = false;
      const finished = new Promise((resolve) => {
        downloads.finished = resolve;
        if (engine === 'firefox') {
          watch(resolve);
        }
        setTimeout(() => resolve(downloads.began ? 'not finished after 10 s' : 'not started'), downloads.began ? 10000 : 1000).unref();
      });
      await page.click(selector);
      state = await finished;
    }
    if (state === 'canceled') {
      return { name: null, bytes: null };
    }
    if (state !== 'completed') {
      throw new Error(`${what}: download ${state}`);
    }
    const saved = fs.readdirSync(directory);
    if (saved.length !== 1) {
      throw new Error(`${what}: ${saved.length} files saved`);
    }
    return { name: saved[0], bytes: fs.readFileSync(path.join(directory, saved[0])) };
  }

  const close = async () => {
    await launched.close();
    fs.rmSync(directory, { recursive: true, force: true });
  };
  return { browser: launched.browser, engine, page, problems, choose, shown, download, runCount, waitForRun, close };
}

module.exports = { engine, onlyIn, launch, openPage, openSession };
