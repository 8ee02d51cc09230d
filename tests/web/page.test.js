// Opens the built web page in Debian's headless Chromium and uses the device as a person would:
// the greeting on the LCD, keys by mouse, touch and keyboard, Latin letters, HALT, OFF and a
// reload, a hidden tab, ram.bin and rom.bin by picker and by drop, bad files, the page's scaling.
// The tests run in order on one page, as one person's session. PV27_SITE is the site folder
// (default build-web/site), PV27_SHOTS where the screenshots go.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { site, siteInBrowser, sleep, waitFor } = require('./browser');

const shots = process.env.PV27_SHOTS || path.join(path.dirname(site), 'screenshots');

// Face pixels inside the keys used here (the key areas of the front panel).
const Key1 = [73, 345];
const Key7 = [73, 505];
const ShortIKey = [448, 373]; // Й
const HaltKey = [511, 92];
const OffKey = [638, 92];
// The LCD on the face, its strip of indicators and digits, and its character rows.
const Lcd = { x: 70, y: 110, width: 257, height: 60 };
const Strip = { x: 70, y: 110, width: 257, height: 23 };
const Cells = { x: 70, y: 142, width: 257, height: 27 };
const RamSize = 2048; // the page's RAM, the settings' default

const TestTime = { timeout: 45000 };

let page;
const held = siteInBrowser({ before, after }, async ({ chrome }) => {
  page = await chrome.browser.newPage();
  await page.setViewport({ width: 1000, height: 800, hasTouch: true });
});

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

// The looks a region takes in a second: the cursor blinks with a period of 800 ms.
async function phases(region) {
  const seen = new Set();
  for (let i = 0; i < 10; ++i) {
    seen.add((await look(region)).hash);
    await sleep(100);
  }
  return seen;
}

function waitForChange(what, region, looks) {
  return waitFor(what, async () => !looks.has((await look(region)).hash));
}

function waitForLook(what, region, looks) {
  return waitFor(what, async () => looks.has((await look(region)).hash));
}

const frames = () => page.evaluate(() => window.pv27.stats.frames);

const switchedOn = () => page.$eval('#device', (canvas) => !canvas.classList.contains('off'));

// Lets the device run, if it is on: at least n of the page's 20 ms frames, and 100 ms.
async function letRun(n = 5) {
  const from = await frames();
  await sleep(100);
  await waitFor(`${n} frames of the device`, async () => (await frames()) >= from + n || !(await switchedOn()));
}

// A key held as a person holds it, long enough for the firmware to see it go down and up whatever
// the load of the computer.
async function hold(press, release) {
  await press();
  await letRun();
  await release();
  await letRun();
}

async function facePoint([x, y]) {
  const box = await page.$eval('#device', (canvas) => {
    const r = canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, scale: r.width / canvas.width };
  });
  return [box.left + (x + 0.5) * box.scale, box.top + (y + 0.5) * box.scale];
}

async function click(key) {
  const [x, y] = await facePoint(key);
  await page.mouse.move(x, y);
  await hold(() => page.mouse.down(), () => page.mouse.up());
}

async function touch(key) {
  const [x, y] = await facePoint(key);
  await hold(() => page.touchscreen.touchStart(x, y), () => page.touchscreen.touchEnd());
}

async function type(text) {
  for (const key of text)
    await hold(() => page.keyboard.down(key), () => page.keyboard.up(key));
}

const stored = (key) => page.evaluate((k) => localStorage.getItem(k), key);
const storedBytes = async (key) => Buffer.from(await stored(key) || '', 'base64');

function message() {
  return page.$eval('#message', (m) => ({ text: m.textContent, error: m.classList.contains('error') }));
}

async function clearMessage() {
  await page.$eval('#message', (m) => { m.textContent = ''; });
}

const waitForMessage = (what) => waitFor(what, async () => { const m = await message(); return m.text && m; });

async function open() {
  await page.goto(held.server.address, { waitUntil: 'load' });
  await started();
}

async function reload() {
  await page.reload({ waitUntil: 'load' });
  await started();
}

async function started() {
  await waitFor('the device to start', () => page.evaluate(() => window.pv27 && window.pv27.stats.frames > 0));
}

// A file given to the page as a person gives it: chosen with a file button, or dropped on the page.
async function give(how, name, bytes) {
  if (how === 'picker') {
    const file = path.join(held.chrome.profile, name);
    fs.writeFileSync(file, bytes);
    const input = await page.$(name.startsWith('ram') ? '#ram-file' : '#rom-file');
    await input.uploadFile(file);
  } else {
    await page.evaluate((n, base64) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], n));
      document.getElementById('stage').dispatchEvent(
        new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, name, Buffer.from(bytes).toString('base64'));
  }
}

// The ram.bin that "Download ram.bin" saves, of size bytes, each time into a folder of its own.
async function download(size) {
  const folder = fs.mkdtempSync(path.join(held.chrome.profile, 'downloads-'));
  const session = await held.chrome.browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await page.click('#download-ram');
  const file = path.join(folder, 'ram.bin');
  await waitFor(`ram.bin of ${size} bytes downloaded`, () => fs.existsSync(file) && fs.statSync(file).size === size);
  await session.detach();
  return fs.readFileSync(file);
}

test('the greeting lights the LCD', TestTime, async () => {
  await open();
  await waitFor('lit dots on the LCD', async () => (await look(Lcd)).black > 100);
  assert.equal((await message()).text, '');
});

test('a key clicked with the mouse and a key touched change the LCD', TestTime, async () => {
  let before = await phases(Cells);
  await click(Key1);
  await waitForChange('the LCD to show key 1', Cells, before);
  before = await phases(Cells);
  await touch(Key7);
  await waitForChange('the LCD to show 7', Cells, before);
});

test('typing on the PC keyboard changes the LCD', TestTime, async () => {
  const before = await phases(Cells);
  await type('2+3');
  await waitForChange('the typed characters', Cells, before);
});

test('keys let go at once and short touch taps all reach the firmware', TestTime, async () => {
  // Each way of typing on an empty line (Escape is CLR), against the same keys held as a person.
  await type(['Escape']);
  await type('1234567890');
  const held = await phases(Cells);
  await type(['Escape']);
  for (const key of '1234567890') {
    await page.keyboard.down(key);
    await page.keyboard.up(key);
  }
  await waitForLook('ten digits pressed with no time held', Cells, held);

  await type(['Escape']);
  await type('77777');
  const five = await phases(Cells);
  await type(['Escape']);
  const [x, y] = await facePoint(Key7);
  for (let i = 0; i < 5; ++i) {
    await page.touchscreen.touchStart(x, y);
    await sleep(30);
    await page.touchscreen.touchEnd();
  }
  await waitForLook('five taps of 30 ms', Cells, five);
  // The line the tests after this one expect (an empty line would bring back the greeting).
  await type(['Escape']);
  await type('2+3');
});

test('with Latin letters typing Cyrillic, q types the letter of the key Й; the option is kept', TestTime, async () => {
  const before = await phases(Cells);
  await type('q');
  assert.ok(before.has((await look(Cells)).hash), 'a Latin letter presses no key of the device');

  await page.click('#latin-letters');
  await type('q');
  await waitForChange('the letter typed by q', Cells, before);
  const typed = await phases(Cells);
  await type(['Backspace']);
  await waitForLook('the letter rubbed out', Cells, before);
  await click(ShortIKey);
  await waitForLook('the key Й to type what q typed', Cells, typed);
  await type(['Backspace']);

  await reload();
  assert.equal(await page.$eval('#latin-letters', (box) => box.checked), true);
  await page.click('#latin-letters');
  assert.equal(await stored('pv27.latin-letters'), '0');
});

test('HALT stops the program in the monitor, and a key lets it go on', TestTime, async () => {
  await open();
  const strip = await phases(Strip);
  const cells = await phases(Cells);
  await click(HaltKey);
  await waitForChange('the monitor on the LCD', Cells, cells);
  await waitForChange('the HALT indicator', Strip, strip);
  await click(Key1);
  await waitForLook('the line as before HALT', Cells, cells);
});

test('OFF saves the RAM, a click starts the device again and a reload restores the typed line', TestTime, async () => {
  await page.evaluate(() => localStorage.removeItem('pv27.ram.bin'));
  const typed = await phases(Cells);
  await click(OffKey);
  await waitFor('ram.bin kept in the browser', () => stored('pv27.ram.bin'));
  assert.equal((await look(Lcd)).black, 0, 'the LCD of a device that is off shows no dot');
  assert.match((await message()).text, /^Off/);
  const framesOff = await frames();
  await sleep(300);
  assert.equal(await frames(), framesOff, 'nothing runs while the device is off');

  await click(Key1);
  await waitForLook('the typed line after switching on', Cells, typed);
  await reload();
  await waitForLook('the typed line after a reload', Cells, typed);
});

test('while the page is hidden nothing runs, and the RAM is kept when it hides', TestTime, async () => {
  await page.evaluate(() => localStorage.removeItem('pv27.ram.bin'));
  const other = await held.chrome.browser.newPage();
  try {
    await other.bringToFront();
    await waitFor('the page to be hidden', () => page.evaluate(() => document.hidden));
    await waitFor('ram.bin kept in the browser', () => stored('pv27.ram.bin'));
    const hidden = await frames();
    await sleep(500);
    assert.equal(await frames(), hidden, 'no frame runs while the page is hidden');
  } finally {
    await other.close();
  }
  await page.bringToFront();
  await waitFor('the page to show', () => page.evaluate(() => !document.hidden));
  await letRun();
});

test('ram.bin downloaded, then uploaded by the button or dropped, brings the line back', TestTime, async () => {
  const typed = await phases(Cells);
  const ram = await download(RamSize);
  assert.equal(ram.compare(await storedBytes('pv27.ram.bin')), 0, 'the download is the RAM the page keeps');

  for (const how of ['picker', 'drop']) {
    await give('picker', 'ram.bin', Buffer.alloc(RamSize));
    await waitForChange('the line gone with an empty RAM', Cells, typed);
    await clearMessage();
    await give(how, 'ram.bin', ram);
    await waitForLook(`the line back from ram.bin (${how})`, Cells, typed);
    const shown = await waitForMessage(`the message for ram.bin (${how})`);
    assert.equal(shown.error, false, shown.text);
  }

  // A ram.bin from a device with more RAM: the page runs the start of it and keeps the rest.
  const tail = Buffer.alloc(RamSize, 0xA5);
  await give('picker', 'ram.bin', Buffer.concat([ram, tail]));
  await waitForLook('the line from the larger ram.bin', Cells, typed);
  assert.equal((await download(2 * RamSize)).subarray(RamSize).compare(tail), 0, 'what lies beyond the RAM is kept');
  await page.evaluate(() => window.pv27.saveRam());
  assert.equal((await storedBytes('pv27.ram.bin')).subarray(RamSize).compare(tail), 0);
});

test('a rom.bin or ram.bin that cannot be one is refused with a message and changes nothing', TestTime, async () => {
  const ramBefore = await page.evaluate(() => { window.pv27.saveRam(); return localStorage.getItem('pv27.ram.bin'); });
  const cases = [
    { how: 'picker', name: 'rom.bin', bytes: Buffer.alloc(0) },
    { how: 'picker', name: 'big-rom.bin', bytes: Buffer.alloc(8193, 0x55) },
    { how: 'picker', name: 'ram.bin', bytes: Buffer.alloc(0) },
    { how: 'picker', name: 'ram-huge.bin', bytes: Buffer.alloc(49153, 1) },
    { how: 'drop', name: 'photo.jpg', bytes: Buffer.alloc(200000, 0xFF) },
    { how: 'drop', name: 'ram.bin', bytes: Buffer.alloc(0) },
  ];
  const cells = await phases(Cells);
  for (const c of cases) {
    const what = `${c.name} (${c.how})`;
    await clearMessage();
    await give(c.how, c.name, c.bytes);
    const shown = await waitForMessage(`the message for ${what}`);
    assert.ok(shown.error, `${what}: ${shown.text}`);
    assert.match(shown.text, /refused.*Nothing was changed/, what);
    assert.equal(await stored('pv27.rom.bin'), null, what);
    assert.equal(await stored('pv27.ram.bin'), ramBefore, what);
    assert.ok(cells.has((await look(Cells)).hash), `${what}: the LCD as before`);
    assert.ok(await switchedOn(), what);
  }
});

test('a good rom.bin is taken and kept across a reload; "Demo ROM" forgets it', TestTime, async () => {
  const rom = fs.readFileSync(path.join(site, 'rom.bin'));
  await give('picker', 'my-rom.bin', rom);
  await waitFor('the ROM to be kept', () => stored('pv27.rom.bin'));
  assert.equal((await storedBytes('pv27.rom.bin')).compare(rom), 0);
  assert.equal((await message()).error, false);
  await reload();
  await waitFor('lit dots on the LCD', async () => (await look(Lcd)).black > 100);
  await page.click('#demo-rom');
  assert.equal(await stored('pv27.rom.bin'), null);
  assert.match((await message()).text, /demo firmware/);
});

test('the face fills the window with crisp pixels; screenshots at two sizes', TestTime, async () => {
  // Window size and pixel ratio, and the face's width in screen pixels (0: it fills the room).
  const sizes = [
    [1600, 1500, 1, 1490], // two screen pixels for each face pixel
    [1000, 800, 1, 745],   // a little more room than the face: it keeps its own size
    [800, 500, 2, 0],      // between one and two screen pixels: the face takes the room
  ];
  for (const [width, height, ratio, faceWidth] of sizes) {
    const what = `${width}x${height} at ${ratio} screen pixels a pixel`;
    await page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: true });
    await waitFor(`the face fitted to ${what}`, () => page.evaluate((expected, r) => {
      const canvas = document.getElementById('device');
      const box = canvas.getBoundingClientRect();
      const stage = document.getElementById('stage');
      const fills = Math.abs(box.width - stage.clientWidth) <= 1 || Math.abs(box.height - stage.clientHeight) <= 1;
      const shown = Math.round(box.width * r);
      return Math.abs(box.width / box.height - canvas.width / canvas.height) < 0.01 &&
        (expected ? shown === expected : fills && shown > canvas.width);
    }, faceWidth, ratio), 5000);
    assert.equal(await page.$eval('#device', (c) => getComputedStyle(c).imageRendering), 'pixelated', what);
  }

  fs.mkdirSync(shots, { recursive: true });
  for (const [width, height, ratio] of [[1280, 800, 1], [390, 844, 3]]) {
    await page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: true });
    await sleep(300);
    const file = path.join(shots, `page-${width}x${height}.png`);
    await page.screenshot({ path: file });
    console.log(`screenshot ${file}`);
  }
});
