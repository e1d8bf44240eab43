// Writes the one-file page: page.html with its style, its script and the module (as base64)
// inlined, so that it opens from disk and asks for nothing.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const kLimit = 64 * 1024;
const [moduleFile, output] = process.argv.slice(2);
const here = __dirname;
const read = (name) => fs.readFileSync(path.join(here, name), 'utf8');

const parts = {
  STYLE: read('page.css').trim(),
  DRIVER: read('driver.js').trim(),
  MODULE: fs.readFileSync(moduleFile).toString('base64'),
  PAGE: read('page.js').trim(),
};
const page = read('page.html').replace(/\/\*@(\w+)@\*\//g, (_, name) => parts[name]);
fs.writeFileSync(output, page);

const size = Buffer.byteLength(page);
if (size > kLimit) {
  console.error(`${output} is ${size} bytes, over the ${kLimit} allowed`);
  process.exit(1);
}
console.log(`${path.basename(output)}: ${size} bytes (module ${fs.statSync(moduleFile).size} bytes)`);
