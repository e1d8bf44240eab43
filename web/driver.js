// Drives the huebridge module: hands it a file piece by piece and reads back the palette and
// what was read. A plain script for the page, and a CommonJS module for Node.
'use strict';

const HueBridge = (() => {
  const kEntries = 256;
  // In the order of the module's ReadingStop.
  const kStops = ['unfinished', 'all entries', 'stuck at byte', 'end of text', 'end of file'];
  // In the order of the module's Severity.
  const kSeverities = ['error', 'warning', 'note'];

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

    function result() {
      const memory = module.memory.buffer;
      const palette = new Uint8Array(memory, unsigned(module.palette()), unsigned(module.palette_size())).slice();
      const components = new Int8Array(memory, unsigned(module.components()), kEntries).slice();
      const entries = [];
      for (let i = 0; i < kEntries; ++i) {
        const at = 24 + 4 * i;
        entries.push({ red: palette[at], green: palette[at + 1], blue: palette[at + 2], components: components[i] });
      }
      const stop = {
        kind: kStops[module.stop_kind()],
        byte: module.stop_byte(),
        offset: module.stop_offset(),
        line: module.stop_line(),
        column: module.stop_column(),
      };
      // The module's findings, each sentence written by the module itself.
      const findings = [];
      for (let i = 0; i < module.finding_count(); ++i) {
        const at = unsigned(module.finding_sentence(i));
        const text = new Uint8Array(module.memory.buffer, at, unsigned(module.finding_sentence_length()));
        findings.push({
          severity: kSeverities[module.finding_severity(i)],
          line: module.finding_line(i),
          column: module.finding_column(i),
          offset: module.finding_offset(i),
          firstEntry: module.finding_first_entry(i),
          lastEntry: module.finding_last_entry(i),
          sentence: String.fromCharCode(...text),
        });
      }
      return { palette, entries, stop, findings };
    }

    // `pieces` is an async iterable of Uint8Array. Stops taking pieces, and closes the
    // iterable, as soon as the palette and its findings are complete, or when anything fails on
    // the way. `bytesRead` counts the bytes the conversion read, up to where the reading
    // stopped; `bytesFetched` those taken from the file, which the findings may look past that.
    async function convert(pieces) {
      module.begin();
      const iterator = pieces[Symbol.asyncIterator]();
      let ended = false;
      let bytesFetched = 0;
      try {
        for (let complete = false; !complete;) {
          const { value, done } = await iterator.next();
          if (done) {
            ended = true;
            push(new Uint8Array(0), true);
            break;
          }
          bytesFetched += value.length;
          complete = push(value, false);
        }
      } finally {
        if (!ended && typeof iterator.return === 'function') {
          await iterator.return();
        }
      }
      const converted = result();
      return { ...converted, bytesRead: converted.stop.offset, bytesFetched };
    }

    // The module's memory in bytes: itself and room for the largest piece.
    const memorySize = () => module.memory.buffer.byteLength;

    return { convert, memorySize };
  }

  const changed = () => Object.assign(new Error('the file changed while it was read'), { changed: true });

  // The pieces of a Blob or File as it streams in, each a whole `pieceSize` but the last. Each
  // piece is read into the same buffer, which the consumer has copied before it asks for the
  // next, so a file of any size costs the page one piece of memory; and each read waits for
  // its piece to fill, so that Chromium is asked as seldom as it can be, in a hidden tab as in
  // a visible one (a read answered with whatever has arrived leaves it a buffer to collect for
  // each 64 KiB or so). `size` is the file's size as it was chosen: a stream that ends short of
  // it or runs past it, or a file that the browser no longer reads as the one chosen, changed
  // while it was read, and the bytes are not the file's. The stream is cancelled however the
  // reading ends; once `signal` aborts, a read still pending is given up, even one that would
  // never settle.
  async function* pieces(blob, pieceSize = 1 << 20, signal = undefined, size = blob.size) {
    const stream = blob.stream();
    let reader;
    try {
      reader = stream.getReader({ mode: 'byob' });
    } catch {
      // A stream that cannot fill a given buffer hands out buffers of its own.
      reader = stream.getReader();
    }
    const filling = reader instanceof ReadableStreamBYOBReader;
    // The read in progress, made to fail at once when `signal` aborts. One promise that never
    // settles, raced against each read, would keep every read's result for as long as it lives.
    let giveUp = () => {};
    signal?.addEventListener('abort', () => {
      giveUp(signal.reason);
      reader.cancel().catch(() => {});
    }, { once: true });
    const settled = (read) => new Promise((resolve, reject) => {
      giveUp = reject;
      read.then(resolve, reject);
    });
    let buffer = new ArrayBuffer(pieceSize);
    let read = 0;
    let failed = false;
    try {
      for (;;) {
        signal?.throwIfAborted();
        const next = filling
          ? reader.read(new Uint8Array(buffer, 0, pieceSize), { min: pieceSize }) : reader.read();
        const { value, done } = await settled(next);
        // The last piece may come with the end, when the stream closes before it is whole.
        read += value?.length ?? 0;
        if (read > size || (done && read !== size)) {
          throw changed();
        }
        if (value?.length > 0) {
          yield value;
          buffer = value.buffer;
        }
        if (done) {
          return;
        }
      }
    } catch (error) {
      failed = true;
      throw error;
    } finally {
      if (!signal?.aborted) {
        await reader.cancel().catch(() => {});
        // A stream opened once reads on whatever is done to the file, so the file is read again
        // as it is now, where the consumer stopped early too: Chromium refuses a file changed
        // since it was chosen. The stream's length was fixed when it was opened, so that is how
        // a file grown is told.
        if (!failed && await blob.slice(0, 1).arrayBuffer().then(() => false, () => true)) {
          throw changed();
        }
      }
    }
  }

  function byteName(byte) {
    if (byte > 0x20 && byte < 0x7f) {
      return `'${String.fromCharCode(byte)}'`;
    }
    return `the byte 0x${byte.toString(16).toUpperCase().padStart(2, '0')}`;
  }

  // The last entry, counted from 1, that took at least one number from the file; 0 if none.
  function lastEntryRead(entries) {
    for (let i = entries.length - 1; i >= 0; --i) {
      if (entries[i].components > 0) {
        return i + 1;
      }
    }
    return 0;
  }

  // One sentence on where and why the reading stopped.
  function stopSentence({ entries, stop }) {
    const at = `line ${stop.line}, column ${stop.column}`;
    switch (stop.kind) {
      case 'all entries':
        return 'all 256 entries were read';
      case 'stuck at byte':
        return `reading stopped at ${at}: ${byteName(stop.byte)} cannot start a number`;
      case 'end of text':
        return `a 0x1A byte at ${at} ends the input`;
      default: {
        const last = lastEntryRead(entries);
        if (stop.offset === 0) {
          return 'the file is empty';
        }
        return last === 0 ? 'the file ended before the first entry' : `the file ended after entry ${last}`;
      }
    }
  }

  return { load, pieces, stopSentence };
})();

if (typeof module !== 'undefined') {
  module.exports = HueBridge;
}
