// The page as an app, in Debian's headless Chromium: its weight and compressed serving, the layout
// on a phone, the LCD's text for screen readers, the keys as buttons, help, speed and pause, full
// screen, save states, one device per browser, and running offline once it has been visited.
// PV27_SITE is the site folder (default build-web/site).
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const { site, SiteLimit, siteWeight, serveSite, startBrowser } = require('./browser');

const root = path.resolve(__dirname, '..', '..');
const Patience = 20000;
const TestTime = { timeout: 60000 };

let server, chrome;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitFor(what, condition, ms = Patience) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await condition();
    if (value)
      return value;
    if (Date.now() > end)
      assert.fail(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

function get(address, headers) {
  return new Promise((resolve, reject) => {
    http.get(address, { headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}: run make web first`);
  server = await serveSite();
  chrome = await startBrowser();
});

after(async () => {
  if (chrome)
    await chrome.close();
  if (server)
    server.close();
});

test('the site weighs at most its limit, and make serve sends it gzipped where asked', TestTime, async () => {
  const weight = siteWeight();
  assert.ok(weight.total <= SiteLimit, `the site weighs ${weight.total} bytes: ${JSON.stringify(weight.files)}`);

  const serving = spawn('python3', [path.join(root, 'tools', 'serve-web.py'), site, '0'], { stdio: ['ignore', 'pipe', 'ignore'] });
  try {
    let said = '';
    serving.stdout.on('data', (chunk) => { said += chunk; });
    const address = await waitFor('serve-web.py to listen', () => (said.match(/http:\/\/127\.0\.0\.1:\d+\//) || [])[0]);
    const wasm = fs.readFileSync(path.join(site, 'pv27.wasm'));
    const zipped = await get(`${address}pv27.wasm`, { 'Accept-Encoding': 'gzip, deflate' });
    assert.equal(zipped.headers['content-encoding'], 'gzip');
    assert.equal(zipped.headers['content-type'], 'application/wasm');
    assert.ok(zipped.body.length < wasm.length / 2, `gzipped module of ${zipped.body.length} bytes`);
    assert.equal(zlib.gunzipSync(zipped.body).compare(wasm), 0);
    const plain = await get(`${address}pv27.wasm`, {});
    assert.equal(plain.headers['content-encoding'], undefined);
    assert.equal(plain.body.compare(wasm), 0);
    assert.equal((await get(`${address}..%2f..%2fMakefile`, { 'Accept-Encoding': 'gzip' })).body.includes('WEB_BUILD'), false);
  } finally {
    serving.kill();
  }
});
