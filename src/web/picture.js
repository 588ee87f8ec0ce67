// The page's crisp picture. The 720 x 400 picture keeps the 4:3 shape of a text screen and takes
// what the keys and notes leave, as large as fits, on whole device pixels, its canvas holding
// exactly the device pixels it covers: sized from what the browser reports it covers
// (ResizeObserver's devicePixelContentBoxSize), so that no pixel of the screen is the browser's
// resampling. The program scales the picture to that size itself (the rasterizer's scaling, as
// the window's) and puts the device pixels that change; this only hands them to the canvas. The
// typing cursor's underline is an element of its own over its cell, blinking by a CSS animation:
// a blink wakes neither the program nor the picture.
var DuoPicture = (function () {
  'use strict';

  var kSourceWidth = 720;
  var kSourceHeight = 400;
  var kCellWidth = 9;
  var kCellHeight = 16;
  var kCursorTop = 14;  // the underline covers the cell's two bottom pixel rows

  // The most device pixels the canvas holds (a 4:3 picture of 2048 x 1536): the program's memory
  // grows with them (four bytes each, twice, and the scaling's own). A picture larger on the
  // screen is a canvas of a whole fraction of its size that the browser enlarges, pixelated.
  var kMostPixels = 2048 * 1536;

  // `upright`: the page asks for the table rearranged upright, whose height for a width the
  // program gives; otherwise the whole 4:3 screen.
  var picture = { layout: null, upright: false };
  var canvas = null;
  var context2d = null;
  var blank = true;  // nothing has been put on the canvas since it was made or resized
  var cursor = { visible: false, row: 1, column: 1, rgb: 0 };

  // The fewest device pixels that make a whole number of the browser's layout units (1/64 CSS
  // pixel) at `ratio`: 1 at ratio 1 or 2, 3 at 3, 5 at 1.25. Sizes and places made of them are
  // laid out exactly, with no seam of a rounded row.
  picture.grain = function (ratio) {
    for (var n = 1; n <= 64; ++n) {
      var units = n / ratio * 64;
      if (Math.abs(units - Math.round(units)) < 1e-6) {
        return n;
      }
    }
    return 1;
  };

  // Where the picture goes in a box of CSS pixels: its size and place in whole device pixels,
  // each a whole number of grains. Pure, for the tests too.
  picture.fit = function (box, ratio) {
    var kSlack = 1e-6;  // CSS pixels times the ratio that should be whole, and are not quite
    var grain = picture.grain(ratio);
    var down = function (value) {
      return Math.floor(value / grain + kSlack) * grain;
    };
    var up = function (value) {
      return Math.ceil(value / grain - kSlack) * grain;
    };
    var roomLeft = up(box.left * ratio);
    var roomTop = up(box.top * ratio);
    var roomWidth = Math.floor((box.left + box.width) * ratio + kSlack) - roomLeft;
    var roomHeight = Math.floor((box.top + box.height) * ratio + kSlack) - roomTop;
    var width = Math.max(grain, down(Math.min(roomWidth, roomHeight * 4 / 3)));
    var height = Math.max(grain, Math.min(down(roomHeight), down(width * 3 / 4 + grain / 2)));
    // Past the bound, a size that the shrink (a whole number) and the grain both divide.
    var shrink = Math.ceil(Math.sqrt(width * height / kMostPixels) - kSlack);
    if (shrink > 1) {
      var step = shrink * grain;
      width = Math.floor(width / step) * step;
      height = Math.floor(height / step) * step;
    }
    return {
      left: roomLeft + down((roomWidth - width) / 2),
      top: roomTop + down((roomHeight - height) / 2),
      width: width,
      height: height,
      shrink: Math.max(1, shrink),
    };
  };

  // Where the upright picture goes in a box: the widest on whole grains whose height, as the
  // program lays it out, fits.
  function fitUpright(box, ratio, program) {
    var kSlack = 1e-6;
    var grain = picture.grain(ratio);
    var roomLeft = Math.ceil(box.left * ratio / grain - kSlack) * grain;
    var roomTop = Math.ceil(box.top * ratio / grain - kSlack) * grain;
    var roomWidth = Math.floor((box.left + box.width) * ratio + kSlack) - roomLeft;
    var roomHeight = Math.floor((box.top + box.height) * ratio + kSlack) - roomTop;
    var width = Math.floor(roomWidth / grain) * grain;
    var height = 0;
    for (; width > grain; width -= grain) {
      height = Math.ceil(program._duo_web_upright_height(width) / grain) * grain;
      if (height <= roomHeight) {
        break;
      }
    }
    return { left: roomLeft + Math.floor((roomWidth - width) / 2 / grain) * grain, top: roomTop,
      width: width, height: Math.max(grain, Math.min(height, roomHeight)), shrink: 1 };
  }

  function element() {
    if (!canvas) {
      canvas = document.getElementById('screen');
      // Opaque: a new canvas is black, the blank screen's colour, where nothing has been put.
      context2d = canvas.getContext('2d', { alpha: false });
      if (window.ResizeObserver) {
        // The device pixels the browser says the canvas covers, where they agree with the
        // ratio (an emulated ratio reports the host's), should its layout differ from the fit.
        var observer = new ResizeObserver(function (entries) {
          var device = entries[0].devicePixelContentBoxSize;
          var css = entries[0].contentBoxSize;
          var ratio = window.devicePixelRatio || 1;
          if (picture.layout && picture.layout.fit.shrink === 1 && device && device[0] && css &&
              css[0] &&
              Math.abs(device[0].inlineSize - css[0].inlineSize * ratio) < 1 &&
              Math.abs(device[0].blockSize - css[0].blockSize * ratio) < 1) {
            setBacking(device[0].inlineSize, device[0].blockSize);
          }
        });
        try {
          observer.observe(canvas, { box: 'device-pixel-content-box' });
        } catch (error) {
          observer.observe(canvas);  // a browser without that box keeps the computed size
        }
      }
    }
    return canvas;
  }

  // The canvas's backing store, and the program's scaling, to `width` x `height` device pixels.
  function setBacking(width, height) {
    if (canvas.width === width && canvas.height === height) {
      return;
    }
    canvas.width = width;  // which clears it: the program puts the whole picture again
    canvas.height = height;
    blank = true;
    var program = DuoFront.program;
    if (program) {
      program._duo_web_resize_picture(width, height);
    }
  }

  picture.backing = function () {
    return element();
  };

  picture.place = function (box) {
    element();
    var ratio = window.devicePixelRatio || 1;
    var program = DuoFront.program;
    var upright = picture.upright && program !== null;
    if (program) {
      program._duo_web_set_upright(upright ? 1 : 0);
    }
    var fit = upright ? fitUpright(box, ratio, program) : picture.fit(box, ratio);
    var style = canvas.style;
    style.left = fit.left / ratio + 'px';
    style.top = fit.top / ratio + 'px';
    style.width = fit.width / ratio + 'px';
    style.height = fit.height / ratio + 'px';
    setBacking(fit.width / fit.shrink, fit.height / fit.shrink);
    picture.layout = { fit: fit, ratio: ratio, box: box, upright: upright };
    placeCursor(false);
  };

  // The canvas pixels showing screen cell (row, column) in the upright view; null where none
  // does (or in the whole screen's).
  picture.cellBox = function (row, column) {
    var program = DuoFront.program;
    var at = program && picture.layout && picture.layout.upright ?
      program._duo_web_cell_box(row, column) : 0;
    if (!at) {
      return null;
    }
    var box = program.HEAP32.subarray(at >> 2, (at >> 2) + 4);
    return { x: box[0], y: box[1], width: box[2], height: box[3] };
  };

  // The screen cell (row and column from 1) under a point of the page, in either view; null
  // where the picture shows none.
  picture.cellAt = function (clientX, clientY) {
    var box = canvas.getBoundingClientRect();
    var x = Math.floor((clientX - box.left) / box.width * canvas.width);
    var y = Math.floor((clientY - box.top) / box.height * canvas.height);
    var program = DuoFront.program;
    if (program && picture.layout && picture.layout.upright) {
      var cell = program._duo_web_screen_cell_at(x, y);
      return cell ? { row: cell >> 8, column: cell & 255 } : null;
    }
    return { row: Math.floor(y / canvas.height * 25) + 1,
      column: Math.floor(x / canvas.width * 80) + 1 };
  };

  function placeCursor(restart) {
    var underline = document.getElementById('cursor');
    underline.hidden = !cursor.visible || !picture.layout;
    if (underline.hidden) {
      return;
    }
    var fit = picture.layout.fit;
    var ratio = picture.layout.ratio;
    var style = underline.style;
    if (picture.layout.upright) {
      var cell = picture.cellBox(cursor.row, cursor.column);
      underline.hidden = cell === null;
      if (!cell) {
        return;
      }
      style.left = (fit.left + cell.x) / ratio + 'px';
      style.top = (fit.top + cell.y + cell.height * kCursorTop / kCellHeight) / ratio + 'px';
      style.width = cell.width / ratio + 'px';
      style.height = cell.height * (kCellHeight - kCursorTop) / kCellHeight / ratio + 'px';
    } else {
      var scaleX = fit.width / kSourceWidth / ratio;
      var scaleY = fit.height / kSourceHeight / ratio;
      style.left = fit.left / ratio + (cursor.column - 1) * kCellWidth * scaleX + 'px';
      style.top = fit.top / ratio + ((cursor.row - 1) * kCellHeight + kCursorTop) * scaleY + 'px';
      style.width = kCellWidth * scaleX + 'px';
      style.height = (kCellHeight - kCursorTop) * scaleY + 'px';
    }
    style.background = '#' + ('00000' + cursor.rgb.toString(16)).slice(-6);
    if (restart) {
      // A cursor that moves shows at once, and blinks from there: another (identical) animation
      // starts afresh, with no layout forced to end the old one.
      underline.dataset.phase = underline.dataset.phase === 'b' ? 'a' : 'b';
    }
  }

  DuoFront.listeners.screen.push(function (screen) {
    var next = screen.cursor;
    var moved = next.visible !== cursor.visible || next.row !== cursor.row ||
      next.column !== cursor.column;
    var recoloured = next.rgb !== cursor.rgb;
    cursor = next;
    if (moved || recoloured) {
      placeCursor(moved);
    }
  });

  DuoFront.listeners.present.push(function (area) {
    element();
    blank = false;
    context2d.putImageData(area.image, 0, area.top, area.x, area.y, area.width, area.height);
  });

  // A canvas new or just resized is black already: nothing to clear.
  picture.clear = function () {
    element();
    if (blank) {
      return;
    }
    blank = true;
    context2d.fillStyle = '#000';
    context2d.fillRect(0, 0, canvas.width, canvas.height);
  };

  return picture;
})();
