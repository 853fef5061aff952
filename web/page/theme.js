// The page around the canvas in the game's theme: the page's background, the browser's bar
// (theme-color) and the canvas before its first frame take the background the frame's header
// carries, which is kept for the next visit's first paint (first_paint.js).
import { canvas, context } from './canvas.js';

let shown = '';

function hex(r, g, b) {
  const byte = (v) =>
    Math.round(Math.min(1, Math.max(0, v)) * 255)
      .toString(16)
      .padStart(2, '0');
  return '#' + byte(r) + byte(g) + byte(b);
}

// The key of the background kept for the system's current colour scheme (first_paint.js
// reads the same key).
function keptKey() {
  const scheme = window.matchMedia('(prefers-color-scheme: dark)').matches ? 'dark' : 'light';
  return 'lexifuse-background-' + scheme;
}

function keptBackground() {
  try {
    const colour = window.localStorage.getItem(keptKey());
    return /^#[0-9a-f]{6}$/i.test(colour || '') ? colour : '';
  } catch {
    return '';
  }
}

// The page's background now: the game's once it drew; before, the one kept from the last
// visit (first_paint.js may not have run yet) or the style sheet's.
export function pageBackground() {
  return (
    shown ||
    keptBackground() ||
    getComputedStyle(document.documentElement).getPropertyValue('--background').trim()
  );
}

// Fills the canvas with the background: a canvas without alpha starts black.
export function clearCanvas() {
  context.save();
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.globalAlpha = 1;
  context.fillStyle = pageBackground() || '#FAF3E8';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.restore();
}

// The page's ink on a background (#rrggbb): the dark theme's on a dark one, else the light's.
export function inkOn(background) {
  const channels = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(background || '');
  if (!channels) return '';
  const [r, g, b] = channels.slice(1).map((hexByte) => parseInt(hexByte, 16) / 255);
  return 0.2126 * r + 0.7152 * g + 0.0722 * b < 0.5 ? '#e9dfd0' : '#5a3e1b';
}

// The frame's background (its header's red, green and blue, 0 to 1) around the canvas too.
export function showBackground(r, g, b) {
  const colour = hex(r, g, b);
  if (colour === shown) return;
  shown = colour;
  document.documentElement.style.setProperty('--background', colour);
  for (const meta of document.querySelectorAll('meta[name="theme-color"]')) meta.content = colour;
  try {
    window.localStorage.setItem(keptKey(), colour);
  } catch {
    // no storage: the next visit starts in the system's scheme
  }
}
