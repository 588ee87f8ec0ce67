// The page's side of the browser front: the canvas, the text mirror, the keys and pastes, the
// audio pump and the title. The C++ front (src/web/) reaches it through library.js.
var DuoFront = (function () {
  'use strict';

  // Key codes shared with src/web/web_keyboard.cpp; a printable ASCII character is its own code.
  var kNoKey = -1;
  var kOtherKey = 0;
  var kBackspaceKey = 8;
  var kEnterKey = 13;
  // How far ahead of what is heard the pump keeps the scheduled samples, and how often it looks.
  var kAheadSeconds = 0.1;
  var kPumpMs = 10;

  var front = {
    lineLimit: 255,
    // Where the page stands, for tests and benchmarks to watch: keys given to the game, whether it
    // waits for one with none queued, pictures presented and when, and the program's end.
    state: {
      keysTaken: 0,
      waitingForKey: false,
      presents: 0,
      lastPresentAt: 0,
      ended: false,
      status: null,
    },
    // Where the samples go: null until the first key lets the page sound. A test may set its own:
    // { running(): bool, time(): seconds on its clock, play(Float32Array, rate, when) }.
    sink: null,
  };

  var canvas = null;
  var context2d = null;
  var mirrorRows = [];
  var keys = [];
  var keyWaiter = null;
  var keyTimer = null;
  var lineTaken = 0;  // the length of the line being typed, after the keys given to the game
  // The title: the game's own (with the deal number), then the page's notes, by kind.
  var titles = { base: 'DUO-DROP', notes: { ended: '', deal: '', focus: '', sound: '' } };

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

  // ---- Display

  function ensureCanvas() {
    if (!canvas) {
      canvas = document.getElementById('screen');
      context2d = canvas.getContext('2d');
    }
  }

  front.present = function (heap, rgba, x, y, width, height) {
    ensureCanvas();
    var pixels = new Uint8ClampedArray(heap.buffer, rgba, canvas.width * canvas.height * 4);
    var image = new ImageData(pixels, canvas.width, canvas.height);
    context2d.putImageData(image, 0, 0, x, y, width, height);
    front.state.presents += 1;
    front.state.lastPresentAt = performance.now();
  };

  front.mirrorRow = function (row, text) {
    if (mirrorRows.length === 0) {
      var mirror = document.getElementById('mirror');
      for (var i = 0; i < 25; ++i) {
        var line = document.createElement('div');
        mirror.appendChild(line);
        mirrorRows.push(line);
      }
    }
    mirrorRows[row - 1].textContent = text;
  };

  front.setTitle = function (text) {
    titles.base = text;
    refreshTitle();
  };

  function setNote(kind, text) {
    titles.notes[kind] = text;
    refreshTitle();
  }

  front.setNote = function (text) {
    setNote('deal', text);
  };

  front.programEnded = function (status) {
    front.state.ended = true;
    front.state.status = status;
    setNote('ended', 'the game has ended: reload the page to play again');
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

  function lineQueued() {
    return keys.reduce(lineAfter, lineTaken);
  }

  function giveKey(code) {
    lineTaken = lineAfter(lineTaken, code);
    front.state.keysTaken += 1;
    front.state.waitingForKey = false;
    return code;
  }

  function queueKey(code) {
    keys.push(code);
    if (keyWaiter) {
      var wakeUp = keyWaiter;
      keyWaiter = null;
      clearTimeout(keyTimer);
      later(function () {
        wakeUp(keys.length ? giveKey(keys.shift()) : kNoKey);
      });
    }
  }

  front.nextKey = function (timeoutMs, wakeUp) {
    if (keys.length) {
      wakeUp(giveKey(keys.shift()));
      return;
    }
    front.state.waitingForKey = true;
    keyWaiter = wakeUp;
    keyTimer = setTimeout(function () {
      keyWaiter = null;
      wakeUp(kNoKey);
    }, timeoutMs);
  };

  front.dropKeys = function () {
    keys.length = 0;
  };

  function codeOfCharacter(c) {
    var code = c.charCodeAt(0);
    return c.length === 1 && code >= 0x20 && code < 0x7f ? code : kOtherKey;
  }

  var kNotKeys = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock',
    'ScrollLock', 'Fn', 'Dead', 'Unidentified', 'Process', 'Compose'];

  // The code of a key event, or null for one the page leaves to the browser.
  function codeOfKey(event) {
    if (event.ctrlKey || event.metaKey || event.altKey || event.isComposing) {
      return null;  // the browser's own: paste, reload, tabs
    }
    if (event.key === 'Enter') {
      return kEnterKey;
    }
    if (event.key === 'Backspace') {
      return kBackspaceKey;
    }
    if (kNotKeys.indexOf(event.key) >= 0 || /^F\d+$/.test(event.key)) {
      return null;
    }
    return event.key.length <= 2 ? codeOfCharacter(event.key) : kOtherKey;
  }

  function onKeyDown(event) {
    var code = codeOfKey(event);
    if (code === null) {
      return;
    }
    event.preventDefault();
    front.startSound();
    queueKey(code);
  }

  // A paste types the characters of its first line one by one, and stops where the line is full,
  // so that it never rings the bell for every character beyond, nor answers a question by itself.
  function onPaste(event) {
    var text = (event.clipboardData || window.clipboardData).getData('text');
    event.preventDefault();
    front.startSound();
    var room = front.lineLimit - lineQueued();
    var line = text.split(/\r\n|\r|\n/)[0];
    for (var i = 0; i < line.length && room > 0; ++i) {
      var code = codeOfCharacter(line[i]);
      queueKey(code);
      if (code !== kOtherKey) {
        room -= 1;
      }
    }
  }

  // ---- Speaker

  // The blocks are scheduled at `origin` plus the frames rendered since, on the audio clock once
  // the page may sound (on the steady clock before), so that no rounding piles up between them.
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
      restartPump(now);  // fallen behind (a busy page): the gap is already heard
    }
    pump.woken = false;
    // A woken program queues its next tone before the next block is rendered.
    while (pump.origin + pump.frames / pump.rate < now + kAheadSeconds && !pump.woken) {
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
    pump.timer = setInterval(pumpTick, kPumpMs);
  };

  front.stopAudio = function () {
    clearInterval(pump.timer);
    pump.render = null;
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

  // Browsers let a page sound only after the player's first key: that key starts the sound (and
  // any later key, if the browser held the first one back).
  var audioContext = null;

  front.startSound = function () {
    if (!pump.rate) {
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
      if (!front.sink) {
        front.sink = audioSink(audioContext);
      }
    }
    if (audioContext.state !== 'running') {
      audioContext.resume().then(function () {
        setNote('sound', '');
      });
    }
  };

  // ---- The page

  function takeFocus() {
    window.focus();
    if (document.activeElement !== document.body) {
      document.body.focus();
    }
  }

  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('paste', onPaste);
  window.addEventListener('pointerdown', function () {
    takeFocus();
    front.startSound();
  });
  window.addEventListener('blur', function () {
    setNote('focus', 'click the page to type');
  });
  window.addEventListener('focus', function () {
    setNote('focus', '');
  });
  window.addEventListener('load', takeFocus);
  takeFocus();
  if (window.AudioContext || window.webkitAudioContext) {
    setNote('sound', 'sound starts with the first key');
  }

  window.duoDrop = front;
  return front;
})();
