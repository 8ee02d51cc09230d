// The page around the WebAssembly device: it loads the module, the pictures and the memory
// images, draws the face and copies onto it the LCD and watch pictures the module draws, forwards
// the mouse, touch and keyboard, runs the module's timers from a page timer and keeps
// ram.bin in the browser's storage. What the device does is all in the module.
'use strict';

(() => {
  const RamKey = 'pv27.ram.bin';
  const RomKey = 'pv27.rom.bin';
  const LatinKey = 'pv27.latin-letters';
  const MaxRomBytes = 8192;  // the ROM area, 0x0000-0x1FFF
  const MaxRamBytes = 49152; // the largest RAM the device takes
  const LcdChanged = 1;
  const WatchChanged = 2;

  const canvas = document.getElementById('device');
  const stage = document.getElementById('stage');
  const messageLine = document.getElementById('message');
  const context = canvas.getContext('2d', { alpha: false });

  let device = null;  // the module's exports
  let demoRom = null;
  let started = false;
  let heldPointer = null;

  // Timings the browser test reads: milliseconds spent in frames, and when the face first showed.
  const stats = { frames: 0, busyMs: 0, firstPaintMs: -1 };
  window.pv27 = { stats, saveRam };

  function say(text, isError = false) {
    messageLine.textContent = text;
    messageLine.classList.toggle('error', isError);
  }

  // ---- bytes and storage ----

  function toBase64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  function fromBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i)
      bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  function stored(key) {
    let text = null;
    try {
      text = localStorage.getItem(key);
      return text === null ? null : fromBase64(text);
    } catch (error) {
      say(`The ${key.slice(5)} kept in this browser could not be read (${error.message}).`, true);
      return null;
    }
  }

  function readOption(key) {
    try {
      return localStorage.getItem(key) === '1';
    } catch (error) {
      return false;
    }
  }

  function store(key, bytes) {
    try {
      localStorage.setItem(key, toBase64(bytes));
      return true;
    } catch (error) {
      say(`Could not keep ${key.slice(5)} in this browser's storage (${error.message}).`, true);
      return false;
    }
  }

  // Copies bytes into the module's transfer buffer.
  function transfer(bytes) {
    const at = device.pv27_buffer(bytes.length);
    new Uint8Array(device.memory.buffer, at, bytes.length).set(bytes);
  }

  function ramImage() {
    return new Uint8Array(device.memory.buffer, device.pv27_ram(), device.pv27_ram_size()).slice();
  }

  // The RAM as ram.bin: as the window writes its file, the device's RAM goes over the start of the
  // ram.bin kept, and what a ram.bin from a device with more RAM holds beyond it stays.
  function ramFile() {
    const image = ramImage();
    const kept = stored(RamKey);
    if (!kept || kept.length <= image.length)
      return image;
    kept.set(image);
    return kept;
  }

  // The device's close work keeps the RAM: at OFF, and when the page is hidden or closed.
  function saveRam() {
    if (started)
      store(RamKey, ramFile());
  }

  // ---- pictures ----

  async function fetchBytes(name) {
    const response = await fetch(name);
    if (!response.ok)
      throw new Error(`${name}: ${response.status} ${response.statusText}`);
    return new Uint8Array(await response.arrayBuffer());
  }

  // The picture as the browser decodes the file, with its RGBA pixels, or null when it cannot be
  // had. shown(bitmap) runs as soon as it is decoded, before its pixels are read out.
  async function loadPicture(name, shown = () => {}) {
    try {
      const response = await fetch(name);
      if (!response.ok)
        throw new Error(response.statusText);
      const bitmap = await createImageBitmap(await response.blob(),
        { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      shown(bitmap);
      const scratch = document.createElement('canvas');
      scratch.width = bitmap.width;
      scratch.height = bitmap.height;
      const scratchContext = scratch.getContext('2d', { willReadFrequently: true });
      scratchContext.drawImage(bitmap, 0, 0);
      return { bitmap, pixels: scratchContext.getImageData(0, 0, bitmap.width, bitmap.height) };
    } catch (error) {
      say(`Failed to load the file ${name} (${error.message})`, true);
      return null;
    }
  }

  function givePicture(picture, setter) {
    if (picture) {
      transfer(picture.pixels.data);
      setter(picture.bitmap.width, picture.bitmap.height);
    } else {
      setter(0, 0);
    }
  }

  function drawFace(bitmap) {
    context.fillStyle = '#fff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    if (bitmap)
      context.drawImage(bitmap, 0, 0);
    if (stats.firstPaintMs < 0)
      stats.firstPaintMs = performance.now();
  }

  let places = null;  // LCD x, y, width, height, then the watch's, in face pixels

  function putPicture(pointer, x, y, width, height) {
    const pixels = new Uint8ClampedArray(device.memory.buffer, pointer, width * height * 4);
    context.putImageData(new ImageData(pixels, width, height), x, y);
  }

  function draw(changes) {
    if (changes & LcdChanged)
      putPicture(device.pv27_lcd(), places[0], places[1], places[2], places[3]);
    if (changes & WatchChanged)
      putPicture(device.pv27_watch(), places[4], places[5], places[6], places[7]);
  }

  // Fills the room below the buttons. Each face pixel takes the same whole number of screen pixels
  // where the room allows two or more, or little more than one (the face then keeps its own size
  // and some room stays empty), so that edges and the LCD's dots stay sharp. In between, the face
  // takes the room with the nearest pixel; below one screen pixel a face pixel is smoothed, not
  // thinned out.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const room = Math.min(stage.clientWidth / canvas.width, stage.clientHeight / canvas.height) * ratio;
    const whole = Math.floor(room);
    const pixels = whole >= 2 || (whole === 1 && room < 1.2) ? whole : room;
    canvas.classList.toggle('smooth', pixels < 1);
    canvas.style.width = `${canvas.width * pixels / ratio}px`;
    canvas.style.height = `${canvas.height * pixels / ratio}px`;
  }

  // ---- running ----

  function start() {
    const rom = stored(RomKey) || demoRom;
    const ram = stored(RamKey) || new Uint8Array(0);
    const images = new Uint8Array(rom.length + ram.length);
    images.set(rom);
    images.set(ram, rom.length);
    transfer(images);
    device.pv27_start(rom.length, performance.now());
    started = true;
    canvas.classList.remove('off');
    draw(LcdChanged | WatchChanged);
    keepTime();
  }

  function switchOff() {
    device.pv27_stop();
    keepTime();
    draw(LcdChanged | WatchChanged);
    saveRam();
    canvas.classList.add('off');
    say('Off. The RAM is kept in this browser; click the device to switch it on.');
  }

  // The device's timers run from one page timer: every 20 ms it runs the run slices (10 ms each)
  // and the LCD, cursor and watch ticks that fell due. A timer, not animation frames: the page
  // then draws only when the LCD or the watch changed, which costs the browser far less than a
  // frame at every refresh of the screen. The timer stops while the page is hidden and while the
  // device is off, so that the page then costs nothing.
  const FrameInterval = 20;
  let ticker = 0;

  function frame() {
    const begin = performance.now();
    draw(device.pv27_frame(begin));
    stats.busyMs += performance.now() - begin;
    ++stats.frames;
  }

  function keepTime() {
    const run = device.pv27_running() && !document.hidden;
    if (run && !ticker) {
      device.pv27_resume(performance.now());
      ticker = setInterval(frame, FrameInterval);
    } else if (!run && ticker) {
      clearInterval(ticker);
      ticker = 0;
    }
  }

  // ---- input ----

  function facePoint(event) {
    const box = canvas.getBoundingClientRect();
    return [Math.floor((event.clientX - box.left) * canvas.width / box.width),
            Math.floor((event.clientY - box.top) * canvas.height / box.height)];
  }

  canvas.addEventListener('pointerdown', (event) => {
    if (!device || event.button !== 0 || heldPointer !== null)
      return;
    event.preventDefault();
    canvas.focus();
    if (!device.pv27_running()) {
      start();
      say('');
      return;
    }
    heldPointer = event.pointerId;
    canvas.setPointerCapture(event.pointerId);
    device.pv27_mouse_down(...facePoint(event));
  });

  canvas.addEventListener('pointermove', (event) => {
    if (event.pointerId === heldPointer)
      device.pv27_mouse_move(...facePoint(event));
  });

  canvas.addEventListener('pointerup', (event) => {
    if (event.pointerId !== heldPointer)
      return;
    heldPointer = null;
    if (device.pv27_mouse_up(...facePoint(event)))
      switchOff();
  });

  canvas.addEventListener('pointercancel', (event) => {
    if (event.pointerId !== heldPointer)
      return;
    heldPointer = null;
    device.pv27_mouse_up(-1, -1);  // let go without acting: off the key
  });

  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // The character the US layout types at the key's physical place, for Latin letters typing
  // Cyrillic; 0 for a place the Russian layout does not take over.
  const PunctuationPlaces = {
    BracketLeft: '[', BracketRight: ']', Semicolon: ';', Quote: "'", Backquote: '`', Comma: ',', Period: '.',
  };

  function usPlace(code) {
    if (/^Key[A-Z]$/.test(code))
      return code.toLowerCase().charCodeAt(3);
    return code in PunctuationPlaces ? PunctuationPlaces[code].charCodeAt(0) : 0;
  }

  function typingElsewhere(event) {
    return event.target instanceof HTMLButtonElement || event.target instanceof HTMLInputElement;
  }

  document.addEventListener('keydown', (event) => {
    if (!device || typingElsewhere(event) || event.metaKey || event.isComposing)
      return;
    const characters = [...event.key];
    const character = characters.length === 1 ? characters[0].codePointAt(0) : 0;
    if (device.pv27_key_down(event.keyCode, character, usPlace(event.code), event.ctrlKey, event.altKey, event.repeat))
      event.preventDefault();
  });

  document.addEventListener('keyup', () => {
    if (device)
      device.pv27_key_up();
  });

  window.addEventListener('blur', () => {
    if (device)
      device.pv27_deactivate();
  });

  document.addEventListener('visibilitychange', () => {
    if (!device)
      return;
    if (document.hidden)
      saveRam();
    keepTime();
  });

  window.addEventListener('pagehide', saveRam);

  // ---- files ----

  async function loadRom(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (bytes.length === 0 || bytes.length > MaxRomBytes) {
      say(`"${file.name}" is refused: a rom.bin has 1 to ${MaxRomBytes} bytes, this file has ${bytes.length}. Nothing was changed.`, true);
      return;
    }
    saveRam();
    if (!store(RomKey, bytes))
      return;
    start();
    say(`Running "${file.name}" (${bytes.length} bytes). "Demo ROM" goes back to the demo firmware.`);
  }

  async function uploadRam(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (bytes.length === 0 || bytes.length > MaxRamBytes) {
      say(`"${file.name}" is refused: a ram.bin has 1 to ${MaxRamBytes} bytes, this file has ${bytes.length}. Nothing was changed.`, true);
      return;
    }
    if (!store(RamKey, bytes))
      return;
    start();
    say(`The device started again with the RAM of "${file.name}".`);
  }

  function downloadRam() {
    if (!started)
      return;
    const file = ramFile();
    store(RamKey, file);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([file], { type: 'application/octet-stream' }));
    link.download = 'ram.bin';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  function useDemoRom() {
    saveRam();
    try {
      localStorage.removeItem(RomKey);
    } catch (error) {
      // nothing kept, nothing to forget
    }
    start();
    say('Running the demo firmware.');
  }

  function chooseFile(input, use) {
    input.addEventListener('change', () => {
      const file = input.files[0];
      input.value = '';
      if (file && device)
        use(file).catch((error) => say(`"${file.name}" could not be read (${error.message}).`, true));
    });
  }

  // Latin letters type Cyrillic: the window's option, kept in the browser.
  const latinBox = document.getElementById('latin-letters');
  latinBox.checked = readOption(LatinKey);
  latinBox.addEventListener('change', () => {
    if (device)
      device.pv27_set_latin_letters(latinBox.checked ? 1 : 0);
    try {
      localStorage.setItem(LatinKey, latinBox.checked ? '1' : '0');
    } catch (error) {
      // the option then lasts as long as the page
    }
    canvas.focus();
  });

  const romInput = document.getElementById('rom-file');
  const ramInput = document.getElementById('ram-file');
  chooseFile(romInput, loadRom);
  chooseFile(ramInput, uploadRam);
  const buttons = {
    'load-rom': () => romInput.click(),
    'upload-ram': () => ramInput.click(),
    'download-ram': downloadRam,
    'demo-rom': useDemoRom,
  };
  for (const [id, action] of Object.entries(buttons)) {
    document.getElementById(id).addEventListener('click', () => {
      if (device)
        action();
      canvas.focus();
    });
  }

  // A file dropped on the page: one named like ram.bin is the RAM, any other the firmware.
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    stage.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => stage.classList.remove('dropping'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    stage.classList.remove('dropping');
    const file = event.dataTransfer.files[0];
    if (!file || !device)
      return;
    const use = /^ram/i.test(file.name) ? uploadRam : loadRom;
    use(file).catch((error) => say(`"${file.name}" could not be read (${error.message}).`, true));
  });

  // ---- start ----

  function readClock(at) {
    const now = new Date();
    new Int32Array(device.memory.buffer, at, 8).set([
      now.getFullYear(), now.getMonth() + 1, now.getDate(), now.getHours(), now.getMinutes(),
      now.getSeconds(), now.getMilliseconds(), now.getDay() + 1,
    ]);
  }

  async function open() {
    fit();
    window.addEventListener('resize', fit);
    const facePromise = loadPicture('face.png', drawFace).then((face) => {
      if (!face)
        drawFace(null);
      return face;
    });
    const [module, face, glyphs, rom] = await Promise.all([
      fetchBytes('pv27.wasm').then((bytes) => WebAssembly.instantiate(bytes, { env: { pv27_clock: readClock } })),
      facePromise,
      loadPicture('digits.png'),
      fetchBytes('rom.bin').catch(() => {
        say('Failed to load the file rom.bin', true);
        return new Uint8Array(0);
      }),
    ]);
    device = module.instance.exports;
    device.__wasm_call_ctors();
    demoRom = rom;
    places = Array.from(new Int32Array(device.memory.buffer, device.pv27_places(), 8));
    givePicture(face, device.pv27_set_face);
    givePicture(glyphs, device.pv27_set_glyphs);
    device.pv27_set_latin_letters(latinBox.checked ? 1 : 0);
    start();
    canvas.focus();
  }

  open().catch((error) => say(`The device could not start: ${error.message}`, true));
})();
