// ESLint's recommended rules over the project's JavaScript: the page's source files (ES modules
// joined into one script by web/join_page.mjs) and the Node.js tools, tests and benchmarks (whose page.evaluate callbacks run in the browser).
import js from '@eslint/js';
import globals from 'globals';

export default [
  // web/sw.js is a template until the site builder fills in its @SHELL@.
  { ignores: ['build/**', 'node_modules/**', 'web/sw.js'] },
  js.configs.recommended,
  {
    files: ['web/page/**/*.js'],
    languageOptions: {
      sourceType: 'module',
      // createLexifuse: the module's factory, from lexifuse.js.
      globals: { ...globals.browser, createLexifuse: 'readonly' },
    },
  },
  // The first-paint script runs on its own before the page's script: a classic browser script.
  { files: ['web/first_paint.js'], languageOptions: { sourceType: 'script', globals: globals.browser } },
  {
    files: ['**/*.mjs'],
    languageOptions: {
      sourceType: 'module',
      globals: { ...globals.node, ...globals.browser, lexifusePage: 'readonly' },
    },
  },
];
