// pv27-dap through a real Debug Adapter Protocol client: a small firmware source launched, a
// breakpoint on a line inside a routine, running forwards and backwards, a watchpoint, step out,
// the call stack, memory and disassembly, and requests that are wrong. PV27_DAP is the adapter
// (default build/tools/pv27-dap/pv27-dap).
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const net = require('node:net');
const { spawn } = require('node:child_process');
const { DebugClient } = require('@vscode/debugadapter-testsupport');

const root = path.resolve(__dirname, '..', '..');
const adapter = process.env.PV27_DAP || path.join(root, 'build', 'tools', 'pv27-dap', 'pv27-dap');
const source = path.join(__dirname, 'firmware', 'nested.s');
// Lines of nested.s.
const Line = { loop: 17, outerCall: 23, outerReturn: 24, inner: 27, innerMovb: 28 };
const TestTime = { timeout: 30000 };

let dc;

async function launched(extra = {}) {
  await dc.initializeRequest({ adapterID: 'pv27', linesStartAt1: true, columnsStartAt1: true });
  const initialized = dc.waitForEvent('initialized');
  await dc.launchRequest({ source, stopOnEntry: true, ...extra });
  await initialized;
}

async function stopAfter(request) {
  const stopped = dc.waitForEvent('stopped');
  await request;
  return (await stopped).body;
}

async function top() {
  const trace = await dc.stackTraceRequest({ threadId: 1 });
  return trace.body.stackFrames;
}

async function registers() {
  const list = (await dc.variablesRequest({ variablesReference: 1 })).body.variables;
  return Object.fromEntries(list.map((v) => [v.name, v.value]));
}

before(async () => {
  dc = new DebugClient(adapter, '--stdio', 'pv27');
  await dc.start();
});

after(async () => {
  await dc.stop().catch(() => {});
});

test('a breakpoint in a routine, twice, then back to the first hit', TestTime, async () => {
  await launched();
  const set = await dc.setBreakpointsRequest({ source: { path: source }, breakpoints: [{ line: Line.inner }, { line: 200 }] });
  assert.equal(set.body.breakpoints[0].verified, true);
  assert.equal(set.body.breakpoints[0].line, Line.inner);
  assert.equal(set.body.breakpoints[1].verified, false);
  const entry = await stopAfter(dc.configurationDoneRequest());
  assert.equal(entry.reason, 'entry');

  const first = await stopAfter(dc.continueRequest({ threadId: 1 }));
  assert.equal(first.reason, 'breakpoint');
  const firstRegisters = await registers();
  const second = await stopAfter(dc.continueRequest({ threadId: 1 }));
  assert.equal(second.reason, 'breakpoint');
  assert.notDeepEqual(await registers(), firstRegisters); // the trap handler has counted in R2

  const back = await stopAfter(dc.reverseContinueRequest({ threadId: 1 }));
  assert.equal(back.reason, 'breakpoint');
  assert.deepEqual(await registers(), firstRegisters);

  // The stack: inner, called from outer, called from the main loop, each at its line.
  const frames = await top();
  assert.deepEqual(frames.map((f) => [f.name, f.line]),
    [['inner', Line.inner], ['outer', Line.outerCall], ['firmware', Line.loop]]);
  assert.equal(frames[0].instructionPointerReference, '0x0122');

  // One step back undoes the call: PC at the JSR in outer.
  const stepped = await stopAfter(dc.stepBackRequest({ threadId: 1 }));
  assert.equal(stepped.reason, 'step');
  assert.equal((await top())[0].line, Line.outerCall);
});

test('a write watchpoint stops after the write, step out returns to the caller', TestTime, async () => {
  await dc.setBreakpointsRequest({ source: { path: source }, breakpoints: [] });
  const info = await dc.dataBreakpointInfoRequest({ name: '0x2000', asAddress: true, bytes: 2 });
  assert.ok(info.body.dataId);
  const set = await dc.setDataBreakpointsRequest({ breakpoints: [{ dataId: info.body.dataId, accessType: 'write' }] });
  assert.equal(set.body.breakpoints[0].verified, true);
  const hit = await stopAfter(dc.continueRequest({ threadId: 1 }));
  assert.equal(hit.reason, 'data breakpoint');
  assert.equal((await top())[0].line, Line.innerMovb); // PC at the instruction after the write
  await dc.setDataBreakpointsRequest({ breakpoints: [] });

  const out = await stopAfter(dc.stepOutRequest({ threadId: 1 }));
  assert.equal(out.reason, 'step');
  const frames = await top();
  assert.equal(frames[0].name, 'outer');
  assert.equal(frames[0].line, Line.outerReturn);
});

test('memory, disassembly, registers and the console', TestTime, async () => {
  const memory = await dc.customRequest('readMemory', { memoryReference: '0x0000', count: 4 });
  assert.equal(Buffer.from(memory.body.data, 'base64').toString('hex'), '08010000'); // the reset vector
  const wide = await dc.customRequest('readMemory', { memoryReference: '0xFFFE', count: 4 });
  assert.equal(wide.body.unreadableBytes, 2);

  await dc.customRequest('writeMemory', { memoryReference: '0x2010', data: Buffer.from([0x41, 0x42]).toString('base64') });
  const written = await dc.evaluateRequest({ expression: 'b[2011]', context: 'watch' });
  assert.equal(written.body.result, '42');
  await assert.rejects(dc.customRequest('writeMemory', { memoryReference: '0x0000', data: 'AAA=' }), /RAM/);

  const listing = await dc.disassembleRequest({ memoryReference: '0x0108', instructionCount: 3, resolveSymbols: true });
  assert.deepEqual(listing.body.instructions.map((i) => i.instruction), ['mov #2800,sp', 'clr @#2000', 'jsr pc,outer']);
  assert.equal(listing.body.instructions[0].symbol, 'start');

  await dc.setVariableRequest({ variablesReference: 1, name: 'R3', value: '1234' });
  assert.equal((await registers()).R3, '1234');
  const symbol = await dc.evaluateRequest({ expression: 'inner', context: 'hover' });
  assert.match(symbol.body.result, /^0122/);
});

test('wrong requests are answered, not fatal', TestTime, async () => {
  await assert.rejects(dc.customRequest('noSuchThing'), /unknown request/);
  const elsewhere = await dc.setBreakpointsRequest({ source: { path: '/tmp/other.s' }, breakpoints: [{ line: 3 }] });
  assert.equal(elsewhere.body.breakpoints[0].verified, false);
  assert.match(elsewhere.body.breakpoints[0].message, /not part of the firmware/);
  await assert.rejects(dc.setBreakpointsRequest({ source: { path: source }, breakpoints: [{ line: Line.inner, condition: 'r9 == 1' }] })
    .then((r) => { if (!r.body.breakpoints[0].verified) throw new Error(r.body.breakpoints[0].message); }), /condition/);
  await assert.rejects(dc.customRequest('launch', { source }), /already/);
  await dc.disconnectRequest({});
});

// A raw connection: a message that breaks the framing ends it with a message, never a hang.
function rawAdapter(bytes) {
  return new Promise((resolve) => {
    const child = spawn(adapter, ['--stdio']);
    let err = '';
    child.stderr.on('data', (d) => { err += d; });
    child.on('exit', (code) => resolve({ code, err }));
    child.stdin.end(bytes);
  });
}

test('a broken stream or a vanished client ends the adapter cleanly', TestTime, async () => {
  const cases = [
    ['Content-Length: 5\r\n\r\n{oops', /not a JSON object/],
    ['Content-Length: 99999999999\r\n\r\n', /over the limit/],
    ['Content-Length: x\r\n\r\n{}', /wrong Content-Length/],
    ['Content-Length: 40\r\n\r\n{"seq":1,"type":"request","comm', /^$/], // gone in the middle
  ];
  for (const [bytes, message] of cases) {
    const { code, err } = await rawAdapter(bytes);
    assert.match(err.trim(), message);
    assert.ok(code === 0 || code === 1, `exit ${code}`);
  }
});


// The window's debug port: a window started offscreen in a folder of its own, with the build's
// firmware, an editor attached over TCP, then gone again while the window runs on.
const fs = require('node:fs');
const os = require('node:os');
const binaryDir = process.env.PV27_BINARY_DIR || path.join(root, 'build');

function startWindow(folder) {
  return new Promise((resolve, reject) => {
    const port = 20000 + Math.floor(Math.random() * 30000);
    const child = spawn(path.join(binaryDir, 'Pv27'), ['--dap-port', String(port), folder],
      { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', XDG_CONFIG_HOME: folder } });
    let err = '';
    child.stderr.on('data', (d) => {
      err += d;
      const m = /listening on 127\.0\.0\.1:(\d+) \(this computer only\)/.exec(err);
      if (m) resolve({ child, port: Number(m[1]) });
    });
    child.on('exit', (code) => reject(new Error(`the window ended (${code}): ${err}`)));
  });
}

test('an editor attaches to the window, debugs its device and leaves it running', TestTime, async (t) => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pv27-dap-'));
  for (const f of ['rom.bin', 'face.bmp', 'digits.bmp', 'rom.sym'])
    fs.copyFileSync(path.join(binaryDir, 'assets', f), path.join(folder, f));
  fs.copyFileSync(path.join(root, 'assets', 'pv27.ini'), path.join(folder, 'pv27.ini'));
  const { child, port } = await startWindow(folder);
  t.after(() => { child.kill('SIGKILL'); fs.rmSync(folder, { recursive: true, force: true }); });

  const editor = new DebugClient('unused', '', 'pv27');
  await editor.start(port);
  // A second client is refused while the first is attached.
  const second = await new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    let text = '';
    socket.on('data', (d) => { text += d; });
    socket.on('error', () => {});
    socket.on('close', () => resolve(text));
  });
  assert.equal(second, '');

  await editor.initializeRequest({ adapterID: 'pv27' });
  const initialized = editor.waitForEvent('initialized');
  await editor.attachRequest({});
  await initialized;
  const stopped = editor.waitForEvent('stopped');
  await editor.configurationDoneRequest();
  assert.equal((await stopped).body.reason, 'entry');
  const frames = (await editor.stackTraceRequest({ threadId: 1 })).body.stackFrames;
  assert.ok(frames.length >= 1);
  const memory = await editor.customRequest('readMemory', { memoryReference: '0x0000', count: 2 });
  assert.equal(Buffer.from(memory.body.data, 'base64').length, 2);
  // The device runs for the editor, and a pause stops it again.
  await editor.continueRequest({ threadId: 1 });
  const paused = editor.waitForEvent('stopped');
  await editor.pauseRequest({ threadId: 1 });
  assert.equal((await paused).body.reason, 'pause');
  await editor.disconnectRequest({});
  await editor.stop().catch(() => {});

  // The window is still there and takes a new client.
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal(child.exitCode, null);
  const again = new DebugClient('unused', '', 'pv27');
  await again.start(port);
  await again.initializeRequest({ adapterID: 'pv27' });
  await again.disconnectRequest({});
  await again.stop().catch(() => {});
  // A termination signal closes the window the normal way.
  const ended = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  child.kill('SIGTERM');
  assert.equal(await ended, 0);
});
