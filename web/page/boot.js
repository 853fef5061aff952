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
import { startAlone } from './lock.js';
import { loadStore } from './store.js';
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

function loadLanguageFonts() {
  const code = withString(gameLanguage(), (value) => module._lexifuse_language_code(value));
  return Promise.all([latinReady, loadFonts(code)]).then(() => {
    stats.fontsLoadedMs = performance.now();
  }, fontFailed);
}
whenLateFontsLoad(() => {
  requestRedraw();
  wakeGame();
});

function start() {
  fitCanvas();
  listen();
  exposeContract();
  stats.startMs = performance.now();
  const locateFile = (path) => path + '?v=' + VERSION;
  createLexifuse({
    page: fromModule,
    locateFile,
    instantiateWasm: instantiateWithProgress(locateFile('lexifuse.wasm')),
    printErr: (text) => console.error(text),
  }).then(
    (instance) => {
      setModule(instance);
      stats.moduleReadyMs = performance.now();
      const fontsReady = loadLanguageFonts();
      loadStore(() => {
        stats.storeLoadedMs = performance.now();
        fontsReady.then(() => {
          try {
            module.callMain(gameArguments());
          } catch (error) {
            if (error !== 'unwind') throw error;
          }
          if (document.visibilityState === 'hidden') setHidden(true);
        });
      });
    },
    (error) => showMessage('Lexifuse cannot start: ' + error),
  );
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
startAlone(start);

// What the browser tests call.
export const lexifusePage = {
  shownTexts,
};
