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
const { site, SiteLimit, siteWeight, serveSite, siteInBrowser, sleep, waitFor } = require('./browser');

const root = path.resolve(__dirname, '..', '..');
const TestTime = { timeout: 60000 };

const held = siteInBrowser({ before, after });

function get(address, headers) {
  return new Promise((resolve, reject) => {
    http.get(address, { headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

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

// ---- the device in a page ----

const RamSize = 2048;

async function openPage(viewport = { width: 1280, height: 800 }) {
  const page = await held.chrome.browser.newPage();
  await page.setViewport(viewport);
  page.on('dialog', (dialog) => dialog.accept());
  await page.goto(held.server.address, { waitUntil: 'load' });
  await running(page);
  // The firmware takes keys once it has shown its first line.
  await waitFor('the first line on the LCD', async () => (await lcdText(page)) !== '');
  return page;
}

function running(page) {
  return waitFor('the device to run', () => page.evaluate(() => window.pv27 && window.pv27.stats.frames > 0 &&
    !document.getElementById('device').classList.contains('off')));
}

const lcdText = (page) => page.$eval('#lcd-text', (p) => p.textContent);
async function waitForText(page, text) {
  let read = '';
  await waitFor(`the LCD to read "${text}"`, async () => (read = await lcdText(page)) === text)
    .catch((error) => assert.fail(`${error.message}; it reads "${read}"`));
}
const message = (page) => page.$eval('#message', (m) => ({ text: m.textContent, error: m.classList.contains('error') }));

// Keys typed on the PC keyboard, each held long enough for the firmware to see it.
async function type(page, keys) {
  for (const key of keys) {
    await page.keyboard.down(key);
    await sleep(60);
    await page.keyboard.up(key);
    await sleep(60);
  }
}

// A fresh line: CLR (Esc), then text and EXE (Enter); resolves when the LCD reads the result.
async function compute(page, text, result) {
  await type(page, ['Escape', ...text, 'Enter']);
  await waitForText(page, result);
}

test('the LCD reads as text in a polite live region: 12+3*4 EXE reads 24', TestTime, async () => {
  const page = await openPage();
  try {
    assert.equal(await page.$eval('#lcd-text', (p) => p.getAttribute('aria-live')), 'polite');
    await waitForText(page, 'PV-27 CALC');
    await compute(page, '12+3*4', '24');
  } finally {
    await page.close();
  }
});

test('the keys are buttons with their names, in order, pressed by Enter; the help shows every key', TestTime, async () => {
  const page = await openPage();
  try {
    const keys = await page.$$eval('#keys .key', (buttons) => buttons.map((b) => ({
      label: b.getAttribute('aria-label'), title: b.title, focusable: b.tabIndex >= 0,
    })));
    assert.equal(keys.length, 77);
    assert.ok(keys.every((k) => k.focusable && k.label && /PC key: /.test(k.title)));
    assert.match(keys[24].label, /^EXE: computes the line/);
    assert.match(keys[76].label, /^OFF/);
    // Tab from the last control of the header reaches the device (where typing goes), key 1, key 2.
    await page.focus('#help-button');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'device');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.key), '1');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.key), '2');
    const outline = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
    assert.equal(outline, 'solid', 'the focused key shows where the focus is');

    await type(page, ['Escape']);
    await waitFor('a blank line', async () => (await lcdText(page)) === '');
    for (const key of [27, 34, 28, 25]) { // 2 + 3 EXE, by their buttons
      await page.focus(`#keys .key[data-key="${key}"]`);
      await type(page, ['Enter']);
    }
    await waitForText(page, '5');

    await page.keyboard.press('F1');
    assert.equal(await page.$eval('#help', (h) => h.hidden), false);
    assert.equal(await page.$$eval('#key-table tbody tr', (rows) => rows.length), 77);
    await page.keyboard.press('Escape');
    assert.equal(await page.$eval('#help', (h) => h.hidden), true);
  } finally {
    await page.close();
  }
});

test('on a phone every key has a touch area of 32 px and more and the page does not scroll', TestTime, async () => {
  const page = await held.chrome.browser.newPage();
  try {
    for (const [width, height] of [[390, 844], [360, 740]]) {
      await page.setViewport({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
      await page.goto(held.server.address, { waitUntil: 'load' });
      await running(page);
      for (const half of ['#half-keys', '#half-letters']) {
        await page.click(half);
        await sleep(100);
        // The keys of the half shown: those whose middle lies in the visible part of the face.
        const sizes = await page.evaluate(() => {
          const view = document.getElementById('view').getBoundingClientRect();
          return window.pv27.keyRects().map((r, i) => ({ key: i + 1, width: r.width, height: r.height,
            shown: r.left + r.width / 2 > view.left && r.left + r.width / 2 < view.right &&
                   r.top + r.height / 2 > view.top && r.top + r.height / 2 < view.bottom }));
        });
        const shown = sizes.filter((s) => s.shown);
        assert.ok(shown.length >= 35, `${width}x${height} ${half}: ${shown.length} keys shown`);
        for (const s of shown)
          assert.ok(Math.min(s.width, s.height) >= 32, `${width}x${height} key ${s.key}: ${s.width}x${s.height}`);
      }
      const page_ = await page.evaluate(() => ({
        scrollHeight: document.scrollingElement.scrollHeight, scrollWidth: document.scrollingElement.scrollWidth,
        header: document.querySelector('header').offsetHeight,
      }));
      assert.ok(page_.scrollHeight <= height && page_.scrollWidth <= width, `${width}x${height}: ${JSON.stringify(page_)}`);
      assert.ok(page_.header <= 48, `the header takes ${page_.header} px`);
    }
    // A touch on a key of the phone layout, outside its drawn edge but in its touch area.
    await page.click('#half-keys');
    await page.evaluate(() => window.pv27.keyRects());
    const [x, y] = await page.evaluate(() => {
      const r = window.pv27.keyRects()[25]; // key 26: 1
      return [r.left + 3, r.top + 3];
    });
    await page.touchscreen.touchStart(x, y);
    await sleep(100);
    await page.touchscreen.touchEnd();
    await waitFor('the touch to type 1', async () => (await lcdText(page)).endsWith('1'));

    // Held sideways: the whole face, no scrolling, a header of one short line.
    await page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
    await running(page);
    const side = await page.evaluate(() => ({
      scroll: document.scrollingElement.scrollHeight, header: document.querySelector('header').offsetHeight,
      face: document.getElementById('device').getBoundingClientRect().height,
    }));
    assert.ok(side.scroll <= 390 && side.header <= 48 && side.face >= 300, JSON.stringify(side));
  } finally {
    await page.close();
  }
});

// pv27-run, which the Makefile builds for this test.
const pv27Run = process.env.PV27_RUN || path.join(root, 'build', 'tools', 'pv27-run', 'pv27-run');

// A file given to the page's file button of that id.
async function give(page, input, name, bytes) {
  const file = path.join(held.chrome.profile, name);
  fs.writeFileSync(file, bytes);
  await (await page.$(input)).uploadFile(file);
}

async function download(page, button, name) {
  const folder = fs.mkdtempSync(path.join(held.chrome.profile, 'downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await page.click(button);
  const file = path.join(folder, name);
  await waitFor(`${name} downloaded`, () => fs.existsSync(file) && fs.statSync(file).size > 0);
  await session.detach();
  return fs.readFileSync(file);
}

test('states: saved in the page and loaded back, from pv27-run, the quick slot, bad files; Clear RAM', TestTime, async () => {
  const page = await openPage();
  try {
    await compute(page, '2*21', '42');
    const state = await download(page, '#save-state', 'pv27.pv27state');
    assert.equal(state.subarray(0, 8).toString(), 'PV27STAT');
    await page.click('#quick-save');
    await compute(page, '5+5', '10');

    await give(page, '#state-file', 'pv27.pv27state', state);
    await waitForText(page, '42');
    assert.equal((await message(page)).error, false);
    await compute(page, '1+1', '2');
    await page.click('#quick-load');
    await waitForText(page, '42');

    // A state of the same firmware made by pv27-run: 7*6 EXE.
    const folder = fs.mkdtempSync(path.join(held.chrome.profile, 'run-'));
    fs.copyFileSync(path.join(site, 'rom.bin'), path.join(folder, 'rom.bin'));
    const made = path.join(folder, 'run.pv27state');
    const run = require('node:child_process').spawnSync(pv27Run,
      ['--dir', folder, '--type', '7*6@20+3', '--key', '25@60+3', '--ticks', '300', '--save-state', made]);
    assert.equal(run.status, 0, `pv27-run: ${run.stderr}`);
    await compute(page, '3', '3');
    await give(page, '#state-file', 'run.pv27state', fs.readFileSync(made));
    await waitForText(page, '42');

    // Files that are no state of this device change nothing.
    const cut = state.subarray(0, 100);
    const damaged = Buffer.from(state);
    damaged[damaged.length - 1] ^= 0xFF;
    for (const [name, bytes] of [['cut.pv27state', cut], ['damaged.pv27state', damaged],
                                 ['empty.pv27state', Buffer.alloc(0)], ['huge.pv27state', Buffer.alloc(70000, 1)]]) {
      await give(page, '#state-file', name, bytes);
      await waitFor(`the refusal of ${name}`, async () => (await message(page)).text.includes(name));
      const said = await message(page);
      assert.ok(said.error && /refused.*Nothing was changed/.test(said.text), said.text);
      assert.equal(await lcdText(page), '42');
    }

    // A state of another ROM image loads only when the user agrees, with the ROM in use.
    const rom = fs.readFileSync(path.join(site, 'rom.bin'));
    const otherRom = Buffer.concat([rom, Buffer.from([0x55])]);
    await give(page, '#rom-file', 'other-rom.bin', otherRom);
    await waitFor('the other ROM to run', async () => (await message(page)).text.includes('other-rom.bin'));
    const asked = [];
    page.on('dialog', (dialog) => asked.push(dialog.message()));
    await give(page, '#state-file', 'pv27.pv27state', state);
    await waitForText(page, '42');
    assert.equal(asked.length, 1);
    assert.match(asked[0], /another ROM.*Load it anyway/s);
    await page.click('#demo-rom');

    // Clear RAM (the page asks first; the test agrees): the firmware starts on an empty RAM.
    await page.click('#clear-ram');
    await waitForText(page, 'PV-27 CALC');
    const kept = Buffer.from(await page.evaluate(() => localStorage.getItem('pv27.ram.bin')), 'base64');
    assert.equal(kept.length, RamSize);
  } finally {
    await page.close();
  }
});

test('pause stops the processor and speed runs it faster; full screen by its button and F11', TestTime, async () => {
  const page = await openPage();
  try {
    await compute(page, '6*7', '42');
    await page.click('#pause');
    await type(page, ['Escape', '9']);
    await sleep(300);
    assert.equal(await lcdText(page), '42', 'a paused processor reads no key');
    await page.click('#pause');
    await compute(page, '8', '8');
    await page.select('#speed', '0');
    await compute(page, '9*9', '81');
    await page.select('#speed', '1');

    await page.click('#fullscreen');
    await waitFor('full screen', () => page.evaluate(() => document.fullscreenElement !== null));
    // The button's text follows the fullscreenchange event, which may come after the element is set.
    await waitFor('the button offering to leave', async () =>
      (await page.$eval('#fullscreen', (b) => b.textContent)) === 'Leave full screen');
    await page.keyboard.press('F11');
    await waitFor('full screen left', () => page.evaluate(() => document.fullscreenElement === null));
    await page.keyboard.press('F11');
    await waitFor('full screen by F11', () => page.evaluate(() => document.fullscreenElement !== null));
    await page.click('#fullscreen');
    await waitFor('full screen left by the button', () => page.evaluate(() => document.fullscreenElement === null));
  } finally {
    await page.close();
  }
});

test('a second tab says the device is open elsewhere and takes it over with its RAM', TestTime, async () => {
  const first = await openPage();
  let second = null;
  try {
    // A line typed, not computed: the firmware shows it again when it starts on the same RAM.
    await type(first, ['Escape', '4', '*', '4']);
    await waitForText(first, '4*4');
    second = await held.chrome.browser.newPage();
    await second.goto(held.server.address, { waitUntil: 'load' });
    await waitFor('the second tab to say so', () => second.$eval('#elsewhere', (e) => !e.hidden));
    assert.match(await second.$eval('#elsewhere-text', (p) => p.textContent), /already open/);
    await sleep(300);
    assert.equal(await second.evaluate(() => window.pv27.stats.frames), 0, 'the second tab runs nothing');

    await second.click('#take-over');
    await running(second);
    await waitFor('the first tab to let go', () => first.$eval('#elsewhere', (e) => !e.hidden));
    assert.ok(await first.$eval('#device', (c) => c.classList.contains('off')));
    await waitForText(second, '4*4');
    const frames = await first.evaluate(() => window.pv27.stats.frames);
    await sleep(300);
    assert.equal(await first.evaluate(() => window.pv27.stats.frames), frames, 'the first tab stopped');

    await first.bringToFront();
    await first.click('#take-over');
    await running(first);
    await waitFor('the second tab to let go', () => second.$eval('#elsewhere', (e) => !e.hidden));
  } finally {
    if (second)
      await second.close();
    await first.close();
  }
});

test('after one visit the page runs offline: a reload with the server gone shows the device running', TestTime, async () => {
  const own = await serveSite();
  const page = await held.chrome.browser.newPage();
  try {
    await page.goto(own.address, { waitUntil: 'load' });
    await running(page);
    await waitFor('the service worker to control the page', async () => {
      await page.evaluate(() => navigator.serviceWorker.ready);
      return page.evaluate(() => navigator.serviceWorker.controller !== null) ||
        (await page.reload({ waitUntil: 'load' }), false);
    });
    own.close();
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    await running(page);
    await waitForText(page, 'PV-27 CALC');
  } finally {
    await page.close();
  }
});
