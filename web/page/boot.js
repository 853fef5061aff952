// Start-up: the game's arguments from the address and the browser, the module started with
// the page's calls once the store is read, one tab at a time, and the offline copy.
import { fromModule } from './bridge.js';
import { fitCanvas, wakeGame } from './device.js';
import { exposeContract } from './contract.js';
import { loadFonts, whenLateFontsLoad } from './fonts.js';
import { Language } from './frame_format.js';
import { listen, setHidden } from './input.js';
import { requestRedraw, shownTexts } from './painter.js';
import { instantiateWithProgress } from './progress.js';
import { VERSION, module, params, ready, setModule, showMessage, stats, withString } from './session.js';
import { watchHistory } from './history.js';
import { gameStarted, startAlone } from './lock.js';
import { setNoteLanguage } from './note.js';
import { watchOrientation } from './orientation.js';
import { loadStore } from './store.js';
import { listenToSemantics } from './semantics.js';
import { clearCanvas } from './theme.js';

// What --lang gets: ?lang= (a name such as Japanese, or a language tag), else the browser's
// first language as its tag; the game reads both by one rule (lexifuse_language_code).
function gameLanguage() {
  const preferred = (navigator.languages && navigator.languages[0]) || navigator.language;
  return params.get('lang') || preferred || 'en';
}

function gameArguments() {
  const args = ['--lang', gameLanguage()];
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  if (params.has('ads')) args.push('--ads', params.get('ads'));
  if (params.get('mute') === '1') args.push('--mute');
  return args;
}

// The canvas in the theme's background at once, and the Latin font on its way while the module
// loads; the language's own font follows once the module says which it is. The game starts
// once they are here.
clearCanvas();
const fontFailed = (error) => console.error("lexifuse: the game's fonts did not load:", error);
const latinReady = loadFonts(Language.English).catch(fontFailed);

// The game's language code, by the game's own rule (the module must be here).
const languageCode = () => withString(gameLanguage(), (value) => module._lexifuse_language_code(value));

function loadLanguageFonts(code) {
  return Promise.all([latinReady, loadFonts(code)]).then(() => {
    stats.fontsLoadedMs = performance.now();
  }, fontFailed);
}
whenLateFontsLoad(() => {
  requestRedraw();
  wakeGame();
});

// The module loads at once, whether or not this tab may play yet: the page's notes take their
// texts from it, and a tab that waits starts sooner once it may.
let fontsReady = null;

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
    const code = languageCode();
    fontsReady = loadLanguageFonts(code);
    setNoteLanguage(code);
    return instance;
  });
}

stats.startMs = performance.now();
const moduleReady = loadModule();
moduleReady.catch((error) => showMessage('Lexifuse cannot start: ' + error));

// This tab may keep the store: the store is read while the module compiles, and the game
// starts once both (and the language's fonts) are here.
function start() {
  fitCanvas();
  listen();
  listenToSemantics();
  exposeContract();
  const storeLoaded = new Promise((resolve) => loadStore(resolve)).then(() => {
    stats.storeLoadedMs = performance.now();
  });
  Promise.all([moduleReady, storeLoaded])
    .then(() => fontsReady)
    .then(() => {
      try {
        module.callMain(gameArguments());
      } catch (error) {
        if (error !== 'unwind') throw error;
      }
      // The game starts paused when the page is hidden or the phone held sideways.
      setHidden(document.visibilityState === 'hidden');
      gameStarted();
    });
}

// The offline copy once the first frame is drawn: by then the page has fetched what the
// worker keeps, and the worker takes it from the browser's cache (see sw.js).
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  ready.then(() =>
    navigator.serviceWorker
      .register('sw.js')
      .catch((error) => console.error('lexifuse: no offline copy:', error)),
  );
}

// The page's script runs after the module's (both deferred, in this order: see index.html),
// so the module's factory is there; the game starts once this tab may keep the store.
watchOrientation();
watchHistory();
startAlone(start);

// What the browser tests call.
export const lexifusePage = {
  shownTexts,
};
