// The page's fixes: where a file's findings have a fix, what it does, the fix and its RIFF
// palette to download, and its colours on request; where they have none, why. The fix itself is
// the module's, as the checker's is, made as the file is read (HueBridge's check).
const PageFixes = (() => {
  const bytes = (count) => `${count.toLocaleString('en')} ${count === 1 ? 'byte' : 'bytes'}`;

  // Offers `data` in `anchor` under `name`, shortened before its `ending` as Chromium would
  // take it; the line after the link says so where Chromium saves another name. `which` tells
  // the file from others of its name.
  function offer(anchor, data, name, ending, which, link) {
    link(anchor, new Blob([data], { type: 'application/octet-stream' }));
    const offered = SavedNames.forDownload(name, ending);
    anchor.download = offered.offered;
    anchor.querySelector('bdi').textContent = name;
    anchor.querySelector('.unseen').textContent = which;
    const line = anchor.parentElement;
    line.querySelector('.size').textContent = `(${bytes(data.length)})`;
    if (offered.change) {
      line.nextElementSibling.replaceChildren(...PageWords.savedAs(offered));
      line.nextElementSibling.hidden = false;
    }
  }

  // Fills the fix's part of a file's item. `which` tells the file from others of its name, for
  // the controls' names; `show` shows the fix's colours when asked.
  function show(item, fix, which, link, show) {
    const part = item.querySelector('.fix');
    if (!fix) {
      part.remove();
      return;
    }
    part.hidden = false;
    const said = part.querySelector('.fix-said');
    if (!fix.fixed) {
      // The line the refusal concerns, as the checker says it; none where it concerns no line.
      said.textContent = `Not fixed: ${fix.line > 0 ? `line ${fix.line}: ` : ''}${fix.sentence}.`;
      part.querySelectorAll('.fix-get, .fix-get + .saved-as, .fix-pick').forEach((line) => line.remove());
      return;
    }
    said.textContent = `A fix: ${fix.sentence}.`;
    // The module's name for the fix always ends so.
    const ending = '.fixed.pal';
    offer(part.querySelector('.fixed-text'), fix.text, fix.name, ending, which, link);
    offer(part.querySelector('.fixed-palette'), fix.palette, `${fix.name}.ms`, `${ending}.ms`, which, link);
    const pick = part.querySelector('.pick-fix');
    pick.querySelector('bdi').textContent = fix.name;
    if (which) {
      pick.querySelector('.unseen').append(which);
    }
    pick.addEventListener('click', () => show(pick));
  }

  // The zip's entries of the fixes: each fix's RIFF palette under its own name, which the
  // command line's output of the original, NAME.ms, never is.
  const zipped = (done) => done.filter(({ result }) => result.fix?.fixed)
    .map(({ result }) => ({ name: `${result.fix.name}.ms`, palette: result.fix.palette }));

  return { show, zipped };
})();
