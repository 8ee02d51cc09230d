// The page around the WebAssembly device: it loads the module, the pictures and the memory
// images, draws the face and copies onto it the LCD and watch pictures the module draws, forwards
// the mouse, touch and keyboard, runs the module's timers from a page timer and keeps
// ram.bin in the browser's storage. What the device does is all in the module. Around it, the
// page as an app: the keys as buttons, the LCD's text for screen readers, the layout of a phone,
// help, full screen, speed and pause, save states, one device per browser, and a service worker
// that lets the page run offline.
'use strict';

(() => {
  const RamKey = 'pv27.ram.bin';
  const RomKey = 'pv27.rom.bin';
  const LatinKey = 'pv27.latin-letters';
  const QuickStateKey = 'pv27.quick-state';
  const MaxStateBytes = 65536; // larger than any state the device can save
  const MaxRomBytes = 8192;  // the ROM area, 0x0000-0x1FFF
  const MaxRamBytes = 49152; // the largest RAM the device takes
  const LcdChanged = 1;
  const WatchChanged = 2;

  const canvas = document.getElementById('device');
  const stage = document.getElementById('stage');
  const messageLine = document.getElementById('message');
  const context = canvas.getContext('2d', { alpha: false });
  const view = document.getElementById('view');
  const faceBox = document.getElementById('face');
  const keyLayer = document.getElementById('keys');
  const mirror = document.getElementById('lcd-mirror');
  const mirrorContext = mirror.getContext('2d', { alpha: false });
  const lcdText = document.getElementById('lcd-text');

  let device = null;  // the module's exports
  let demoRom = null;
  let started = false;
  let heldPointer = null;

  // Timings the browser test reads: milliseconds spent in frames, and when the face first showed.
  const stats = { frames: 0, busyMs: 0, firstPaintMs: -1 };
  window.pv27 = { stats, saveRam, keyRects: () => keys.map((k) => k.button.getBoundingClientRect()) };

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
    copyLcd();
    if (stats.firstPaintMs < 0)
      stats.firstPaintMs = performance.now();
  }

  let places = null;  // LCD x, y, width, height, then the watch's, in face pixels

  function putPicture(pointer, x, y, width, height) {
    const pixels = new Uint8ClampedArray(device.memory.buffer, pointer, width * height * 4);
    context.putImageData(new ImageData(pixels, width, height), x, y);
  }

  function draw(changes) {
    if (changes & LcdChanged) {
      putPicture(device.pv27_lcd(), places[0], places[1], places[2], places[3]);
      copyLcd();
      lcdTextDue = true;
    }
    if (changes & WatchChanged)
      putPicture(device.pv27_watch(), places[4], places[5], places[6], places[7]);
  }

  // Fills the room below the buttons. Each face pixel takes the same whole number of screen pixels
  // where the room allows two or more, or little more than one (the face then keeps its own size
  // and some room stays empty), so that edges and the LCD's dots stay sharp. In between, the face
  // takes the room with the nearest pixel; below one screen pixel a face pixel is smoothed, not
  // thinned out.
  function fit() {
    const phone = phoneQuery.matches;
    document.body.classList.toggle('phone', phone);
    placeKeys(phone);
    if (phone) {
      fitPhone();
      return;
    }
    faceBox.style.left = faceBox.style.top = view.style.width = view.style.height = '';
    const ratio = window.devicePixelRatio || 1;
    const room = Math.min(stage.clientWidth / canvas.width, stage.clientHeight / canvas.height) * ratio;
    const whole = Math.floor(room);
    const pixels = whole >= 2 || (whole === 1 && room < 1.2) ? whole : room;
    canvas.classList.toggle('smooth', pixels < 1);
    canvas.style.width = faceBox.style.width = `${canvas.width * pixels / ratio}px`;
    canvas.style.height = faceBox.style.height = `${canvas.height * pixels / ratio}px`;
  }

  // ---- the layout of a phone ----

  // On a phone held upright the face is too small for fingers. The page then shows the LCD above
  // one half of the keyboard at a time, the number keys or the letter keys (the buttons 123 and
  // АБВ switch), each as large as the screen allows, and every key's touch area reaches halfway
  // into the gaps around it.
  const phoneQuery = window.matchMedia('(max-width: 600px) and (orientation: portrait)');
  const LcdFrame = { x: 45, y: 85, width: 305, height: 107 };      // the LCD with its bezel
  const Halves = {
    keys: { x: 40, y: 322, width: 322, height: 372 },              // keys 1..35
    letters: { x: 403, y: 52, width: 342, height: 620 },           // keys 36..77
  };
  let half = 'keys';

  function fitPhone() {
    const halves = document.getElementById('halves');
    const width = stage.clientWidth;
    const mirrorScale = Math.min(width / LcdFrame.width, 1.5);
    mirror.style.width = `${LcdFrame.width * mirrorScale}px`;
    mirror.style.height = `${LcdFrame.height * mirrorScale}px`;
    const region = Halves[half];
    const room = stage.clientHeight - LcdFrame.height * mirrorScale - halves.offsetHeight - 8;
    const scale = Math.min(width / region.width, room / region.height);
    canvas.classList.toggle('smooth', scale * (window.devicePixelRatio || 1) < 1);
    canvas.style.width = faceBox.style.width = `${canvas.width * scale}px`;
    canvas.style.height = faceBox.style.height = `${canvas.height * scale}px`;
    view.style.width = `${region.width * scale}px`;
    view.style.height = `${region.height * scale}px`;
    faceBox.style.left = `${-region.x * scale}px`;
    faceBox.style.top = `${-region.y * scale}px`;
  }

  function showHalf(which) {
    half = which;
    document.getElementById('half-keys').setAttribute('aria-pressed', String(which === 'keys'));
    document.getElementById('half-letters').setAttribute('aria-pressed', String(which === 'letters'));
    fit();
  }

  function copyLcd() {
    mirrorContext.drawImage(canvas, LcdFrame.x, LcdFrame.y, LcdFrame.width, LcdFrame.height,
                            0, 0, LcdFrame.width, LcdFrame.height);
  }

  // ---- the keys as buttons ----

  // A button over every key of the face, in the keys' order: the keyboard reaches each key with
  // Tab and presses it with Enter or Space, a screen reader names it, and its tooltip is the
  // window's. The mouse and touch go to the face beneath, as before; on a phone a touch anywhere
  // in a key's button presses that key.
  const keys = [];  // { key, rect, touch, button } for keys 1..77, rectangles in face pixels
  const TouchReach = 12;  // face pixels a touch area reaches beyond its key at most

  function makeKeys() {
    const names = new TextDecoder().decode(textBytes(device.pv27_key_names())).split('\n');
    for (let key = 1; key <= 77; ++key) {
      const at = device.pv27_key_rect(key);
      const [x, y, width, height] = new Int32Array(device.memory.buffer, at, 4);
      const [legend, second, does, pcKey] = names[key - 1].split('\t');
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'key';
      button.dataset.key = String(key);
      button.setAttribute('aria-label', `${legend}${second ? ` (${second})` : ''}: ${does}`);
      button.title = `${legend}: ${does}\nPC key: ${pcKey || 'none (mouse only)'}`;
      keyLayer.append(button);
      keys.push({ key, legend, second, does, pcKey, rect: { x, y, width, height }, button });
    }
    // Each touch area reaches halfway to the nearest key beside, above or below it.
    for (const k of keys) {
      const r = k.rect;
      let left = TouchReach, right = TouchReach, up = TouchReach, down = TouchReach;
      for (const o of keys) {
        const q = o.rect;
        if (o === k)
          continue;
        if (q.y < r.y + r.height && r.y < q.y + q.height) {
          if (q.x + q.width <= r.x)
            left = Math.min(left, (r.x - q.x - q.width) / 2);
          else if (q.x >= r.x + r.width)
            right = Math.min(right, (q.x - r.x - r.width) / 2);
        }
        if (q.x < r.x + r.width && r.x < q.x + q.width) {
          if (q.y + q.height <= r.y)
            up = Math.min(up, (r.y - q.y - q.height) / 2);
          else if (q.y >= r.y + r.height)
            down = Math.min(down, (q.y - r.y - r.height) / 2);
        }
      }
      const x0 = Math.max(0, r.x - left), y0 = Math.max(0, r.y - up);
      k.touch = { x: x0, y: y0, width: Math.min(canvas.width, r.x + r.width + right) - x0,
                  height: Math.min(canvas.height, r.y + r.height + down) - y0 };
    }
  }

  let keysPlaced = null;

  function placeKeys(phone) {
    if (keysPlaced === phone || keys.length === 0)
      return;
    keysPlaced = phone;
    for (const k of keys) {
      const r = phone ? k.touch : k.rect;
      Object.assign(k.button.style, {
        left: `${r.x / canvas.width * 100}%`, top: `${r.y / canvas.height * 100}%`,
        width: `${r.width / canvas.width * 100}%`, height: `${r.height / canvas.height * 100}%`,
      });
    }
  }

  // On a phone a point in a key's touch area presses the key, as its middle would.
  function aim(point) {
    if (!document.body.classList.contains('phone'))
      return point;
    const [x, y] = point;
    const k = keys.find((o) => x >= o.touch.x && x < o.touch.x + o.touch.width &&
                               y >= o.touch.y && y < o.touch.y + o.touch.height);
    return k ? [k.rect.x + (k.rect.width >> 1), k.rect.y + (k.rect.height >> 1)] : point;
  }

  function textBytes(at) {
    const memory = new Uint8Array(device.memory.buffer);
    let end = at;
    while (memory[end] !== 0)
      ++end;
    return memory.slice(at, end);
  }

  // Enter or Space on a key's button presses the key until it goes up, as a click on it would.
  let keyByKeyboard = null;

  keyLayer.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' && event.key !== ' ')
      return;
    event.preventDefault();
    event.stopPropagation();
    const k = keys[Number(event.target.dataset.key) - 1];
    if (!device || !k || event.repeat || keyByKeyboard)
      return;
    if (!device.pv27_running()) {
      start();
      say('');
      return;
    }
    keyByKeyboard = k;
    device.pv27_mouse_down(k.rect.x + (k.rect.width >> 1), k.rect.y + (k.rect.height >> 1));
  });

  keyLayer.addEventListener('keyup', (event) => {
    if (event.key !== 'Enter' && event.key !== ' ')
      return;
    event.preventDefault();
    event.stopPropagation();
    const k = keyByKeyboard;
    keyByKeyboard = null;
    if (k && device.pv27_mouse_up(k.rect.x + (k.rect.width >> 1), k.rect.y + (k.rect.height >> 1)))
      switchOff();
  });

  // ---- the LCD as text ----

  // The LCD's characters in a polite live region, at most every LcdTextInterval ms, so that a
  // screen reader reads the line once it has settled, not every keystroke's flicker.
  const LcdTextInterval = 300;
  let lcdTextDue = false;
  let lcdTextAt = 0;

  function updateLcdText(now) {
    if (!lcdTextDue || now - lcdTextAt < LcdTextInterval)
      return;
    lcdTextDue = false;
    lcdTextAt = now;
    const text = started ? new TextDecoder().decode(textBytes(device.pv27_lcd_text())) : '';
    if (lcdText.textContent !== text)
      lcdText.textContent = text;
  }

  // ---- running ----

  function start() {
    if (!owner)
      return;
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
    updateLcdText(begin);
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
    return aim([Math.floor((event.clientX - box.left) * canvas.width / box.width),
                Math.floor((event.clientY - box.top) * canvas.height / box.height)]);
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
    const target = event.target;
    return (target instanceof HTMLButtonElement && !target.classList.contains('key')) ||
      target instanceof HTMLInputElement || target instanceof HTMLSelectElement || !help.hidden || !owner;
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
      if (device && owner)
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
    if (!file || !device || !owner)
      return;
    const use = /^ram/i.test(file.name) ? uploadRam : loadRom;
    use(file).catch((error) => say(`"${file.name}" could not be read (${error.message}).`, true));
  });

  // ---- save states ----

  // States in the window's format: a file saved here loads in the window and pv27-run, and theirs
  // here (with the same ROM; another ROM's state loads only when the user agrees, as there).
  function saveState() {
    const size = device.pv27_save_state();
    return new Uint8Array(device.memory.buffer, device.pv27_buffer(size), size).slice();
  }

  function loadState(bytes, name) {
    if (!device.pv27_running())
      start();
    transfer(bytes);
    let problem = device.pv27_load_state(1);
    if (problem === StateOtherRom) {
      const why = new TextDecoder().decode(textBytes(device.pv27_state_message()));
      if (!window.confirm(`${why} Load it anyway, with the ROM image in use?`))
        return false;
      problem = device.pv27_load_state(2);
    }
    if (problem !== 0) {
      say(`${name} is refused: ${new TextDecoder().decode(textBytes(device.pv27_state_message()))} Nothing was changed.`, true);
      return false;
    }
    keepTime();
    return true;
  }
  const StateOtherRom = 7;

  async function loadStateFile(file) {
    if (file.size === 0 || file.size > MaxStateBytes) {
      say(`"${file.name}" is refused: it cannot be a state of this device (${file.size} bytes). Nothing was changed.`, true);
      return;
    }
    if (loadState(new Uint8Array(await file.arrayBuffer()), `"${file.name}"`))
      say(`The device goes on from the state in "${file.name}".`);
  }

  function downloadState() {
    if (!started)
      return;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([saveState()], { type: 'application/octet-stream' }));
    link.download = 'pv27.pv27state';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    say('The state is saved as pv27.pv27state.');
  }

  function quickSave() {
    if (started && store(QuickStateKey, saveState()))
      say('The state is kept in this browser; Quick load goes back to it.');
  }

  function quickLoad() {
    const bytes = stored(QuickStateKey);
    if (!bytes)
      say('There is no quick save yet: Quick save makes one.', true);
    else if (loadState(bytes, 'The quick save'))
      say('The device goes on from the quick save.');
  }

  // For firmware authors: a new firmware starts on the RAM its predecessor left; this empties it.
  function clearRam() {
    if (!window.confirm('Empty the RAM and start the firmware again? What the RAM holds is lost.'))
      return;
    try {
      localStorage.removeItem(RamKey);
    } catch (error) {
      // nothing kept, nothing to forget
    }
    start();
    saveRam();
    say('The RAM is empty and the firmware started again.');
  }

  const stateInput = document.getElementById('state-file');
  chooseFile(stateInput, loadStateFile);
  const appButtons = {
    'clear-ram': clearRam,
    'save-state': downloadState,
    'load-state': () => stateInput.click(),
    'quick-save': quickSave,
    'quick-load': quickLoad,
  };
  for (const [id, action] of Object.entries(appButtons)) {
    document.getElementById(id).addEventListener('click', () => {
      if (device && owner)
        action();
      closeMenu();
      canvas.focus();
    });
  }

  // ---- speed and pause ----

  const speedBox = document.getElementById('speed');
  const pauseButton = document.getElementById('pause');

  speedBox.addEventListener('change', () => {
    if (device)
      device.pv27_set_speed(Number(speedBox.value));
    canvas.focus();
  });

  function togglePause() {
    const on = pauseButton.getAttribute('aria-pressed') !== 'true';
    pauseButton.setAttribute('aria-pressed', String(on));
    pauseButton.textContent = on ? 'Go on' : 'Pause';
    if (device)
      device.pv27_set_paused(on ? 1 : 0);
    say(on ? 'Paused: the processor stands still until "Go on" (or the Pause key).' : '');
  }
  pauseButton.addEventListener('click', () => {
    togglePause();
    canvas.focus();
  });

  // ---- full screen, help, the menu of a small screen ----

  const fullButton = document.getElementById('fullscreen');

  function toggleFullScreen() {
    const done = document.fullscreenElement ? document.exitFullscreen() : document.documentElement.requestFullscreen();
    if (done)
      done.catch((error) => say(`Full screen is not available here (${error.message}).`, true));
  }
  fullButton.addEventListener('click', () => {
    toggleFullScreen();
    closeMenu();
  });
  document.addEventListener('fullscreenchange', () => {
    fullButton.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    fit();
  });

  const help = document.getElementById('help');
  let helpDrawn = false;
  let faceBitmap = null;

  // The window's keyboard map (F1): every key with the PC key that presses it, and its tooltip.
  function drawHelp() {
    const map = document.getElementById('key-map');
    const paint = map.getContext('2d');
    paint.fillStyle = '#fff';
    paint.fillRect(0, 0, map.width, map.height);
    if (faceBitmap)
      paint.drawImage(faceBitmap, 0, 0);
    paint.textAlign = 'center';
    paint.textBaseline = 'middle';
    const rows = document.querySelector('#key-table tbody');
    for (const k of keys) {
      const r = k.rect;
      paint.fillStyle = k.pcKey ? 'rgba(250, 230, 120, 0.9)' : 'rgba(40, 40, 40, 0.85)';
      paint.fillRect(r.x, r.y, r.width, r.height);
      paint.fillStyle = k.pcKey ? '#141414' : '#c8c8c8';
      const text = k.pcKey || 'mouse';
      let size = 10;
      do
        paint.font = `bold ${size}px sans-serif`;
      while (paint.measureText(text).width > r.width - 2 && --size > 6);
      paint.fillText(text, r.x + r.width / 2, r.y + r.height / 2, r.width - 2);
      const row = rows.insertRow();
      row.insertCell().textContent = k.second ? `${k.legend} (${k.second})` : k.legend;
      row.insertCell().textContent = k.does;
      row.insertCell().textContent = k.pcKey || 'none (mouse only)';
    }
    helpDrawn = true;
  }

  function showHelp(on) {
    if (on && !helpDrawn && device)
      drawHelp();
    help.hidden = !on;
    closeMenu();
    (on ? document.getElementById('help-close') : canvas).focus();
  }
  document.getElementById('help-button').addEventListener('click', () => showHelp(true));
  document.getElementById('help-close').addEventListener('click', () => showHelp(false));
  help.addEventListener('click', (event) => {
    if (event.target === help)
      showHelp(false);
  });

  // The page's own keys, before the device sees any: F1 help, F11 full screen, Pause.
  window.addEventListener('keydown', (event) => {
    const own = { F1: () => showHelp(help.hidden), F11: toggleFullScreen, Pause: togglePause };
    if (event.key === 'Escape' && !help.hidden)
      showHelp(false);
    else if (own[event.key] && !event.ctrlKey && !event.altKey && !event.metaKey)
      own[event.key]();
    else
      return;
    event.preventDefault();
    event.stopPropagation();
  }, true);

  const menuButton = document.getElementById('menu-button');

  function closeMenu() {
    document.body.classList.remove('menu-open');
    menuButton.setAttribute('aria-expanded', 'false');
  }
  menuButton.addEventListener('click', () => {
    const open = !document.body.classList.contains('menu-open');
    document.body.classList.toggle('menu-open', open);
    menuButton.setAttribute('aria-expanded', String(open));
  });

  document.getElementById('half-keys').addEventListener('click', () => showHalf('keys'));
  document.getElementById('half-letters').addEventListener('click', () => showHalf('letters'));
  phoneQuery.addEventListener('change', fit);

  // ---- one device per browser ----

  // The RAM kept in the browser belongs to one running device. The first tab of the page holds a
  // lock while its device is on; a second tab says the device is open elsewhere and offers to
  // take it over: the first then stops, keeps its RAM and lets go, and the second starts with it.
  const LockName = 'pv27.device';
  const channel = 'BroadcastChannel' in window ? new BroadcastChannel('pv27') : null;
  const elsewhere = document.getElementById('elsewhere');
  let owner = !(navigator.locks && channel);  // without locks the page cannot tell: it runs
  let letGo = null;

  function holdDevice(wait) {
    return new Promise((resolve) => {
      navigator.locks.request(LockName, { ifAvailable: !wait }, (lock) => {
        if (!lock) {
          resolve(false);
          return undefined;
        }
        owner = true;
        resolve(true);
        return new Promise((release) => { letGo = release; });
      });
    });
  }

  function showElsewhere(text) {
    document.getElementById('elsewhere-text').textContent = text;
    elsewhere.hidden = false;
    lcdText.textContent = '';
  }

  async function takeOver() {
    const button = document.getElementById('take-over');
    button.disabled = true;
    channel.postMessage('take-over');
    await holdDevice(true);
    button.disabled = false;
    elsewhere.hidden = true;
    start();
    say('The device runs in this tab now.');
    canvas.focus();
  }

  if (channel) {
    channel.addEventListener('message', (event) => {
      if (event.data !== 'take-over' || !owner)
        return;
      if (device && started) {
        device.pv27_stop();
        keepTime();
        draw(LcdChanged | WatchChanged);
        saveRam();
      }
      started = false;
      owner = false;
      canvas.classList.add('off');
      showElsewhere('The device moved to another tab or window of this browser, with its RAM.');
      if (letGo)
        letGo();
      letGo = null;
    });
  }
  document.getElementById('take-over').addEventListener('click', () => {
    takeOver().catch((error) => say(`The device could not be taken over: ${error.message}`, true));
  });

  // A reload lets go of the lock as its page unloads; a moment's patience covers a slow unload.
  async function claimDevice() {
    if (owner)
      return true;
    for (let tries = 0; tries < 3; ++tries) {
      if (await holdDevice(false))
        return true;
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
    showElsewhere('The device is already open in another tab or window of this browser.');
    return false;
  }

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
      fetchBytes('pv27.wasm').then((bytes) => WebAssembly.instantiate(bytes,
        { env: { pv27_clock: readClock, pv27_now: () => performance.now() } })),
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
    faceBitmap = face && face.bitmap;
    device.pv27_set_latin_letters(latinBox.checked ? 1 : 0);
    device.pv27_set_speed(Number(speedBox.value));
    transfer(demoRom);
    device.pv27_set_our_font();
    makeKeys();
    fit();
    if (await claimDevice())
      start();
    canvas.focus();
  }

  // Offline after one visit: the service worker keeps the site's files (sw.js).
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch((error) => {
      console.warn(`The page will not work offline: ${error.message}`);
    });
  }

  open().catch((error) => say(`The device could not start: ${error.message}`, true));
})();
