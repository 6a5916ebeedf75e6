// The browser build in Debian's headless Chromium: the page loads and plays, touches arrive as
// touches and the mouse as the mouse, a finger starts the first level, catches a ball and throws
// it at the thrower, a frame looks like the native program's, and stored progress survives a
// reload.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  ROOT, WIDTH, HEIGHT, startBrowser, newPage, openGame, waitFor, waitForFrame, waitForTrace, outputLines, traceLines,
  tapAt, dragAt, clickAt, inputCounts, touchDown, touchMoveTo, touchUp,
} from './page.mjs';
import { comparePngs } from './picture.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { if (session) await session.close(); });

test('the download stays under 5 MB: the program and its data', () => {
  const size = (name) => fs.statSync(path.join(ROOT, 'build/web', name)).size;
  const total = size('catchback.wasm') + size('catchback.data');
  assert.ok(total < 5 * 1024 * 1024, `catchback.wasm + catchback.data = ${total} bytes`);
});

test('the page plays: the first level loads, frames keep coming and the canvas fills the portrait screen', async () => {
  const page = await newPage(session);
  await openGame(session, page, { trace: true });
  const loaded = await waitForTrace(page, 'event', 'LevelLoaded');
  assert.match(loaded, /^event LevelLoaded frame=\d+ time=\d+\.\d{3}$/);
  await waitForFrame(page, 90);
  const page1 = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return {
      drawable: [canvas.width, canvas.height],
      shown: [canvas.clientWidth, canvas.clientHeight],
      loadingDone: document.getElementById('loading').classList.contains('done'),
      exit: Module.catchbackExitCode,
    };
  });
  assert.deepEqual(page1.drawable, [WIDTH, HEIGHT]);
  assert.deepEqual(page1.shown, [WIDTH, HEIGHT]);
  assert.equal(page1.loadingDone, true, 'the loading bar goes once the game runs');
  assert.equal(page1.exit, undefined, 'the game is still running');
  await page.close();
});

test('a finger is a touch and never also a click; the mouse is the mouse until the screen is touched', async () => {
  const page = await newPage(session);
  await openGame(session, page);
  await waitForFrame(page, 30);

  await clickAt(page, 0.5, 0.3);
  await waitFor(page, 'Module.catchbackInput && Module.catchbackInput.mouseDowns === 1');
  assert.deepEqual(await inputCounts(page), { touchesBegan: 0, mouseDowns: 1, pointerBegan: 1, touchScreen: false });

  await tapAt(page, 0.5, 0.5);
  await waitFor(page, 'Module.catchbackInput.touchesBegan === 1');
  await dragAt(page, [0.2, 0.2], [0.8, 0.6]);
  await waitFor(page, 'Module.catchbackInput.touchesBegan === 2');
  // Let any stand-in mouse events the browser or SDL might make from the touches arrive.
  await waitForFrame(page, (await page.evaluate(() => Module.catchbackFrame)) + 10);
  assert.deepEqual(await inputCounts(page), { touchesBegan: 2, mouseDowns: 1, pointerBegan: 3, touchScreen: true });
  await page.close();
});

test('a play with a finger: the first touch starts the level, the held hand catches the ball and the aimed throw fells the thrower', async () => {
  const page = await newPage(session);
  await openGame(session, page, { trace: true });
  await waitForTrace(page, 'event', 'PlayerSpawned');
  await tapAt(page, 0.5, 0.3);
  await waitForTrace(page, 'event', 'LevelStart');
  // A fresh save plays the throw tutorial: once the thrower lets go the game waits for a finger,
  // which goes down below where the ball comes and stays there until the hand has it.
  await waitForTrace(page, 'event', 'EnemyThrowing');
  await touchDown(page, 0.5, 0.4);
  await waitForTrace(page, 'event', 'BallCaught');
  // Over the thrower (straight ahead) the aim locks it; lifted, the finger throws.
  await touchMoveTo(page, 0.5, 0.33);
  await waitForTrace(page, 'haptic', 'LightImpact');
  await touchUp(page);
  await waitForTrace(page, 'event', 'BallDidThrow');
  await waitForTrace(page, 'event', 'EnemyKilled');
  // The homing ball may reach the thrower before the hand's follow-through announces the throw.
  const names = (await traceLines(page)).filter((l) => l.channel === 'event').map((l) => l.name);
  const order = ['LevelStart', 'EnemyThrowing', 'BallCaught', 'BallWillThrow', 'EnemyKilled'];
  assert.deepEqual(names.filter((n) => order.includes(n)).slice(0, order.length), order);
  await page.close();
});

test('frame 120 in the browser is the native program\'s frame 120 within a small tolerance', async (t) => {
  const native = path.join(ROOT, 'build/dev/catchback');
  assert.ok(fs.existsSync(native), `${native} is built by make test-web`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'catchback-web-picture-'));
  try {
    const nativePng = path.join(dir, 'native.png');
    execFileSync(native, ['--offscreen', '--screenshot', nativePng, '--at-frame', '120', '--data-dir', path.join(dir, 'data')],
      { stdio: ['ignore', 'ignore', 'pipe'], timeout: 120000 });

    const page = await newPage(session);
    await openGame(session, page, { screenshot: 120 });
    await waitFor(page, 'Module.catchbackExitCode !== undefined', 120000);
    assert.equal(await page.evaluate(() => Module.catchbackExitCode), 0, (await outputLines(page)).join('\n'));
    const webPng = Buffer.from(await page.evaluate(() => Module.readFileBase64('/frame.png')), 'base64');
    fs.writeFileSync(path.join(dir, 'web.png'), webPng);

    // The native program is the development build: its home window also has the testers'
    // shortcuts along the bottom left, which the browser's player build leaves out.
    const testersShortcuts = [0, 860, 360, HEIGHT];
    const d = await comparePngs(page, fs.readFileSync(nativePng), webPng, 48, [testersShortcuts]);
    t.diagnostic(`PSNR ${d.psnr.toFixed(1)} dB, ${d.differing} pixels differ by more than 48`);
    assert.deepEqual([d.otherWidth, d.otherHeight], [d.width, d.height]);
    assert.deepEqual([d.width, d.height], [WIDTH, HEIGHT]);
    // Two software rasterisers (Mesa's llvmpipe, SwiftShader) differ on some edge pixels only.
    assert.ok(d.psnr >= 40, `PSNR ${d.psnr.toFixed(1)} dB (pictures in ${dir})`);
    assert.ok(d.differing <= WIDTH * HEIGHT / 1000, `${d.differing} pixels differ visibly (pictures in ${dir})`);
    await page.close();
    fs.rmSync(dir, { recursive: true, force: true });
  } catch (error) {
    console.error(`pictures kept in ${dir}`);
    throw error;
  }
});

test('stored progress is on IndexedDB: a level stored before a reload is the stored level after it', async () => {
  const page = await newPage(session);
  await openGame(session, page, { level: 'Stage-3', trace: true });
  await waitForTrace(page, 'event', 'LevelLoaded');
  // Every committed write is copied to IndexedDB at once.
  await waitFor(page, 'Module.catchbackStorage.synced >= 1 && !Module.catchbackStorage.running');
  assert.equal(await page.evaluate(() => Module.catchbackStorage.failed), 0);

  await openGame(session, page, { save: 'show' });
  await waitFor(page, 'Module.catchbackExitCode !== undefined');
  assert.equal(await page.evaluate(() => Module.catchbackExitCode), 0);
  const shown = JSON.parse((await outputLines(page)).join('\n'));
  assert.equal(shown.CurrentLevelKey, 'Stage-3');

  // And the game itself picks it up again.
  await openGame(session, page, { trace: true });
  await waitForTrace(page, 'event', 'LevelLoaded');
  await openGame(session, page, { save: 'show' });
  await waitFor(page, 'Module.catchbackExitCode !== undefined');
  assert.equal(JSON.parse((await outputLines(page)).join('\n')).CurrentLevelKey, 'Stage-3');
  await page.close();
});
