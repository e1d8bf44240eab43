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
  // A cut stem loses the dots it then ends in, which would run into the extensions.
  function shortened(stem, rest, fits) {
    const characters = [...stem];
    if (fits(stem + rest)) {
      return stem + rest;
    }
    while (characters.length > 0 && (!fits(characters.join('') + rest) || characters.at(-1) === '.')) {
      characters.pop();
    }
    return characters.join('') + rest;
  }

  // The extensions of the command line's `output` name, which a shortened name keeps: the
  // input's own (a short one, and not a dot that starts the name) and ".ms".
  function extensions(output) {
    const dot = output.lastIndexOf('.', output.length - '.ms'.length - 1);
    return dot > 0 && output.length - dot <= 16 ? output.slice(dot) : '.ms';
  }

  // For a download's `name`, whose `ending` a shortened name keeps (by default that of a
  // command line's output): the name to give the browser, the name it saves, and why they
  // differ from `name` ('renamed', 'too long'), or null when they do not.
  function forDownload(name, ending = extensions(name)) {
    if (utf8Length(saved(name)) > kLongest) {
      const offered = shortened(name.slice(0, -ending.length), ending, (one) => utf8Length(saved(one)) <= kLongest);
      return { offered, saved: saved(offered), change: 'too long' };
    }
    const kept = saved(name);
    return { offered: name, saved: kept, change: kept === name ? null : 'renamed' };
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
      const ending = extensions(plain);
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
