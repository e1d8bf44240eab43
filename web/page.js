// The page: converts every file chosen or dropped, in order, lists each with its download and
// its sentence, and shows the colours of the one selected. A new choice replaces the one before.
(() => {
  const $ = (id) => document.getElementById(id);
  // Without this script the page shows only that it needs one.
  $('app').hidden = false;
  const input = $('file');
  const drop = $('drop');
  const colours = ColourGrid.create($('colours'));

  const { named, savedAs, failure, took, which } = PageWords;
  const say = (element, ...parts) => element.replaceChildren(...parts);
  // Words for a screen reader alone.
  const unseen = (text) => Object.assign(document.createElement('span'), { className: 'unseen', textContent: text });

  const bytes = (count) => `${count.toLocaleString('en')} ${count === 1 ? 'byte' : 'bytes'}`;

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
    colours.place(null);
    $('result').hidden = true;
    $('files').replaceChildren();
    $('all').hidden = true;
    $('zip').removeAttribute('href');
  }

  // Shows the colours of a file, or of its fix where `pick` is the fix's button.
  function select(item, name, result, pick = item.querySelector('.pick')) {
    for (const other of $('files').querySelectorAll('.pick, .pick-fix')) {
      other.setAttribute('aria-pressed', String(other === pick));
    }
    for (const other of $('files').children) {
      other.classList.toggle('selected', other === item);
    }
    const fixed = pick.classList.contains('pick-fix');
    colours.show(fixed ? result.fix.name : name, fixed ? result.fix.entries : result.entries);
    colours.place(item);
  }

  // Each finding set apart by an icon and a word as well as a colour; one that concerns entries
  // picks them out in the grid when its place is chosen.
  const kIcon = { error: '\u2716', warning: '\u26a0', note: '\u2139' };
  function listFindings(list, findings, choose, whose) {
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
        // Named by its file and its finding, whose sentence it then says in place of the text beside it.
        place.setAttribute('aria-label', `line ${finding.line}, column ${finding.column} of ${whose}: ${finding.sentence}; show ${entries}`);
        place.addEventListener('click', () => choose(finding.firstEntry, finding.lastEntry));
      }
      const text = document.createElement('span');
      text.className = 'sentence';
      text.textContent = finding.sentence;
      if (finding.firstEntry > 0) {
        text.setAttribute('aria-hidden', 'true');
      }
      item.append(mark, ' ', severity, ' ', place, ': ', text);
      list.append(item);
    }
    list.hidden = findings.length === 0;
  }

  // `which` tells this file from others of the same name in its controls' names, or is empty.
  function listConverted(name, result, which) {
    const item = $('file-item').content.firstElementChild.cloneNode(true);
    const output = `${name}.ms`;
    const offered = SavedNames.forDownload(output);
    item.querySelector('.name bdi').textContent = name;
    item.querySelector('.stop').textContent = result.summary;
    listFindings(item.querySelector('.findings'), result.findings, (first, last) => {
      select(item, name, result);
      colours.pick(first, last);
    }, `${name}${which}`);
    const anchor = item.querySelector('.download');
    link(anchor, new Blob([result.palette], { type: 'application/octet-stream' }));
    anchor.download = offered.offered;
    anchor.querySelector('bdi').textContent = output;
    // The file is no palette, but the command line would still write this.
    if (result.findings.some((f) => f.severity === 'error')) {
      anchor.append(' anyway: these are not the file\'s colours');
    }
    item.querySelector('.pick bdi').textContent = name;
    if (which) {
      anchor.append(unseen(which));
      item.querySelector('.pick .unseen').append(which);
    }
    item.querySelector('.size').textContent = `(${bytes(result.palette.length)})`;
    if (offered.change) {
      say(item.querySelector('.saved-as'), ...savedAs(offered));
      item.querySelector('.saved-as').hidden = false;
    }
    const shown = (pick) => {
      select(item, name, result, pick);
      // Moved under the file on a narrow screen, they may start below the window's edge.
      $('colours').scrollIntoView({ block: 'nearest' });
    };
    item.querySelector('.pick').addEventListener('click', () => shown(item.querySelector('.pick')));
    PageFixes.show(item, result.fix, which, link, shown);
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

  let latest = null;
  let runs = 0;

  // How far the reading is, shown and never announced: the status speaks only as the reading
  // starts and when it ends.
  function progress(i, count, file) {
    const which = count > 1 ? [`File ${i + 1} of ${count}: `, named(file.name)] : [];
    // Large files take a moment; say how much of them is read.
    const large = file.size > (16 << 20);
    say($('progress'), ...which);
    return (read) => {
      if (large) {
        say($('progress'), ...(which.length > 0 ? which : [named(file.name)]), ` ${Math.floor((100 * read) / file.size)}%`);
      }
    };
  }

  // Converts the files of one choice in order, unless a later choice comes first.
  async function take(taken) {
    latest?.abort();
    const choice = new AbortController();
    latest = choice;
    const { signal } = choice;
    clearResults();
    const names = taken.map(({ file }) => file.name);
    say($('taken'), ...took(names));
    say($('status'), ...(taken.length === 1 ? ['Reading ', named(names[0]), '…'] : [`Reading ${taken.length} files…`]));
    say($('progress'));

    let converter;
    try {
      converter = await ready;
    } catch {
      return;
    }
    // Every wait below may end after a later choice has begun: each checks whose choice it is.
    const done = [];
    const failed = [];
    const told = which(names);
    for (const [i, one] of taken.entries()) {
      if (signal.aborted) {
        return;
      }
      try {
        const result = await converter.check(PageReading.pieces(one, signal, progress(i, taken.length, one.file)),
          { signal, name: one.file.name });
        // A later choice may have come while the file was read: it owns the page now.
        if (signal.aborted) {
          return;
        }
        const item = listConverted(one.file.name, result, told[i]);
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
    if (signal.aborted) {
      return;
    }
    say($('progress'));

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
      // The outcome alone: the file's findings and their summary say the rest, once.
      say($('status'), 'Converted ', named(done[0].name), `: ${bytes(done[0].result.bytesRead)} read.`);
    } else {
      say($('status'), `Converted ${done.length} of ${taken.length} files.`);
    }
    document.body.dataset.run = String(++runs);
  }

  // One zip of every file converted, each under the name the command line would write, made a
  // plain file name that no other entry has; a file with an error or a warning, whose colours
  // are not those it means, under a name that says so, so that none passes for a right one.
  async function offerZip(done, signal) {
    const named = ({ name, result }) => (result.findings.some((f) => f.severity !== 'note')
      ? `${name} (not its colours).ms` : `${name}.ms`);
    const entries = [...done.map((one) => ({ name: named(one), palette: one.result.palette })),
      ...PageFixes.zipped(done)];
    const names = SavedNames.forZip(entries.map(({ name }) => name));
    const zip = await ClientZip.downloadZip(entries.map(({ palette }, i) => ({
      name: names[i], input: palette, lastModified: new Date(),
    }))).blob();
    if (signal.aborted) {
      return;
    }
    link($('zip'), zip);
    $('zip').textContent = `Download all ${done.length} as palettes.zip`;
    $('zip-size').textContent = `(${bytes(zip.size)})`;
    $('all').hidden = false;
  }

  PageReading.listen(input, drop, take);
})();
