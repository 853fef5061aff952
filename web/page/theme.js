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

// The page's background now: the game's once it drew, the style sheet's before.
export function pageBackground() {
  return shown || getComputedStyle(document.documentElement).getPropertyValue('--background').trim();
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

// The frame's background (its header's red, green and blue, 0 to 1) around the canvas too.
export function showBackground(r, g, b) {
  const colour = hex(r, g, b);
  if (colour === shown) return;
  shown = colour;
  document.documentElement.style.setProperty('--background', colour);
  for (const meta of document.querySelectorAll('meta[name="theme-color"]')) meta.content = colour;
  const scheme = window.matchMedia('(prefers-color-scheme: dark)').matches ? 'dark' : 'light';
  try {
    window.localStorage.setItem('lexifuse-background-' + scheme, colour);
  } catch {
    // no storage: the next visit starts in the system's scheme
  }
}
