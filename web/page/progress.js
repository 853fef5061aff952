// The loading bar under the themed first screen: the bytes of the module received, read from
// the fetch's body as it streams into the compiler, until the first frame.
import { showMessage } from './session.js';

// The module's size, written in by web/make_site.mjs: the bytes the bar counts to, whatever
// the server's compression.
const MODULE_BYTES = Number('@MODULE_BYTES@') || 0;

const bar = document.getElementById('progress');

export const progress = { received: 0, total: MODULE_BYTES };

function show() {
  if (!bar || !progress.total) return;
  const percent = Math.min(100, Math.round((100 * progress.received) / progress.total));
  bar.firstElementChild.style.width = Math.max(4, percent) + '%';
  bar.setAttribute('aria-valuenow', String(percent));
}

export function hideProgress() {
  if (bar) bar.hidden = true;
}

// Counts a copy of the module's body into the bar as it arrives. The compiler reads the
// fetched response itself: one that a script made would lose the browser's cache of the
// compiled module, which a later visit starts from.
async function count(body) {
  const reader = body.getReader();
  for (;;) {
    const { done, value } = await reader.read();
    if (done) return;
    progress.received += value.byteLength;
    show();
  }
}

// Module.instantiateWasm: fetches and compiles the module at `url`, counting its bytes.
export function instantiateWithProgress(url) {
  return (imports, receiveInstance) => {
    fetch(url, { credentials: 'same-origin' })
      .then((response) => {
        if (!response.ok) throw new Error('the module answered ' + response.status);
        if (!progress.total) progress.total = Number(response.headers.get('Content-Length')) || 0;
        if (response.body) count(response.clone().body).catch(() => {});
        return WebAssembly.instantiateStreaming(response, imports);
      })
      .then(
        (result) => receiveInstance(result.instance, result.module),
        (error) => showMessage('Lexifuse cannot start: ' + error),
      );
    return {};
  };
}
