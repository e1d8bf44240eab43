// Colours as the page tests measure them: the contrast of two, as WCAG defines it, and the
// pixels that Chromium draws around an element.
'use strict';

function contrast(a, b) {
  const luminance = (rgb) => {
    const [r, g, b] = rgb.map((c) => { const s = c / 255; return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4; });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (high + 0.05) / (low + 0.05);
}

// The pixels of a screenshot of `page` around the element `handle`, `margin` pixels beyond
// its box on every side: { width, height, at(x, y) }, x and y counted from the box's corner
// less the margin. They are decoded in `blank`, a page of its own where no policy forbids it.
async function pixelsAround(page, blank, handle, margin) {
  const box = await handle.evaluate((element) => {
    const r = element.getBoundingClientRect();
    return { x: r.x + window.scrollX, y: r.y + window.scrollY, width: r.width, height: r.height };
  });
  const clip = { x: box.x - margin, y: box.y - margin, width: box.width + 2 * margin, height: box.height + 2 * margin };
  const png = await page.screenshot({ clip, encoding: 'base64', type: 'png' });
  const { width, height, data } = await blank.evaluate(async (png) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return { width: image.width, height: image.height, data: [...context.getImageData(0, 0, image.width, image.height).data] };
  }, png);
  return { width, height, at: (x, y) => data.slice(4 * (y * width + x), 4 * (y * width + x) + 3) };
}

module.exports = { contrast, pixelsAround };
