// Writes the one-file page: page.html with its style, its script, the zip library and the
// module (deflated, as base64) inlined, so that it opens from disk and asks for nothing. The policy in
// the page allows that one script and that one style by their hashes, and nothing else.
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const kLimit = 64 * 1024;
const [moduleFile, output] = process.argv.slice(2);
const here = __dirname;
const read = (name) => fs.readFileSync(path.join(here, name), 'utf8').trim();

// client-zip's script build defines one variable, downloadZip; it stays inside ClientZip.
const zipDirectory = path.join(here, 'node_modules', 'client-zip');
if (!fs.existsSync(zipDirectory)) {
  throw new Error('client-zip is missing: run npm ci in web/ first');
}
const zipVersion = JSON.parse(fs.readFileSync(path.join(zipDirectory, 'package.json'), 'utf8')).version;
const zipLicence = fs.readFileSync(path.join(zipDirectory, 'LICENSE.txt'), 'utf8').trim();
const zipLibrary = [
  `/*! client-zip ${zipVersion}, MIT licence:`,
  zipLicence.replaceAll('*/', '* /'),
  '*/',
  'const ClientZip = (() => {',
  fs.readFileSync(path.join(zipDirectory, 'worker.js'), 'utf8').trim(),
  'return { downloadZip };',
  '})();',
].join('\n');

const style = read('page.css');
const script = [
  read('driver.js'),
  read('colour_grid.js'),
  read('saved_names.js'),
  zipLibrary,
  // Deflated, which takes the module to about a third: the page unpacks it as it loads.
  `const kModuleDeflated = '${zlib.deflateRawSync(fs.readFileSync(moduleFile), { level: 9 }).toString('base64')}';`,
  read('page.js'),
].join('\n');
if (script.includes('</script') || style.includes('</style')) {
  throw new Error('the script or the style would end its element early');
}

const hash = (text) => `sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}`;
const parts = { STYLE: style, SCRIPT: script, STYLE_HASH: hash(style), SCRIPT_HASH: hash(script) };
const page = read('page.html').replace(/\/\*@(\w+)@\*\//g, (_, name) => parts[name]) + '\n';
fs.writeFileSync(output, page);

const size = Buffer.byteLength(page);
if (size > kLimit) {
  console.error(`${output} is ${size} bytes, over the ${kLimit} allowed`);
  process.exit(1);
}
console.log(`${path.basename(output)}: ${size} bytes (module ${fs.statSync(moduleFile).size} bytes)`);
