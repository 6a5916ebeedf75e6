// Helpers for driving the game's page in Debian's headless Chromium: open the page with address
// flags, touch or click at fractions of the screen, read the game's output lines.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const BUILD = path.join(ROOT, 'build/web');
export const WIDTH = 540;
export const HEIGHT = 960;

/// Starts the page server and the browser. `close()` ends both.
export async function startBrowser() {
  const { server, url } = await serve(BUILD);
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=no-user-gesture-required',
    `--window-size=${WIDTH},${HEIGHT}`];
  // Chromium refuses to run as root with its sandbox; only then is it turned off.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'catchback-chromium-')),
  });
  return {
    browser,
    url,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

/// A page of its own (own storage), portrait phone sized, with touch.
export async function newPage(session) {
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, hasTouch: true, isMobile: false });
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  return page;
}

/// Opens the game with address flags ({ trace: true, level: 'Stage-3' } -> ?trace&level=Stage-3).
export async function openGame(session, page, flags = {}) {
  const query = new URLSearchParams();
  for (const [key, value] of Object.entries(flags)) query.append(key, value === true ? '' : String(value));
  await page.goto(`${session.url}catchback.html?${query}`, { waitUntil: 'load' });
}

/// Waits until the page's JavaScript expression is true (polled), or fails after `timeout` ms.
export async function waitFor(page, expression, timeout = 60000) {
  await page.waitForFunction(expression, { timeout, polling: 50 });
}

/// Waits until the game has drawn frame `n`.
export async function waitForFrame(page, n, timeout = 60000) {
  await waitFor(page, `(window.Module && Module.catchbackFrame >= ${n}) || (Module && Module.catchbackExitCode !== undefined)`, timeout);
}

/// The program's output lines so far (trace lines, save commands' output, messages).
export async function outputLines(page) {
  return page.evaluate(() => (window.Module && Module.outputLines ? Module.outputLines.slice() : []));
}

/// The trace lines ("event <Name> frame=..", "input <Name> frame=..") so far, parsed.
export async function traceLines(page) {
  return (await outputLines(page))
    .map((line) => /^(event|input) (\S+) frame=(\d+) time=([\d.]+)$/.exec(line))
    .filter(Boolean)
    .map((m) => ({ channel: m[1], name: m[2], frame: Number(m[3]), time: Number(m[4]) }));
}

/// Waits for a trace line of that channel and name and returns it.
export async function waitForTrace(page, channel, name, timeout = 60000) {
  const handle = await page.waitForFunction(
    (c, n) => (window.Module && Module.outputLines || []).find((l) => l.startsWith(`${c} ${n} `)),
    { timeout, polling: 50 }, channel, name);
  return handle.jsonValue();
}

function pointAt(fx, fy) {
  // Fractions from the bottom left, like the game's input scripts.
  return { x: Math.round(fx * (WIDTH - 1)), y: Math.round((1 - fy) * (HEIGHT - 1)) };
}

/// A finger tap at fractions of the screen (from the bottom left).
export async function tapAt(page, fx, fy) {
  const { x, y } = pointAt(fx, fy);
  await page.touchscreen.tap(x, y);
}

/// A finger pressed at one point, dragged to another over `steps` moves, and lifted.
export async function dragAt(page, from, to, steps = 10) {
  const a = pointAt(...from);
  const b = pointAt(...to);
  await page.touchscreen.touchStart(a.x, a.y);
  await page.touchscreen.touchMove(b.x, b.y, { steps });
  await page.touchscreen.touchEnd();
}

/// A finger put down and held at fractions of the screen (from the bottom left), moved on,
/// and lifted: for plays that wait for something to happen under a held finger.
export async function touchDown(page, fx, fy) {
  const { x, y } = pointAt(fx, fy);
  await page.touchscreen.touchStart(x, y);
}
export async function touchMoveTo(page, fx, fy, steps = 10) {
  const { x, y } = pointAt(fx, fy);
  await page.touchscreen.touchMove(x, y, { steps });
}
export async function touchUp(page) {
  await page.touchscreen.touchEnd();
}

/// A left mouse click at fractions of the screen (from the bottom left).
export async function clickAt(page, fx, fy) {
  const { x, y } = pointAt(fx, fy);
  await page.mouse.click(x, y, { delay: 50 });
}

/// What the game saw of the input: { touchesBegan, mouseDowns, pointerBegan, touchScreen }.
export async function inputCounts(page) {
  return page.evaluate(() => Module.catchbackInput || { touchesBegan: 0, mouseDowns: 0, pointerBegan: 0, touchScreen: false });
}
