// The player's record in the browser's storage: one key holding the lines the program writes
// (src/record/record_line.h), a line appended as each game ends. The line of a game dealt and
// not ended goes in, as not finished, when the page goes (closed, reloaded, left) or the program
// stops on an error. Storage that refuses (private mode, a full quota, turned off) never stops
// a game: what went wrong is kept for one note at the end of the run.
var DuoRecord = (function () {
  'use strict';

  var kKey = 'duo-drop.record';
  var record = {
    refused: '',       // why the storage refused, the first time in this run
    unfinished: '',    // the line of the game being played, if the page goes now
    left: '',          // the line appended as the page went, taken back should it come back
    read: '',          // the text read last, for the program to copy
    statistics: null,  // { text, skipped } for the end of the run, when the record was read
    playedHere: 0,     // the games ended since the page was opened, kept or not
  };

  function refused(error) {
    if (!record.refused) {
      record.refused = error && error.name || String(error);
    }
  }

  function stored() {
    return window.localStorage.getItem(kKey) || '';
  }

  record.append = function (lines) {
    try {
      var text = stored();
      // A cut last line stays a line of its own, to be skipped alone.
      var apart = text && text[text.length - 1] !== '\n' ? '\n' : '';
      window.localStorage.setItem(kKey, text + apart + lines);
    } catch (error) {
      refused(error);
    }
  };

  record.gameDealt = function (line) {
    record.unfinished = line;
    record.left = '';
  };

  // The game's end appends its own line: the unfinished one goes.
  record.gameEnded = function (line) {
    record.unfinished = '';
    record.playedHere += 1;
    record.append(line);
  };

  // The time of the line is when the game was cut short, in the form the program writes.
  function unfinishedNow() {
    var line = record.unfinished;
    var time = new Date(Math.floor(Date.now() / 1000) * 1000).toISOString().replace('.000Z', 'Z');
    return time + line.slice(line.indexOf('\t'));
  }

  record.cutShort = function () {
    if (record.unfinished) {
      record.left = unfinishedNow();
      record.unfinished = '';
      record.append(record.left);
    }
  };

  // The text stored, kept in `read`; false when it cannot be read.
  record.readStored = function () {
    try {
      record.read = stored();
      return true;
    } catch (error) {
      refused(error);
      return false;
    }
  };

  record.reset = function () {
    record.refused = '';
    record.unfinished = '';
    record.left = '';
    record.statistics = null;
  };

  window.addEventListener('pagehide', record.cutShort);
  // A page kept in the browser's history comes back with its game where it was: the line of
  // the game cut short was not the end of it.
  window.addEventListener('pageshow', function (event) {
    if (!event.persisted || !record.left) {
      return;
    }
    try {
      // Another tab may have written since: the line is taken back wherever it stands.
      var text = stored();
      var at = text.lastIndexOf(record.left);
      if (at >= 0 && (at === 0 || text[at - 1] === '\n')) {
        window.localStorage.setItem(kKey, text.slice(0, at) + text.slice(at + record.left.length));
        record.unfinished = record.left;
      }
    } catch (error) {
      refused(error);
    }
    record.left = '';
  });

  return record;
})();
