// The page: takes a file from the chooser or a drop, converts it, and shows what was read.
(() => {
  const $ = (id) => document.getElementById(id);
  const input = $('file');
  const drop = $('drop');
  const grid = $('grid');
  const ready = HueBridge.load(Uint8Array.from(atob(kModuleBase64), (c) => c.charCodeAt(0)));

  const swatches = [];
  for (let i = 0; i < 256; ++i) {
    const swatch = document.createElement('button');
    swatch.type = 'button';
    swatch.className = 'swatch';
    swatch.dataset.entry = String(i);
    swatch.tabIndex = i === 0 ? 0 : -1;
    grid.append(swatch);
    swatches.push(swatch);
  }

  const hex = (value) => value.toString(16).toUpperCase().padStart(2, '0');
  const bytes = (count) => `${count.toLocaleString('en')} ${count === 1 ? 'byte' : 'bytes'}`;

  function describe(i, entry) {
    const carried = entry.components < 3
      ? `, ${entry.components <= 0 ? 'all components' : `${3 - entry.components} of 3 components`} carried over`
      : '';
    return `Entry ${i + 1} of 256: red ${entry.red}, green ${entry.green}, blue ${entry.blue}` +
      ` (#${hex(entry.red)}${hex(entry.green)}${hex(entry.blue)})${carried}`;
  }

  function showDetail(event) {
    const swatch = event.target.closest('.swatch');
    if (swatch && swatch.getAttribute('aria-label')) {
      $('detail').textContent = swatch.getAttribute('aria-label');
    }
  }
  grid.addEventListener('focusin', showDetail);
  grid.addEventListener('mouseover', showDetail);
  grid.addEventListener('focusout', (event) => {
    if (!grid.contains(event.relatedTarget) && !grid.matches(':hover')) {
      $('detail').textContent = '';
    }
  });
  grid.addEventListener('mouseleave', () => {
    const focused = grid.contains(document.activeElement) ? document.activeElement : null;
    $('detail').textContent = focused ? focused.getAttribute('aria-label') : '';
  });

  // One tab stop for the whole grid; the arrow keys, Home and End move within it.
  grid.addEventListener('keydown', (event) => {
    const at = swatches.indexOf(document.activeElement);
    if (at < 0) {
      return;
    }
    const moves = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -16, ArrowDown: 16, Home: -at, End: 255 - at };
    if (!(event.key in moves)) {
      return;
    }
    event.preventDefault();
    const next = Math.min(255, Math.max(0, at + moves[event.key]));
    swatches[at].tabIndex = -1;
    swatches[next].tabIndex = 0;
    swatches[next].focus();
  });

  let downloadUrl = null;
  let runs = 0;

  function show(name, result) {
    $('file-name').textContent = name;
    const link = $('download');
    if (downloadUrl) {
      URL.revokeObjectURL(downloadUrl);
    }
    downloadUrl = URL.createObjectURL(new Blob([result.palette], { type: 'application/octet-stream' }));
    link.href = downloadUrl;
    link.download = `${name}.ms`;
    link.textContent = `Download ${name}.ms`;
    $('size').textContent = `(${bytes(result.palette.length)})`;

    let carried = 0;
    result.entries.forEach((entry, i) => {
      const swatch = swatches[i];
      swatch.style.backgroundColor = `rgb(${entry.red}, ${entry.green}, ${entry.blue})`;
      swatch.classList.toggle('carried', entry.components < 3);
      const label = describe(i, entry);
      swatch.setAttribute('aria-label', label);
      swatch.title = label;
      carried += entry.components < 3 ? 1 : 0;
    });
    const sentence = HueBridge.stopSentence(result);
    $('stop').textContent = sentence.charAt(0).toUpperCase() + sentence.slice(1) + '.';
    $('carried-text').textContent = carried === 0
      ? 'Every entry was read from the file.'
      : `${carried} of 256 entries keep values carried over from before: fewer than three numbers were read for them.`;
    $('carried').classList.toggle('none', carried === 0);
    $('detail').textContent = '';
    $('result').hidden = false;
    $('status').textContent = `Converted ${name}: ${bytes(result.bytesRead)} read.`;
    document.body.dataset.run = String(++runs);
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

  // A later file replaces one still being read.
  let latest = 0;
  let queue = Promise.resolve();

  function take(file) {
    const ticket = ++latest;
    $('status').textContent = `Reading ${file.name}…`;
    queue = queue.then(async () => {
      if (ticket !== latest) {
        return;
      }
      try {
        const converter = await ready;
        async function* pieces() {
          let read = 0;
          for await (const piece of HueBridge.pieces(file)) {
            if (ticket !== latest) {
              return;
            }
            read += piece.length;
            // Large files take a moment; say how far the reading is.
            if (file.size > (16 << 20)) {
              $('status').textContent = `Reading ${file.name}… ${Math.floor((100 * read) / file.size)}%`;
            }
            yield piece;
            // Pieces already read come back without a pause; this lets the page answer between them.
            await breather();
          }
        }
        const result = await converter.convert(pieces());
        if (ticket === latest) {
          show(file.name, result);
        }
      } catch (error) {
        $('status').textContent = `${file.name} could not be read: ${error.message}`;
      }
    });
  }

  input.addEventListener('change', () => {
    if (input.files.length > 0) {
      take(input.files[0]);
    }
    // The same file chosen again is a change too.
    input.value = '';
  });

  // A file dropped anywhere is taken, never opened by the browser in place of the page.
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
    const file = event.dataTransfer && event.dataTransfer.files[0];
    if (file) {
      take(file);
    }
  });
})();
