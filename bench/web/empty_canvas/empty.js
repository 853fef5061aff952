// Fits the canvas to the viewport as the game's page does (1080 x 1920 units, letterboxed, at
// the device pixel ratio), fills it in an animation frame as the game draws its frames, and
// reports the time then as window.firstFrameMs.
/* global document, performance, requestAnimationFrame, window */
'use strict';
const canvas = document.getElementById('game');
const context = canvas.getContext('2d', { alpha: false });
const scale = Math.min(window.innerWidth / 1080, window.innerHeight / 1920);
const cssWidth = Math.floor(1080 * scale);
const cssHeight = Math.floor(1920 * scale);
canvas.style.width = cssWidth + 'px';
canvas.style.height = cssHeight + 'px';
canvas.width = Math.round(cssWidth * (window.devicePixelRatio || 1));
canvas.height = Math.round(cssHeight * (window.devicePixelRatio || 1));
requestAnimationFrame(() => {
  context.fillStyle = '#faf3e8';
  context.fillRect(0, 0, canvas.width, canvas.height);
  window.firstFrameMs = performance.now();
});
