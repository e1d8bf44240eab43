// The page's own words about files: what Chromium saves a download as, what went wrong with a
// file, what a choice took, and which of several files of one name a control is for. Every
// word about a palette's colours is the module's.
const PageWords = (() => {
  // Text with file names in it; each name is isolated, so that no name reorders the words around it.
  const named = (name) => {
    const bdi = document.createElement('bdi');
    bdi.textContent = name;
    return bdi;
  };

  // The sentence beside a download whose name Chromium changes.
  function savedAs({ saved, change }) {
    if (change === 'too long') {
      return [`Chromium cancels the download of a name over ${SavedNames.kLongest} bytes, so it is offered as `,
        named(saved), '.'];
    }
    return ['Chromium saves it as ', named(saved),
      ': it drops dots at the start of a name, and replaces some characters (such as "<>\\:*?|" and' +
      ' control characters) and white space or "~" at either end.'];
  }

  // What went wrong, in a user's words.
  function failure(taken, error) {
    const name = named(taken.file.name);
    if (error.folder) {
      return [name, ' is a folder, not a file.'];
    }
    if (error.changed) {
      return ['The file ', name, ' changed while it was read; choose it again.'];
    }
    if (error.reading) {
      return ['The file ', name, ' could not be read from disk: it may have been moved, removed or changed since it was chosen.'];
    }
    return ['Something went wrong inside the page while converting ', name, ` (${error.message}).`];
  }

  // What the file input says it took: the names, up to a few.
  function took(names) {
    const shown = names.length > 4 ? names.slice(0, 3) : names;
    return ['Taken: ', ...shown.flatMap((name, i) => [i === 0 ? '' : ', ', named(name)]),
      ...(shown.length < names.length ? [` and ${names.length - shown.length} more`] : [])];
  }

  // For the controls of each file whose name comes more than once: which of them it is.
  function which(names) {
    return names.map((name, i) => (names.indexOf(name) === names.lastIndexOf(name) ? '' : `, file ${i + 1} of ${names.length}`));
  }

  return { named, savedAs, failure, took, which };
})();
