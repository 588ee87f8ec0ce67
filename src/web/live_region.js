// The live region screen readers read out. Its words come from the program's narrator
// (src/narrator/, through library.js), made from the game's own events, one event a line: each
// game begun, each card dealt with its place and the cards left, the pairs taken, each question
// (a short cue at the pair question after a new card), the program's lines, refusals and the
// outcome. `Read the table` (the button, or Alt+T, which
// types nothing into the game) has the narrator say each place's card and the question waiting.
var DuoLiveRegion = (function () {
  'use strict';

  var live = { said: [] };  // every line said, for tests
  var kKept = 40;  // lines kept in the region; older ones go
  var region = null;
  var readTable = null;  // the running program's, once it has started

  live.say = function (text) {
    var line = document.createElement('p');
    line.textContent = text;
    region.appendChild(line);
    live.said.push(text);
    while (region.childNodes.length > kKept) {
      region.removeChild(region.firstChild);
    }
  };

  live.narratorReady = function (read) {
    readTable = read;
  };

  live.readTable = function () {
    if (readTable) {
      readTable();
    }
  };

  live.start = function () {
    region = document.getElementById('mirror');
    var button = document.getElementById('read-table');
    button.addEventListener('click', function () {
      live.readTable();
      if (document.activeElement === button) {
        button.blur();  // the next Enter answers the game, not the button again
      }
    });
    window.addEventListener('keydown', function (event) {
      if (event.altKey && !event.ctrlKey && !event.metaKey && event.code === 'KeyT') {
        event.preventDefault();
        live.readTable();
      }
    });
  };

  return live;
})();
