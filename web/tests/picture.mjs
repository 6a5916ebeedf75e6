// Compares two PNG pictures inside the browser (it decodes them; no image library needed).
/// Returns { width, height, otherWidth, otherHeight, psnr, differing } for PNG byte buffers a
/// and b: the peak signal-to-noise ratio over RGB in dB (999 when equal) and the number of
/// pixels where a channel differs by more than `threshold`. Pixels inside any of the `skip` boxes
/// ([left, top, right, bottom) in pixels from the top left) are left out of both.
export async function comparePngs(page, a, b, threshold = 48, skip = []) {
  return page.evaluate(async (a64, b64, limit, boxes) => {
    async function pixels(b64) {
      const image = new Image();
      image.src = `data:image/png;base64,${b64}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height);
    }
    const p = await pixels(a64);
    const q = await pixels(b64);
    const result = { width: p.width, height: p.height, otherWidth: q.width, otherHeight: q.height, psnr: 0, differing: 0 };
    if (p.width !== q.width || p.height !== q.height) return result;
    let squares = 0;
    let compared = 0;
    for (let i = 0; i < p.data.length; i += 4) {
      const x = (i / 4) % p.width;
      const y = Math.floor(i / 4 / p.width);
      if (boxes.some(([l, t, r, b]) => x >= l && x < r && y >= t && y < b)) continue;
      ++compared;
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        const d = p.data[i + c] - q.data[i + c];
        squares += d * d;
        worst = Math.max(worst, Math.abs(d));
      }
      if (worst > limit) result.differing++;
    }
    const mse = squares / (compared * 3);
    result.psnr = mse === 0 ? 999 : 10 * Math.log10((255 * 255) / mse);
    return result;
  }, Buffer.from(a).toString('base64'), Buffer.from(b).toString('base64'), threshold, skip);
}
