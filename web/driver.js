// Drives the huebridge module: hands it a file piece by piece and reads back the palette, what
// was read, and the findings in the module's words. A plain script for the page, and a CommonJS module for Node.
'use strict';

const HueBridge = (() => {
  const kEntries = 256;

  async function load(moduleBytes) {
    const { instance } = await WebAssembly.instantiate(moduleBytes, {});
    return converter(instance.exports);
  }

  function converter(module) {
    // Addresses and sizes come out of the module as 32-bit integers, which JavaScript reads
    // signed: above 2 GiB they would turn negative.
    const unsigned = (value) => value >>> 0;

    // Writes one piece into the module's memory and has it read whole.
    function push(bytes, last) {
      const at = unsigned(module.piece(bytes.length));
      if (at === 0) {
        throw new Error('the file needs more memory than the page can have');
      }
      new Uint8Array(module.memory.buffer, at, bytes.length).set(bytes);
      return module.push(bytes.length, last ? 1 : 0) !== 0;
    }

    // A text the module has just written, plain ASCII.
    function text(at) {
      const bytes = new Uint8Array(module.memory.buffer, unsigned(at), unsigned(module.text_length()));
      return String.fromCharCode(...bytes);
    }

    function result() {
      const memory = module.memory.buffer;
      const palette = new Uint8Array(memory, unsigned(module.palette()), unsigned(module.palette_size())).slice();
      const entries = [];
      for (let i = 0; i < kEntries; ++i) {
        const colour = unsigned(module.colour(i));
        entries.push({ red: colour >>> 16, green: (colour >>> 8) & 0xff, blue: colour & 0xff,
          components: module.components_read(i) });
      }
      // The module's findings and summary, each word and sentence written by the module itself.
      const findings = [];
      for (let i = 0; i < module.finding_count(); ++i) {
        findings.push({
          severity: text(module.finding_severity(i)),
          line: module.finding_line(i),
          column: module.finding_column(i),
          offset: module.finding_offset(i),
          firstEntry: module.finding_first_entry(i),
          lastEntry: module.finding_last_entry(i),
          sentence: text(module.finding_sentence(i)),
        });
      }
      return { palette, entries, findings, summary: text(module.summary()), bytesRead: module.bytes_read() };
    }

    // `pieces` is an async iterable of Uint8Array. Stops taking pieces, and closes the
    // iterable, as soon as the palette and its findings are complete. `bytesRead` counts the
    // bytes the conversion read, up to where the reading stopped; `bytesFetched` those taken
    // from the file, which the findings may look past that.
    async function convert(pieces) {
      module.begin();
      const iterator = pieces[Symbol.asyncIterator]();
      let complete = false;
      let bytesFetched = 0;
      try {
        while (!complete) {
          const { value, done } = await iterator.next();
          if (done) {
            complete = push(new Uint8Array(0), true);
            break;
          }
          bytesFetched += value.length;
          complete = push(value, false);
        }
      } finally {
        if (complete && typeof iterator.return === 'function') {
          await iterator.return();
        }
      }
      return { ...result(), bytesFetched };
    }

    // The module's memory in bytes: itself and room for the largest piece.
    const memorySize = () => module.memory.buffer.byteLength;

    return { convert, memorySize };
  }

  // A moment's wait, where timers run on time: in a hidden page they may wait a second.
  const gather = () => new Promise((resolve) => {
    if (typeof document !== 'undefined' && document.visibilityState === 'visible') {
      setTimeout(resolve, 1);
    } else {
      resolve();
    }
  });

  // The pieces of a Blob or File as it streams in. Each piece is read into the same buffer,
  // which the consumer has copied before it asks for the next, so a file of any size costs
  // the page one piece of memory. A short piece with more of the file to come means it arrives
  // more slowly than it is read: asked again at once, Chromium answers with the next 64 KiB or
  // so, each answer leaving it a buffer to collect (a 4 GiB file read so raised the tab by 80
  // MiB), so the next read waits a moment for a larger piece to gather. Once `signal` aborts,
  // the stream is cancelled and a read still pending is given up, even one that would never
  // settle.
  async function* pieces(blob, pieceSize = 1 << 20, signal = undefined) {
    const stream = blob.stream();
    let reader;
    try {
      reader = stream.getReader({ mode: 'byob' });
    } catch {
      // A stream that cannot fill a given buffer hands out buffers of its own.
      reader = stream.getReader();
    }
    const filling = reader instanceof ReadableStreamBYOBReader;
    const abandoned = new Promise((_, reject) => {
      signal?.addEventListener('abort', () => {
        reject(signal.reason);
        reader.cancel().catch(() => {});
      }, { once: true });
    });
    abandoned.catch(() => {});
    let buffer = new ArrayBuffer(pieceSize);
    let left = blob.size;
    try {
      for (;;) {
        signal?.throwIfAborted();
        const read = filling ? reader.read(new Uint8Array(buffer, 0, pieceSize)) : reader.read();
        const { value, done } = await Promise.race([read, abandoned]);
        if (done) {
          return;
        }
        left -= value.length;
        yield value;
        buffer = value.buffer;
        if (filling && value.length < pieceSize && left > 0) {
          await gather();
        }
      }
    } finally {
      if (!signal?.aborted) {
        await reader.cancel();
      }
    }
  }

  return { load, pieces };
})();

if (typeof module !== 'undefined') {
  module.exports = HueBridge;
}
