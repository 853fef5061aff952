// The page under its Content-Security-Policy: the game starts, plays, opens its panels and
// comes back from the offline copy with no violation of the policy, and the policy refuses
// inline script.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { CONTENT_SECURITY_POLICY } from '../../web/serve.mjs';
import {
  freshPhone,
  gameInProgress,
  openGame,
  seedStore,
  serverAndBrowser,
  settingsDatabase,
  tap,
  waitFor,
  waitForStored,
} from './support.mjs';

const web = serverAndBrowser();

// Every violation the page reports, and every console line about the policy.
async function watchPolicy(phone) {
  const console = [];
  phone.page.on('console', (message) => {
    if (/Content Security Policy|Content-Security-Policy/i.test(message.text())) console.push(message.text());
  });
  await phone.page.addInitScript(() => {
    window.policyViolations = [];
    document.addEventListener('securitypolicyviolation', (event) =>
      window.policyViolations.push(`${event.violatedDirective} ${event.blockedURI}`),
    );
  });
  return {
    console,
    seen: () => phone.page.evaluate(() => window.policyViolations),
  };
}

test('the page plays and comes back offline with no violation of its policy', async () => {
  const phone = await freshPhone(web.chromium.context, web.server);
  const policy = await watchPolicy(phone);
  await seedStore(phone, web.server.url, {
    'settings.db': settingsDatabase(gameInProgress({ 0: 1, 1: 0, 2: 1 })),
  });
  const answer = await phone.page.goto(web.server.url('?lang=English&ads=off'));
  assert.equal(answer.headers()['content-security-policy'], CONTENT_SECURITY_POLICY);
  const meta = await phone.page.evaluate(
    () => document.querySelector('meta[http-equiv="Content-Security-Policy"]').content,
  );
  assert.equal(meta, CONTENT_SECURITY_POLICY.replace(/; frame-ancestors [^;]*/, ''));
  await openGame(phone, web.server.url('?lang=English&ads=off'));
  await tap(phone, 'Board/Cell1');
  await waitForStored(phone.page, (s) => s[1] === 2);
  await tap(phone, 'Share');
  await waitFor(phone.page, 'QR');
  await tap(phone, 'QR/Card/Rank');
  await phone.page.evaluate(() => navigator.serviceWorker.ready);
  await openGame(phone, web.server.url('?lang=English&ads=off'));
  assert.ok(await phone.page.evaluate(() => window.lexifuse.stats().servedByWorker));
  assert.deepEqual(await policy.seen(), []);
  assert.deepEqual(policy.console, []);
  await phone.page.close();
});

test('the policy refuses inline scripts and handlers', async () => {
  const phone = await freshPhone(web.chromium.context, web.server);
  const policy = await watchPolicy(phone);
  await openGame(phone, web.server.url('?lang=English&ads=off'));
  const ran = await phone.page.evaluate(async () => {
    window.inlineRan = [];
    const script = document.createElement('script');
    script.textContent = 'window.inlineRan.push("script")';
    document.body.append(script);
    const button = document.createElement('button');
    button.setAttribute('onclick', 'window.inlineRan.push("handler")');
    document.body.append(button);
    button.click();
    await new Promise((resolve) => setTimeout(resolve, 0));
    return window.inlineRan;
  });
  assert.deepEqual(ran, []);
  const seen = await policy.seen();
  assert.ok(seen.filter((line) => line.startsWith('script-src')).length >= 2, seen.join('\n'));
  await phone.page.close();
});
