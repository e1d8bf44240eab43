// The page: converts every file chosen or dropped, in order, lists each with its download and
// its sentence, and shows the colours of the one selected. A new choice replaces the one before.
(() => {
  const $ = (id) => document.getElementById(id);
  const input = $('file');
  const drop = $('drop');
  const grid = ColourGrid.create($('grid'), $('detail'));

  // Text with file names in it; each name is isolated, so that no name reorders the words around it.
  const named = (name) => {
    const bdi = document.createElement('bdi');
    bdi.textContent = name;
    return bdi;
  };
  const say = (element, ...parts) => element.replaceChildren(...parts);

  const bytes = (count) => `${count.toLocaleString('en')} ${count === 1 ? 'byte' : 'bytes'}`;
  const sentence = (text) => text.charAt(0).toUpperCase() + text.slice(1) + '.';

  // A browser that cannot run the converter says so now, not when a file is chosen.
  function loadConverter() {
    if (typeof WebAssembly !== 'object') {
      return Promise.reject(new Error('it has WebAssembly turned off, or does not have it'));
    }
    if (typeof DecompressionStream !== 'function') {
      return Promise.reject(new Error('it cannot unpack the converter (it has no DecompressionStream)'));
    }
    const deflated = Uint8Array.from(atob(kModuleDeflated), (c) => c.charCodeAt(0));
    const unpacked = new Blob([deflated]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
    return new Response(unpacked).arrayBuffer().then((module) => HueBridge.load(module)).catch((error) => {
      throw new Error(`it could not start the converter's WebAssembly module (${error.message})`);
    });
  }
  const ready = loadConverter();
  ready.catch((error) => {
    $('unsupported').textContent = `This browser cannot run the converter: ${error.message}.`;
    $('unsupported').hidden = false;
    input.disabled = true;
    drop.classList.add('off');
    document.body.dataset.unsupported = '';
  });

  // The blob: URLs of what is shown, given back when it is replaced.
  let urls = [];
  function link(anchor, blob) {
    const url = URL.createObjectURL(blob);
    urls.push(url);
    anchor.href = url;
  }

  function clearResults() {
    urls.forEach((url) => URL.revokeObjectURL(url));
    urls = [];
    $('result').hidden = true;
    $('files').replaceChildren();
    $('all').hidden = true;
    $('zip').removeAttribute('href');
  }

  function select(item, name, result) {
    for (const other of $('files').querySelectorAll('.pick')) {
      other.setAttribute('aria-pressed', String(other === item.querySelector('.pick')));
    }
    for (const other of $('files').children) {
      other.classList.toggle('selected', other === item);
    }
    $('colours-name').textContent = name;
    const carried = grid.show(result.entries);
    $('carried-text').textContent = carried === 0
      ? 'Every entry was read from the file.'
      : `${carried} of 256 entries keep values carried over from before: fewer than three numbers were read for them.`;
    $('carried').classList.toggle('none', carried === 0);
  }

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

  // Each finding set apart by an icon and a word as well as a colour; one that concerns entries
  // picks them out in the grid when its place is chosen.
  const kIcon = { error: '\u2716', warning: '\u26a0', note: '\u2139' };
  function listFindings(list, findings, choose) {
    for (const finding of findings) {
      const item = document.createElement('li');
      item.className = `finding ${finding.severity}`;
      Object.assign(item.dataset, { severity: finding.severity, line: finding.line, column: finding.column });
      const icon = kIcon[finding.severity];
      const word = finding.severity.charAt(0).toUpperCase() + finding.severity.slice(1);
      const mark = document.createElement('span');
      mark.className = 'icon';
      mark.setAttribute('aria-hidden', 'true');
      mark.textContent = icon;
      const severity = document.createElement('strong');
      severity.textContent = `${word}:`;
      const place = document.createElement(finding.firstEntry > 0 ? 'button' : 'span');
      place.className = 'place';
      place.textContent = `line ${finding.line}, column ${finding.column}`;
      if (finding.firstEntry > 0) {
        place.type = 'button';
        const entries = finding.firstEntry === finding.lastEntry
          ? `entry ${finding.firstEntry}` : `entries ${finding.firstEntry} to ${finding.lastEntry}`;
        place.setAttribute('aria-label', `line ${finding.line}, column ${finding.column}: show ${entries}`);
        place.addEventListener('click', () => choose(finding.firstEntry, finding.lastEntry));
      }
      const text = document.createElement('span');
      text.className = 'sentence';
      text.textContent = finding.sentence;
      item.append(mark, ' ', severity, ' ', place, ': ', text);
      list.append(item);
    }
    list.hidden = findings.length === 0;
  }

  function listConverted(name, result) {
    const item = $('file-item').content.firstElementChild.cloneNode(true);
    const output = `${name}.ms`;
    const offered = SavedNames.forDownload(output);
    item.querySelector('.name bdi').textContent = name;
    item.querySelector('.stop').textContent = result.summary;
    listFindings(item.querySelector('.findings'), result.findings, (first, last) => {
      select(item, name, result);
      grid.pick(first, last);
    });
    const anchor = item.querySelector('.download');
    link(anchor, new Blob([result.palette], { type: 'application/octet-stream' }));
    anchor.download = offered.offered;
    anchor.querySelector('bdi').textContent = output;
    // The file is no palette, but the command line would still write this.
    if (result.findings.some((f) => f.severity === 'error')) {
      anchor.firstChild.textContent = 'Download what the command line writes, ';
    }
    item.querySelector('.size').textContent = `(${bytes(result.palette.length)})`;
    if (offered.change) {
      say(item.querySelector('.saved-as'), ...savedAs(offered));
      item.querySelector('.saved-as').hidden = false;
    }
    item.querySelector('.pick').addEventListener('click', () => select(item, name, result));
    $('files').append(item);
    return item;
  }

  function listFailed(message) {
    const item = $('file-item').content.firstElementChild.cloneNode(true);
    item.classList.add('failed');
    item.querySelector('.name').remove();
    say(item.querySelector('.stop'), ...message);
    item.querySelector('.get').remove();
    item.querySelector('.pick-line').remove();
    $('files').append(item);
  }

  // What went wrong, in a user's words.
  function failure(taken, error) {
    const name = named(taken.file.name);
    if (taken.folder) {
      return [name, ' is a folder, not a file.'];
    }
    if (error.reading) {
      return ['The file ', name, ' could not be read from disk: it may have been moved, removed or changed since it was chosen.'];
    }
    return ['Something went wrong inside the page while converting ', name, ` (${error.message}).`];
  }

  // A turn of the event loop, without the delay a timer would add.
  function breather() {
    if (globalThis.scheduler && typeof scheduler.yield === 'function') {
      return scheduler.yield();
    }
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = resolve;
      channel.port2.postMessage(null);
    });
  }

  // The file's pieces, for as long as its choice is the latest. A piece that comes after a
  // later choice never reaches the converter, which that choice now uses.
  async function* pieces(file, signal) {
    let read = 0;
    const stream = HueBridge.pieces(file, undefined, signal);
    for (;;) {
      let next;
      try {
        next = await stream.next();
      } catch (error) {
        signal.throwIfAborted();
        throw Object.assign(error, { reading: true });
      }
      signal.throwIfAborted();
      if (next.done) {
        return;
      }
      read += next.value.length;
      // Large files take a moment; say how far the reading is.
      if (file.size > (16 << 20)) {
        say($('status'), 'Reading ', named(file.name), `… ${Math.floor((100 * read) / file.size)}%`);
      }
      yield next.value;
      // Pieces already read come back without a pause; this lets the page answer between them.
      await breather();
      signal.throwIfAborted();
    }
  }

  let latest = null;
  let runs = 0;

  // Converts the files of one choice in order, unless a later choice comes first.
  async function take(taken) {
    latest?.abort();
    const choice = new AbortController();
    latest = choice;
    const { signal } = choice;
    clearResults();
    const names = taken.map(({ file }) => file.name);
    say($('taken'), ...names.flatMap((name, i) => [i === 0 ? 'Taken: ' : ', ', named(name)]));
    say($('status'), ...(taken.length === 1
      ? ['Took ', named(names[0]), '.']
      : [`Took ${taken.length} files: `, ...names.flatMap((name, i) => [i === 0 ? '' : ', ', named(name)]), '.']));

    let converter;
    try {
      converter = await ready;
    } catch {
      return;
    }
    const done = [];
    const failed = [];
    for (const one of taken) {
      if (signal.aborted) {
        return;
      }
      say($('status'), 'Reading ', named(one.file.name), '…');
      try {
        if (one.folder) {
          throw new Error('a folder');
        }
        const result = await converter.convert(pieces(one.file, signal));
        const item = listConverted(one.file.name, result);
        done.push({ name: one.file.name, result, item });
      } catch (error) {
        if (signal.aborted) {
          return;
        }
        const message = failure(one, error);
        failed.push(message);
        listFailed(message);
      }
    }

    if (done.length > 0) {
      select(done[0].item, done[0].name, done[0].result);
      if (done.length > 1) {
        await offerZip(done, signal);
        if (signal.aborted) {
          return;
        }
      }
      $('result').hidden = false;
    }
    if (failed.length > 0 && done.length === 0) {
      // Nothing converted: the message alone, and no result area.
      clearResults();
      say($('status'), ...failed.flatMap((message, i) => (i === 0 ? message : [' ', ...message])));
    } else if (done.length === 1 && failed.length === 0) {
      const { findings, bytesRead, summary } = done[0].result;
      const serious = findings.filter((f) => f.severity !== 'note');
      say($('status'), 'Converted ', named(done[0].name), `: ${bytes(bytesRead)} read. ${summary}`,
        ...(serious.length === 0 ? [] : [` ${sentence(serious[0].sentence)}`]));
    } else {
      say($('status'), `Converted ${done.length} of ${taken.length} files.`);
    }
    document.body.dataset.run = String(++runs);
  }

  // One zip of every file converted, each under the name the command line would write.
  async function offerZip(done, signal) {
    const zip = await ClientZip.downloadZip(done.map(({ name, result }) => ({
      name: `${name}.ms`, input: result.palette, lastModified: new Date(),
    }))).blob();
    if (signal.aborted) {
      return;
    }
    link($('zip'), zip);
    $('zip').textContent = `Download all ${done.length} as palettes.zip`;
    $('zip-size').textContent = `(${bytes(zip.size)})`;
    $('all').hidden = false;
  }

  input.addEventListener('change', () => {
    if (input.files.length > 0) {
      take([...input.files].map((file) => ({ file, folder: false })));
    }
    // The same files chosen again are a change too.
    input.value = '';
  });

  // Files dropped anywhere are taken, never opened by the browser in place of the page.
  let depth = 0;
  document.addEventListener('dragenter', (event) => {
    event.preventDefault();
    drop.classList.toggle('over', ++depth > 0);
  });
  document.addEventListener('dragleave', () => {
    drop.classList.toggle('over', --depth > 0);
  });
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    depth = 0;
    drop.classList.remove('over');
    if (input.disabled || !event.dataTransfer) {
      return;
    }
    // A folder comes as a File too; only its entry tells it apart.
    const items = [...event.dataTransfer.items].filter((item) => item.kind === 'file');
    const taken = items.map((item) => ({
      file: item.getAsFile(),
      folder: Boolean(item.webkitGetAsEntry?.()?.isDirectory),
    })).filter(({ file }) => file);
    if (taken.length > 0) {
      take(taken);
    }
  });
})();
