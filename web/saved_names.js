// What Chromium saves a download as, which the page tells beside a link when it is not the
// command line's name. A plain script for the page.
'use strict';

const SavedNames = (() => {
  // Measured on Linux: these characters become '_', dots at either end are dropped, then
  // white space or '~' as the first or the last character becomes '_'; a name of more than
  // 244 bytes of UTF-8 is not saved at all.
  const kReplaced = /["*:<>?\\|/\p{Cc}\p{Cf}\p{Noncharacter_Code_Point}]/gu;
  const kLongest = 244;
  const utf8Length = (text) => new TextEncoder().encode(text).length;

  function saved(name) {
    return name.replace(kReplaced, '_').replace(/^\.+|\.+$/g, '')
      .replace(/^[\p{White_Space}~]|[\p{White_Space}~]$/gu, '_');
  }

  // A name short enough to be saved: cut a whole character at a time before its ".ms".
  function shortened(name) {
    const characters = [...name.slice(0, -'.ms'.length)];
    while (utf8Length(saved(characters.join('') + '.ms')) > kLongest) {
      characters.pop();
    }
    return characters.join('') + '.ms';
  }

  // For the command line's `output` name: the name to give the browser, the name it saves,
  // and why they differ from `output` ('renamed', 'too long'), or null when they do not.
  function forDownload(output) {
    if (utf8Length(saved(output)) > kLongest) {
      const offered = shortened(output);
      return { offered, saved: saved(offered), change: 'too long' };
    }
    const name = saved(output);
    return { offered: output, saved: name, change: name === output ? null : 'renamed' };
  }

  return { forDownload, kLongest };
})();
