// Measures the page's frame rate in headless Chromium at 540 x 960 (a relative figure: the
// software GL of a headless browser, not a phone). Usage, after make web-build:
//   node --no-experimental-fetch web/measure-fps.mjs [seconds]
import { startBrowser, newPage, openGame, waitForTrace } from './tests/page.mjs';

const seconds = Number(process.argv[2] || 10);
const session = await startBrowser();
try {
  const page = await newPage(session);
  await openGame(session, page, { trace: true });
  await waitForTrace(page, 'event', 'LevelLoaded');
  await new Promise((resolve) => setTimeout(resolve, 1000));  // past the fade-in
  const result = await page.evaluate(async (s) => {
    const f0 = Module.catchbackFrame;
    const t0 = performance.now();
    const gaps = [];
    let last = t0;
    await new Promise((resolve) => {
      function tick(now) {
        gaps.push(now - last);
        last = now;
        if (now - t0 >= s * 1000) resolve(); else requestAnimationFrame(tick);
      }
      requestAnimationFrame(tick);
    });
    gaps.sort((a, b) => a - b);
    const elapsed = (performance.now() - t0) / 1000;
    return { fps: (Module.catchbackFrame - f0) / elapsed, slowestFrameMs: gaps[gaps.length - 1], medianFrameMs: gaps[gaps.length >> 1] };
  }, seconds);
  console.log(`${result.fps.toFixed(1)} frames/s over ${seconds} s; median frame ${result.medianFrameMs.toFixed(1)} ms, slowest ${result.slowestFrameMs.toFixed(1)} ms`);
} finally {
  await session.close();
}
