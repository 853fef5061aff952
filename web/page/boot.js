// Start-up: the game's arguments from the address and the browser, the module started with
// the page's calls once the store is read, one tab at a time, and the offline copy.
import { fromModule } from './bridge.js';
import { fitCanvas } from './device.js';
import { exposeContract } from './contract.js';
import { listen, setHidden } from './input.js';
import { VERSION, module, params, setModule, showMessage, stats } from './session.js';
import { startAlone } from './lock.js';
import { shownTexts } from './painter.js';
import { loadStore } from './store.js';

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

function gameArguments() {
  const args = ['--lang', params.get('lang') || browserLanguage(navigator.languages)];
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  if (params.has('ads')) args.push('--ads', params.get('ads'));
  if (params.get('mute') === '1') args.push('--mute');
  return args;
}

function start() {
  fitCanvas();
  listen();
  exposeContract();
  stats.startMs = performance.now();
  createLexifuse({
    page: fromModule,
    locateFile: (path) => path + '?v=' + VERSION,
    printErr: (text) => console.error(text),
  }).then(
    (instance) => {
      setModule(instance);
      stats.moduleReadyMs = performance.now();
      loadStore(() => {
        stats.storeLoadedMs = performance.now();
        try {
          module.callMain(gameArguments());
        } catch (error) {
          if (error !== 'unwind') throw error;
        }
        if (document.visibilityState === 'hidden') setHidden(true);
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
