// The page around the game: where the picture, the keys and the notes go; the settings; the
// messages that say what went wrong, outside the picture; the end of a run with its deal lines,
// the record's statistics and Play again; offline play through the service worker. Starts the
// program.
(function () {
  'use strict';

  var front = DuoFront;
  var element = function (id) {
    return document.getElementById(id);
  };
  var canvas = element('screen');
  var controls = element('controls');
  var notes = element('notes');
  var message = element('message');
  var runEnd = element('run-end');
  var running = false;

  // ---- Remembered choices (a browser may refuse storage, on file:// say: then nothing is kept)

  function recall(name) {
    try {
      return window.localStorage.getItem('duo-drop.' + name);
    } catch (error) {
      return null;
    }
  }

  function remember(name, value) {
    try {
      window.localStorage.setItem('duo-drop.' + name, value);
    } catch (error) {
      // not kept
    }
  }

  // ---- Layout: the keys below the picture or beside it, whichever leaves the larger picture;
  // the notes under the picture; the picture in the rest.

  var kSideColumn = 164;  // three keys of 48 pixels and their gaps
  var kKeyPitch = 52;     // a key and its gap
  var kMostNotes = 0.4;   // of the height, at most, for the notes; they scroll beyond

  function measure(node, width) {
    node.style.width = width + 'px';
    return node.offsetHeight;
  }

  function notesHeight(width, height) {
    var shown = !message.hidden || !runEnd.hidden;
    notes.hidden = !shown;
    return shown ? Math.min(measure(notes, width), Math.floor(height * kMostNotes)) : 0;
  }

  // The narrowest column beside the picture that holds the keys in the height, if any.
  function sideColumn(width, height) {
    for (var column = kSideColumn; column <= width * 0.45; column += kKeyPitch) {
      if (measure(controls, column) <= height) {
        return column;
      }
    }
    return 0;
  }

  function arrange(width, height, beside) {
    var column = beside ? sideColumn(width, height) : width;
    if (!column) {
      return null;
    }
    var controlsHeight = measure(controls, column);
    var pictureWidth = beside ? width - column : width;
    var notesTall = notesHeight(pictureWidth, height);
    var pictureHeight = height - notesTall - (beside ? 0 : controlsHeight);
    if (pictureHeight < 40 || pictureWidth < 40) {
      return null;
    }
    return {
      picture: { left: 0, top: 0, width: pictureWidth, height: pictureHeight },
      notes: { left: 0, top: pictureHeight, width: pictureWidth, height: notesTall },
      controls: beside ? { left: pictureWidth, top: 0, width: column }
        : { left: 0, top: height - controlsHeight, width: column },
      size: Math.min(pictureWidth, pictureHeight * 4 / 3),
    };
  }

  function layout() {
    var width = document.documentElement.clientWidth;
    var height = window.innerHeight;
    var below = arrange(width, height, false);
    var beside = arrange(width, height, true);
    var chosen = below && beside ? (beside.size > below.size ? beside : below) : below || beside;
    if (!chosen) {
      return;
    }
    // The measures of the arrangement chosen, which the other one's may have overwritten.
    measure(controls, chosen.controls.width);
    notesHeight(chosen.notes.width, height);
    controls.style.left = chosen.controls.left + 'px';
    controls.style.top = chosen.controls.top + 'px';
    DuoPicture.place(chosen.picture);
    // The notes right under the picture, which sits in the middle of its room.
    var fit = DuoPicture.layout.fit;
    var pictureBottom = (fit.top + fit.height) / DuoPicture.layout.ratio;
    var room = chosen.notes.top + chosen.notes.height - pictureBottom;
    notes.style.left = chosen.notes.left + 'px';
    notes.style.top = pictureBottom + 'px';
    notes.style.maxHeight = room + 'px';
  }

  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);
  if (window.matchMedia) {
    // A new devicePixelRatio (a zoom, another monitor) asks for another backing size.
    var watchRatio = function () {
      var query = window.matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)');
      var changed = function () {
        query.removeEventListener('change', changed);
        layout();
        watchRatio();
      };
      query.addEventListener('change', changed);
    };
    watchRatio();
  }

  // ---- Messages and the end of a run

  function showMessage(text) {
    message.textContent = text;
    message.hidden = !text;
    layout();
  }

  front.listeners.message.push(showMessage);

  function dealAddress(deal) {
    var parameters = new URLSearchParams(window.location.search);
    parameters.set('deal', deal);
    return '?' + parameters.toString();
  }

  function showRunEnd(dealLines) {
    var list = element('deal-lines');
    list.textContent = '';
    dealLines.forEach(function (line) {
      var item = document.createElement('li');
      item.appendChild(document.createTextNode(line + ' '));
      var deal = /^deal (\d+):/.exec(line);
      if (deal) {
        item.appendChild(dealLink(deal[1], 'play deal ' + deal[1] + ' again'));
      }
      list.appendChild(item);
    });
    showStatistics();
    runEnd.hidden = false;
    layout();
  }

  function dealLink(deal, text) {
    var link = document.createElement('a');
    link.href = dealAddress(deal);
    link.textContent = text;
    return link;
  }

  // The record's statistics as the program gives them, each deal of the winnable ones lost a
  // link to play it again; then what could not be read or kept.
  function showStatistics() {
    var block = element('statistics');
    block.textContent = '';
    var add = function (kind, text) {
      var node = document.createElement(kind);
      node.textContent = text;
      return block.appendChild(node);
    };
    var statistics = DuoRecord.statistics;
    if (statistics) {
      statistics.text.split('\n').filter(Boolean).forEach(function (line) {
        var lost = /^(winnable deals lost: \d+ \(the last: )([\d, ]+)\)$/.exec(line);
        var row = add('div', lost ? lost[1] : line);
        if (lost) {
          lost[2].split(', ').forEach(function (deal, i) {
            row.append(i ? ', ' : '', dealLink(deal, deal));
          });
          row.append(')');
        }
      });
      if (statistics.skipped) {
        add('p', statistics.skipped + '.');
      }
    }
    if (DuoRecord.refused) {
      add('p', 'No record of these games was kept: the browser\'s storage refused it (' +
        DuoRecord.refused + ').');
    }
  }

  front.listeners.ended.push(function (end) {
    running = false;
    showRunEnd(end.dealLines);
    element('play-again').focus({ preventScroll: true });
  });

  function problem(text, playAgain) {
    running = false;
    front.stopAudio();
    showMessage(text);
    if (playAgain) {
      element('deal-lines').textContent = '';
      element('statistics').textContent = '';
      runEnd.hidden = false;
      layout();
    }
  }

  function loadFailed(reason) {
    if (!running) {
      return;  // told already
    }
    problem('The game could not start: its WebAssembly did not load (' + reason + '). Reload ' +
      'the page; if that fails again, fetch the page anew or try another browser.', false);
  }

  function crashed(reason) {
    if (running) {
      DuoRecord.cutShort();
      problem('The game stopped on an error of its own (' + reason + '). Press Play again to ' +
        'start a new game, or reload the page.', true);
    }
  }

  window.addEventListener('error', function (event) {
    crashed(event.message || 'unknown error');
  });
  window.addEventListener('unhandledrejection', function (event) {
    crashed(String(event.reason));
  });

  // ---- Settings

  var soundButton = element('sound');
  var keysButton = element('show-keys');
  var fullScreenButton = element('fullscreen');
  var quiet = front.arguments().indexOf('--quiet') >= 0;

  function setSound(on) {
    soundButton.setAttribute('aria-pressed', String(on));
    front.setSoundWanted(on);
    if (!on) {
      front.setNote('sound', '');  // no sound to wait for
    }
  }

  soundButton.addEventListener('click', function () {
    var on = soundButton.getAttribute('aria-pressed') !== 'true';
    remember('sound', on ? 'on' : 'off');
    setSound(on);
    if (on) {
      front.startSound();
    }
  });
  if (quiet) {
    soundButton.setAttribute('aria-pressed', 'false');
    soundButton.disabled = true;
    soundButton.title = 'The address asks for no sound (quiet)';
  } else {
    setSound(recall('sound') !== 'off');
  }

  function setKeys(shown) {
    keysButton.setAttribute('aria-pressed', String(shown));
    element('keys').style.display = shown ? 'contents' : 'none';
    layout();
  }

  keysButton.addEventListener('click', function () {
    var shown = keysButton.getAttribute('aria-pressed') !== 'true';
    remember('keys', shown ? 'shown' : 'hidden');
    setKeys(shown);
  });

  fullScreenButton.hidden = !document.fullscreenEnabled;
  fullScreenButton.addEventListener('click', function () {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  });

  front.listeners.sound.push(function (state) {
    if (state === 'running') {
      front.setNote('sound', '');
    }
  });

  // ---- Focus

  function takeFocus() {
    window.focus();
    if (document.activeElement !== document.body) {
      document.body.focus();
    }
  }

  window.addEventListener('pointerdown', function (event) {
    if (event.target === canvas || event.target === document.body) {
      takeFocus();
    }
    front.startSound();
  });
  window.addEventListener('blur', function () {
    front.setNote('focus', 'click the page to type');
  });
  window.addEventListener('focus', function () {
    front.setNote('focus', '');
  });

  // ---- The program

  function run() {
    front.reset();
    DuoRecord.reset();
    showMessage('');
    runEnd.hidden = true;
    layout();
    running = true;
    var started = false;
    DuoDropProgram({
      onRuntimeInitialized: function () {
        started = true;
      },
      onAbort: function (what) {
        (started ? crashed : loadFailed)(String(what));
      },
    }).then(null, function (error) {
      if (!started) {
        loadFailed(String(error && error.message || error));
      }
    });
  }

  element('play-again').addEventListener('click', function () {
    // A new game from the clock: the deal the address asked for has been played.
    var parameters = new URLSearchParams(window.location.search);
    if (parameters.has('deal')) {
      parameters.delete('deal');
      var search = parameters.toString();
      history.replaceState(null, '', window.location.pathname + (search ? '?' + search : ''));
    }
    takeFocus();
    run();
  });

  element('loading').hidden = true;
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showMessage('DUO-DROP needs a browser with WebAssembly, and this one lacks it or has it ' +
      'turned off. Any current version of Firefox, Chromium, Chrome, Edge or Safari plays it.');
    return;
  }
  DuoTyping.start();
  DuoLiveRegion.start();
  canvas.hidden = false;
  controls.hidden = false;
  var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  var keysChoice = recall('keys');
  setKeys(keysChoice ? keysChoice === 'shown' : coarse);
  if (!quiet && front.soundWanted && (window.AudioContext || window.webkitAudioContext)) {
    front.setNote('sound', coarse ? 'sound starts with the first tap' :
      'sound starts with the first key');
  }
  if ('serviceWorker' in navigator && /^https?:$/.test(window.location.protocol)) {
    navigator.serviceWorker.register('sw.js').catch(function () {
      // no offline play, the game plays all the same
    });
  }
  window.addEventListener('load', takeFocus);
  takeFocus();
  run();
})();
