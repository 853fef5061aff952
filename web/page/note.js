// The page's own notes over the canvas, in the theme's colours and the player's language: the
// game open in another tab (with a button that takes it over), and the phone held sideways.
// Their texts come from the game's text table in the module, which the page loads before it
// knows whether this tab may play; until the module is here no note shows (the loading bar
// does).
import { module } from './session.js';
import { inkOn, pageBackground } from './theme.js';

// The texts' numbers in the module's lexifuse_page_text().
const OPEN_ELSEWHERE = 0;
const PLAY_HERE = 1;
const TURN_UPRIGHT = 2;
// The language attribute by the game's language code, for the fonts of page.css.
const LANGUAGE_TAGS = ['en', 'zh-Hans', 'zh-Hant', 'ja'];

const note = document.getElementById('note');
const line = document.getElementById('note-text');
const button = document.getElementById('note-button');

const wanted = { elsewhere: false, sideways: false };
let language = 0;
let playHere = null;

function pageText(which) {
  return module.UTF8ToString(module._lexifuse_page_text(language, which));
}

// The note that matters most: a tab without the game says so even when held sideways.
export function renderNote() {
  const kind = wanted.elsewhere ? 'elsewhere' : wanted.sideways ? 'sideways' : '';
  if (!kind || !module) {
    note.hidden = true;
    return;
  }
  // The game's theme, which may not be the system's: the background it last drew (or kept
  // from the last visit), and an ink that reads on it.
  const background = pageBackground();
  note.style.setProperty('--background', background);
  if (inkOn(background)) note.style.setProperty('--ink', inkOn(background));
  note.lang = LANGUAGE_TAGS[language] || 'en';
  note.dataset.kind = kind;
  line.textContent = pageText(kind === 'elsewhere' ? OPEN_ELSEWHERE : TURN_UPRIGHT);
  button.textContent = pageText(PLAY_HERE);
  button.hidden = kind !== 'elsewhere' || !playHere;
  const appeared = note.hidden;
  note.hidden = false;
  // The keyboard's Return takes the game over in a tab the player is looking at.
  if (appeared && !button.hidden && document.hasFocus()) button.focus({ preventScroll: true });
}

export function setNoteLanguage(code) {
  language = code;
  renderNote();
}

// Shows or takes away the note of `kind` ('elsewhere' or 'sideways').
export function showNote(kind, shown) {
  wanted[kind] = shown;
  renderNote();
}

// What "Play here" does; without it the note has no button.
export function onPlayHere(callback) {
  playHere = callback;
  renderNote();
}

button.addEventListener('click', () => {
  if (!playHere || button.disabled) return;
  button.disabled = true;
  playHere();
});

// The button works again (a hand-over that did not come, or the note shown afresh).
export function enablePlayHere() {
  button.disabled = false;
}
