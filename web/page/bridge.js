// The page's side of the module's calls (Module.page, see browser_page.h): frames to draw,
// redraw requests, the store's flushes, sound, the device's state (full screen, the share
// sheet, vibration, the page's address) and the game's start.
import {
  audio,
  clips,
  darkScheme,
  lightScheme,
  offersFullScreen,
  pageAddress,
  reducedMotion,
  setFullScreen,
  shareLink,
  takeCopyFailure,
  vibrate,
} from './device.js';
import { draw, takeRedrawRequest } from './painter.js';
import { knownFormat } from './frame.js';
import { keep, module, resolveReady, setGame, showMessage, stats } from './session.js';
import { hideProgress } from './progress.js';
import { panelsOpen } from './history.js';
import { flushStore, storeRequests } from './store.js';
import { showSemantics } from './semantics.js';
import { measureText } from './text.js';

// How the frame loop waits (browser_page.h reportLoopWait).
const LOOP_WAITS = ['frame', 'timer', 'input'];

export const fromModule = {
  present(numbersPointer, count, textsPointer, length) {
    const started = performance.now();
    const numbers = module.HEAPF32.subarray(numbersPointer >> 2, (numbersPointer >> 2) + count);
    const bytes = module.HEAPU8.subarray(textsPointer, textsPointer + length);
    if (!knownFormat(numbers)) return;
    draw(numbers, bytes);
    stats.framesDrawn++;
    keep(stats.drawMs, performance.now() - started);
  },
  takeRedrawRequest,
  announceFirstFrame() {
    hideProgress();
    stats.firstFrameMs = performance.now();
    stats.firstDrawMs = stats.drawMs[stats.drawMs.length - 1];
    resolveReady();
  },
  openInNewTab(url) {
    let parsed;
    try {
      parsed = new URL(url);
    } catch {
      return false;
    }
    if (parsed.protocol !== 'http:' && parsed.protocol !== 'https:') return false;
    // With noopener the new tab cannot reach this page, and window.open returns null.
    window.open(parsed.href, '_blank', 'noopener,noreferrer');
    return true;
  },
  flushStore,
  store: storeRequests,
  panelsOpen,
  measureText,
  showSemantics,
  frameTimed(milliseconds) {
    stats.framesRun++;
    keep(stats.frameMs, milliseconds);
  },
  loopWaits(kind, milliseconds) {
    stats.loopWait = LOOP_WAITS[kind];
    stats.loopWaitMs = milliseconds;
  },
  // Whether a clip played now is heard: the module makes a clip's samples only then.
  audioRunning() {
    return audio !== null && audio.state === 'running';
  },
  addClip(samplesPointer, count, sampleRate) {
    const start = samplesPointer >> 2;
    clips.push({ samples: module.HEAPF32.slice(start, start + count), sampleRate, buffer: null });
    return clips.length - 1;
  },
  playClip(id) {
    const clip = clips[id];
    if (!audio || audio.state !== 'running' || !clip) return;
    if (!clip.buffer) {
      clip.buffer = audio.createBuffer(1, clip.samples.length, clip.sampleRate);
      clip.buffer.copyToChannel(clip.samples, 0);
    }
    const source = audio.createBufferSource();
    source.buffer = clip.buffer;
    source.connect(audio.destination);
    source.start();
  },
  colourScheme() {
    if (darkScheme.matches) return 2;
    return lightScheme.matches ? 1 : 0;
  },
  reducedMotion: () => reducedMotion.matches,
  fullScreen: () => Boolean(document.fullscreenElement),
  setFullScreen,
  offersFullScreen,
  address: pageAddress,
  shareLink,
  takeCopyFailure,
  vibrate,
  started(pointer) {
    stats.gameBuiltMs = performance.now();
    setGame(pointer);
  },
  refused(message) {
    showMessage('Lexifuse cannot start: ' + message);
  },
};
