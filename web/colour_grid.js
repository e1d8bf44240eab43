// The page's colours of a file: the grid of the 256 colours read, one tab stop moved by the
// arrow keys, Home, End or a click, each swatch's entry and values read out, and where the
// colours stand beside the files. A plain script for the page.
'use strict';

const ColourGrid = (() => {
  const hex = (value) => value.toString(16).toUpperCase().padStart(2, '0');

  function describe(i, entry) {
    const carried = entry.components < 3
      ? `, ${entry.components <= 0 ? 'all components' : `${3 - entry.components} of 3 components`} carried over`
      : '';
    return `Entry ${i + 1} of 256: red ${entry.red}, green ${entry.green}, blue ${entry.blue}` +
      ` (#${hex(entry.red)}${hex(entry.green)}${hex(entry.blue)})${carried}`;
  }

  // Fills the grid of `section`, the page's colours, with its swatches, and returns how to show
  // a file's entries in it and where to put it. Its detail line tells of the swatch focused or
  // under the pointer, for the eye alone: the focused swatch's name says the same to a screen
  // reader.
  function create(section) {
    const grid = section.querySelector('#grid');
    const detail = section.querySelector('#detail');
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

    // The detail line tells of the focused swatch, and of the one under the pointer while the
    // keyboard is not in use: a swatch focused from the keyboard keeps it.
    const keyboardFocus = () => (grid.contains(document.activeElement) && document.activeElement.matches(':focus-visible')
      ? document.activeElement : null);
    const tell = (swatch) => {
      detail.textContent = swatch?.getAttribute('aria-label') ?? '';
    };
    grid.addEventListener('focusin', (event) => tell(event.target.closest('.swatch')));
    grid.addEventListener('mouseover', (event) => {
      const swatch = event.target.closest('.swatch');
      if (swatch && !keyboardFocus()) {
        tell(swatch);
      }
    });
    grid.addEventListener('focusout', (event) => {
      if (!grid.contains(event.relatedTarget) && !grid.matches(':hover')) {
        tell(null);
      }
    });
    grid.addEventListener('mouseleave', () => {
      tell(grid.contains(document.activeElement) ? document.activeElement : null);
    });

    // One tab stop for the whole grid: the swatch last moved to, by the keys or by a click.
    function makeTabStop(swatch) {
      for (const other of grid.querySelectorAll('[tabindex="0"]')) {
        other.tabIndex = -1;
      }
      swatch.tabIndex = 0;
    }
    grid.addEventListener('focusin', (event) => {
      if (event.target.classList.contains('swatch')) {
        makeTabStop(event.target);
      }
    });
    // Some browsers do not focus a button that is clicked.
    grid.addEventListener('click', (event) => {
      const swatch = event.target.closest('.swatch');
      if (swatch) {
        makeTabStop(swatch);
        swatch.focus();
      }
    });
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
      // At an edge the key does nothing: Up from the first row stays in its column.
      swatches[at + moves[event.key]]?.focus();
    });

    // Picks out the entries from `first` to `last`, counted from 1, and moves to the first.
    function pick(first, last) {
      swatches.forEach((swatch, i) => swatch.classList.toggle('picked', i >= first - 1 && i < last));
      if (first > 0) {
        swatches[first - 1].focus();
      }
    }

    // Colours the swatches with `entries` of the file `name`, labels each, and says how many
    // are carried over.
    function show(name, entries) {
      pick(0, 0);
      let carried = 0;
      entries.forEach((entry, i) => {
        const swatch = swatches[i];
        swatch.style.backgroundColor = `rgb(${entry.red}, ${entry.green}, ${entry.blue})`;
        swatch.classList.toggle('carried', entry.components < 3);
        const label = describe(i, entry);
        swatch.setAttribute('aria-label', label);
        carried += entry.components < 3 ? 1 : 0;
      });
      detail.textContent = '';
      section.querySelector('#colours-name').textContent = name;
      section.querySelector('#carried-text').textContent = carried === 0
        ? 'Every entry was read from the file.'
        : `${carried} of 256 entries keep values carried over from before: fewer than three numbers were read for them.`;
      section.querySelector('#carried').classList.toggle('none', carried === 0);
    }

    // The colours beside the list where the screen is wide, and under the file `item` they are
    // of where it is narrow, so that they are in view without scrolling past the files before
    // them; back in their place with no item.
    const home = section.parentElement;
    const wide = matchMedia('(min-width: 60rem)');
    let under = null;
    function place(item) {
      under = item;
      const focused = section.contains(document.activeElement) ? document.activeElement : null;
      const parent = item && !wide.matches ? item : home;
      if (section.parentElement !== parent) {
        parent.append(section);
        focused?.focus({ preventScroll: true });
      }
    }
    wide.addEventListener('change', () => place(under));

    return { show, pick, place };
  }

  return { create };
})();
