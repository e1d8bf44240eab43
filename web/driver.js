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

    // The module holds one file at a time: from begin() until the last of its results is read
    // no other file reaches it, so each check waits for the one before to let go.
    let holder = Promise.resolve();

    // Checks a file as huebridge-check does, and converts it as huebridge does: `pieces` is an
    // async iterable of Uint8Array, and `name` the file's name, for its fix's. Stops taking
    // pieces, and closes the iterable, as soon as the palette, its findings and its fix are
    // decided, when anything fails on the way, or once `signal` aborts; the module keeps what the
    // fix needs of the file, so nothing is read twice. Every result is read out of the module
    // before anything else can begin another file. `bytesRead` counts the bytes the conversion
    // read, up to where the reading stopped; `bytesFetched` those taken from the file, which the
    // findings and the fix may look past that.
    async function check(pieces, { signal, name = '' } = {}) {
      const before = holder;
      let release;
      holder = new Promise((resolve) => { release = resolve; });
      const iterator = pieces[Symbol.asyncIterator]();
      let ended = false;
      let bytesFetched = 0;
      try {
        await before;
        signal?.throwIfAborted();
        module.begin();
        for (let complete = false; !complete;) {
          const { value, done } = await iterator.next();
          signal?.throwIfAborted();
          if (done) {
            ended = true;
            push(new Uint8Array(0), true);
            break;
          }
          bytesFetched += value.length;
          complete = push(value, false);
        }
        return { ...result(), fix: fix(name), bytesFetched };
      } finally {
        release();
        if (!ended && typeof iterator.return === 'function') {
          await iterator.return();
        }
      }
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

    // The module's memory in bytes: itself, the first MiB of the file its view keeps, and room
    // for the largest piece.
    const memorySize = () => module.memory.buffer.byteLength;

    return { check, memorySize };
  }

  const changed = () => Object.assign(new Error('the file changed while it was read'), { changed: true });

  // How many of a file's first bytes are read again once its stream is done, to be compared
  // with those read first: as many as most palettes have in all.
  const kChecked = 64 << 10;

  // The pieces of a Blob or File as it streams in, each a whole `pieceSize` but the last. Each
  // piece is read into the same buffer, which the consumer has copied before it asks for the
  // next, so a file of any size costs the page one piece of memory; and each read waits for
  // its piece to fill, so that Chromium is asked as seldom as it can be, in a hidden tab as in
  // a visible one (a read answered with whatever has arrived leaves it a buffer to collect for
  // each 64 KiB or so). `size` is the file's size as it was chosen: a stream that ends short of
  // it or runs past it, a read that fails once the file has given bytes, or a file whose first
  // bytes are no longer those it gave, changed while it was read, and the bytes are not the
  // file's. The stream is cancelled however the reading ends; once `signal` aborts, a read still
  // pending is given up, even one that would never settle.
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
    const first = new Uint8Array(Math.min(kChecked, size));
    let failed = false;
    try {
      for (;;) {
        signal?.throwIfAborted();
        const next = filling
          ? reader.read(new Uint8Array(buffer, 0, pieceSize), { min: pieceSize }) : reader.read();
        let value;
        let done;
        try {
          ({ value, done } = await settled(next));
        } catch (error) {
          // A file that has given bytes and then cannot be read went while it was read.
          throw read > 0 && !signal?.aborted ? changed() : error;
        }
        // The last piece may come with the end, when the stream closes before it is whole.
        const at = read;
        read += value?.length ?? 0;
        if (read > size || (done && read !== size)) {
          throw changed();
        }
        if (value?.length > 0) {
          if (at < first.length) {
            first.set(value.subarray(0, first.length - at), at);
          }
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
        // A stream, once open, may read on whatever is done to the file; so the file is asked
        // for again as it is now, where the consumer stopped early too. Chromium refuses a file
        // whose size or time changed since it was chosen, which is how it tells a file grown or
        // written over; Firefox reads the file as it is now, whose first bytes then differ from
        // those read first where they were written over.
        if (!failed && !signal?.aborted && !await sameBytes(blob, first.subarray(0, Math.min(read, first.length)), size)) {
          throw changed();
        }
      }
    }
  }

  // Whether `blob`, read now, begins with `bytes`; a file that can no longer be read does not.
  // A file no larger than kChecked is read whole, and must still be `size` bytes: Firefox's
  // slice ends where the file ended when it was chosen, but a read of the whole File reads it as
  // it is now, so a file grown once its stream ended is told that way.
  async function sameBytes(blob, bytes, size) {
    try {
      const now = new Uint8Array(size <= kChecked
        ? await new Response(blob).arrayBuffer() : await blob.slice(0, bytes.length).arrayBuffer());
      return (size > kChecked || now.length === size) && now.length >= bytes.length && bytes.every((byte, i) => byte === now[i]);
    } catch {
      return false;
    }
  }

  return { load, pieces };
})();

if (typeof module !== 'undefined') {
  module.exports = HueBridge;
}
