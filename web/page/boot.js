// Start-up: the game's arguments from the address and the browser, the module started with
// the page's calls once the store is read, one tab at a time, and the offline copy.
import { fromModule } from './bridge.js';
import { fitCanvas, wakeGame } from './device.js';
import { exposeContract } from './contract.js';
import { languageCodeOf, loadFonts, whenLateFontsLoad } from './fonts.js';
import { listen, setHidden } from './input.js';
import { requestRedraw, shownTexts } from './painter.js';
import { instantiateWithProgress } from './progress.js';
import { VERSION, module, params, setModule, showMessage, stats } from './session.js';
import { watchHistory } from './history.js';
import { gameStarted, startAlone } from './lock.js';
import { setNoteLanguage } from './note.js';
import { watchOrientation } from './orientation.js';
import { loadStore } from './store.js';
import { clearCanvas } from './theme.js';

// The game's name for the browser's first preferred language.
function browserLanguage(tags) {
  const tag = String((tags && tags[0]) || 'en').toLowerCase();
  if (tag === 'ja' || tag.startsWith('ja-')) return 'Japanese';
  if (tag === 'zh' || tag.startsWith('zh-')) {
    if (/-hant\b|-tw\b|-hk\b|-mo\b/.test(tag)) return 'ChineseTraditional';
    return 'ChineseSimplified';
  }
  return 'English';
}

function gameLanguage() {
  return params.get('lang') || browserLanguage(navigator.languages);
}

function gameArguments() {
  const args = ['--lang', gameLanguage()];
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  if (params.has('ads')) args.push('--ads', params.get('ads'));
  if (params.get('mute') === '1') args.push('--mute');
  return args;
}

// The canvas in the theme's background at once, and the fonts of the game's language on
// their way while the module loads; the game starts once both are here.
clearCanvas();
const fontsReady = loadFonts(languageCodeOf(gameLanguage())).then(
  () => {
    stats.fontsLoadedMs = performance.now();
  },
  (error) => console.error("lexifuse: the game's fonts did not load:", error),
);
whenLateFontsLoad(() => {
  requestRedraw();
  wakeGame();
});

// The module loads at once, whether or not this tab may play yet: the page's notes take their
// texts from it, and a tab that waits starts sooner once it may.
function loadModule() {
  const locateFile = (path) => path + '?v=' + VERSION;
  return createLexifuse({
    page: fromModule,
    locateFile,
    instantiateWasm: instantiateWithProgress(locateFile('lexifuse.wasm')),
    printErr: (text) => console.error(text),
  }).then((instance) => {
    setModule(instance);
    stats.moduleReadyMs = performance.now();
    setNoteLanguage(languageCodeOf(gameLanguage()));
    return instance;
  });
}

stats.startMs = performance.now();
const moduleReady = loadModule();
moduleReady.catch((error) => showMessage('Lexifuse cannot start: ' + error));

// This tab may keep the store: the store is read and the game starts.
function start() {
  fitCanvas();
  listen();
  exposeContract();
  moduleReady.then(() => {
    loadStore(() => {
      stats.storeLoadedMs = performance.now();
      fontsReady.then(() => {
        try {
          module.callMain(gameArguments());
        } catch (error) {
          if (error !== 'unwind') throw error;
        }
        // The game starts paused when the page is hidden or the phone held sideways.
        setHidden(document.visibilityState === 'hidden');
        gameStarted();
      });
    });
  });
}

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  window.addEventListener('load', () => {
    navigator.serviceWorker
      .register('sw.js')
      .catch((error) => console.error('lexifuse: no offline copy:', error));
  });
}

// The page's script runs after the module's (both deferred, in this order: see index.html),
// so the module's factory is there; the game starts once this tab may keep the store.
watchOrientation();
watchHistory();
startAlone(start);

// What the browser tests call.
export const lexifusePage = {
  browserLanguage,
  shownTexts,
};
