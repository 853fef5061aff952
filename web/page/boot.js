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
import { startAlone } from './lock.js';
import { loadStore } from './store.js';
import { listenToSemantics } from './semantics.js';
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

function start() {
  fitCanvas();
  listen();
  listenToSemantics();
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

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  window.addEventListener('load', () => {
    navigator.serviceWorker
      .register('sw.js')
      .catch((error) => console.error('lexifuse: no offline copy:', error));
  });
}

// The page's script runs after the module's (both deferred, in this order: see index.html),
// so the module's factory is there; the game starts once this tab may keep the store.
startAlone(start);

// What the browser tests call.
export const lexifusePage = {
  browserLanguage,
  shownTexts,
};
