// What every part of the page shares: the running module and game, the page's version and
// address, and the measurements the benchmarks read.
export const VERSION = '@VERSION@';

export const params = new URLSearchParams(location.search);

// The module once loaded, and the game it started (a pointer into the module).
export let module = null;
export let game = 0;

export function setModule(instance) {
  module = instance;
}

export function setGame(pointer) {
  game = pointer;
}

export let resolveReady;
export const ready = new Promise((resolve) => {
  resolveReady = resolve;
});
// Measurements for the benchmarks (window.lexifuse.stats()); the last 600 of each kind.
export const stats = {
  framesRun: 0,
  framesDrawn: 0,
  partialFrames: 0,
  frameMs: [],
  drawMs: [],
  flushMs: [],
  firstFrameMs: 0,
  flushes: 0,
  textsMeasured: 0,
  // How the frame loop waits: 'frame' (the next animation frame), 'timer' (loopWaitMs) or
  // 'input' (nothing planned: it requests no animation frame until input comes).
  loopWait: 'frame',
  loopWaitMs: 0,
  servedByWorker: Boolean(navigator.serviceWorker && navigator.serviceWorker.controller),
};
export const keep = (list, value) => {
  list.push(value);
  if (list.length > 600) list.shift();
};

// Why the game is paused now ('hidden', 'sideways', 'elsewhere'): it plays only when there is
// no reason left. The game counts the time away once, by the wall clock, when it resumes.
const pauses = new Set();

export function pauseFor(reason, paused) {
  if (paused) pauses.add(reason);
  else pauses.delete(reason);
  if (game) module._lexifuse_page_hidden(game, pauses.size ? 1 : 0);
}

export function showMessage(text) {
  const message = document.getElementById('message');
  message.textContent = text;
  message.style.display = 'block';
}

// Calls `use` with a copy of `text` in the module's memory, freed afterwards.
export function withString(text, use) {
  const size = module.lengthBytesUTF8(text) + 1;
  const pointer = module._malloc(size);
  module.stringToUTF8(text, pointer, size);
  try {
    return use(pointer);
  } finally {
    module._free(pointer);
  }
}
