// The names of the zip's entries, under Node: each a plain file name of at most 255 bytes that
// unzipping keeps as it is, and no two alike.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const SavedNames = require('../saved_names.js');

const bytes = (name) => Buffer.byteLength(name);
const n251 = 'n'.repeat(251);

// Each row: the command line's names of one choice, and the zip's entries for them.
const choices = [
  { what: 'plain names stay as they are', outputs: ['vga16.pal.ms', 'grün パレット.pal.ms', ' spaced ~.pal.ms', '.pal.ms', 'sprites.ms'],
    entries: ['vga16.pal.ms', 'grün パレット.pal.ms', ' spaced ~.pal.ms', '.pal.ms', 'sprites.ms'] },
  { what: 'a repeat is numbered before its extensions, and case does not tell names apart',
    outputs: ['palette.pal.ms', 'palette.pal.ms', 'PALETTE.pal.ms', 'palette (2).pal.ms', 'sprites.ms', 'sprites.ms', '.pal.ms', '.pal.ms', 'a.b.pal.ms', 'a.b.pal.ms'],
    entries: ['palette.pal.ms', 'palette (2).pal.ms', 'PALETTE (3).pal.ms', 'palette (2) (2).pal.ms', 'sprites.ms', 'sprites (2).ms',
      '.pal.ms', '.pal (2).ms', 'a.b.pal.ms', 'a.b (2).pal.ms'] },
  { what: 'names alike once composed are repeats', outputs: ['e\u0301.pal.ms', '\u00e9.pal.ms'], entries: ['e\u0301.pal.ms', '\u00e9 (2).pal.ms'] },
  { what: 'separators, control characters and lone surrogates become _',
    outputs: ['..\\..\\evil.pal.ms', 'C:\\Windows\\x.pal.ms', '../up.pal.ms', '/etc/x.pal.ms', 'tab\there.pal.ms', 'line\nfeed.pal.ms',
      'one\x01.pal.ms', 'del\x7f.pal.ms', 'c1\u0085.pal.ms', 'half\ud800.pal.ms'],
    entries: ['.._.._evil.pal.ms', 'C:_Windows_x.pal.ms', '.._up.pal.ms', '_etc_x.pal.ms', 'tab_here.pal.ms', 'line_feed.pal.ms',
      'one_.pal.ms', 'del_.pal.ms', 'c1_.pal.ms', 'half_.pal.ms'] },
  { what: 'names that become alike are numbered', outputs: ['a\tb.pal.ms', 'a\nb.pal.ms', 'a\x01b.pal.ms', 'a\x7fb.pal.ms', 'a/b.pal.ms', 'a\\b.pal.ms'],
    entries: ['a_b.pal.ms', 'a_b (2).pal.ms', 'a_b (3).pal.ms', 'a_b (4).pal.ms', 'a_b (5).pal.ms', 'a_b (6).pal.ms'] },
  { what: 'a name of 255 bytes or fewer is kept whole', outputs: [`${'n'.repeat(248)}.pal.ms`], entries: [`${'n'.repeat(248)}.pal.ms`] },
  // A download of it is shortened, to Chromium's 244 bytes; an entry of the zip is not.
  { what: 'a name too long for a download is kept whole in the zip', outputs: [`${'n'.repeat(238)}.pal.ms`],
    entries: [`${'n'.repeat(238)}.pal.ms`] },
  { what: 'a longer one is cut before its extensions, a repeat too',
    outputs: [`${n251}.pal.ms`, `${n251}.pal.ms`, `${'é'.repeat(130)}.pal.ms`, `${n251}.ms`],
    entries: [`${'n'.repeat(248)}.pal.ms`, `${'n'.repeat(244)} (2).pal.ms`, `${'é'.repeat(124)}.pal.ms`, `${'n'.repeat(251)}.ms`] },
  { what: 'a long extension is cut with the rest', outputs: [`x.${'e'.repeat(300)}.ms`], entries: [`x.${'e'.repeat(250)}.ms`] },
];

test('the zip\'s entry names are plain file names, of at most 255 bytes, and none alike', async (t) => {
  for (const { what, outputs, entries } of choices) {
    await t.test(what, () => {
      const names = SavedNames.forZip(outputs);
      assert.deepEqual(names, entries);
      for (const name of names) {
        assert.ok(bytes(name) <= 255, `${bytes(name)} bytes`);
        assert.doesNotMatch(name, /[/\\\p{Cc}\uFFFD]/u);
        assert.ok(name.endsWith('.ms'), name);
      }
      const folded = names.map((name) => name.normalize('NFC').toLowerCase());
      assert.equal(new Set(folded).size, names.length);
    });
  }
});

// Each row: a download's name, the extensions it keeps (those of a command line's output where
// none are given), and what the page offers, what Chromium saves, and why they differ.
const n = (count) => 'n'.repeat(count);
const downloads = [
  [`${n(200)}.pal.ms`, undefined, `${n(200)}.pal.ms`, `${n(200)}.pal.ms`, null],
  ['.hidden.pal.ms', undefined, '.hidden.pal.ms', 'hidden.pal.ms', 'renamed'],
  ['x:.fixed.pal', '.fixed.pal', 'x:.fixed.pal', 'x_.fixed.pal', 'renamed'],
  [`${n(251)}.pal.ms`, undefined, `${n(237)}.pal.ms`, `${n(237)}.pal.ms`, 'too long'],
  [`${n(251)}.fixed.pal`, '.fixed.pal', `${n(234)}.fixed.pal`, `${n(234)}.fixed.pal`, 'too long'],
  [`${n(251)}.fixed.pal.ms`, '.fixed.pal.ms', `${n(231)}.fixed.pal.ms`, `${n(231)}.fixed.pal.ms`, 'too long'],
  // The input's extension is kept only where it is short; a cut never leaves dots before the
  // extensions, nor half a character.
  [`${n(251)}.ms`, undefined, `${n(241)}.ms`, `${n(241)}.ms`, 'too long'],
  [`x.${'e'.repeat(250)}.ms`, undefined, `x.${'e'.repeat(239)}.ms`, `x.${'e'.repeat(239)}.ms`, 'too long'],
  [`${n(236)}...pal.ms`, undefined, `${n(236)}.pal.ms`, `${n(236)}.pal.ms`, 'too long'],
  [`${'é'.repeat(120)}.pal.ms`, undefined, `${'é'.repeat(118)}.pal.ms`, `${'é'.repeat(118)}.pal.ms`, 'too long'],
  // Measured after what Chromium takes off and puts in.
  [`..${n(240)}.pal.ms`, undefined, `..${n(237)}.pal.ms`, `${n(237)}.pal.ms`, 'too long'],
];

test('a download\'s name is shortened before the extensions it keeps, to what Chromium saves', () => {
  for (const [name, ending, offered, saved, change] of downloads) {
    assert.deepEqual(SavedNames.forDownload(name, ending), { offered, saved, change }, name);
    assert.ok(bytes(saved) <= SavedNames.kLongest, name);
  }
});
