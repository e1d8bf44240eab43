// The names the page's files are saved under: what Chromium saves a download as, which the page
// tells beside a link when it is not the command line's name, and the names of the entries of
// the zip. A plain script for the page, and a CommonJS module for Node.
'use strict';

const SavedNames = (() => {
  // Measured on Linux: these characters become '_', dots at either end are dropped, then
  // white space or '~' as the first or the last character becomes '_'; a name of more than
  // 244 bytes of UTF-8 is not saved at all.
  const kReplaced = /["*:<>?\\|/\p{Cc}\p{Cf}\p{Noncharacter_Code_Point}]/gu;
  const kLongest = 244;
  // What a file system takes as a name: 255 bytes, and no separator or control character,
  // which unzipping tools read as a folder or drop.
  const kEntryReplaced = /[/\\\p{Cc}]|\p{Surrogate}/gu;
  const kLongestEntry = 255;
  const utf8Length = (text) => new TextEncoder().encode(text).length;

  function saved(name) {
    return name.replace(kReplaced, '_').replace(/^\.+|\.+$/g, '')
      .replace(/^[\p{White_Space}~]|[\p{White_Space}~]$/gu, '_');
  }

  // `stem` shortened, a whole character at a time from its end, until it `fits` before `rest`.
  function shortened(stem, rest, fits) {
    const characters = [...stem];
    while (!fits(characters.join('') + rest)) {
      characters.pop();
    }
    return characters.join('') + rest;
  }

  // For the command line's `output` name: the name to give the browser, the name it saves,
  // and why they differ from `output` ('renamed', 'too long'), or null when they do not.
  function forDownload(output) {
    if (utf8Length(saved(output)) > kLongest) {
      const offered = shortened(output.slice(0, -'.ms'.length), '.ms', (name) => utf8Length(saved(name)) <= kLongest);
      return { offered, saved: saved(offered), change: 'too long' };
    }
    const name = saved(output);
    return { offered: output, saved: name, change: name === output ? null : 'renamed' };
  }

  // The zip's entry names for the command line's `outputs` names, in order: each a plain file
  // name that every unzipping tool extracts as it is, shortened as a download is, and no two
  // alike where case is not told apart. A repeat is told by its number before its extensions,
  // as browsers name a second download: "palette (2).pal.ms".
  function forZip(outputs) {
    const taken = new Set();
    const key = (name) => name.normalize('NFC').toLowerCase();
    const fits = (name) => utf8Length(name) <= kLongestEntry;
    return outputs.map((output) => {
      const plain = output.replace(kEntryReplaced, '_');
      // The input's own extension stays with the ".ms", unless its only dot starts the name.
      const dot = plain.lastIndexOf('.', plain.length - '.ms'.length - 1);
      const ending = dot > 0 && plain.length - dot <= 16 ? plain.slice(dot) : '.ms';
      const stem = plain.slice(0, -ending.length);
      for (let n = 1; ; ++n) {
        const name = shortened(stem, `${n === 1 ? '' : ` (${n})`}${ending}`, fits);
        if (!taken.has(key(name))) {
          taken.add(key(name));
          return name;
        }
      }
    });
  }

  return { forDownload, forZip, kLongest };
})();

if (typeof module !== 'undefined') {
  module.exports = SavedNames;
}
