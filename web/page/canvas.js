// The game's canvas: 1080 x 1920 canvas units, drawn through one 2D context.
export const CANVAS_WIDTH = 1080;
export const CANVAS_HEIGHT = 1920;

export const canvas = document.getElementById('game');
export const context = canvas.getContext('2d', { alpha: false });

// The canvas's size in device pixels, taken on at the first frame. Until then the canvas keeps
// its small default buffer, filled with the page's background: it shows the same one colour,
// and each copy the compositor makes of it (at every change on the page, such as the loading
// bar's) is cheap, where a phone's full-size buffer costs it some 10 ms of the page's time.
const wantedSize = { width: 0, height: 0, drawing: false };

// Asks for `width` x `height` pixels; true when the canvas took them now (and so was cleared).
export function setPixelSize(width, height) {
  wantedSize.width = width;
  wantedSize.height = height;
  return wantedSize.drawing && takePixelSize();
}

// From the first frame on, the canvas has the size last asked for; true when it changed.
export function takePixelSize() {
  wantedSize.drawing = true;
  if (!wantedSize.width || (canvas.width === wantedSize.width && canvas.height === wantedSize.height)) {
    return false;
  }
  canvas.width = wantedSize.width;
  canvas.height = wantedSize.height;
  return true;
}
