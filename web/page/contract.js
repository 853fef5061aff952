// window.lexifuse: what outside tests read; nothing here changes the game.
import { VERSION, game, module, ready, stats, withString } from './session.js';
import { storeFlushing } from './store.js';

export function exposeContract() {
  const answer = (pointer) => module.UTF8ToString(pointer);
  window.lexifuse = Object.freeze({
    ready,
    version: VERSION,
    dump: (path = '') => withString(String(path), (p) => answer(module._lexifuse_dump(game, p))),
    stored: () => JSON.parse(answer(module._lexifuse_stored(game))),
    trace: () => JSON.parse(answer(module._lexifuse_trace(game))),
    stats: () => ({ ...JSON.parse(JSON.stringify(stats)), flushing: storeFlushing() }),
  });
}
