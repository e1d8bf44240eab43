// Starts the system's Chromium, headless, through puppeteer-core, with a fresh profile and
// everything that could reach the network on its own turned off.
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

function chromium() {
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

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'huebridge-chromium-'));
  const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic'];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  const browser = await puppeteer.launch({ executablePath: chromium(), headless: true, userDataDir: profile, args });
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

module.exports = { launch, openPage };
