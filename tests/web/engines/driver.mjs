// One interface over the three browser engines the page must play in:
//   chromium  Debian's chromium over the DevTools protocol (playwright-core), as tests/web uses
//   webkit    WebKitGTK driven by WebKitWebDriver (selenium-webdriver) under an Xvfb of its own
//   firefox   Debian's firefox-esr over WebDriver BiDi (puppeteer-core)
// Each starts in a profile folder of its own, in a window of a phone's size (390 x 844 CSS
// pixels), and runs in a process group of its own, so that kill() ends it as a crash would
// (SIGKILL to the group: the browser and every helper it started) and a new start on the same
// profile finds what the browser had written by then.
//
// What WebKit needs here:
// - WebKitGTK's MiniBrowser (/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser, from
//   libwebkit2gtk-4.1-0, which webkit2gtk-driver brings) runs every automation session on an
//   ephemeral store: nothing outlives the session, so a browser could not start again on its
//   profile. webkit_browser.py is the same engine with a profile folder (gir1.2-webkit2-4.1);
//   LEXIFUSE_WEBKIT_BROWSER=minibrowser uses MiniBrowser instead, for the tests that need no
//   restart.
// - An X display: Xvfb, started here and ended by its pid. WebKitGTK draws with Mesa's software
//   GL there: no GPU, no WEBKIT_DISABLE_COMPOSITING_MODE or LIBGL_ALWAYS_SOFTWARE needed.
// - No dbus session: DBUS_SESSION_BUS_ADDRESS names a socket that is not there, so GLib starts
//   no session bus of its own (nor the accessibility bus with it) and NO_AT_BRIDGE=1 keeps GTK
//   from looking for the accessibility bus.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { connect, createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';
import { Builder, Origin } from 'selenium-webdriver';
import { chromiumPath } from '../support.mjs';

// The engines the suite runs in: all three, or those LEXIFUSE_ENGINES names ("webkit,firefox").
export const ENGINES = (process.env.LEXIFUSE_ENGINES || 'chromium,webkit,firefox')
  .split(',')
  .map((name) => name.trim())
  .filter(Boolean);
export const VIEWPORT = { width: 390, height: 844 };

// Every wait on a browser gives up after this long (ms).
export const WAIT_MS = 30000;

const here = dirname(fileURLToPath(import.meta.url));
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// Resolves with `promise`'s value, or fails after `ms` naming `what`.
export function within(promise, ms, what) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${ms} ms: ${what}`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// A child's exit as a promise that never rejects.
function exitOf(child) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => child.once('exit', resolve));
}

// Ends a detached child's whole process group at once, and waits for the child itself.
async function killGroup(child) {
  if (!child || child.exitCode !== null || child.signalCode !== null) return;
  try {
    process.kill(-child.pid, 'SIGKILL');
  } catch {
    // The group is gone already.
  }
  await within(exitOf(child), WAIT_MS, `process ${child.pid} to end`);
}

// Waits until what `stream` has given so far matches `pattern`; returns the match.
function outputMatch(child, stream, pattern, what) {
  return within(
    new Promise((resolve, reject) => {
      let seen = '';
      stream.on('data', (chunk) => {
        seen += chunk;
        const match = pattern.exec(seen);
        if (match) resolve(match);
      });
      child.once('exit', (code) => reject(new Error(`${what} ended (${code}):\n${seen}`)));
    }),
    WAIT_MS,
    what,
  );
}

// A free local TCP port.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Resolves once something accepts connections on the local `port`.
async function listening(port) {
  for (;;) {
    const open = await new Promise((resolve) => {
      const socket = connect(port, '127.0.0.1', () => {
        socket.end();
        resolve(true);
      });
      socket.once('error', () => resolve(false));
    });
    if (open) return;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// An Xvfb on a display it picks itself (-displayfd); `stop()` ends it by its pid.
export async function startXvfb() {
  const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
    detached: true,
  });
  child.stderr.resume();
  const [, display] = await outputMatch(child, child.stdio[3], /^(\d+)\n/, 'Xvfb');
  return { display: ':' + display, stop: () => killGroup(child) };
}

// ---- chromium: Debian's chromium over CDP, the same flags as tests/web/support.mjs ----

async function startChromium(profile) {
  const args = [
    '--headless=new',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-default-apps',
    '--no-default-browser-check',
    '--remote-debugging-port=0',
    `--window-size=${VIEWPORT.width},${VIEWPORT.height}`,
    `--user-data-dir=${profile}`,
    'about:blank',
  ];
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');
  const child = spawn(chromiumPath(), args, { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  let browser, page;
  try {
    const [, endpoint] = await outputMatch(
      child,
      child.stderr,
      /DevTools listening on (ws:\/\/\S+)/,
      'chromium',
    );
    browser = await within(chromium.connectOverCDP(endpoint), WAIT_MS, 'chromium to connect');
    page = await browser.contexts()[0].newPage();
    await page.setViewportSize(VIEWPORT);
    page.setDefaultTimeout(WAIT_MS);
  } catch (error) {
    await killGroup(child);
    throw error;
  }
  return {
    child,
    open: (url) => page.goto(url),
    reload: () => page.reload(),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    click: (x, y) => page.mouse.click(x, y),
    close: () => browser.close(),
  };
}

// ---- firefox: firefox-esr over WebDriver BiDi ----

async function startFirefox(profile) {
  const browser = await within(
    puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.LEXIFUSE_FIREFOX || '/usr/bin/firefox-esr',
      headless: true,
      userDataDir: profile,
      args: [`--width=${VIEWPORT.width}`, `--height=${VIEWPORT.height}`],
      handleSIGINT: false,
      handleSIGTERM: false,
      handleSIGHUP: false,
      timeout: WAIT_MS,
      protocolTimeout: WAIT_MS,
    }),
    WAIT_MS + 5000,
    'firefox to start',
  );
  const page = (await browser.pages())[0] ?? (await browser.newPage());
  await page.setViewport(VIEWPORT);
  page.setDefaultTimeout(WAIT_MS);
  return {
    child: browser.process(),
    open: (url) => page.goto(url),
    reload: () => page.reload(),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    click: (x, y) => page.mouse.click(x, y),
    close: () => browser.close(),
  };
}

// ---- webkit: WebKitWebDriver starting the WebKitGTK browser on an Xvfb display ----

function webkitBrowser(profile) {
  if (process.env.LEXIFUSE_WEBKIT_BROWSER === 'minibrowser') {
    return { name: 'MiniBrowser', binary: MINIBROWSER, env: {} };
  }
  return {
    name: 'LexifuseWebKit',
    binary: join(here, 'webkit_browser.py'),
    env: { LEXIFUSE_WEBKIT_PROFILE: profile, LEXIFUSE_WEBKIT_SIZE: `${VIEWPORT.width}x${VIEWPORT.height}` },
  };
}

// An async script for WebDriver classic that runs `fn(arg)` in the page and awaits its promise.
// The function goes in as source text: WebDriver's scripts are exempt from the page's content
// security policy, which refuses eval and new Function in the page's own code.
function asyncCall(fn) {
  return `
    const done = arguments[arguments.length - 1];
    Promise.resolve(arguments[0])
      .then(${String(fn)})
      .then((value) => done({ value }), (error) => done({ error: String((error && error.stack) || error) }));`;
}

async function startWebKit(profile) {
  const xvfb = await startXvfb();
  const browser = webkitBrowser(profile);
  const port = await freePort();
  const child = spawn('WebKitWebDriver', [`--port=${port}`], {
    stdio: ['ignore', 'ignore', 'pipe'],
    detached: true,
    env: {
      ...process.env,
      ...browser.env,
      DISPLAY: xvfb.display,
      NO_AT_BRIDGE: '1',
      // No session bus: without one GLib would start its own (dbus-launch, where dbus-x11 is
      // installed) and with it the accessibility bus, daemons outside the browser's process
      // group that outlive it. WebKit needs neither.
      DBUS_SESSION_BUS_ADDRESS: `unix:path=${join(profile, 'no-session-bus')}`,
      // The profile's own settings and caches (dconf, Mesa's shader cache, GStreamer's).
      XDG_CACHE_HOME: join(profile, 'xdg-cache'),
      XDG_CONFIG_HOME: join(profile, 'xdg-config'),
    },
  });
  child.stderr.resume();
  try {
    await within(listening(port), WAIT_MS, 'WebKitWebDriver to listen');
    const driver = await within(
      new Builder()
        .usingServer(`http://127.0.0.1:${port}`)
        .withCapabilities({
          browserName: browser.name,
          'webkitgtk:browserOptions': { binary: browser.binary, args: ['--automation'] },
        })
        .build(),
      WAIT_MS,
      'WebKitWebDriver to start a session',
    );
    await driver.manage().setTimeouts({ script: WAIT_MS, pageLoad: WAIT_MS });
    await driver.manage().window().setRect(VIEWPORT);
    return {
      child,
      xvfb,
      open: (url) => driver.get(url),
      reload: () => driver.navigate().refresh(),
      async evaluate(fn, arg) {
        const answer = await driver.executeAsyncScript(asyncCall(fn), arg ?? null);
        if (answer.error !== undefined) throw new Error('in the page: ' + answer.error);
        return answer.value;
      },
      click: (x, y) =>
        driver
          .actions({ async: true })
          .move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT })
          .press()
          .release()
          .perform(),
      close: () => driver.quit(),
    };
  } catch (error) {
    await killGroup(child);
    await xvfb.stop();
    throw error;
  }
}

const STARTS = { chromium: startChromium, webkit: startWebKit, firefox: startFirefox };

// The browsers started and not yet ended, for endAll().
const running = new Set();

// Ends every browser still running (a test's `after`, when a test failed half-way).
export async function endAll() {
  await Promise.all([...running].map((ended) => ended()));
}

// Starts `engine` on `profile` (a new folder unless given). The answer:
//   open(url), reload()        navigate and wait for the load
//   evaluate(fn, arg)          fn(arg) in the page, awaited; the value must be JSON
//   click(x, y)                a press and release of the mouse at a CSS pixel of the viewport,
//                              through the driver's real input (pointer events, not dispatched)
//   canvasPng()                the game's canvas as PNG bytes
//   kill()                     SIGKILL to the browser's process group, as a crash
//   restart()                  kill(), then the same engine on the same profile
//   close()                    ends the browser (hard if it does not end by itself)
//   removeProfile()
export async function startEngine(engine, profile = mkdtempSync(join(tmpdir(), `lexifuse-${engine}-`))) {
  const start = STARTS[engine];
  if (!start) throw new Error(`no such engine: ${engine} (chromium, webkit, firefox)`);
  const session = await start(profile);
  const ended = async () => {
    running.delete(ended);
    await killGroup(session.child);
    await session.xvfb?.stop();
  };
  running.add(ended);
  return {
    engine,
    profile,
    open: (url) => within(session.open(url), WAIT_MS, `${engine} to open ${url}`),
    reload: () => within(session.reload(), WAIT_MS, `${engine} to reload`),
    evaluate: (fn, arg) => within(session.evaluate(fn, arg), WAIT_MS, `${engine} to evaluate ${fn}`),
    click: (x, y) => within(session.click(x, y), WAIT_MS, `${engine} to click at ${x}, ${y}`),
    async canvasPng() {
      const url = await this.evaluate(() => document.getElementById('game').toDataURL('image/png'));
      return Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
    },
    kill: ended,
    async restart() {
      await ended();
      return startEngine(engine, profile);
    },
    async close() {
      await within(session.close(), 10000, `${engine} to close`).catch(() => {});
      await ended();
    },
    removeProfile() {
      rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    },
  };
}
