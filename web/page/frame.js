// Reading a frame the module hands over: its numbers in order, its texts in its bytes.
import { kFormat } from './frame_format.js';
import { showMessage } from './session.js';

const decoder = new TextDecoder();
let refused = false;

// Whether the frame is of the format this page reads (its first number). A page and a module
// of different builds would read each other's numbers wrong: the page says so instead, once.
export function knownFormat(numbers) {
  if (numbers[0] === kFormat) return true;
  if (!refused) {
    refused = true;
    const message = `Lexifuse cannot draw: the game sends frames of format ${numbers[0]} and this page reads format ${kFormat}. Reload the page.`;
    console.error('lexifuse: ' + message);
    showMessage(message);
  }
  return false;
}

export function colour(r, g, b) {
  const byte = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);
  return 'rgb(' + byte(r) + ',' + byte(g) + ',' + byte(b) + ')';
}

// Reads the frame's numbers in order (the layout is described in canvas_frame.h); texts
// follow one another in the bytes.
export class FrameReader {
  constructor(numbers, bytes) {
    this.numbers = numbers;
    this.bytes = bytes;
    this.at = 0;
    this.textAt = 0;
  }
  next() {
    return this.numbers[this.at++];
  }
  text() {
    const length = this.next();
    const start = this.textAt;
    this.textAt += length;
    return decoder.decode(this.bytes.subarray(start, start + length));
  }
}
