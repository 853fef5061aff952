// The browser's Back closes the panel on top. The game tells how many panels Back would close
// (BrowserGame::panelsOpen); the page keeps one history entry for each, in the entries' state
// ({ lexifusePanels: N } on the N-th). An entry's Back asks the game to close its top panel the
// game's own way (as Escape does); a panel the game closed by itself (its close button,
// Escape) takes its entry back, so that Back never needs two presses. On the bare board there
// is no entry of the game's: Back leaves the page as usual. The address (and its query) stays.
import { game, module } from './session.js';

let panels = 0; // as the game last told
let returning = false; // the page went back itself: the next popstate is its own

const depthOf = (state) => (state && Number.isInteger(state.lexifusePanels) ? state.lexifusePanels : 0);

// The entries follow the panels: one pushed for each new panel, the surplus taken back.
function followPanels() {
  if (returning) return;
  const depth = depthOf(history.state);
  for (let next = depth + 1; next <= panels; ++next) history.pushState({ lexifusePanels: next }, '');
  if (panels < depth) {
    returning = true;
    history.go(panels - depth);
  }
}

export function panelsOpen(count) {
  panels = count;
  followPanels();
}

function onPopState(event) {
  if (returning) {
    returning = false;
    followPanels();
    return;
  }
  // Back from a panel's entry: the game closes that panel, and its count follows.
  if (depthOf(event.state) < panels && game) module._lexifuse_back(game);
  else followPanels();
}

// An entry of an earlier visit (reloaded with a panel open) stands for no panel now.
export function watchHistory() {
  if (depthOf(history.state) !== 0) history.replaceState(null, '');
  window.addEventListener('popstate', onPopState);
}
