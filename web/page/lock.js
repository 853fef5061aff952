// One tab at a time keeps the store, as one desktop program at a time holds the data folder's
// lock. Another tab says the game is open elsewhere, with a "Play here" button, and waits; it
// starts by itself when the tab that plays goes.
//
// Where the page has the Web Locks API the tab holds the lock 'lexifuse-store' for as long as
// it plays. Where it has not (an origin that is not secure, such as a LAN address over http),
// the tab holds a lease in IndexedDB instead: a record naming the tab and when the lease runs
// out, renewed every second and released when the page goes. A tab takes the lease only when
// no other tab's lease is running; taking and renewing are each one transaction, so two tabs
// never both take it. A tab that could not renew in time (frozen, or its timers held back
// while hidden) may find its lease taken: it checks before each copy of the store and, once
// another tab holds the lease, it stops and copies nothing.
//
// "Play here" asks the playing tab over a BroadcastChannel to hand the game over. That tab
// stops taking input, pauses (which commits the game), waits until its last copy of the store
// has landed, stops writing, and only then lets go of the lock, or writes the lease over to
// the asking tab; the asking tab then reads the store and starts. The tab that gave the game
// away waits in turn with the same note; when it gets the game back it loads afresh, since
// the game it ran is no longer the stored one.
import { enablePlayHere, onPlayHere, showNote } from './note.js';
import { game, pauseFor, showMessage } from './session.js';
import { storeFlushing } from './store.js';

const LOCK_NAME = 'lexifuse-store';
const CHANNEL_NAME = 'lexifuse-tabs';
const LEASE_DATABASE = 'lexifuse-lease';
const LEASES = 'leases';
const LEASE_KEY = 'store';
const LEASE_MS = 5000;
const RENEW_MS = 1000;
// A hand-over not done by then did not come (the playing tab is frozen, say): the button
// works again.
const HAND_OVER_MS = 5000;

// This tab's name in the lease and the channel (random; crypto.randomUUID needs a secure
// origin). A tab that gave its game away loads afresh to play again (the game it ran is no
// longer the stored one): it keeps its name for that one load, so that a lease it holds stays
// its own, and asks for the game once loaded when another tab holds it.
const RELOADED_AS = 'lexifuse-reloaded-as';
const kept = keptForReload();
const TAB = kept || newName();
let reloading = false;

function newName() {
  return Array.from(crypto.getRandomValues(new Uint32Array(4)), (n) => n.toString(16).padStart(8, '0')).join(
    '',
  );
}

function keptForReload() {
  try {
    const name = sessionStorage.getItem(RELOADED_AS);
    sessionStorage.removeItem(RELOADED_AS);
    return /^[0-9a-f]{32}$/.test(name || '') ? name : '';
  } catch {
    return '';
  }
}

function reloadToPlay() {
  reloading = true;
  try {
    sessionStorage.setItem(RELOADED_AS, TAB);
  } catch {
    // no storage: the page loads as a new tab and waits as one
  }
  location.reload();
}

const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(CHANNEL_NAME) : null;

let startGame = null; // what starts the game once this tab may keep the store
let playing = false; // this tab holds the lock or lease and runs (or is starting) the game
let writesStopped = false; // this tab gave the game away: it copies nothing any more
let handOverAsked = ''; // a tab that asked while this tab's game was not running yet
let releaseLock = null; // lets go of the Web Lock
let leaseHeld = false; // the lease is this tab's (only without Web Locks)
let leaseLost = false; // another tab took the lease: this tab keeps nothing any more
let leaseAttempt = null; // tries to take the lease now (while waiting for it)
let renewTimer = 0;

const delay = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// ---- The note of a tab that waits ----

function wait() {
  document.getElementById('game').style.visibility = 'hidden';
  enablePlayHere();
  showNote('elsewhere', true);
  if (kept && !writesStopped && !asked) askForGame();
}

let asked = false; // this page asked for the game

function askForGame() {
  if (writesStopped) {
    reloadToPlay();
    return;
  }
  asked = true;
  channel.postMessage({ type: 'take', tab: TAB });
  setTimeout(() => {
    if (!playing) enablePlayHere();
  }, HAND_OVER_MS);
}

// The game is this tab's: a tab that gave it away loads afresh, another one starts.
function play() {
  if (writesStopped) {
    reloadToPlay();
    return;
  }
  playing = true;
  showNote('elsewhere', false);
  document.getElementById('game').style.visibility = '';
  startGame();
}

// ---- Handing the game over ----

// The game paused and hidden; resolves once its last copy of the store has landed.
async function stopPlaying() {
  playing = false;
  pauseFor('elsewhere', true);
  wait();
  while (storeFlushing()) await delay(20);
  writesStopped = true;
}

async function handOver(to) {
  if (!playing) return;
  if (!game) {
    handOverAsked = to; // once the game runs (see gameStarted)
    return;
  }
  await stopPlaying();
  if (navigator.locks) {
    releaseLock();
    waitForWebLock();
  } else {
    clearInterval(renewTimer);
    await giveLease(to).catch((error) => console.error('lexifuse: cannot hand the lease over:', error));
    leaseHeld = false;
    leaseLost = true;
    waitForLease();
  }
  channel.postMessage({ type: 'given', to });
}

if (channel) {
  channel.onmessage = ({ data }) => {
    if (!data) return;
    if (data.type === 'take' && typeof data.tab === 'string' && data.tab !== TAB) handOver(data.tab);
    // The lease is this tab's now: no need to wait for the next beat.
    if (data.type === 'given' && data.to === TAB && leaseAttempt) leaseAttempt();
  };
}

// ---- The lease in IndexedDB (without Web Locks) ----

function openLeases() {
  const request = indexedDB.open(LEASE_DATABASE, 1);
  request.onupgradeneeded = () => request.result.createObjectStore(LEASES);
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// One read-and-write transaction on the lease: `decide(lease, now)` returns the record to put,
// or null to leave it; resolves to whether it put one.
async function changeLease(decide) {
  const database = await openLeases();
  try {
    return await new Promise((resolve, reject) => {
      const transaction = database.transaction([LEASES], 'readwrite');
      const leases = transaction.objectStore(LEASES);
      let put = false;
      const read = leases.get(LEASE_KEY);
      read.onsuccess = () => {
        const record = decide(read.result, Date.now());
        if (!record) return;
        put = true;
        leases.put(record, LEASE_KEY);
      };
      transaction.oncomplete = () => resolve(put);
      transaction.onabort = () => reject(transaction.error || new Error('the lease was not written'));
    });
  } finally {
    database.close();
  }
}

// Takes or renews the lease unless another tab's runs; resolves to whether this tab holds it.
// A lease that runs out further ahead than a lease lasts was written before the clock was set
// back: it counts as run out. A lease handed over to this tab is this tab's.
function claimLease() {
  return changeLease((lease, now) => {
    const running = lease && lease.tab !== TAB && lease.until > now && lease.until <= now + LEASE_MS;
    return running ? null : { tab: TAB, until: now + LEASE_MS };
  });
}

// Writes this tab's lease over to the tab `to`.
function giveLease(to) {
  return changeLease((lease, now) =>
    lease && lease.tab === TAB ? { tab: to, until: now + LEASE_MS } : null,
  );
}

async function releaseLease() {
  const database = await openLeases();
  const transaction = database.transaction([LEASES], 'readwrite');
  const leases = transaction.objectStore(LEASES);
  const read = leases.get(LEASE_KEY);
  read.onsuccess = () => {
    if (read.result && read.result.tab === TAB) leases.delete(LEASE_KEY);
  };
  transaction.oncomplete = () => database.close();
}

// Another tab holds the lease now: this one stops taking input and keeping the store, and
// waits for the game to come back.
function stopForOtherTab() {
  if (leaseLost) return;
  leaseLost = true;
  leaseHeld = false;
  clearInterval(renewTimer);
  stopPlaying();
  waitForLease();
}

async function renewLease() {
  if (leaseLost) return;
  try {
    if (!(await claimLease())) stopForOtherTab();
  } catch (error) {
    // A renewal that failed (IndexedDB busy or gone) is tried again at the next beat; the lease
    // lasts five of them.
    console.error('lexifuse: cannot renew the lease on the store:', error);
  }
}

function holdLease() {
  if (writesStopped) {
    reloadToPlay(); // the lease stays this tab's over the load
    return;
  }
  leaseHeld = true;
  leaseLost = false;
  renewTimer = setInterval(renewLease, RENEW_MS);
  play();
}

// Tries to take the lease every beat (and at once when a tab hands it over) until it has it.
function waitForLease() {
  let timer = 0;
  let trying = false;
  let waiting = false;
  let leaseFailed = false; // said so in the page's message line
  const attempt = () => {
    if (trying) return;
    trying = true;
    clearTimeout(timer);
    claimLease().then(
      (held) => {
        trying = false;
        if (held) {
          if (leaseFailed) document.getElementById('message').style.display = 'none';
          leaseAttempt = null;
          holdLease();
          return;
        }
        if (!waiting && !playing) wait();
        waiting = true;
        timer = setTimeout(attempt, RENEW_MS);
      },
      (error) => {
        trying = false;
        // Without a lease the game does not start: two tabs could then both keep it.
        showMessage('Lexifuse cannot start: no lock on its store (' + (error.message || error) + ')');
        leaseFailed = true;
        timer = setTimeout(attempt, RENEW_MS);
      },
    );
  };
  leaseAttempt = attempt;
  attempt();
}

// ---- The Web Lock ----

function holdWebLock() {
  play();
  if (reloading) return new Promise(() => {}); // let go when the page unloads
  return new Promise((resolve) => {
    releaseLock = resolve; // held until this tab hands the game over, or the page goes
  });
}

// Queued: granted when the tab that plays goes or hands the game over.
function waitForWebLock() {
  wait();
  navigator.locks.request(LOCK_NAME, holdWebLock);
}

// Calls `start` once this tab may keep the store.
export function startAlone(start) {
  startGame = start;
  if (channel) onPlayHere(askForGame);
  window.addEventListener('pagehide', () => {
    if (leaseHeld && !reloading) releaseLease().catch(() => {});
  });
  if (!navigator.locks) {
    waitForLease();
    return;
  }
  navigator.locks.request(LOCK_NAME, { ifAvailable: true }, (lock) => {
    if (lock) return holdWebLock();
    waitForWebLock();
    return undefined;
  });
}

// The game runs: a hand-over asked for meanwhile happens now.
export function gameStarted() {
  if (!handOverAsked) return;
  const to = handOverAsked;
  handOverAsked = '';
  handOver(to);
}

// Whether this tab may still write the store: with Web Locks, until it handed the game over;
// with a lease, when the lease is still this tab's (renewed now, so a tab that slept past it
// finds out before writing).
export async function stillHoldsStore() {
  if (writesStopped) return false;
  if (navigator.locks) return true;
  if (leaseLost || !leaseHeld) return false;
  if (await claimLease()) return true;
  stopForOtherTab();
  return false;
}
