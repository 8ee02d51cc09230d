// What the browser tests and the page's measurements share: the site served on a free port of
// localhost, Debian's chromium started headless with a profile of its own, and waiting.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..', '..');
const site = process.env.PV27_SITE || path.join(root, 'build-web', 'site');
const chromium = process.env.PV27_CHROMIUM || '/usr/bin/chromium';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.bin': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
};

// The most the whole site may weigh, before any compression.
const SiteLimit = 250000;

// Every file of the site with its size, and their total in bytes.
function siteWeight() {
  const files = fs.readdirSync(site).filter((name) => fs.statSync(path.join(site, name)).isFile())
    .map((name) => ({ name, bytes: fs.statSync(path.join(site, name)).size }));
  return { files, total: files.reduce((sum, f) => sum + f.bytes, 0) };
}

// Serves the site folder; resolves to the page's address and a function that stops the server.
function serveSite() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({ address: `http://127.0.0.1:${server.address().port}/`, close: () => {
      server.close();
      server.closeAllConnections();
    } });
  }));
}

// Starts chromium with a new, empty profile; close() ends it and removes the profile.
async function startBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pv27-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    timeout: 60000,
    protocolTimeout: 60000,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  return {
    browser,
    profile,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Serves the site and starts chromium before a test file's tests, then calls ready(held), and
// stops both after the tests; the object returned holds them (server, chrome) while the tests run.
// One before hook: the hooks of a file's top level do not wait for each other.
function siteInBrowser({ before, after }, ready = async () => {}) {
  const held = {};
  before(async () => {
    assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}: run make web first`);
    held.server = await serveSite();
    held.chrome = await startBrowser();
    await ready(held);
  });
  after(async () => {
    if (held.chrome)
      await held.chrome.close();
    if (held.server)
      held.server.close();
  });
  return held;
}

// Every wait ends as soon as its condition holds; the limit only bounds a run that went wrong, and
// is wide because the tests share the computer with the rest of make test.
const Patience = 20000;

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

module.exports = { site, SiteLimit, siteWeight, serveSite, startBrowser, siteInBrowser, sleep, waitFor };
