// The page's layout and its crisp picture. The 720 x 400 picture keeps the 4:3 shape of a text
// screen and takes what the keys and notes leave, as large as fits. It is scaled in two steps:
// a whole-number nearest-neighbour enlargement on the canvas to the smallest multiple at least
// as large as the picture's size in device pixels, then the browser's linear reduction to that
// size ("sharp bilinear"), so that every source pixel covers the same area and no glyph stroke
// comes out wider than another. A whole-number scale that fits exactly is used outright. The
// canvas sits on whole device pixels.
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

  function copy(x, y, width, height) {
    context2d.drawImage(DuoFront.source, x, y, width, height,
      x * factor.x, y * factor.y, width * factor.x, height * factor.y);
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
      copy(0, 0, kSourceWidth, kSourceHeight);
    }
    picture.layout = { fit: fit, ratio: ratio, box: box };
  };

  DuoFront.listeners.present.push(function (area) {
    if (context2d) {
      copy(area.x, area.y, area.width, area.height);
    }
  });

  return picture;
})();
