// Played by ear: the whole game through the page's accessibility tree only. Every action
// activates an accessible node (a click on its DOM node, or Enter with the page's focus on it),
// every check reads the tree (role locators, the DevTools accessibility tree) or the live
// region, and each announcement is checked against the step that made it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { freshPhone, openGame, serverAndBrowser, until } from './support.mjs';

const web = serverAndBrowser();

// What the game says and names, by language.
const LANGUAGES = {
  English: {
    cell: /^Row (\d), column (\d), (?:([A-G])|empty(?:, preview ([A-G]))?)$/,
    cellName: (row, column, what) => `Row ${row}, column ${column}, ${what}`,
    empty: 'empty',
    board: 'Board',
    score: /^SCORE (\d+)$/,
    best: /^BEST (\d+)$/,
    lessons: [
      /^Click on the 1 empty grid/,
      /^Letters can move/,
      /^3 letters/,
      /^The 4 "A"/,
      /^Let's go for a high score!$/,
    ],
    finish: 'Start playing',
    newGame: 'New game',
    next: 'Next',
    clearAReady: 'Clear A, ready',
    clearAWaiting: /^Clear A, \d+ minutes? (?:\d+ seconds? )?left$/,
    swapReady: 'Swap, ready',
    swapArmed: /^Swap, on: /,
    merged: /^([B-G]) made, plus (\d+)(?:\. |$)/,
    placed: /(?:^|\. )New: /,
    clearedA: 'Every A cleared',
    moved: 'Letters moved',
    stuck: /^No merge possible/,
    gameOver: /^Game over\. Score (\d+), best (\d+)(\. New best!)?$/,
    restart: 'Play again',
    // A new game after both items were used: their cooldowns start afresh.
    restarted: 'New game. Clear A is ready. Swap is ready',
  },
  Japanese: {
    cell: /^(\d)行(\d)列、(?:([A-G])|空き(?:、次は([A-G]))?)$/,
    cellName: (row, column, what) => `${row}行${column}列、${what}`,
    empty: '空き',
    board: '盤面',
    score: /^スコア (\d+)$/,
    best: /^ベスト (\d+)$/,
    lessons: [
      /^空の格子をクリックし/,
      /^アルファベットは横方向/,
      /^3個と同じ/,
      /^4つの「A」/,
      /^得点に挑戦させてよ！$/,
    ],
    finish: 'ゲームを始める',
    newGame: '新しいゲーム',
    next: '次に',
    clearAReady: 'Aを消す、使えます',
    clearAWaiting: /^Aを消す、あと\d+分(?:\d+秒)?$/,
    swapReady: '入れ替え、使えます',
    swapArmed: /^入れ替え、使用中：/,
    merged: /^([B-G])ができました、(\d+)点(?:。|$)/,
    placed: /(?:^|。)新しい文字：/,
    clearedA: '「A」をすべて消しました',
    moved: '文字を動かしました',
    stuck: /^合体できません/,
    gameOver: /^ゲームオーバー。スコア(\d+)、ベスト(\d+)(。新記録！)?$/,
    restart: 'もう一度',
    restarted: '新しいゲーム。Aを消すが使えるようになりました。入れ替えが使えるようになりました',
  },
};

// Keeps every announcement the live region makes, in order, from now on.
async function listenToAnnouncements(page) {
  await page.evaluate(() => {
    window.heard = [];
    const live = document.getElementById('announcements');
    new MutationObserver(() => {
      if (live.textContent) window.heard.push(live.textContent);
    }).observe(live, { childList: true, characterData: true, subtree: true });
  });
}

const heardCount = (page) => page.evaluate(() => window.heard.length);

// Runs `act`, then waits for the one announcement it causes and returns it. The idle hint may
// come on its own while the test looks; any other second announcement fails.
async function step(page, language, act, what) {
  const before = await heardCount(page);
  await act();
  const said = await until(
    () => page.evaluate((from) => window.heard.slice(from), before),
    (list) => list.length > 0,
    { what: `the announcement of ${what}` },
  );
  await stepOver(page);
  const after = (await page.evaluate((from) => window.heard.slice(from), before)).filter(
    (text) => !language.stuck.test(text),
  );
  assert.ok(after.length <= 1, `${what} was announced once: ${JSON.stringify(after)}`);
  return said[0];
}

// Waits until the step's animations are over (the tap lock is down with them): the game has
// run half a second of frames, or rests.
async function stepOver(page) {
  await page.waitForFunction(
    () => {
      const frames = window.lexifuse.stats().framesRun;
      const seen = (window.stepSeen ??= { start: frames, last: frames, still: 0 });
      seen.still = frames === seen.last ? seen.still + 1 : 0;
      seen.last = frames;
      const over = frames - seen.start >= 18 || seen.still > 12;
      if (over) delete window.stepSeen;
      return over;
    },
    null,
    { polling: 'raf', timeout: 15000 },
  );
}

// A node activated by a click on its DOM node (what a screen reader's double tap sends).
async function click(locator) {
  await locator.evaluate((element) => element.click());
}

// A node activated by Enter with the page's focus on it.
async function enter(page, locator) {
  await locator.focus();
  await page.keyboard.press('Enter');
}

// The board as the cells' accessible names say: for each cell 0..24 its letter, '' when empty.
async function boardOf(page, language) {
  const names = await page
    .getByRole('gridcell')
    .evaluateAll((cells) => cells.map((c) => c.getAttribute('aria-label')));
  assert.equal(names.length, 25, 'one grid of 25 cells');
  const letters = [];
  names.forEach((name, at) => {
    const match = language.cell.exec(name);
    assert.ok(match, `a cell named as the player sees it: ${name}`);
    assert.equal(Number(match[1]), Math.floor(at / 5) + 1, name);
    assert.equal(Number(match[2]), (at % 5) + 1, name);
    letters.push(match[3] ?? '');
  });
  return letters;
}

// An empty cell where equal nearest letters meet (looking past empty cells along its row and
// column), or -1.
function mergeableCell(letters) {
  const directions = [
    [0, -1],
    [0, 1],
    [-1, 0],
    [1, 0],
  ];
  for (let cell = 0; cell < 25; ++cell) {
    if (letters[cell]) continue;
    const nearest = [];
    for (const [dr, dc] of directions) {
      let row = Math.floor(cell / 5) + dr;
      let column = (cell % 5) + dc;
      while (row >= 0 && row < 5 && column >= 0 && column < 5 && !letters[row * 5 + column]) {
        row += dr;
        column += dc;
      }
      if (row >= 0 && row < 5 && column >= 0 && column < 5) nearest.push(letters[row * 5 + column]);
    }
    if (nearest.some((letter, i) => nearest.indexOf(letter) !== i)) return cell;
  }
  return -1;
}

const cellLocator = (page, language, cell, what) =>
  page.getByRole('gridcell', {
    name: language.cellName(Math.floor(cell / 5) + 1, (cell % 5) + 1, what),
    exact: true,
  });

async function numberIn(page, pattern) {
  const text = await page.getByText(pattern).first().textContent();
  return Number(pattern.exec(text)[1]);
}

// Every node of chromium's accessibility tree that a screen reader stops at has a name.
async function assertEverythingNamed(phone) {
  const { nodes } = await phone.cdp.send('Accessibility.getFullAXTree');
  const stops = nodes.filter(
    (n) =>
      !n.ignored && ['button', 'gridcell', 'grid', 'dialog', 'row', 'StaticText'].includes(n.role?.value),
  );
  const unnamed = stops.filter((n) => !n.name?.value);
  assert.deepEqual(
    unnamed.map((n) => n.role.value),
    [],
    'nothing unnamed',
  );
  return stops;
}

async function playTheTutorial(phone, language) {
  const { page } = phone;
  // Lesson 1 was read as it opened, before the test listened.
  await until(
    () => page.evaluate(() => document.getElementById('announcements').textContent),
    (text) => language.lessons[0].test(text),
    { what: 'lesson 1 read out' },
  );
  await listenToAnnouncements(page);
  assert.equal(await page.getByRole('grid').count(), 1);
  assert.equal(await page.getByRole('gridcell').count(), 5, "lesson 1's row of five");
  const lessonTaps = [
    { cell: [1, 3], opens: 1 },
    { cell: [1, 3], opens: null }, // lesson 2's first merge; its second opens lesson 3
    { cell: [2, 3], opens: 2 },
    { cell: [2, 2], opens: 3 },
    { cell: [2, 2], opens: 4 },
  ];
  for (const { cell, opens } of lessonTaps) {
    const node = page.getByRole('gridcell', {
      name: language.cellName(cell[0], cell[1], language.empty),
      exact: true,
    });
    if (opens === null) {
      await click(node);
      await until(
        () =>
          page.getByRole('gridcell', { name: language.cellName(cell[0], cell[1], 'B'), exact: true }).count(),
        (n) => n === 1,
        { what: "lesson 2's B" },
      );
      await stepOver(page);
      continue;
    }
    const said = await step(page, language, () => click(node), `the tap that opens lesson ${opens + 1}`);
    assert.match(said, language.lessons[opens]);
  }
  const said = await step(
    page,
    language,
    () => enter(page, page.getByRole('button', { name: language.finish })),
    'the finish',
  );
  assert.equal(said, language.newGame);
}

async function checkThePlayScreen(phone, language) {
  const { page } = phone;
  const stops = await assertEverythingNamed(phone);
  assert.ok(stops.length > 25, 'the play screen has more than its cells');
  assert.equal(stops.filter((n) => n.role.value === 'grid').length, 1);
  assert.equal(stops.filter((n) => n.role.value === 'gridcell').length, 25);
  const texts = stops.filter((n) => n.role.value === 'StaticText').map((n) => n.name.value);
  assert.ok(
    texts.some((t) => language.score.test(t)),
    `the score among ${texts}`,
  );
  assert.ok(
    texts.some((t) => language.best.test(t)),
    `the best among ${texts}`,
  );
  assert.equal(await page.getByRole('grid', { name: language.board }).count(), 1);
  for (const name of [language.next, language.clearAReady, language.swapReady]) {
    assert.equal(await page.getByRole('button', { name, exact: true }).count(), 1, name);
  }
  await boardOf(page, language);
}

// The next step: the preview letters become real, the announcement says where.
async function nextStep(page, language) {
  const said = await step(
    page,
    language,
    () => click(page.getByRole('button', { name: language.next, exact: true })),
    'the next step',
  );
  if (!language.gameOver.test(said)) assert.match(said, language.placed);
  return said;
}

async function threeMerges(phone, language) {
  const { page } = phone;
  for (let merges = 0, tries = 0; merges < 3; ++tries) {
    assert.ok(tries < 30, 'the board offered three merges');
    const letters = await boardOf(page, language);
    const cell = mergeableCell(letters);
    if (cell < 0) {
      await nextStep(page, language);
      continue;
    }
    const scoreBefore = await numberIn(page, language.score);
    const node = cellLocator(page, language, cell, language.empty);
    const said = await step(
      page,
      language,
      () => (merges === 1 ? enter(page, node) : click(node)),
      `the merge at ${cell}`,
    );
    const [, made, points] = language.merged.exec(said) ?? assert.fail(`a merge announced: ${said}`);
    assert.equal((await boardOf(page, language))[cell], made, 'the letter announced is on the cell');
    assert.equal(
      await numberIn(page, language.score),
      scoreBefore + Number(points),
      'the points announced were scored',
    );
    ++merges;
  }
}

async function bothItems(phone, language) {
  const { page } = phone;
  while (!(await boardOf(page, language)).includes('A')) await nextStep(page, language);
  const clearA = await step(
    page,
    language,
    () => enter(page, page.getByRole('button', { name: language.clearAReady })),
    'clear A',
  );
  assert.equal(clearA, language.clearedA);
  assert.ok(!(await boardOf(page, language)).includes('A'), 'no A is left');
  assert.equal(await page.getByRole('button', { name: language.clearAWaiting }).count(), 1, 'clear A rests');

  await click(page.getByRole('button', { name: language.swapReady }));
  await page.getByRole('button', { name: language.swapArmed }).waitFor();
  const letters = await boardOf(page, language);
  const from = letters.findIndex((l) => l);
  const to = letters.findIndex((l) => !l);
  const moving = letters[from];
  await click(cellLocator(page, language, from, moving));
  const moved = await step(
    page,
    language,
    () => click(cellLocator(page, language, to, language.empty)),
    'the swap',
  );
  assert.equal(moved, language.moved);
  const after = await boardOf(page, language);
  assert.equal(after[to], moving, 'the letter moved to the cell chosen');
}

async function toTheEndAndARestart(phone, language) {
  const { page } = phone;
  let said = '';
  for (let steps = 0; !language.gameOver.test(said); ++steps) {
    assert.ok(steps < 40, 'the board filled up');
    said = await nextStep(page, language);
  }
  const [, score, best] = language.gameOver.exec(said);
  const dialog = page.getByRole('dialog');
  await dialog.waitFor();
  assert.equal(await page.getByRole('gridcell').count(), 0, 'the board is behind the panel');
  assert.match(await dialog.getByText(language.score).first().textContent(), new RegExp(` ${score}$`));
  assert.match(await dialog.getByText(language.best).first().textContent(), new RegExp(` ${best}$`));
  await assertEverythingNamed(phone);
  // The panel took the page's focus: its restart button has it.
  const restart = dialog.getByRole('button', { name: language.restart });
  await until(
    () => restart.evaluate((element) => element === document.activeElement),
    (focused) => focused,
    { what: 'the focus in the panel' },
  );
  const again = await step(page, language, () => page.keyboard.press('Enter'), 'the restart');
  assert.equal(again, language.restarted);
  assert.equal(await page.getByRole('dialog').count(), 0);
  await boardOf(page, language);
  // The focus came back to where it was before the panel: the next-step button, the last
  // node activated.
  await until(
    () => page.evaluate(() => document.activeElement?.getAttribute('aria-label')),
    (label) => label === language.next,
    { what: 'the focus back on the next-step button' },
  );
}

for (const [name, language] of Object.entries(LANGUAGES)) {
  test(`${name}: from the first lesson to a restart by activating accessible nodes only`, async () => {
    const phone = await freshPhone(web.chromium.context, web.server);
    try {
      await openGame(phone, web.server.url(`?lang=${name}&ads=off&seed=7`));
      assert.equal(await phone.page.locator('#game').getAttribute('aria-hidden'), 'true');
      await playTheTutorial(phone, language);
      await checkThePlayScreen(phone, language);
      await threeMerges(phone, language);
      await bothItems(phone, language);
      await toTheEndAndARestart(phone, language);
    } finally {
      await phone.page.close();
    }
  });
}
