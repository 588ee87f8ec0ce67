// The page's layout and its crisp picture. The 720 x 400 picture keeps the 4:3 shape of a text
// screen and takes what the keys and notes leave, as large as fits, on whole device pixels, its
// canvas holding exactly the device pixels it covers. It is scaled in two steps, per axis: a
// whole-number nearest-neighbour enlargement to the smallest multiple at least as large as the
// picture, then a linear reduction to the picture's size that averages what each device pixel
// covers ("sharp bilinear"); every source pixel then covers the same area, and no glyph stroke
// comes out wider than another. Where the size is a whole multiple, that multiple is used
// outright. Only the device pixels a change covers are computed again. The typing cursor's
// underline is an element of its own over its cell, blinking by a CSS animation: a blink wakes
// neither the program nor the picture.
var DuoPicture = (function () {
  'use strict';

  var kSourceWidth = 720;
  var kSourceHeight = 400;
  var kCellWidth = 9;
  var kCellHeight = 16;
  var kCursorTop = 14;  // the underline covers the cell's two bottom pixel rows

  var picture = { layout: null };
  var canvas = null;
  var context2d = null;
  var source = new Uint8ClampedArray(kSourceWidth * kSourceHeight * 4);
  var axes = null;  // the weights of each axis, for the picture's size
  var cursor = { visible: false, row: 1, column: 1, rgb: 0 };

  // Where the picture goes in a box of CSS pixels: its size and place in whole device pixels,
  // and the whole-number enlargement of each axis. Pure, for the tests too.
  picture.fit = function (box, ratio) {
    var kSlack = 1e-6;  // CSS pixels times the ratio that should be whole, and are not quite
    var roomLeft = Math.ceil(box.left * ratio - kSlack);
    var roomTop = Math.ceil(box.top * ratio - kSlack);
    var roomWidth = Math.floor((box.left + box.width) * ratio + kSlack) - roomLeft;
    var roomHeight = Math.floor((box.top + box.height) * ratio + kSlack) - roomTop;
    var width = Math.max(1, Math.min(roomWidth, Math.floor(roomHeight * 4 / 3)));
    var height = Math.max(1, Math.min(roomHeight, Math.round(width * 3 / 4)));
    return {
      left: roomLeft + Math.floor((roomWidth - width) / 2),
      top: roomTop + Math.floor((roomHeight - height) / 2),
      width: width,
      height: height,
      factorX: Math.ceil(width / kSourceWidth),
      factorY: Math.ceil(height / kSourceHeight),
    };
  };

  // For each of `size` device pixels along an axis of `length` source pixels: the source pixels
  // it covers and their weights, in the source enlarged `factor` times by nearest neighbour and
  // reduced linearly, each device pixel the average of the enlarged pixels under it.
  function axisWeights(length, size, factor) {
    var enlarged = length * factor;
    var span = enlarged / size;  // enlarged pixels under one device pixel
    var first = new Int32Array(size + 1);
    var pixels = [];
    var weights = [];
    for (var out = 0; out < size; ++out) {
      first[out] = pixels.length;
      var from = out * span;
      var to = from + span;
      for (var e = Math.floor(from); e < to && e < enlarged; ++e) {
        var cover = Math.min(to, e + 1) - Math.max(from, e);
        var pixel = Math.floor(e / factor);
        if (pixels.length > first[out] && pixels[pixels.length - 1] === pixel) {
          weights[weights.length - 1] += cover / span;
        } else if (cover > 0) {
          pixels.push(pixel);
          weights.push(cover / span);
        }
      }
    }
    first[size] = pixels.length;
    return { first: first, pixels: Int32Array.from(pixels), weights: Float64Array.from(weights),
      scale: size / length };
  }

  picture.axisWeights = axisWeights;

  // Computes the device pixels that cover the source rectangle (x, y, width, height).
  function draw(x, y, width, height) {
    var ax = axes.x;
    var ay = axes.y;
    var left = Math.floor(x * ax.scale);
    var right = Math.min(canvas.width, Math.ceil((x + width) * ax.scale));
    var top = Math.floor(y * ay.scale);
    var bottom = Math.min(canvas.height, Math.ceil((y + height) * ay.scale));
    if (right <= left || bottom <= top) {
      return;
    }
    var out = context2d.createImageData(right - left, bottom - top);
    var data = out.data;
    var at = 0;
    for (var oy = top; oy < bottom; ++oy) {
      for (var ox = left; ox < right; ++ox) {
        var r = 0;
        var g = 0;
        var b = 0;
        for (var j = ay.first[oy]; j < ay.first[oy + 1]; ++j) {
          var line = ay.pixels[j] * kSourceWidth;
          var wy = ay.weights[j];
          for (var i = ax.first[ox]; i < ax.first[ox + 1]; ++i) {
            var w = ax.weights[i] * wy;
            var p = (line + ax.pixels[i]) * 4;
            r += source[p] * w;
            g += source[p + 1] * w;
            b += source[p + 2] * w;
          }
        }
        data[at] = r + 0.5;
        data[at + 1] = g + 0.5;
        data[at + 2] = b + 0.5;
        data[at + 3] = 255;
        at += 4;
      }
    }
    context2d.putImageData(out, left, top);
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
    if (canvas.width !== fit.width || canvas.height !== fit.height || !context2d) {
      canvas.width = fit.width;
      canvas.height = fit.height;
      context2d = canvas.getContext('2d');
      axes = { x: axisWeights(kSourceWidth, fit.width, fit.factorX),
        y: axisWeights(kSourceHeight, fit.height, fit.factorY) };
      draw(0, 0, kSourceWidth, kSourceHeight);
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
    var image = area.image;
    for (var row = 0; row < image.height; ++row) {
      source.set(image.data.subarray(row * image.width * 4, (row + 1) * image.width * 4),
        ((area.y + row) * kSourceWidth + area.x) * 4);
    }
    if (context2d) {
      draw(area.x, area.y, image.width, image.height);
    }
  });

  return picture;
})();
