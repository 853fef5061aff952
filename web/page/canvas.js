// The game's canvas: 1080 x 1920 canvas units, drawn through one 2D context.
export const CANVAS_WIDTH = 1080;
export const CANVAS_HEIGHT = 1920;

export const canvas = document.getElementById('game');
export const context = canvas.getContext('2d', { alpha: false });
