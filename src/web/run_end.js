// What the end of a run adds under the statistics: the chart of the record's outcomes (the
// program's, in block characters) with its words for screen readers, `Today's deal`, and, after
// a run begun with the deal of the day, `Share` with its one line (the program's too); and the
// setting `Winnable deals only`, kept for the next visit, which asks the program for --winnable.
var DuoRunEnd = (function () {
  'use strict';

  var front = DuoFront;
  var kSetting = 'duo-drop.winnable';
  var end = {
    chart: null,  // { text, words } from the program at the end of the run
    share: '',    // the line to share, for a run begun with the deal of the day
  };

  function element(id) {
    return document.getElementById(id);
  }

  function recall() {
    try {
      return window.localStorage.getItem(kSetting);
    } catch (error) {
      return null;
    }
  }

  function remember(value) {
    try {
      window.localStorage.setItem(kSetting, value);
    } catch (error) {
      // not kept
    }
  }

  // Takes effect with the next run: the program reads its arguments as it starts.
  function setWinnable(on) {
    var setting = element('winnable');
    setting.setAttribute('aria-pressed', String(on));
    setting.querySelector('.state').textContent = on ? 'on' : 'off';
    front.settingArguments = on ? ['--winnable'] : [];
  }

  function button(text, id, click) {
    var node = document.createElement('button');
    node.type = 'button';
    node.id = id;
    node.textContent = text;
    node.addEventListener('click', click);
    return node;
  }

  function say(text) {
    element('share-said').textContent = text;
  }

  // The system's share sheet where there is one; else the clipboard; else the line shown.
  function share() {
    var line = end.share;
    if (navigator.share) {
      navigator.share({ text: line }).catch(function () {
        // dismissed: nothing shared, nothing to say
      });
      return;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(line).then(function () {
        say('Copied to the clipboard: ' + line);
      }, function () {
        say('The clipboard is closed to the page; to share: ' + line);
      });
      return;
    }
    say('To share: ' + line);
  }

  function chart() {
    var figure = document.createElement('div');
    figure.id = 'outcome-chart';
    figure.setAttribute('role', 'img');
    figure.setAttribute('aria-label', end.chart.words);
    var bars = document.createElement('pre');
    bars.textContent = end.chart.text.replace(/\n$/, '');
    figure.appendChild(bars);
    return figure;
  }

  function show() {
    var box = element('run-extras');
    box.textContent = '';
    if (end.chart && end.chart.text) {
      box.appendChild(chart());
    }
    var row = document.createElement('p');
    row.className = 'actions';
    row.appendChild(button('Today\'s deal', 'todays-deal', function () {
      front.playAgain(true);
    }));
    if (end.share) {
      row.appendChild(button('Share', 'share', share));
    }
    box.appendChild(row);
    var said = document.createElement('p');
    said.id = 'share-said';
    said.setAttribute('role', 'status');
    box.appendChild(said);
  }

  end.start = function () {
    var setting = element('winnable');
    setWinnable(recall() === 'on');
    setting.addEventListener('click', function () {
      var on = setting.getAttribute('aria-pressed') !== 'true';
      remember(on ? 'on' : 'off');
      setWinnable(on);
      front.settingUsed();
    });
    front.listeners.ended.push(show);
    var reset = front.reset;
    front.reset = function () {
      reset();
      end.chart = null;
      end.share = '';
      element('run-extras').textContent = '';
    };
  };

  return end;
})();
DuoRunEnd.start();
