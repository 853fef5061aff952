// A phone held sideways: the 9:16 game would be a thin column, so the game pauses under a note
// that asks to turn the phone, and resumes when it is upright again. A phone is a touch screen
// whose short side is under 500 CSS px; tablets and desktop browsers keep the letterboxed game.
import { showNote } from './note.js';
import { pauseFor } from './session.js';

const SHORT_SIDE_OF_A_PHONE = 500;
const touchScreen = window.matchMedia('(pointer: coarse)');

export function phoneSideways() {
  const width = window.innerWidth;
  const height = window.innerHeight;
  return touchScreen.matches && width > height && Math.min(width, height) < SHORT_SIDE_OF_A_PHONE;
}

function follow() {
  const sideways = phoneSideways();
  showNote('sideways', sideways);
  pauseFor('sideways', sideways);
}

export function watchOrientation() {
  follow();
  window.addEventListener('resize', follow);
  touchScreen.addEventListener('change', follow);
}
