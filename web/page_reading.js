// How the page takes and reads the files of a choice: chosen in the file input or dropped, what
// it notes of each as it is chosen, and its pieces, handed on for as long as the choice is the
// latest. A plain script for the page.
'use strict';

const PageReading = (() => {
  // A folder comes through the file input as a File too, which cannot be read: the input
  // gives no other sign of it, and a file that goes later only fails later, when it is read.
  const unreadable = (file) => file.slice(0, 1).arrayBuffer().then(() => false, (error) => error.name === 'NotFoundError');

  // One file of a choice, as it is at the moment it is chosen. `folder` is true, false, or for
  // a file of the file input, a promise of which, settled by the time it is read.
  function chosen(file, folder) {
    return { file, folder: folder ?? unreadable(file), size: file.size };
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

  // The pieces of `one`, for as long as `signal` has not aborted: a piece that comes after a
  // later choice never reaches the converter, which that choice now uses. `progress` is told
  // how many bytes were read after each piece. However the converter stops, the file's stream
  // is cancelled.
  async function* pieces(one, signal, progress) {
    const folder = await one.folder;
    signal.throwIfAborted();
    if (folder) {
      throw Object.assign(new Error('a folder'), { folder: true });
    }
    let read = 0;
    const stream = HueBridge.pieces(one.file, undefined, signal, one.size);
    try {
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
        progress(read);
        yield next.value;
        // Pieces already read come back without a pause; this lets the page answer between them.
        await breather();
        signal.throwIfAborted();
      }
    } finally {
      await stream.return();
    }
  }

  // Hands `take` the files of each choice made in `input`, or dropped anywhere on the page,
  // which marks `drop` while files are dragged over it.
  function listen(input, drop, take) {
    input.addEventListener('change', () => {
      if (input.files.length > 0) {
        take([...input.files].map((file) => chosen(file)));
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
      const taken = items.map((item) => ({ file: item.getAsFile(), folder: Boolean(item.webkitGetAsEntry?.()?.isDirectory) }))
        .filter(({ file }) => file).map(({ file, folder }) => chosen(file, folder));
      if (taken.length > 0) {
        take(taken);
      }
    });
  }

  return { listen, pieces };
})();
