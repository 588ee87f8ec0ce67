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

  // ---- Layout, inside the safe area (clear of a notch, rounded corners and a home bar). Upright
  // with the keys shown, the picture stands at the top under the page's bar, and the keys at the
  // bottom: 1 to 8 in one row, each under its place's column of the picture, then the answers.
  // Otherwise the keys go below the picture or beside it, whichever leaves the larger picture,
  // the bar at the top of their column or above the picture; the notes go under the picture.

  var bar = element('bar');
  var turn = element('turn');
  var kSideColumn = 164;  // three keys of 48 pixels and their gaps
  var kKeyPitch = 52;     // a key and its gap
  var kMostNotes = 0.4;   // of the height, at most, for the notes; they scroll beyond
  var kUprightKey = 56;   // the height of an upright key, and of its row
  var kRowGap = 6;
  var kNarrow = 600;      // narrower than this upright, the picture is larger turned

  // The height of `node`'s whole content at `width`: a bound set by an earlier layout is lifted
  // first, or the notes would measure as tall as they were allowed to be.
  function measure(node, width) {
    size(node, width);
    return node.offsetHeight;
  }

  // Sized to be measured: reading the heights after all the sizes are set takes one layout.
  function size(node, width) {
    node.style.width = width + 'px';
    node.style.maxHeight = 'none';
  }

  function place(node, left, top, width) {
    node.style.left = left + 'px';
    node.style.top = top + 'px';
    if (width !== undefined) {
      node.style.width = width + 'px';
    }
  }

  function safeArea() {
    var style = window.getComputedStyle(element('safe'));
    var inset = function (side) {
      return parseFloat(style['padding' + side]) || 0;
    };
    var left = inset('Left');
    var top = inset('Top');
    var size = viewportSize();
    return { left: left, top: top, width: size.width - left - inset('Right'),
      height: size.height - top - inset('Bottom') };
  }

  // The viewport's size, read again only once it has changed: reading it lays the page out, and
  // read as a layout starts, after the parts just shown, it would lay them out once more than
  // measuring them does. (The page has no scroll bar, which its width would leave out.)
  var viewport = null;

  function viewportSize() {
    if (!viewport) {
      viewport = { width: window.innerWidth, height: window.innerHeight };
    }
    return viewport;
  }

  function resized() {
    viewport = null;
    layout();
  }

  function keysShown() {
    return keysButton.getAttribute('aria-pressed') === 'true';
  }

  // Shows or hides the notes, and sizes them at `width` to be measured where they take room
  // under the picture; whether they do. At the end of a run they take none: they stand over the
  // finished table instead (placeOver).
  function sizeNotes(width) {
    var shown = !message.hidden || !runEnd.hidden;
    notes.hidden = !shown;
    notes.classList.toggle('over', !runEnd.hidden);
    if (!shown || !runEnd.hidden) {
      return false;
    }
    size(notes, width);
    return true;
  }

  // The height the notes sized by sizeNotes take of `room`.
  function notesRoom(under, room) {
    return under ? Math.min(notes.offsetHeight, Math.floor(room * kMostNotes)) : 0;
  }

  // The end of a run over the finished table, inside `room` (CSS pixels): whole where it fits,
  // as wide as reads well; held upright on a touch screen, at the bottom of the room, so that
  // Play again is under the thumb; otherwise in the middle.
  var kWidestOver = 560;
  var kOverMargin = 8;

  function placeOver(room) {
    var width = Math.max(0, Math.min(kWidestOver, room.width - 2 * kOverMargin));
    var tall = Math.min(measure(notes, width), Math.max(0, room.height - 2 * kOverMargin));
    var low = coarse && room.height > room.width;
    var top = low ? room.top + room.height - kOverMargin - tall :
      room.top + (room.height - tall) / 2;
    place(notes, room.left + (room.width - width) / 2, top, width);
    notes.style.maxHeight = tall + 'px';
  }

  // The narrowest column beside the picture that holds the bar and the keys in the height.
  function sideColumn(width, height) {
    for (var column = kSideColumn; column <= width * 0.45; column += kKeyPitch) {
      size(bar, column);
      if (keysShown()) {
        size(controls, column);
      }
      if (bar.offsetHeight + (keysShown() ? controls.offsetHeight : 0) <= height) {
        return column;
      }
    }
    return 0;
  }

  function arrange(area, beside) {
    var column = beside ? sideColumn(area.width, area.height) : area.width;
    if (!column) {
      return null;
    }
    var pictureWidth = beside ? area.width - column : area.width;
    size(bar, column);
    if (keysShown()) {
      size(controls, column);
    }
    var notesUnder = sizeNotes(pictureWidth);
    var barHeight = bar.offsetHeight;
    var controlsHeight = keysShown() ? controls.offsetHeight : 0;
    var pictureTop = beside ? 0 : barHeight;
    var room = area.height - pictureTop - (beside ? 0 : controlsHeight);
    var notesTall = notesRoom(notesUnder, room);
    var pictureHeight = room - notesTall;
    if (pictureHeight < 40 || pictureWidth < 40) {
      return null;
    }
    return {
      picture: { left: 0, top: pictureTop, width: pictureWidth, height: pictureHeight },
      notesBottom: pictureTop + room,
      notesWidth: pictureWidth,
      bar: { left: beside ? pictureWidth : 0, top: 0, width: column },
      controls: beside ? { left: pictureWidth, top: barHeight, width: column }
        : { left: 0, top: area.height - controlsHeight, width: column },
      size: Math.min(pictureWidth, pictureHeight * 4 / 3),
    };
  }

  function offset(box, area) {
    return { left: area.left + box.left, top: area.top + box.top, width: box.width,
      height: box.height };
  }

  function pictureBottom() {
    var fit = DuoPicture.layout.fit;
    return (fit.top + fit.height) / DuoPicture.layout.ratio;
  }

  // Upright, the table rearranged for the width (the program's), unless the whole screen is
  // asked for; it needs the running program, which lays it out.
  function tableUpright() {
    return wholeButton.getAttribute('aria-pressed') !== 'true' && front.program !== null;
  }

  function layoutUpright(area) {
    controls.dataset.shape = 'upright';
    var rearranged = tableUpright();
    turn.hidden = area.width >= kNarrow || !runEnd.hidden || rearranged;
    size(bar, area.width);
    if (!turn.hidden) {
      size(turn, area.width);
    }
    var notesUnder = sizeNotes(area.width);
    var barHeight = bar.offsetHeight;
    var turnTall = turn.hidden ? 0 : turn.offsetHeight + kRowGap;
    var answersTop = area.top + area.height - kUprightKey - 4;
    var digitsTop = answersTop - kUprightKey - kRowGap;
    var room = digitsTop - kRowGap - turnTall - (area.top + barHeight);
    var notesTall = notesRoom(notesUnder, room);
    place(bar, area.left, area.top);
    DuoPicture.upright = rearranged;
    DuoPicture.place({ left: area.left, top: area.top + barHeight, width: area.width,
      height: rearranged ? room - notesTall : Math.min(area.width * 3 / 4, room - notesTall) });
    var fit = DuoPicture.layout.fit;
    var ratio = DuoPicture.layout.ratio;
    // The digits over the picture's own width, so that each stands under its place's column.
    var digits = element('digits');
    place(digits, fit.left / ratio, digitsTop, fit.width / ratio);
    place(element('answers'), area.left + 4, answersTop, area.width - 8);
    place(turn, area.left, digitsTop - turnTall, area.width);
    if (!runEnd.hidden) {
      // The digits are out of the way at the end: the notes may reach down to the answers.
      placeOver({ left: area.left, top: area.top + barHeight, width: area.width,
        height: answersTop - kRowGap - (area.top + barHeight) });
      return;
    }
    place(notes, area.left, pictureBottom(), area.width);
    notes.style.maxHeight = Math.max(0, digitsTop - turnTall - kRowGap - pictureBottom()) + 'px';
  }

  // Nothing is shown before the first run, which lays the page out: a layout asked for before it
  // (a note) would only force the browser's own layouts for nothing.
  var layoutHeld = true;

  function layout() {
    if (layoutHeld) {
      return;
    }
    var area = safeArea();
    wholeButton.hidden = !(keysShown() && area.height > area.width);
    DuoPicture.upright = false;
    if (keysShown() && area.height > area.width) {
      layoutUpright(area);
      placeOpenSettings();
      return;
    }
    controls.dataset.shape = '';
    turn.hidden = true;
    var below = arrange(area, false);
    var beside = arrange(area, true);
    var chosen = below && beside ? (beside.size > below.size ? beside : below) : below || beside;
    if (!chosen) {
      return;
    }
    // The sizes of the arrangement chosen, which the other one's may have overwritten.
    size(bar, chosen.bar.width);
    size(controls, chosen.controls.width);
    sizeNotes(chosen.notesWidth);
    place(bar, area.left + chosen.bar.left, area.top + chosen.bar.top);
    place(controls, area.left + chosen.controls.left, area.top + chosen.controls.top);
    DuoPicture.place(offset(chosen.picture, area));
    if (!runEnd.hidden) {
      placeOver(offset(chosen.picture, area));
    } else {
      // The notes right under the picture, which sits in the middle of its room.
      place(notes, area.left, pictureBottom(), chosen.notesWidth);
      notes.style.maxHeight = Math.max(0, area.top + chosen.notesBottom - pictureBottom()) + 'px';
    }
    placeOpenSettings();
  }

  window.addEventListener('resize', resized);
  window.addEventListener('orientationchange', resized);
  if (window.matchMedia) {
    // A new devicePixelRatio (a zoom, another monitor) asks for another backing size.
    var watchRatio = function () {
      var query = window.matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)');
      var changed = function () {
        query.removeEventListener('change', changed);
        resized();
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
    var refused = DuoRecord.refused;
    if (statistics) {
      statistics.text.split('\n').filter(function (line) {
        // A record that took nothing in would deny the games just played.
        return line && !(refused && line === 'no games played yet');
      }).forEach(function (line) {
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
    if (refused) {
      var played = DuoRecord.playedHere;
      add('p', 'This visit has played ' + played + (played === 1 ? ' game' : ' games') +
        ', and no record of ' + (played === 1 ? 'it' : 'them') + ' was kept: the browser\'s ' +
        'storage refused it (' + refused + ').');
    }
  }

  // At the end of the run, the keys that would do nothing are out of the way; Enter and Y,
  // typed or tapped, play again.
  var kLiveAtEnd = ['Enter', 'y'];

  function keysLive(live) {
    document.querySelectorAll('#keys button').forEach(function (button) {
      if (kLiveAtEnd.indexOf(button.dataset.key) >= 0) {
        return;
      }
      if (live) {
        button.removeAttribute('aria-disabled');
      } else {
        button.setAttribute('aria-disabled', 'true');
      }
    });
  }

  front.listeners.ended.push(function (end) {
    running = false;
    showRunEnd(end.dealLines);
    keysLive(false);
    element('play-again').focus({ preventScroll: true });
  });

  front.listeners.keyAtEnd.push(function (code) {
    if (!runEnd.hidden && (code === front.kEnterKey || code === 0x59 || code === 0x79)) {
      playAgain();
    }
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
      front.state.ended = true;  // the keys go to Play again
      front.program = null;  // nothing more is asked of a program that failed
      keysLive(false);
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

  // ---- Settings, behind one button at the top: each says its state in words, and once used
  // gives the focus back to the game, so that the next Enter answers the game.

  var soundButton = element('sound');
  var keysButton = element('show-keys');
  var fullScreenButton = element('fullscreen');
  var settingsButton = element('settings-button');
  var sheet = element('settings');
  var keysBack = element('keys-back');
  var wholeButton = element('whole-screen');
  var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  var quiet = front.arguments().indexOf('--quiet') >= 0;

  function showState(button, on) {
    button.setAttribute('aria-pressed', String(on));
    button.querySelector('.state').textContent = on ? 'on' : 'off';
  }

  function placeSettings() {
    var box = settingsButton.getBoundingClientRect();
    sheet.style.top = box.bottom + 4 + 'px';
    sheet.style.right = Math.max(0, document.documentElement.clientWidth - box.right) + 'px';
  }

  // Closed, they are placed as they open: reading the button's place would force a layout.
  function placeOpenSettings() {
    if (!sheet.hidden) {
      placeSettings();
    }
  }

  function openSettings(open) {
    sheet.hidden = !open;
    settingsButton.setAttribute('aria-expanded', String(open));
    if (open) {
      placeSettings();
      sheet.querySelector('button:not([disabled])').focus({ preventScroll: true });
    }
  }

  settingsButton.addEventListener('click', function () {
    openSettings(sheet.hidden);
    if (sheet.hidden) {
      takeFocus();
    }
  });
  // Escape closing the settings is theirs alone: the game never sees it (the listener comes first).
  window.addEventListener('keydown', function (event) {
    if (event.key === 'Escape' && !sheet.hidden) {
      event.preventDefault();
      event.stopImmediatePropagation();
      openSettings(false);
      takeFocus();
    }
  }, true);
  window.addEventListener('pointerdown', function (event) {
    if (!sheet.hidden && !sheet.contains(event.target) && event.target !== settingsButton) {
      openSettings(false);
    }
  });

  // A setting used: the sheet closes and the game has the focus again.
  function used() {
    openSettings(false);
    takeFocus();
  }
  front.settingUsed = used;
  front.showState = showState;

  function setSound(on) {
    showState(soundButton, on);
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
    used();
  });
  if (quiet) {
    showState(soundButton, false);
    soundButton.disabled = true;
    soundButton.title = 'The address asks for no sound (quiet)';
  } else {
    setSound(recall('sound') !== 'off');
  }

  // On a touch screen, keys hidden leave a way back beside the picture, and a tap on the picture
  // opens the system keyboard.
  function setKeys(shown, later) {
    showState(keysButton, shown);
    element('keys').style.display = shown ? 'contents' : 'none';
    controls.hidden = !shown;
    keysBack.hidden = shown || !coarse;
    if (!later) {
      layout();
    }
  }

  // Upright, the whole 80 x 25 screen in place of the table rearranged.
  wholeButton.addEventListener('click', function () {
    var whole = wholeButton.getAttribute('aria-pressed') !== 'true';
    remember('view', whole ? 'whole' : 'table');
    showState(wholeButton, whole);
    layout();
    used();
  });
  showState(wholeButton, recall('view') === 'whole');

  keysButton.addEventListener('click', function () {
    var shown = !keysShown();
    remember('keys', shown ? 'shown' : 'hidden');
    setKeys(shown);
    used();
  });
  keysBack.addEventListener('click', function () {
    remember('keys', 'shown');
    setKeys(true);
    takeFocus();
  });

  fullScreenButton.hidden = !document.fullscreenEnabled;
  fullScreenButton.addEventListener('click', function () {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      document.documentElement.requestFullscreen().catch(function () {});
    }
    used();
  });
  document.addEventListener('fullscreenchange', function () {
    showState(fullScreenButton, document.fullscreenElement !== null);
  });

  var about = element('about');
  element('about-button').addEventListener('click', function () {
    openSettings(false);
    about.showModal();
    element('about-close').focus({ preventScroll: true });
  });
  about.addEventListener('close', takeFocus);

  front.listeners.sound.push(function (state) {
    if (state === 'running') {
      front.setNote('sound', '');
    }
  });

  // ---- Focus, and taps on the picture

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

  // The cell under a point of the picture, row and column from 1, in either view.
  function cellAt(event) {
    return DuoPicture.cellAt(event.clientX, event.clientY) || { row: 0, column: 0 };
  }

  // A tap on a card at the pair question claims it; the program decides (front.tap).
  canvas.addEventListener('click', function (event) {
    if (front.tap(cellAt(event))) {
      return;
    }
    if (coarse && !keysShown() && !front.state.ended) {
      DuoTyping.openSystemKeyboard();
    }
  });

  // ---- The program

  function run() {
    front.reset();
    DuoRecord.reset();
    message.textContent = '';
    message.hidden = true;
    runEnd.hidden = true;
    layoutHeld = false;
    running = true;
    keysLive(true);
    var started = false;
    var program = {
      onRuntimeInitialized: function () {
        started = true;
        front.program = program;
        layout();  // the upright table is the program's to lay out, before its first picture
      },
      // Served, the WebAssembly compiled while the page loaded (index.html's first script), and
      // kept for the next run. It is instantiated at once, so that the program puts its first
      // screen before the browser's next frame, or later where the browser will not.
      instantiateWasm: window.DuoWasm ? function (imports, done) {
        window.DuoWasm.then(function (module) {
          var instance;
          try {
            instance = new WebAssembly.Instance(module, imports);
          } catch (error) {
            return WebAssembly.instantiate(module, imports).then(function (later) {
              done(later, module);
            });
          }
          done(instance, module);
        }).catch(function (error) {
          loadFailed(String(error && error.message || error));
        });
        return {};
      } : undefined,
      onAbort: function (what) {
        (started ? crashed : loadFailed)(String(what));
      },
    };
    DuoDropProgram(program).then(null, function (error) {
      if (!started) {
        loadFailed(String(error && error.message || error));
      }
    });
    // A program instantiated at once (its WebAssembly compiled already) has laid the page out by
    // now, within this task; one still loading is laid out without it before the next frame.
    Promise.resolve().then(function () {
      if (!started) {
        layout();
      }
    });
  }

  // A new game from the clock: the deal (or the day's deal) the address asked for has been
  // played. With `daily` true, the day's deal instead.
  function playAgain(daily) {
    var before = window.location.search;
    var parameters = new URLSearchParams(before);
    parameters.delete('deal');
    parameters.delete('daily');
    if (daily === true) {
      parameters.append('daily', '');
    }
    var search = parameters.toString().replace(/(^|&)daily=(?=&|$)/, '$1daily');
    if ((search ? '?' + search : '') !== before) {
      history.replaceState(null, '', window.location.pathname + (search ? '?' + search : ''));
    }
    takeFocus();
    run();
  }
  front.playAgain = playAgain;

  element('play-again').addEventListener('click', playAgain);

  element('loading').hidden = true;
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    layoutHeld = false;
    showMessage('DUO-DROP needs a browser with WebAssembly, and this one lacks it or has it ' +
      'turned off. Any current version of Firefox, Chromium, Chrome, Edge or Safari plays it.');
    return;
  }
  DuoTyping.start();
  DuoLiveRegion.start();
  // The picture, the bar and the keys appear as the first run lays them out: shown before it,
  // they would be drawn unplaced and then move.
  var keysChoice = recall('keys');
  function showGame() {
    canvas.hidden = false;
    bar.hidden = false;
    setKeys(keysChoice ? keysChoice === 'shown' : coarse, true);  // laid out as the run starts
  }
  if (!quiet && front.soundWanted && (window.AudioContext || window.webkitAudioContext)) {
    front.setNote('sound', coarse ? 'sound starts with the first tap' :
      'sound starts with the first key');
  }
  if ('serviceWorker' in navigator && /^https?:$/.test(window.location.protocol)) {
    // Once the page has loaded: the title screen does not wait for it.
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function () {
        // no offline play, the game plays all the same
      });
    });
  }
  window.addEventListener('load', takeFocus);
  takeFocus();
  // Served, the first run waits for the WebAssembly's compiling, which ends in a task of the
  // page's own: started at once, the run would lay the page out and then wait for that task behind
  // the browser's next frame; started after it, it draws the title screen before that frame. A
  // WebAssembly that failed to load is told by the run.
  var firstRun = function () {
    viewportSize();  // while the page is laid out still, before the game's parts are shown
    showGame();
    run();
  };
  if (window.DuoWasm) {
    window.DuoWasm.then(firstRun, firstRun);
  } else {
    firstRun();
  }
})();
