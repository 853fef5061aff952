// The store: the module's folder kept in IndexedDB, read once at start and copied back after
// each frame that wrote to it.
import { keep, module, stats } from './session.js';

const STORE_FOLDER = '/lexifuse';

let flushing = false;
let flushAgain = false;

// Copies the store's files to IndexedDB in one transaction. One copy at a time: a request
// during a copy starts the next copy when it ends, so the last frame's writes always land.
export function flushStore() {
  if (!module) return;
  if (flushing) {
    flushAgain = true;
    return;
  }
  flushing = true;
  const started = performance.now();
  module.FS.syncfs(false, (error) => {
    flushing = false;
    stats.flushes++;
    keep(stats.flushMs, performance.now() - started);
    if (error) console.error('lexifuse: cannot keep the store in IndexedDB:', error);
    if (flushAgain) {
      flushAgain = false;
      flushStore();
    }
  });
}

export function loadStore(done) {
  module.FS.mkdir(STORE_FOLDER);
  module.FS.mount(module.IDBFS, {}, STORE_FOLDER);
  module.FS.syncfs(true, (error) => {
    if (error) console.error('lexifuse: cannot read the store from IndexedDB:', error);
    done();
  });
  // Ask the browser not to evict the store under storage pressure.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
}

// True while a copy runs or another is due.
export function storeFlushing() {
  return flushing || flushAgain;
}
