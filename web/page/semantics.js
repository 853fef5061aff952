// The screen reader's page: real DOM nodes over the canvas, made from the nodes the game sends
// after each frame that changed them (app::ScreenReader): buttons, a grid of cells in rows, dialogs
// for panels, texts, each placed over its picture so that a finger exploring the screen finds
// it, and a polite live region for what the game announces. Activating a node (a screen
// reader's double tap, a click, Enter or Space on it) taps its element through the same entry
// as a touch; the page's focus and the game's keyboard focus stay on the same node.
import { CANVAS_HEIGHT, CANVAS_WIDTH, canvas } from './canvas.js';
import { startAudio } from './device.js';
import { game, keep, module, stats, withString } from './session.js';

// The pointer id of a node's activation, apart from every real pointer's.
const ACTIVATION_POINTER = 0x7fff0000;

// How long each frame's nodes took the page, for the benchmarks (window.lexifuse.stats()).
stats.semanticsMs = [];

const layer = document.getElementById('semantics');
const live = document.getElementById('announcements');
const shownNodes = new Map(); // id -> { element, node }
const rows = new Map(); // grid id + row -> row element
let focusedId = '';
let movingFocus = false;
let focusInLayer = false; // the page's focus was last given to a node

const percent = (value, whole) => (100 * value) / whole + '%';

// The layer keeps the canvas's box (fitCanvas sets the canvas's CSS size; nothing is measured).
export function fitSemantics() {
  layer.style.width = canvas.style.width;
  layer.style.height = canvas.style.height;
}

function makeElement(node) {
  const element = document.createElement('div');
  element.dataset.id = node.id;
  if (node.role !== 'text') element.setAttribute('role', node.role);
  if (node.role === 'button' || node.role === 'gridcell') element.tabIndex = -1;
  if (node.role === 'dialog') {
    element.setAttribute('aria-modal', 'true');
    element.tabIndex = -1;
  }
  return element;
}

// A box relative to the box of what holds it (both in canvas units). The style is written
// only when the box moved (the last one is kept on the element; the style is never read).
function place(element, box, within) {
  const left = percent(box.left - within.left, within.width);
  const top = percent(box.top - within.top, within.height);
  const width = percent(box.width, within.width);
  const height = percent(box.height, within.height);
  const placed = left + ' ' + top + ' ' + width + ' ' + height;
  if (element.lexifusePlaced === placed) return;
  element.lexifusePlaced = placed;
  Object.assign(element.style, { left, top, width, height });
}

function setName(element, node) {
  if (node.role === 'text') {
    if (element.textContent !== node.name) element.textContent = node.name;
  } else if (element.getAttribute('aria-label') !== node.name) {
    element.setAttribute('aria-label', node.name);
  }
}

const HOLDERS = new Set(['grid', 'row', 'dialog']);
const WHOLE = { left: 0, top: 0, width: CANVAS_WIDTH, height: CANVAS_HEIGHT };

// The box around the cells of one row of a grid.
function rowBoxes(nodes) {
  const boxes = new Map();
  for (const node of nodes) {
    if (node.role !== 'gridcell') continue;
    const key = node.parent + '#' + node.row;
    const box = boxes.get(key);
    if (!box) {
      boxes.set(key, {
        left: node.left,
        top: node.top,
        right: node.left + node.width,
        bottom: node.top + node.height,
      });
      continue;
    }
    box.left = Math.min(box.left, node.left);
    box.top = Math.min(box.top, node.top);
    box.right = Math.max(box.right, node.left + node.width);
    box.bottom = Math.max(box.bottom, node.top + node.height);
  }
  for (const box of boxes.values()) {
    box.width = box.right - box.left;
    box.height = box.bottom - box.top;
  }
  return boxes;
}

function rowElement(key, grid) {
  let row = rows.get(key);
  if (!row) {
    row = document.createElement('div');
    row.setAttribute('role', 'row');
    rows.set(key, row);
  }
  if (row.parentNode !== grid) grid.appendChild(row);
  return row;
}

// Puts `children` into `holder` in this order, moving only what is out of place.
function arrange(holder, children) {
  children.forEach((child, at) => {
    if (holder.children[at] !== child) holder.insertBefore(child, holder.children[at] || null);
  });
  while (holder.children.length > children.length) holder.lastElementChild.remove();
}

function update(nodes) {
  const wanted = new Set(nodes.map((node) => node.id));
  for (const [id, shown] of shownNodes) {
    if (!wanted.has(id)) {
      shown.element.remove();
      shownNodes.delete(id);
    }
  }
  const boxes = rowBoxes(nodes);
  const childrenOf = new Map([[layer, []]]);
  const boxOf = new Map([[layer, WHOLE]]);
  for (const node of nodes) {
    let shown = shownNodes.get(node.id);
    if (!shown || shown.node.role !== node.role) {
      if (shown) shown.element.remove();
      shown = { element: makeElement(node), node };
      shownNodes.set(node.id, shown);
    }
    shown.node = node;
    setName(shown.element, node);
    let holder = node.parent ? shownNodes.get(node.parent)?.element : layer;
    if (!holder) holder = layer;
    let within = boxOf.get(holder) || WHOLE;
    if (node.role === 'gridcell') {
      const key = node.parent + '#' + node.row;
      const row = rowElement(key, holder);
      if (!childrenOf.has(row)) {
        childrenOf.get(holder).push(row);
        childrenOf.set(row, []);
        place(row, boxes.get(key), within);
        boxOf.set(row, boxes.get(key));
      }
      holder = row;
      within = boxes.get(key);
    }
    place(shown.element, node, within);
    boxOf.set(shown.element, node);
    childrenOf.get(holder).push(shown.element);
    if (!childrenOf.has(shown.element)) childrenOf.set(shown.element, []);
  }
  // Cells, buttons and texts hold no nodes; the layer, grids, rows and dialogs do.
  for (const [holder, children] of childrenOf) {
    if (holder === layer || HOLDERS.has(holder.getAttribute('role'))) arrange(holder, children);
  }
  for (const [key, row] of rows) {
    if (!row.isConnected || !boxes.has(key)) {
      row.remove();
      rows.delete(key);
    }
  }
  followFocus(nodes);
}

// The game's keyboard focus moved (Tab, the arrows, a panel opening or closing): while the
// page's focus is among the nodes (a screen reader put it there), it follows. A node that
// went away with the focus on it (a panel's opening took the board) leaves the page's focus
// on the body, still counted as among the nodes. Keyboard play on the canvas keeps the focus
// on the canvas, as without a screen reader.
function followFocus(nodes) {
  const focused = nodes.find((node) => node.focused);
  const id = focused ? focused.id : '';
  const shown = shownNodes.get(id);
  const active = document.activeElement;
  const lost = !active || active === document.body;
  if (!focusInLayer || !shown || (id === focusedId && !lost)) return;
  focusedId = id;
  movingFocus = true;
  shown.element.focus({ preventScroll: true });
  movingFocus = false;
}

function say(text) {
  if (!text) return;
  // A new text node each time, so that the same words twice are announced twice.
  live.textContent = '';
  live.appendChild(document.createTextNode(text));
}

// What the game sends after a frame: {nodes: [...] or null, say: '...'}.
export function showSemantics(json) {
  const started = performance.now();
  const message = JSON.parse(json);
  if (message.nodes) update(message.nodes);
  say(message.say);
  keep(stats.semanticsMs, performance.now() - started);
}

function nodeOf(target) {
  const element = target instanceof Element ? target.closest('[data-id]') : null;
  return element && layer.contains(element) ? shownNodes.get(element.dataset.id) : null;
}

const TAPPABLE = new Set(['button', 'gridcell']);

// A tap at the centre of the node's box, through the touch's own entry.
function activate(shown) {
  if (!game || !shown || !TAPPABLE.has(shown.node.role)) return;
  const node = shown.node;
  // The page's focus goes with the activation, so that a panel it opens takes it along.
  if (document.activeElement !== shown.element) shown.element.focus({ preventScroll: true });
  const x = node.left + node.width / 2 - CANVAS_WIDTH / 2;
  const y = CANVAS_HEIGHT / 2 - (node.top + node.height / 2);
  startAudio();
  module._lexifuse_pointer_down(game, ACTIVATION_POINTER, x, y);
  module._lexifuse_pointer_up(game, ACTIVATION_POINTER, x, y);
}

export function listenToSemantics() {
  canvas.setAttribute('aria-hidden', 'true');
  fitSemantics();
  window.addEventListener('resize', fitSemantics);
  layer.addEventListener('click', (event) => {
    event.preventDefault();
    activate(nodeOf(event.target));
  });
  // Enter and Space on a node activate it here; the game's own keys (arrows, Tab, Escape, N)
  // go on to the game.
  layer.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    const shown = nodeOf(event.target);
    if (!shown) return;
    event.preventDefault();
    event.stopPropagation();
    if (!event.repeat) activate(shown);
  });
  // A screen reader moved the page's focus: the game's focus goes there too.
  layer.addEventListener('focusin', (event) => {
    focusInLayer = true;
    const shown = nodeOf(event.target);
    if (movingFocus || !game || !shown) return;
    focusedId = shown.node.id;
    withString(shown.node.id, (path) => module._lexifuse_focus(game, path));
  });
  layer.addEventListener('focusout', (event) => {
    if (event.relatedTarget && !layer.contains(event.relatedTarget)) focusInLayer = false;
  });
}
