// The live region read out by screen readers: the screen's rows as text, each rewritten when it
// changes.
var DuoMirror = (function () {
  'use strict';

  var mirror = {};
  var rows = [];

  mirror.start = function () {
    var region = document.getElementById('mirror');
    DuoFront.listeners.screen.push(function (screen) {
      if (rows.length === 0) {
        for (var i = 0; i < 25; ++i) {
          rows.push(region.appendChild(document.createElement('div')));
        }
      }
      screen.changed.forEach(function (row) {
        rows[row - 1].textContent = screen.rows[row - 1];
      });
    });
  };

  return mirror;
})();
