// The device around the game: the canvas fitted to the viewport, the colour scheme and reduced
// motion from the page's media queries, full screen, Web Audio, the share sheet (or the
// clipboard) and the vibration motor.
import { CANVAS_HEIGHT, CANVAS_WIDTH, canvas, setPixelSize } from './canvas.js';
import { requestRedraw } from './painter.js';
import { game, module } from './session.js';
import { clearCanvas } from './theme.js';

// The 1080 x 1920 canvas letterboxed in the viewport, crisp at the device pixel ratio (from the
// first frame on: see canvas.js).
export function fitCanvas() {
  const width = window.innerWidth;
  const height = window.innerHeight;
  const scale = Math.min(width / CANVAS_WIDTH, height / CANVAS_HEIGHT);
  const cssWidth = Math.max(1, Math.floor(CANVAS_WIDTH * scale));
  const cssHeight = Math.max(1, Math.floor(CANVAS_HEIGHT * scale));
  const ratio = window.devicePixelRatio || 1;
  canvas.style.width = cssWidth + 'px';
  canvas.style.height = cssHeight + 'px';
  // A resized canvas is black until the next frame.
  if (setPixelSize(Math.round(cssWidth * ratio), Math.round(cssHeight * ratio))) clearCanvas();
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

// The settings offer full screen only where asking for it can work: not without the
// Fullscreen API (every iPhone browser), nor in the installed app's own window.
export function offersFullScreen() {
  if (!document.fullscreenEnabled) return false;
  return !window.matchMedia('(display-mode: standalone)').matches;
}

// The page's own address, without the query: where the QR code and the share lead.
export function pageAddress() {
  return location.origin + location.pathname;
}

// Hands a link to the phone's share sheet; without one, copies it. 1: the sheet opened, 2: the
// link is being copied (the game shows its note), 0: neither can be done here.
let copyFailed = false;

export function shareLink(url, title, text) {
  if (typeof navigator.share === 'function') {
    // Closing the sheet without sharing rejects; there is nothing to do then.
    navigator.share({ url, title, text }).catch(() => {});
    return 1;
  }
  if (navigator.clipboard && typeof navigator.clipboard.writeText === 'function') {
    copyFailed = false;
    navigator.clipboard.writeText(url).catch((error) => {
      console.error('lexifuse: the link was not copied:', error);
      copyFailed = true;
      wakeGame();
    });
    return 2;
  }
  return 0;
}

// Whether a copy shareLink started has failed since it answered 2; true once per failure.
export function takeCopyFailure() {
  const failed = copyFailed;
  copyFailed = false;
  return failed;
}

// The game's moments by their number (see BrowserDevice::vibrate): a tick for a merge, a
// longer pattern at game over.
const VIBRATIONS = [20, [60, 80, 160]];

export function vibrate(moment) {
  if (typeof navigator.vibrate !== 'function') return;
  const pattern = VIBRATIONS[moment];
  if (pattern !== undefined) navigator.vibrate(pattern);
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
