// The page's side of the browser front: the picture, the queue of keys, the audio pump and the
// title. The C++ front (src/web/) reaches it through library.js; typing.js feeds it keys,
// picture.js puts its picture on the page, live_region.js speaks, page.js starts the program.
var DuoFront = (function () {
  'use strict';

  // Key codes shared with src/web/web_keyboard.cpp; a printable ASCII character is its own code.
  var kOtherKey = 0;
  var kBackspaceKey = 8;
  var kEnterKey = 13;
  // How far ahead of what is heard the pump keeps the scheduled samples, and how often it looks.
  var kAheadSeconds = 0.1;
  var kPumpMs = 10;
  var kRestartAheadSeconds = 0.02;
  // Keys typed ahead of the game, at most, as a PC's keyboard buffer holds 15: those beyond are
  // dropped, and the bell says so once, so that a burst of taps never queues minutes of refusals.
  var kTypeAhead = 15;

  var front = {
    kOtherKey: kOtherKey,
    kBackspaceKey: kBackspaceKey,
    kEnterKey: kEnterKey,
    lineLimit: 255,
    typeAhead: kTypeAhead,
    // Where the page stands, for tests and benchmarks to watch: keys given to the game, whether it
    // waits for one with none queued, pictures presented and when, whether the audio pump runs,
    // and the program's end with its deal lines.
    state: null,
    // Where the samples go: null until the first key lets the page sound. A test may set its own:
    // { running(): bool, time(): seconds on its clock, play(Float32Array, rate, when) }.
    sink: null,
    // Told of what the program does, by page.js and picture.js.
    listeners: { present: [], screen: [], keyTaken: [], ended: [], sound: [], message: [],
      bell: [], keyAtEnd: [] },
    // The running program's module, for the calls the page makes into it; set by page.js.
    program: null,
  };

  var keys = [];
  var keyWaiter = null;
  var lineTaken = 0;  // the length of the line being typed, after the keys given to the game
  var overflowRung = false;  // the bell has said that keys were dropped, since the queue was empty
  // A refusal's beeps are playing: from its bell until the game asks again. Taps made then were
  // made blind (the question has not come back) and are dropped; typed keys are kept.
  var refusing = false;
  var ringingOverflow = false;
  // The title: the game's own (with the deal number), then the page's notes, by kind.
  var titles = { base: 'DUO-DROP', notes: { focus: '', sound: '' } };

  function freshState() {
    return { keysTaken: 0, waitingForKey: false, presents: 0, lastPresentAt: 0,
      pumpRunning: false, ended: false, status: null,
      dealLines: [], keysDropped: 0, tapsDropped: 0 };
  }
  front.state = freshState();

  function tell(kind, value) {
    front.listeners[kind].forEach(function (listener) {
      listener(value);
    });
  }

  function later(callback) {
    // A program waiting through Asyncify resumes only from plain JavaScript, never from inside a
    // call of the program's own.
    Promise.resolve().then(callback);
  }

  function refreshTitle() {
    var notes = Object.keys(titles.notes).map(function (kind) {
      return titles.notes[kind];
    }).filter(Boolean);
    document.title = notes.length ? titles.base + ' (' + notes.join('; ') + ')' : titles.base;
  }

  front.setNote = function (kind, text) {
    titles.notes[kind] = text;
    refreshTitle();
  };

  // ---- Display

  // The device pixels the program puts on the page's canvas, scaled already: the part of its
  // whole picture, or of a band of it that stands from canvas row `top` down, that changed,
  // which picture.js hands to the canvas. The image is a view of the
  // program's memory, good for this call only (the memory may grow, or the picture change).
  front.present = function (heap, rgba, imageWidth, imageHeight, top, x, y, width, height) {
    var image = new ImageData(new Uint8ClampedArray(heap.buffer, rgba,
      imageWidth * imageHeight * 4), imageWidth, imageHeight);
    front.state.presents += 1;
    front.state.lastPresentAt = performance.now();
    tell('present', { top: top, x: x, y: y, width: width, height: height, image: image });
  };

  // The picture as the program draws it before scaling, 720 x 400, on a canvas of its own: for
  // the tests to read, while the program runs and as it left the picture at its end.
  var kSourceWidth = 720;
  var kSourceHeight = 400;
  var sourceAtEnd = null;

  function sourceCanvas() {
    var canvas = document.createElement('canvas');
    canvas.width = kSourceWidth;
    canvas.height = kSourceHeight;
    var program = front.program;
    var at = program ? program._duo_web_picture_source() : 0;
    if (at) {
      var bytes = kSourceWidth * kSourceHeight * 4;
      canvas.getContext('2d').putImageData(new ImageData(
        new Uint8ClampedArray(program.HEAPU8.subarray(at, at + bytes)), kSourceWidth,
        kSourceHeight), 0, 0);
    }
    return canvas;
  }

  Object.defineProperty(front, 'source', { get: function () {
    return sourceAtEnd || sourceCanvas();
  } });

  // The screen's rows as text (trailing blanks left out) and its cursor, as the program shows them.
  var screen = { rows: [], changed: [], cursor: null };

  front.screenRow = function (row, text) {
    screen.rows[row - 1] = text;
    screen.changed.push(row);
  };

  front.screenShown = function (cursor) {
    screen.cursor = cursor;
    var changed = screen.changed;
    screen.changed = [];
    tell('screen', { rows: screen.rows.slice(), changed: changed, cursor: cursor });
  };

  // The address's parameters as the command line's arguments, in their order; others are the
  // page's own business (or nobody's) and left out. Read once for each address: the program asks
  // for each argument in turn.
  var addressArguments = { search: null, found: [] };

  front.arguments = function () {
    if (addressArguments.search === window.location.search) {
      return addressArguments.found.concat(front.settingArguments);
    }
    var found = [];
    new URLSearchParams(window.location.search).forEach(function (value, name) {
      if (name === 'deal') {
        // A C string ends at a NUL, so one would cut the value short: the replacement character
        // is refused by the deal rule as any other character that is not a digit.
        found.push('--deal=' + value.replace(/\u0000/g, '\ufffd'));
      } else if (name === 'quiet' || name === 'no-color' || name === 'winnable' ||
          name === 'daily') {
        found.push('--' + name);
      }
    });
    addressArguments = { search: window.location.search, found: found };
    return found.concat(front.settingArguments);
  };
  // The settings' own arguments, after the address's (run_end.js's `Winnable deals only`).
  front.settingArguments = [];

  front.message = function (text) {
    tell('message', text);
  };

  front.bell = function () {
    refusing = refusing || !ringingOverflow;
    tell('bell', null);
  };

  // Whether a tap now would be dropped: a refusal's beeps are playing.
  front.refusing = function () {
    return refusing;
  };

  front.setTitle = function (text) {
    titles.base = text;
    refreshTitle();
  };

  front.programEnded = function (status, dealLines) {
    sourceAtEnd = sourceCanvas();
    front.state.ended = true;
    front.state.status = status;
    front.state.dealLines = dealLines;
    front.state.waitingForKey = false;
    tell('ended', { status: status, dealLines: dealLines });
  };

  // ---- Keyboard

  function lineAfter(length, code) {
    if (code === kEnterKey) {
      return 0;
    }
    if (code === kBackspaceKey) {
      return Math.max(0, length - 1);
    }
    if (code === kOtherKey) {
      return length;
    }
    return Math.min(front.lineLimit, length + 1);
  }

  // The room left in the line once the keys queued are taken.
  front.lineRoom = function () {
    return front.lineLimit - keys.reduce(lineAfter, lineTaken);
  };

  function giveKey(code) {
    lineTaken = lineAfter(lineTaken, code);
    front.state.keysTaken += 1;
    front.state.waitingForKey = false;
    tell('keyTaken', code);
    return code;
  }

  // Queues a key; `text` for a key of text typed at once (a paste), which the line's limit bounds;
  // `tapped` for one tapped on the screen (an on-screen key, a card).
  front.queueKey = function (code, text, tapped) {
    if (front.state.ended) {
      tell('keyAtEnd', code);
      return;
    }
    front.startSound();
    if (tapped && refusing) {
      front.state.tapsDropped += 1;
      return;
    }
    if (keys.length >= kTypeAhead && !text) {
      front.state.keysDropped += 1;
      if (!overflowRung && front.program) {
        overflowRung = true;
        ringingOverflow = true;
        front.program._duo_web_type_ahead_full();
        ringingOverflow = false;
      }
      return;
    }
    keys.push(code);
    if (keyWaiter) {
      var wakeUp = keyWaiter;
      keyWaiter = null;
      later(function () {
        wakeUp(giveKey(keys.shift()));
      });
    }
  };

  front.codeOfCharacter = function (c) {
    var code = c.charCodeAt(0);
    return c.length === 1 && code >= 0x20 && code < 0x7f ? code : kOtherKey;
  };

  front.nextKey = function (wakeUp) {
    refusing = false;
    if (!keys.length) {
      overflowRung = false;
    }
    if (keys.length) {
      wakeUp(giveKey(keys.shift()));
      return;
    }
    front.state.waitingForKey = true;
    keyWaiter = wakeUp;
  };

  front.dropKeys = function () {
    keys.length = 0;
  };

  // A tap on the picture's cell `cell` ({ row, column } from 1): the program says which place it
  // claims, if any (src/web/tap.h), and the place's number and Enter are typed, as the keys would.
  front.tap = function (cell) {
    var place = front.program && !front.state.ended ?
      front.program._duo_web_tap(cell.row, cell.column) : 0;
    if (place <= 0) {
      return false;
    }
    front.queueKey(front.codeOfCharacter(String(place)), false, true);
    front.queueKey(kEnterKey, false, true);
    return true;
  };

  // Whether the pair question waits (the program knows it from its own events).
  front.atPairQuestion = function () {
    return !!(front.program && !front.state.ended && front.program._duo_web_at_pair_question());
  };

  // ---- Speaker

  // The blocks are scheduled at `origin` plus the frames rendered since, on the audio clock once
  // the page may sound (on the steady clock before), so that no rounding piles up between them.
  // The pump runs only while the speaker has something to sound or a program waits on it.
  var pump = { render: null, timer: null, rate: 0, block: 0, origin: 0, frames: 0,
    onAudioClock: false, waiter: null, woken: false };

  function steadyNow() {
    return performance.now() / 1000;
  }

  function restartPump(now) {
    pump.origin = now;
    pump.frames = 0;
  }

  function pumpTick() {
    if (!pump.render) {
      return;
    }
    var sink = front.sink;
    var running = sink !== null && sink.running();
    if (running !== pump.onAudioClock) {
      // Onto the audio clock once it runs (or back, should the browser suspend it), keeping the
      // samples already rendered ahead as far ahead.
      var then = pump.onAudioClock ? sink.time() : steadyNow();
      var ahead = Math.max(0, pump.origin + pump.frames / pump.rate - then);
      restartPump((running ? sink.time() : steadyNow()) + ahead);
      pump.onAudioClock = running;
    }
    var now = running ? sink.time() : steadyNow();
    if (pump.origin + pump.frames / pump.rate < now) {
      // Fallen behind (a busy page, or the pump at rest): the gap is silence, and the next block
      // starts a little ahead, so that it is heard from its first sample on.
      restartPump(now + (running ? kRestartAheadSeconds : 0));
    }
    pump.woken = false;
    // A woken program queues its next tone before the next block is rendered.
    while (pump.timer !== null && pump.origin + pump.frames / pump.rate < now + kAheadSeconds &&
           !pump.woken) {
      var samples = pump.render(pump.block);
      if (running) {
        var floats = new Float32Array(samples.length);
        for (var i = 0; i < samples.length; ++i) {
          floats[i] = samples[i] / 32768;
        }
        sink.play(floats, pump.rate, pump.origin + pump.frames / pump.rate);
      }
      pump.frames += pump.block;
    }
  }

  front.startAudio = function (render, rate, block) {
    pump.render = render;
    pump.rate = rate;
    pump.block = block;
    restartPump(steadyNow());
  };

  // The speaker has something to render again: the pump starts at once, from where it stood.
  front.resumeAudio = function () {
    if (pump.timer === null && pump.render) {
      pump.timer = setInterval(pumpTick, kPumpMs);
      front.state.pumpRunning = true;
      later(pumpTick);
    }
  };

  // Nothing left to sound and nobody waiting: the pump rests.
  front.pauseAudio = function () {
    clearInterval(pump.timer);
    pump.timer = null;
    front.state.pumpRunning = false;
  };

  front.stopAudio = function () {
    front.pauseAudio();
    pump.render = null;
    pump.waiter = null;
  };

  front.waitForAudio = function (wakeUp) {
    pump.waiter = wakeUp;
  };

  front.wakeAudio = function () {
    pump.woken = true;
    var wakeUp = pump.waiter;
    pump.waiter = null;
    if (wakeUp) {
      later(wakeUp);
    }
  };

  function audioSink(context) {
    return {
      running: function () {
        return context.state === 'running';
      },
      time: function () {
        return context.currentTime;
      },
      play: function (floats, rate, when) {
        var buffer = context.createBuffer(1, floats.length, rate);
        buffer.copyToChannel(floats, 0);
        var source = context.createBufferSource();
        source.buffer = buffer;
        source.connect(context.destination);
        source.start(when);
      },
    };
  }

  // Browsers let a page sound only after the player's first key or tap: that one starts the sound
  // (and any later one, if the browser held the first back).
  var audioContext = null;

  front.soundWanted = true;

  front.startSound = function () {
    if (!pump.rate || !front.soundWanted) {
      return;
    }
    if (!audioContext) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) {
        return;
      }
      try {
        audioContext = new Context({ sampleRate: pump.rate, latencyHint: 'interactive' });
      } catch (error) {
        audioContext = new Context();  // the browser resamples the blocks
      }
      audioContext.onstatechange = function () {
        tell('sound', audioContext.state);
      };
      if (!front.sink) {
        front.sink = audioSink(audioContext);
      }
    }
    if (audioContext.state !== 'running') {
      audioContext.resume().then(function () {
        tell('sound', audioContext.state);
      }, function () {});
    }
    tell('sound', audioContext.state);
  };

  // Whether the page is sounding (false before the first key, and while sound is turned off).
  front.sounding = function () {
    return audioContext !== null && audioContext.state === 'running';
  };

  front.setSoundWanted = function (wanted) {
    front.soundWanted = wanted;
    if (audioContext) {
      (wanted ? audioContext.resume() : audioContext.suspend()).then(function () {
        tell('sound', audioContext.state);
      }, function () {});
    }
  };

  // A new run of the program on the same page: nothing of the last one is kept but the sound.
  front.reset = function () {
    front.stopAudio();
    keys.length = 0;
    keyWaiter = null;
    lineTaken = 0;
    overflowRung = false;
    refusing = false;
    front.program = null;
    sourceAtEnd = null;
    screen = { rows: [], changed: [], cursor: null };
    front.state = freshState();
    titles.base = 'DUO-DROP';
    refreshTitle();
  };

  window.duoDrop = front;
  return front;
})();
