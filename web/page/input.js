// Input and the page's life: pointer presses and releases as the game's taps, keys as the
// game's keys, and the page hidden or shown.
import { CANVAS_HEIGHT, CANVAS_WIDTH, canvas } from './canvas.js';
import { darkScheme, fitCanvas, lightScheme, startAudio, wakeGame } from './device.js';
import { requestRedraw } from './painter.js';
import { game, module, withString } from './session.js';

// Canvas units a pointer may travel between press and release and still tap (the desktop's).
const MAXIMUM_TRAVEL = 40;

function canvasPoint(event) {
  const box = canvas.getBoundingClientRect();
  return {
    x: ((event.clientX - box.left) / box.width) * CANVAS_WIDTH - CANVAS_WIDTH / 2,
    y: CANVAS_HEIGHT / 2 - ((event.clientY - box.top) / box.height) * CANVAS_HEIGHT,
  };
}

const presses = new Map();

function onPointerDown(event) {
  event.preventDefault();
  startAudio();
  canvas.focus({ preventScroll: true });
  presses.set(event.pointerId, canvasPoint(event));
}

// A release near its press is a tap at the press position; one that wandered is a drag.
function onPointerUp(event) {
  event.preventDefault();
  const pressed = presses.get(event.pointerId);
  presses.delete(event.pointerId);
  if (!pressed || !game) return;
  const released = canvasPoint(event);
  if (Math.hypot(released.x - pressed.x, released.y - pressed.y) > MAXIMUM_TRAVEL) return;
  module._lexifuse_tap(game, pressed.x, pressed.y);
}

// The keys the game answers, by the browser's name, as the game names them (engine/ui/keys.h).
const KEYS = {
  ArrowLeft: 'Left',
  ArrowRight: 'Right',
  ArrowUp: 'Up',
  ArrowDown: 'Down',
  Tab: 'Tab',
  Enter: 'Return',
  ' ': 'space',
  Escape: 'Escape',
  n: 'n',
  N: 'n',
  F11: 'F11',
};
const REPEATING = new Set(['Left', 'Right', 'Up', 'Down']);

function keyName(event) {
  const name = KEYS[event.key];
  if (name === 'Tab' && event.shiftKey) return 'Shift+Tab';
  return name;
}

// Tab and Shift+Tab move the game's focus, not the page's: the canvas keeps the keyboard.
function onKeyDown(event) {
  const name = keyName(event);
  if (!name || event.ctrlKey || event.altKey || event.metaKey) return;
  event.preventDefault();
  startAudio();
  if (event.repeat && !REPEATING.has(name)) return;
  if (!game) return;
  withString(name, (pointer) => module._lexifuse_key(game, pointer));
}

export function setHidden(hidden) {
  if (game) module._lexifuse_page_hidden(game, hidden ? 1 : 0);
  if (!hidden) requestRedraw();
}

export function listen() {
  canvas.addEventListener('pointerdown', onPointerDown);
  canvas.addEventListener('pointerup', onPointerUp);
  canvas.addEventListener('pointercancel', (event) => presses.delete(event.pointerId));
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  // No double-tap zoom, pinch or text selection on the game.
  for (const type of ['touchstart', 'touchmove', 'touchend', 'dblclick', 'gesturestart']) {
    document.addEventListener(type, (event) => event.preventDefault(), { passive: false });
  }
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('resize', fitCanvas);
  darkScheme.addEventListener('change', wakeGame);
  lightScheme.addEventListener('change', wakeGame);
  document.addEventListener('fullscreenchange', wakeGame);
  document.addEventListener('visibilitychange', () => setHidden(document.visibilityState === 'hidden'));
  window.addEventListener('pagehide', () => setHidden(true));
  window.addEventListener('pageshow', () => setHidden(document.visibilityState === 'hidden'));
}
