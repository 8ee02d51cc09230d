// Opens the built web page in Debian's headless Chromium and uses the device as a person would:
// the greeting on the LCD, a key pressed with the mouse, typing, OFF and a reload, bad files.
// PV27_SITE is the site folder (default build-web/site), PV27_SHOTS where the screenshots go.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..', '..');
const site = process.env.PV27_SITE || path.join(root, 'build-web', 'site');
const shots = process.env.PV27_SHOTS || path.join(path.dirname(site), 'screenshots');
const chromium = process.env.PV27_CHROMIUM || '/usr/bin/chromium';

// Face pixels of the centres of the keys used here (the key areas of the front panel).
const Key1 = [73, 345];
const OffKey = [638, 92];
// The LCD on the face, its strip of indicators and digits, and its character rows.
const Lcd = { x: 70, y: 110, width: 257, height: 60 };
const Strip = { x: 70, y: 110, width: 257, height: 23 };
const Cells = { x: 70, y: 142, width: 257, height: 27 };

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.bmp': 'image/bmp', '.bin': 'application/octet-stream',
};

let server, address, browser, userDataDir, page;

function serve() {
  server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    address = `http://127.0.0.1:${server.address().port}/`;
    resolve();
  }));
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A signature of a rectangle of the canvas, and how many of its pixels are black (lit dots).
function look(region) {
  return page.evaluate((r) => {
    const canvas = document.getElementById('device');
    const data = canvas.getContext('2d').getImageData(r.x, r.y, r.width, r.height).data;
    let hash = 2166136261, black = 0;
    for (let i = 0; i < data.length; i += 4) {
      hash = Math.imul(hash ^ (data[i] | data[i + 1] << 8 | data[i + 2] << 16), 16777619) >>> 0;
      if (data[i] === 0 && data[i + 1] === 0 && data[i + 2] === 0)
        ++black;
    }
    return { hash, black };
  }, region);
}

// The looks a region takes within a second: the cursor blinks with a period of 800 ms.
async function phases(region) {
  const seen = new Set();
  for (let i = 0; i < 10; ++i) {
    seen.add((await look(region)).hash);
    await sleep(100);
  }
  return seen;
}

async function waitFor(what, condition, ms = 5000) {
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

// Waits until the region shows none of the looks it had before.
function waitForChange(what, region, before) {
  return waitFor(what, async () => !before.has((await look(region)).hash));
}

async function pressFaceKey([x, y]) {
  const box = await page.$eval('#device', (canvas) => {
    const r = canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, scale: r.width / canvas.width };
  });
  await page.mouse.move(box.left + (x + 0.5) * box.scale, box.top + (y + 0.5) * box.scale);
  await page.mouse.down();
  await sleep(150);
  await page.mouse.up();
}

function stored(key) {
  return page.evaluate((k) => localStorage.getItem(k), key);
}

async function open() {
  await page.goto(address, { waitUntil: 'load' });
  await waitFor('the device to start', () => page.evaluate(() => window.pv27 && window.pv27.stats.frames > 0));
}

async function upload(inputId, name, bytes) {
  const file = path.join(userDataDir, name);
  fs.writeFileSync(file, bytes);
  const input = await page.$(`#${inputId}`);
  await input.uploadFile(file);
}

function message() {
  return page.$eval('#message', (m) => ({ text: m.textContent, error: m.classList.contains('error') }));
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}: run make web first`);
  await serve();
  userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'pv27-chromium-'));
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 800 });
});

after(async () => {
  if (browser)
    await browser.close();
  if (server)
    server.close();
  if (userDataDir)
    fs.rmSync(userDataDir, { recursive: true, force: true });
});

test('the greeting lights the LCD', async () => {
  await open();
  await waitFor('lit dots on the LCD', async () => (await look(Lcd)).black > 100);
  const paint = await page.evaluate(() => {
    const entry = performance.getEntriesByName('first-contentful-paint')[0];
    return { contentful: entry ? entry.startTime : -1, face: window.pv27.stats.firstPaintMs };
  });
  console.log(`first contentful paint ${paint.contentful.toFixed(0)} ms, face drawn at ${paint.face.toFixed(0)} ms`);
});

test('key 1 clicked with the mouse changes the LCD', async () => {
  const before = await phases(Strip);
  await pressFaceKey(Key1);
  await waitForChange('the LCD to show key 1', Strip, before);
});

test('typing on the PC keyboard changes the LCD', async () => {
  const before = await phases(Cells);
  await page.keyboard.type('12+3', { delay: 120 });
  await waitForChange('the typed characters', Cells, before);
});

test('OFF saves the RAM, a click starts the device again and a reload restores the typed line', async () => {
  const typed = await phases(Cells);
  assert.equal(await stored('pv27.ram.bin'), null);
  await pressFaceKey(OffKey);
  await waitFor('ram.bin kept in the browser', () => stored('pv27.ram.bin'));
  assert.equal((await look(Lcd)).black, 0, 'the LCD of a device that is off shows no dot');
  assert.match((await message()).text, /^Off/);

  await pressFaceKey(Key1);
  await waitFor('the typed line after switching on', async () => typed.has((await look(Cells)).hash));

  await page.reload({ waitUntil: 'load' });
  await waitFor('the typed line after a reload', async () => typed.has((await look(Cells)).hash));
});

test('a rom.bin or ram.bin that cannot be one is refused and changes nothing', async () => {
  const ramBefore = await page.evaluate(() => { window.pv27.saveRam(); return localStorage.getItem('pv27.ram.bin'); });
  const cases = [
    { input: 'rom-file', name: 'rom.bin', bytes: Buffer.alloc(0) },
    { input: 'rom-file', name: 'big-rom.bin', bytes: Buffer.alloc(8193, 0x55) },
    { input: 'ram-file', name: 'ram.bin', bytes: Buffer.alloc(0) },
    { input: 'ram-file', name: 'huge-ram.bin', bytes: Buffer.alloc(49153, 1) },
  ];
  for (const c of cases) {
    await page.$eval('#message', (m) => { m.textContent = ''; });
    await upload(c.input, c.name, c.bytes);
    const shown = await waitFor(`the message for ${c.name}`, async () => { const m = await message(); return m.text && m; });
    assert.ok(shown.error, `${c.name}: ${shown.text}`);
    assert.match(shown.text, /refused.*Nothing was changed/);
    assert.equal(await stored('pv27.rom.bin'), null, c.name);
    assert.equal(await page.evaluate(() => localStorage.getItem('pv27.ram.bin')), ramBefore, c.name);
    assert.equal(await page.evaluate(() => window.pv27 && document.getElementById('device').classList.contains('off')), false);
  }
});

test('a good rom.bin is taken and kept across a reload', async () => {
  const rom = fs.readFileSync(path.join(site, 'rom.bin'));
  await upload('rom-file', 'my-rom.bin', rom);
  await waitFor('the ROM to be kept', () => stored('pv27.rom.bin'));
  assert.equal(Buffer.from(await stored('pv27.rom.bin'), 'base64').compare(rom), 0);
  assert.equal((await message()).error, false);
  await page.reload({ waitUntil: 'load' });
  await waitFor('lit dots on the LCD', async () => (await look(Lcd)).black > 100);
});

test('the emulation costs little: timing of an idle second', async () => {
  const client = await page.createCDPSession();
  await client.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await client.send('Performance.getMetrics');
    const get = (name) => metrics.find((m) => m.name === name).value;
    return { task: get('TaskDuration'), time: get('Timestamp') };
  };
  const own = () => page.evaluate(() => ({ busy: window.pv27.stats.busyMs, at: performance.now() }));
  await sleep(Number(process.env.PV27_SETTLE || 2000));
  const [m0, o0] = [await metric(), await own()];
  await sleep(3000);
  const [m1, o1] = [await metric(), await own()];
  const mainThread = (m1.task - m0.task) / (m1.time - m0.time) * 100;
  const frames = (o1.busy - o0.busy) / (o1.at - o0.at) * 100;
  const wasm = fs.statSync(path.join(site, 'pv27.wasm')).size;
  console.log(`main thread busy ${mainThread.toFixed(2)} %, emulation frames ${frames.toFixed(2)} % of one core; ` +
              `pv27.wasm ${wasm} bytes`);
});

test('screenshots at two sizes', async () => {
  fs.mkdirSync(shots, { recursive: true });
  for (const [width, height, scale] of [[1280, 800, 1], [390, 844, 3]]) {
    await page.setViewport({ width, height, deviceScaleFactor: scale });
    await sleep(300);
    const file = path.join(shots, `page-${width}x${height}.png`);
    await page.screenshot({ path: file });
    console.log(`screenshot ${file}`);
  }
});
