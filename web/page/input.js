// Input and the page's life: pointer presses, moves and releases and key presses go to the game
// as they come, and the game decides what is a tap and which keys it answers (the rules of
// backend/input, the same as the window's); and the page hidden or shown.
import { CANVAS_HEIGHT, CANVAS_WIDTH, canvas } from './canvas.js';
import { darkScheme, fitCanvas, lightScheme, startAudio, wakeGame } from './device.js';
import { requestRedraw } from './painter.js';
import { game, module, pauseFor, withString } from './session.js';

function canvasPoint(event) {
  const box = canvas.getBoundingClientRect();
  return {
    x: ((event.clientX - box.left) / box.width) * CANVAS_WIDTH - CANVAS_WIDTH / 2,
    y: CANVAS_HEIGHT / 2 - ((event.clientY - box.top) / box.height) * CANVAS_HEIGHT,
  };
}

// Hands a pointer event to the game: `send` is one of the module's pointer entries.
function sendPointer(send, event) {
  if (!game) return;
  const point = canvasPoint(event);
  send(game, event.pointerId, point.x, point.y);
}

function onPointerDown(event) {
  event.preventDefault();
  startAudio();
  canvas.focus({ preventScroll: true });
  sendPointer(module._lexifuse_pointer_down, event);
}

function onPointerMove(event) {
  sendPointer(module._lexifuse_pointer_move, event);
}

function onPointerUp(event) {
  event.preventDefault();
  sendPointer(module._lexifuse_pointer_up, event);
}

function onPointerCancel(event) {
  if (game) module._lexifuse_pointer_cancel(game, event.pointerId);
}

// The game's keys stay the game's: Tab and Shift+Tab move its focus, not the page's, and the
// canvas keeps the keyboard. Other keys and shortcuts are the browser's.
function onKeyDown(event) {
  if (!game) return;
  const command = event.ctrlKey || event.altKey || event.metaKey;
  const ours = withString(event.key, (name) =>
    module._lexifuse_key(game, name, event.shiftKey ? 1 : 0, command ? 1 : 0, event.repeat ? 1 : 0),
  );
  if (!ours) return;
  event.preventDefault();
  startAudio();
}

export function setHidden(hidden) {
  pauseFor('hidden', hidden);
  if (!hidden) requestRedraw();
}

export function listen() {
  canvas.addEventListener('pointerdown', onPointerDown);
  canvas.addEventListener('pointermove', onPointerMove);
  canvas.addEventListener('pointerup', onPointerUp);
  canvas.addEventListener('pointercancel', onPointerCancel);
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  // No double-tap zoom, pinch or text selection on the game.
  for (const type of ['touchstart', 'touchmove', 'touchend', 'dblclick', 'gesturestart']) {
    document.addEventListener(type, (event) => event.preventDefault(), { passive: false });
  }
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('resize', () => {
    fitCanvas();
    wakeGame();
  });
  darkScheme.addEventListener('change', wakeGame);
  lightScheme.addEventListener('change', wakeGame);
  document.addEventListener('fullscreenchange', wakeGame);
  document.addEventListener('visibilitychange', () => setHidden(document.visibilityState === 'hidden'));
  window.addEventListener('pagehide', () => setHidden(true));
  window.addEventListener('pageshow', () => setHidden(document.visibilityState === 'hidden'));
}
