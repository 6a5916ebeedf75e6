// The page server gives out the files of its folder and nothing else.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { serve } from '../serve.mjs';

let dir, server, port;
before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'catchback-serve-'));
  fs.mkdirSync(path.join(dir, 'site'));
  fs.writeFileSync(path.join(dir, 'site', 'catchback.html'), '<p>page</p>');
  fs.writeFileSync(path.join(dir, 'site', 'catchback.wasm'), 'wasm');
  fs.writeFileSync(path.join(dir, 'secret.txt'), 'secret');
  fs.symlinkSync(path.join(dir, 'secret.txt'), path.join(dir, 'site', 'link.txt'));
  ({ server, port } = await serve(path.join(dir, 'site')));
});
after(() => {
  server.close();
  fs.rmSync(dir, { recursive: true, force: true });
});

// Raw request paths, exactly as given (no client-side clean-up of "..").
function get(rawPath, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: rawPath, method }, (res) => {
      let body = '';
      res.on('data', (chunk) => { body += chunk; });
      res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'], body }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('files of the folder are served with their types, the folder itself as the page', async () => {
  assert.deepEqual(await get('/catchback.html'), { status: 200, type: 'text/html; charset=utf-8', body: '<p>page</p>' });
  assert.equal((await get('/catchback.wasm')).type, 'application/wasm');
  assert.equal((await get('/')).body, '<p>page</p>');
  assert.equal((await get('/catchback.html?trace&level=Stage-3')).status, 200);
});

test('nothing outside the folder is given out, however the path is written', async () => {
  for (const p of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/site/../../secret.txt',
    '/link.txt', '/missing.js', '/%zz']) {
    const r = await get(p);
    assert.notEqual(r.status, 200, p);
    assert.ok(!r.body.includes('secret'), p);
  }
  assert.equal((await get('/catchback.html', 'POST')).status, 405);
});
