// Runs before the game: the page's background in the colour the game last drew under the
// system's current colour scheme (kept by page/theme.js, under the key it reads too), so a
// player who chose the other theme in the game's settings does not see the system's first.
// Without a kept colour the page's style sheet already follows the system.
'use strict';
(() => {
  try {
    const scheme = window.matchMedia('(prefers-color-scheme: dark)').matches ? 'dark' : 'light';
    const colour = window.localStorage.getItem('lexifuse-background-' + scheme);
    if (!/^#[0-9a-f]{6}$/i.test(colour || '')) return;
    document.documentElement.style.setProperty('--background', colour);
    for (const meta of document.querySelectorAll('meta[name="theme-color"]')) meta.content = colour;
  } catch {
    // no storage (a private window may refuse it): the system's scheme stays
  }
})();
