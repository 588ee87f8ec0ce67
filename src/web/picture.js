// The page's layout and its crisp picture. The 720 x 400 picture keeps the 4:3 shape of a text
// screen and takes what the keys and notes leave, as large as fits. It is scaled in two steps:
// a whole-number nearest-neighbour enlargement on the canvas to the smallest multiple at least
// as large as the picture's size in device pixels, then the browser's linear reduction to that
// size ("sharp bilinear"), so that every source pixel covers the same area and no glyph stroke
// comes out wider than another. A whole-number scale that fits exactly is used outright. The
// canvas sits on whole device pixels. The typing cursor's underline is an element of its own
// over its cell, blinking by a CSS animation: a blink wakes neither the program nor the picture.
var DuoPicture = (function () {
  'use strict';

  var kSourceWidth = 720;
  var kSourceHeight = 400;
  // Beyond this the enlargement stops (a canvas of 8 times 720 x 400 is already 74 MB); the
  // browser's linear step then enlarges a little further, which stays sharp at such sizes.
  var kLargestFactor = 8;

  var picture = { layout: null };
  var canvas = null;
  var context2d = null;
  var factor = { x: 1, y: 1 };
  var cursor = { visible: false, row: 1, column: 1, rgb: 0 };
  var kCellWidth = 9;
  var kCellHeight = 16;
  var kCursorTop = 14;  // the underline covers the cell's two bottom pixel rows

  // Where the picture goes in a box of CSS pixels: its size and place in whole device pixels,
  // the canvas's backing size, and whether the scale is exact. Pure, for the tests too.
  picture.fit = function (box, ratio) {
    var kSlack = 1e-6;  // CSS pixels times the ratio that should be whole, and are not quite
    var roomLeft = Math.ceil(box.left * ratio - kSlack);
    var roomTop = Math.ceil(box.top * ratio - kSlack);
    var roomWidth = Math.floor((box.left + box.width) * ratio + kSlack) - roomLeft;
    var roomHeight = Math.floor((box.top + box.height) * ratio + kSlack) - roomTop;
    var width = Math.max(1, Math.min(roomWidth, Math.floor(roomHeight * 4 / 3)));
    var height = Math.max(1, Math.min(roomHeight, Math.round(width * 3 / 4)));
    var factorX = Math.min(kLargestFactor, Math.ceil(width / kSourceWidth));
    var factorY = Math.min(kLargestFactor, Math.ceil(height / kSourceHeight));
    return {
      left: roomLeft + Math.floor((roomWidth - width) / 2),
      top: roomTop + Math.floor((roomHeight - height) / 2),
      width: width,
      height: height,
      exact: width % kSourceWidth === 0 && height % kSourceHeight === 0,
      factorX: factorX,
      factorY: factorY,
      backingWidth: kSourceWidth * factorX,
      backingHeight: kSourceHeight * factorY,
    };
  };

  // Enlarges `image` (a rectangle of the source at x, y) by the whole-number factors onto the
  // canvas, each source pixel a block of factorX x factorY.
  function enlarge(x, y, image) {
    var fx = factor.x;
    var fy = factor.y;
    var from = new Uint32Array(image.data.buffer);
    var out = context2d.createImageData(image.width * fx, image.height * fy);
    var to = new Uint32Array(out.data.buffer);
    var width = out.width;
    for (var row = 0; row < image.height; ++row) {
      var line = row * fy * width;
      for (var column = 0; column < image.width; ++column) {
        var pixel = from[row * image.width + column];
        for (var i = 0; i < fx; ++i) {
          to[line + column * fx + i] = pixel;
        }
      }
      for (var copy = 1; copy < fy; ++copy) {
        to.copyWithin(line + copy * width, line, line + width);
      }
    }
    context2d.putImageData(out, x * fx, y * fy);
  }

  picture.place = function (box) {
    canvas = canvas || document.getElementById('screen');
    var ratio = window.devicePixelRatio || 1;
    var fit = picture.fit(box, ratio);
    var style = canvas.style;
    style.left = fit.left / ratio + 'px';
    style.top = fit.top / ratio + 'px';
    style.width = fit.width / ratio + 'px';
    style.height = fit.height / ratio + 'px';
    canvas.classList.toggle('exact', fit.exact);
    if (canvas.width !== fit.backingWidth || canvas.height !== fit.backingHeight || !context2d) {
      canvas.width = fit.backingWidth;
      canvas.height = fit.backingHeight;
      context2d = canvas.getContext('2d');
      context2d.imageSmoothingEnabled = false;
      factor = { x: fit.factorX, y: fit.factorY };
      var whole = DuoFront.source.getContext('2d').getImageData(0, 0, kSourceWidth, kSourceHeight);
      enlarge(0, 0, whole);
    }
    picture.layout = { fit: fit, ratio: ratio, box: box };
    placeCursor(false);
  };

  function placeCursor(restart) {
    var underline = document.getElementById('cursor');
    underline.hidden = !cursor.visible || !picture.layout;
    if (underline.hidden) {
      return;
    }
    var fit = picture.layout.fit;
    var ratio = picture.layout.ratio;
    var scaleX = fit.width / kSourceWidth / ratio;
    var scaleY = fit.height / kSourceHeight / ratio;
    var style = underline.style;
    style.left = fit.left / ratio + (cursor.column - 1) * kCellWidth * scaleX + 'px';
    style.top = fit.top / ratio + ((cursor.row - 1) * kCellHeight + kCursorTop) * scaleY + 'px';
    style.width = kCellWidth * scaleX + 'px';
    style.height = (kCellHeight - kCursorTop) * scaleY + 'px';
    style.background = '#' + ('00000' + cursor.rgb.toString(16)).slice(-6);
    if (restart) {
      // A cursor that moves shows at once, and blinks from there.
      style.animation = 'none';
      void underline.offsetWidth;
      style.animation = '';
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
    if (context2d) {
      enlarge(area.x, area.y, area.image);
    }
  });

  return picture;
})();
