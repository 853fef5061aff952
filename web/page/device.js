// The device around the game: the canvas fitted to the viewport, the colour scheme and reduced
// motion from the page's media queries, full screen and Web Audio.
import { CANVAS_HEIGHT, CANVAS_WIDTH, canvas } from './canvas.js';
import { requestRedraw } from './painter.js';
import { game, module } from './session.js';
import { clearCanvas } from './theme.js';

// The 1080 x 1920 canvas letterboxed in the viewport, crisp at the device pixel ratio.
export function fitCanvas() {
  const width = window.innerWidth;
  const height = window.innerHeight;
  const scale = Math.min(width / CANVAS_WIDTH, height / CANVAS_HEIGHT);
  const cssWidth = Math.max(1, Math.floor(CANVAS_WIDTH * scale));
  const cssHeight = Math.max(1, Math.floor(CANVAS_HEIGHT * scale));
  const ratio = window.devicePixelRatio || 1;
  canvas.style.width = cssWidth + 'px';
  canvas.style.height = cssHeight + 'px';
  const pixelWidth = Math.round(cssWidth * ratio);
  const pixelHeight = Math.round(cssHeight * ratio);
  if (canvas.width !== pixelWidth || canvas.height !== pixelHeight) {
    canvas.width = pixelWidth;
    canvas.height = pixelHeight;
    clearCanvas(); // a resized canvas is black until the next frame
  }
  requestRedraw();
}

export const darkScheme = window.matchMedia('(prefers-color-scheme: dark)');
export const lightScheme = window.matchMedia('(prefers-color-scheme: light)');
export const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');

// The game reads these in its frames; at rest it runs none, so a change wakes it for one.
export function wakeGame() {
  if (game) module._lexifuse_wake(game);
}

// F11 and the settings row both come here through the game's full-screen switch. False
// where the page has no Fullscreen API or the browser does not allow it now.
export function setFullScreen(on) {
  if (!document.fullscreenEnabled) return false;
  if (!on) {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    return true;
  }
  const root = document.documentElement;
  if (!root.requestFullscreen) return false;
  root.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
  return true;
}

export let audio = null;
export const clips = [];

// Browsers let a page start sound only from a user's gesture.
export function startAudio() {
  if (!audio) {
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    audio = new AudioContext();
  }
  if (audio.state === 'suspended') audio.resume().catch(() => {});
}
