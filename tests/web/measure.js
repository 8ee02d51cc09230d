// Measures the web page in Debian's headless Chromium (make web-bench): the weight of the site, how
// soon a load from localhost paints the face and lights the LCD, and the processor time the
// running device costs, visible and hidden. Prints the figures next to the goals; fails only when
// the site weighs more than its limit.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { site, SiteLimit, siteWeight, serveSite, startBrowser } = require('./browser');

const Loads = 7;
const SpanMs = 10000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Processor time (ms) of chromium and every process it started, from /proc.
function treeCpuMs(rootPid) {
  const parents = new Map();
  const times = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry))
      continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      times.set(Number(entry), Number(fields[11]) + Number(fields[12])); // utime + stime, in ticks
    } catch {
      // the process ended meanwhile
    }
  }
  const inTree = (pid) => pid === rootPid || (parents.has(pid) && pid > 1 && inTree(parents.get(pid)));
  let ticks = 0;
  for (const [pid, t] of times)
    if (inTree(pid))
      ticks += t;
  return ticks * 10; // 100 ticks a second
}

async function mainThreadMs(client) {
  const { metrics } = await client.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value * 1000;
}

// Per cent of one core over SpanMs: the whole browser, the page's main thread, the page's frames.
async function cpuShare(chrome, page, client) {
  const frames = () => page.evaluate(() => (window.pv27 ? window.pv27.stats.busyMs : 0));
  const at0 = Date.now(), tree0 = treeCpuMs(chrome.browser.process().pid);
  const main0 = await mainThreadMs(client), frames0 = await frames();
  await sleep(SpanMs);
  const span = Date.now() - at0;
  const tree = treeCpuMs(chrome.browser.process().pid) - tree0;
  const main = await mainThreadMs(client) - main0, own = await frames() - frames0;
  const share = (ms) => `${(ms / span * 100).toFixed(2)} %`;
  return `browser processes ${share(tree)}, page main thread ${share(main)}, emulation frames ${share(own)}`;
}

async function main() {
  const weight = siteWeight();
  const gzipped = (name) => zlib.gzipSync(fs.readFileSync(path.join(site, name)), { level: 9 }).length;
  console.log(`the site: ${weight.total} bytes in ${weight.files.length} files (limit ${SiteLimit}), ` +
              `${weight.files.reduce((sum, f) => sum + gzipped(f.name), 0)} gzipped:`);
  for (const f of weight.files.sort((a, b) => b.bytes - a.bytes))
    console.log(`  ${f.name.padEnd(20)} ${String(f.bytes).padStart(7)} bytes, ${String(gzipped(f.name)).padStart(7)} gzipped`);
  if (weight.total > SiteLimit) {
    console.error(`the site weighs ${weight.total} bytes, more than its limit of ${SiteLimit}`);
    process.exitCode = 1;
    return;
  }

  const server = await serveSite();
  const chrome = await startBrowser();
  try {
    const page = await chrome.browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.setCacheEnabled(false);
    const paints = [], faces = [], lcds = [];
    for (let i = 0; i < Loads; ++i) {
      await page.goto(server.address, { waitUntil: 'load' });
      // The LCD lit: the greeting's dots on the face, read from the canvas every animation frame.
      const lit = await page.evaluate(() => new Promise((resolve) => {
        const check = () => {
          if (!window.pv27 || window.pv27.stats.frames === 0) {
            requestAnimationFrame(check);
            return;
          }
          const data = document.getElementById('device').getContext('2d').getImageData(70, 110, 257, 60).data;
          let black = 0;
          for (let j = 0; j < data.length; j += 4)
            black += data[j] === 0 && data[j + 1] === 0 && data[j + 2] === 0;
          if (black > 100)
            resolve(performance.now());
          else
            requestAnimationFrame(check);
        };
        check();
      }));
      await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0,
                                 { timeout: 10000 });
      const times = await page.evaluate(() => ({
        paint: performance.getEntriesByName('first-contentful-paint')[0].startTime,
        face: window.pv27.stats.firstPaintMs,
      }));
      if (i > 0) { // the first load also starts the renderer
        paints.push(times.paint);
        faces.push(times.face);
        lcds.push(lit);
      }
    }
    const figures = (values) => `median ${median(values).toFixed(0)} ms, most ${Math.max(...values).toFixed(0)} ms`;
    console.log(`${Loads - 1} loads from localhost without the cache (goal: first paint within 1 s):`);
    console.log(`  first contentful paint ${figures(paints)}`);
    console.log(`  face drawn             ${figures(faces)}`);
    console.log(`  LCD lit                ${figures(lcds)}`);

    // The processor time on a tab of its own, loaded once, after it has settled.
    await page.close();
    const device = await chrome.browser.newPage();
    await device.setViewport({ width: 1280, height: 800 });
    const client = await device.createCDPSession();
    await client.send('Performance.enable');
    await device.goto(server.address, { waitUntil: 'load' });
    await sleep(2000);
    console.log(`the device running at 1x, page shown (goal under 2 % of one core):\n  ${await cpuShare(chrome, device, client)}`);
    const other = await chrome.browser.newPage();
    await other.bringToFront();
    await sleep(1000);
    console.log(`the page hidden behind a blank tab:\n  ${await cpuShare(chrome, device, client)}`);
    await device.goto('data:text/html,<p>still</p>');
    await device.bringToFront();
    await sleep(1000);
    console.log(`for comparison, a page that does nothing, shown:\n  ${await cpuShare(chrome, device, client)}`);
  } finally {
    await chrome.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
