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

    // Checks a file as huebridge-check does, and converts it as huebridge does: `pieces` is an
    // async iterable of Uint8Array, and `name` the file's name, for its fix's. Stops taking
    // pieces, and closes the iterable, as soon as the palette, its findings and its fix are
    // decided, or when anything fails on the way; the module keeps what the fix needs of the
    // file, so nothing is read twice. Everything is read out of the module before this returns,
    // so that no later file's check can reach it. `bytesRead` counts the bytes the conversion
    // read, up to where the reading stopped; `bytesFetched` those taken from the file, which the
    // findings and the fix may look past that.
    async function check(pieces, name = '') {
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
      return { ...result(), fix: fix(name), bytesFetched };
    }

    // The fix of the file just checked: null where it needs none; otherwise what it does or why
    // there is none, in the module's words, and where there is one, its text, the palette
    // converted from it and its entries.
    function fix(name) {
      const plan = module.fix();
      if (plan === 0) {
        return null;
      }
      const sentence = text(module.fix_sentence());
      if (plan !== 1) {
        return { fixed: false, sentence, line: module.fix_line() };
      }
      const memory = module.memory.buffer;
      const fixedText = new Uint8Array(memory, unsigned(module.fixed_text()), unsigned(module.fixed_text_size())).slice();
      const palette = new Uint8Array(memory, unsigned(module.fixed_palette()), unsigned(module.fixed_palette_size())).slice();
      const entries = [];
      for (let i = 0; i < kEntries; ++i) {
        const colour = unsigned(module.fixed_colour(i));
        entries.push({ red: colour >>> 16, green: (colour >>> 8) & 0xff, blue: colour & 0xff,
          components: module.fixed_components_read(i) });
      }
      return { fixed: true, sentence, text: fixedText, palette, entries, name: fixedName(name) };
    }

    // The name the module gives a file's fix: NAME.fixed.pal, as the checker names it.
    function fixedName(name) {
      const encoded = new TextEncoder().encode(name);
      const at = unsigned(module.name_room(encoded.length));
      if (at === 0) {
        return 'palette.fixed.pal';
      }
      new Uint8Array(module.memory.buffer, at, encoded.length).set(encoded);
      const named = unsigned(module.fixed_name(encoded.length));
      return new TextDecoder().decode(new Uint8Array(module.memory.buffer, named, unsigned(module.text_length())));
    }

    // The module's memory in bytes: itself and room for the largest piece.
    const memorySize = () => module.memory.buffer.byteLength;

    return { check, memorySize };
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
        // A stream, once open, reads on whatever is done to the file and ends at the length the
        // file had then; so the file is asked for again as it is now, where the consumer stopped
        // early too. Chromium refuses a file whose size or time changed since it was chosen,
        // which is how a file grown or written over is told.
        if (!failed && await blob.slice(0, 1).arrayBuffer().then(() => false, () => true)) {
          throw changed();
        }
      }
    }
  }

  return { load, pieces };
})();

if (typeof module !== 'undefined') {
  module.exports = HueBridge;
}
