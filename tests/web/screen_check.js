// Reads the page's canvas back cell by cell and compares each cell (background, foreground,
// glyph) with the screen the game shows on the fakes, as web_expected_screens prints it. Runs in
// the page: it is passed to page.evaluate.
'use strict';

function checkCanvas({ expected, screen }) {
  const kWidth = 9;
  const kHeight = 16;
  // The picture as the program draws it, before the page scales it.
  const canvas = window.duoDrop.source;
  const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const rgbAt = (x, y) => {
    const i = (y * canvas.width + x) * 4;
    return (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
  };
  const bit = (mask, x, y) => (parseInt(mask.substr(y * 3, 3), 16) >> (kWidth - 1 - x)) & 1;
  const colourName = (rgb) => {
    const colour = expected.palette.indexOf(rgb);
    return colour >= 0 ? String(colour) : '#' + rgb.toString(16).padStart(6, '0');
  };
  // What the canvas shows in a cell, read without knowing what it should be: its two colours
  // and the glyph whose pixels are those in the foreground.
  const readCell = (left, top) => {
    const counts = new Map();
    for (let y = 0; y < kHeight; ++y) {
      for (let x = 0; x < kWidth; ++x) {
        const rgb = rgbAt(left + x, top + y);
        counts.set(rgb, (counts.get(rgb) || 0) + 1);
      }
    }
    const colours = [...counts.entries()].sort((a, b) => b[1] - a[1]).map((entry) => entry[0]);
    const background = colours[0];
    const foreground = colours.length > 1 ? colours[1] : background;
    let mask = '';
    for (let y = 0; y < kHeight; ++y) {
      let bits = 0;
      for (let x = 0; x < kWidth; ++x) {
        bits = (bits << 1) | (rgbAt(left + x, top + y) === foreground ? 1 : 0);
      }
      mask += bits.toString(16).padStart(3, '0');
    }
    const code = expected.glyphs.indexOf(mask);
    return `code ${code >= 0 ? code : '?'} in ${colourName(foreground)} on ${colourName(background)}` +
      (colours.length > 2 ? ` (${colours.length} colours)` : '');
  };
  const cellMatches = (left, top, cell, cursor) => {
    for (let y = 0; y < kHeight; ++y) {
      for (let x = 0; x < kWidth; ++x) {
        let rgb = expected.palette[bit(expected.glyphs[cell.code], x, y) ? cell.fg : cell.bg];
        if (cursor && bit(expected.cursor, x, y)) {
          rgb = expected.palette[screen.cursor.foreground];
        }
        if (rgbAt(left + x, top + y) !== rgb) {
          return false;
        }
      }
    }
    return true;
  };
  const problems = [];
  for (let row = 1; row <= 25; ++row) {
    for (let column = 1; column <= 80; ++column) {
      const at = ((row - 1) * 80 + (column - 1)) * 4;
      const cell = {
        code: parseInt(screen.cells.substr(at, 2), 16),
        fg: parseInt(screen.cells.substr(at + 2, 1), 16),
        bg: parseInt(screen.cells.substr(at + 3, 1), 16),
      };
      const left = (column - 1) * kWidth;
      const top = (row - 1) * kHeight;
      const cursorHere = screen.cursor.visible && screen.cursor.row === row &&
        screen.cursor.column === column;
      // The cursor blinks: its cell may show it or not.
      const ok = cellMatches(left, top, cell, false) ||
        (cursorHere && cellMatches(left, top, cell, true));
      if (!ok && problems.length < 10) {
        problems.push(`row ${row} column ${column}: wanted code ${cell.code} in ${cell.fg} on ` +
          `${cell.bg}${cursorHere ? ' under the cursor' : ''}, the canvas shows ` +
          readCell(left, top));
      }
    }
  }
  const mirror = [...document.querySelectorAll('#mirror > div')].map((row) => row.textContent);
  return { problems, mirror };
}


// Where the page's cursor stands, as a cell of the picture (row and column from 1, from the
// middle of its underline), whether it is lit now, and its colour. Runs in the page.
function cursorShown() {
  const underline = document.getElementById('cursor');
  if (underline.hidden) {
    return null;
  }
  const picture = document.getElementById('screen').getBoundingClientRect();
  const box = underline.getBoundingClientRect();
  const x = (box.left + box.width / 2 - picture.left) / picture.width * 720;
  const y = (box.top + box.height / 2 - picture.top) / picture.height * 400;
  const style = getComputedStyle(underline);
  return { row: Math.floor(y / 16) + 1, column: Math.floor(x / 9) + 1, lowerHalf: y % 16 >= 14,
    lit: style.opacity === '1', colour: style.backgroundColor };
}

// Keeps, in window.mirroredRows, the rows (1-25) of the text mirror written since the last call.
function watchMirror() {
  const mirror = document.getElementById('mirror');
  const rows = [...mirror.children];
  const written = new Set();
  window.mirroredRows = () => {
    const found = [...written].sort((a, b) => a - b);
    written.clear();
    return found;
  };
  new MutationObserver((mutations) => {
    for (const mutation of mutations) {
      let node = mutation.target;
      while (node && node.parentNode !== mirror) {
        node = node.parentNode;
      }
      if (node) {
        written.add(rows.indexOf(node) + 1);
      }
    }
  }).observe(mirror, { childList: true, characterData: true, subtree: true });
}

module.exports = { checkCanvas, cursorShown, watchMirror };
