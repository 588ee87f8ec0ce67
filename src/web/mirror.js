// The live region screen readers read out: what a player needs, in words, made from what the
// page is shown (the screen's rows, the cursor, the keys taken, the bell). A card dealt is its
// name and place ("six of clubs, place 3"), a pair taken away its places; the count of cards
// left, each question once, each line of text the program writes, a refusal and the outcome are
// said as they come. The card art, the place numbers and the banner are never read, nor a row
// again for each key typed.
var DuoMirror = (function () {
  'use strict';

  var mirror = { said: [] };  // every line said, for tests
  var kKept = 40;  // lines kept in the region; older ones go
  var kRanks = { A: 'ace', 2: 'two', 3: 'three', 4: 'four', 5: 'five', 6: 'six', 7: 'seven',
    8: 'eight', 9: 'nine', T: 'ten' };
  var kSuits = { '\u2663': 'clubs', '\u2665': 'hearts', '\u2666': 'diamonds', '\u2660': 'spades' };
  // The table's rows (from 1): the count of cards left, the cards, the place numbers, the line
  // over the banner and the banner.
  var kCountRow = 3;
  var kCardRows = [5, 6, 7, 8, 9];
  var kPlacesRow = 11;
  var kBannerRows = [18, 19, 20, 21, 22, 23];

  var region = null;
  var before = { rows: [], cursor: { visible: false, row: 0, column: 0 }, cards: {} };
  var keysSince = 0;
  var lastPrompt = '';
  var refused = false;

  function say(text) {
    var line = document.createElement('p');
    line.textContent = text;
    region.appendChild(line);
    mirror.said.push(text);
    while (region.childNodes.length > kKept) {
      region.removeChild(region.firstChild);
    }
  }

  function onTable(rows) {
    return /^ +1 +2 +3 +4 +5 +6 +7 +8$/.test(rows[kPlacesRow - 1] || '');
  }

  // The cards on the table by place, as "six of clubs": each under its place number, its rank
  // after its left edge in the top row, its suit in the middle row.
  function cardsOf(rows) {
    var cards = {};
    var places = rows[kPlacesRow - 1];
    var top = rows[kCardRows[0] - 1] || '';
    var middle = rows[kCardRows[2] - 1] || '';
    for (var at = 0; at < places.length; ++at) {
      var place = places[at];
      if (place < '1' || place > '8') {
        continue;
      }
      for (var left = Math.max(0, at - 3); left <= at - 2; ++left) {
        if (top[left] === '\u258c' && kRanks[top[left + 1]] && kSuits[middle[left + 3]]) {
          cards[place] = kRanks[top[left + 1]] + ' of ' + kSuits[middle[left + 3]];
        }
      }
    }
    return cards;
  }

  function placesSaid(places) {
    return places.length === 1 ? 'place ' + places[0]
      : 'places ' + places.slice(0, -1).join(', ') + ' and ' + places[places.length - 1];
  }

  function sayTable(cards) {
    var taken = [];
    for (var place = 1; place <= 8; ++place) {
      var was = before.cards[place];
      var now = cards[place];
      if (was && was !== now) {
        taken.push(place);  // gone, or gone and another dealt in its place at once
      }
    }
    if (taken.length) {
      say(placesSaid(taken) + ' taken away');
    }
    for (place = 1; place <= 8; ++place) {
      if (cards[place] && cards[place] !== before.cards[place]) {
        say(cards[place] + ', place ' + place);
      }
    }
  }

  function skipped(row, table) {
    return table && (kCardRows.indexOf(row) >= 0 || row === kPlacesRow ||
      kBannerRows.indexOf(row) >= 0);
  }

  function onScreen(screen) {
    var rows = screen.rows;
    var cursor = screen.cursor;
    var table = onTable(rows);
    var changed = screen.changed.filter(function (row) {
      return rows[row - 1] !== before.rows[row - 1];
    });
    // A key's echo, or a line taken back after ENTER: the cursor's row alone changed under keys.
    var echo = keysSince > 0 && cursor.row === before.cursor.row && changed.length <= 1 &&
      (changed.length === 0 || changed[0] === cursor.row);
    var cards = table ? cardsOf(rows) : {};
    if (table) {
      sayTable(cards);
    }
    changed.forEach(function (row) {
      var text = (rows[row - 1] || '').trim();
      if (cursor.visible && row === cursor.row) {
        // A question: what stands before the cursor (the rest may be an older line's leftovers).
        text = text.slice(0, Math.max(0, cursor.column - 1)).trim();
      }
      if (!text || skipped(row, table) || (echo && row === cursor.row)) {
        return;
      }
      if (text === lastPrompt) {
        return;  // the same question again, after a card: said once
      }
      if (cursor.visible && row === cursor.row) {
        lastPrompt = text;
      }
      say(text);
    });
    if (changed.length && !echo) {
      keysSince = 0;
    }
    before = { rows: rows, cursor: cursor, cards: cards };
  }

  mirror.start = function () {
    region = document.getElementById('mirror');
    DuoFront.listeners.screen.push(onScreen);
    DuoFront.listeners.keyTaken.push(function () {
      keysSince += 1;
      refused = false;
    });
    DuoFront.listeners.bell.push(function () {
      if (!refused) {
        refused = true;
        say('refused');
      }
    });
    // A new run starts from an empty screen.
    DuoFront.listeners.ended.push(function () {
      before = { rows: [], cursor: { visible: false, row: 0, column: 0 }, cards: {} };
      lastPrompt = '';
    });
  };

  return mirror;
})();
