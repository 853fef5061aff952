// One tab at a time keeps the store, as one desktop program at a time holds the data folder's
// lock. A second tab says the game is open elsewhere and waits; it starts when the first one
// goes.
//
// Where the page has the Web Locks API the tab holds the lock 'lexifuse-store' for as long as
// it lives. Where it has not (an origin that is not secure, such as a LAN address over http),
// the tab holds a lease in IndexedDB instead: a record naming the tab and when the lease runs
// out, renewed every second and released when the page goes. A tab takes the lease only when
// no other tab's lease is running; taking and renewing are each one transaction, so two tabs
// never both take it. A tab that could not renew in time (frozen, or its timers held back
// while hidden) may find its lease taken: it checks before each copy of the store and, once
// another tab holds the lease, it stops and copies nothing.
import { game, module, showMessage } from './session.js';

const LOCK_NAME = 'lexifuse-store';
const LEASE_DATABASE = 'lexifuse-lease';
const LEASES = 'leases';
const LEASE_KEY = 'store';
const LEASE_MS = 5000;
const RENEW_MS = 1000;
const ALREADY_OPEN = 'Lexifuse is already open in another tab or window.';

// This tab's name in the lease (random; crypto.randomUUID needs a secure origin).
const TAB = Array.from(crypto.getRandomValues(new Uint32Array(4)), (n) =>
  n.toString(16).padStart(8, '0'),
).join('');

let leaseHeld = false; // the lease is this tab's (only without Web Locks)
let leaseLost = false; // another tab took the lease: this tab keeps nothing any more

function hideMessage() {
  document.getElementById('message').style.display = 'none';
}

function openLeases() {
  const request = indexedDB.open(LEASE_DATABASE, 1);
  request.onupgradeneeded = () => request.result.createObjectStore(LEASES);
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// Takes or renews the lease unless another tab's runs; resolves to whether this tab holds it.
// A lease that runs out further ahead than a lease lasts was written before the clock was set
// back: it counts as run out.
async function claimLease() {
  const database = await openLeases();
  try {
    return await new Promise((resolve, reject) => {
      const transaction = database.transaction([LEASES], 'readwrite');
      const leases = transaction.objectStore(LEASES);
      let held = false;
      const read = leases.get(LEASE_KEY);
      read.onsuccess = () => {
        const lease = read.result;
        const now = Date.now();
        const running = lease && lease.tab !== TAB && lease.until > now && lease.until <= now + LEASE_MS;
        if (running) return;
        held = true;
        leases.put({ tab: TAB, until: now + LEASE_MS }, LEASE_KEY);
      };
      transaction.oncomplete = () => resolve(held);
      transaction.onabort = () => reject(transaction.error || new Error('the lease was not written'));
    });
  } finally {
    database.close();
  }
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

// Another tab holds the lease now: this one stops taking input and keeping the store.
function stopForOtherTab() {
  if (leaseLost) return;
  leaseLost = true;
  leaseHeld = false;
  showMessage(ALREADY_OPEN);
  document.getElementById('game').style.visibility = 'hidden';
  if (game) module._lexifuse_page_hidden(game, 1);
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

function holdLease(start) {
  let waiting = false;
  const attempt = () =>
    claimLease().then(
      (held) => {
        if (!held) {
          if (!waiting) showMessage(ALREADY_OPEN);
          waiting = true;
          setTimeout(attempt, RENEW_MS);
          return;
        }
        leaseHeld = true;
        if (waiting) hideMessage();
        setInterval(renewLease, RENEW_MS);
        window.addEventListener('pagehide', () => {
          if (leaseHeld) releaseLease().catch(() => {});
        });
        start();
      },
      (error) => {
        // Without a lease the game does not start: two tabs could then both keep it.
        showMessage('Lexifuse cannot start: no lock on its store (' + (error.message || error) + ')');
        setTimeout(attempt, RENEW_MS);
      },
    );
  attempt();
}

function holdWebLock(start) {
  const hold = (lock) => {
    if (!lock) return undefined;
    start();
    return new Promise(() => {}); // held for as long as the page lives
  };
  navigator.locks.request(LOCK_NAME, { ifAvailable: true }, (lock) => {
    if (lock) return hold(lock);
    showMessage(ALREADY_OPEN);
    // Queued: granted when the other tab goes.
    navigator.locks.request(LOCK_NAME, (queued) => {
      hideMessage();
      return hold(queued);
    });
    return undefined;
  });
}

// Calls `start` once this tab may keep the store.
export function startAlone(start) {
  if (navigator.locks) holdWebLock(start);
  else holdLease(start);
}

// Whether this tab may still write the store: always with Web Locks; with a lease, when the
// lease is still this tab's (renewed now, so a tab that slept past it finds out before writing).
export async function stillHoldsStore() {
  if (navigator.locks) return true;
  if (leaseLost || !leaseHeld) return false;
  if (await claimLease()) return true;
  stopForOtherTab();
  return false;
}
