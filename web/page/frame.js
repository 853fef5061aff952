// Reading a frame the module hands over: its numbers in order, its texts in its bytes.
const decoder = new TextDecoder();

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
  skipText() {
    this.textAt += this.next();
  }
}
