// The ways of typing to the game: a physical keyboard, a paste, the system keyboard and input
// methods (through a hidden text field), and the on-screen keys. Each gives the queue in
// front.js exactly what the physical key would.
var DuoTyping = (function () {
  'use strict';

  var typing = {};
  var front = DuoFront;
  var field = null;

  var kNotKeys = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock',
    'ScrollLock', 'Fn', 'Dead', 'Unidentified', 'Process', 'Compose', 'Tab'];

  // The code of a key event, or null for one the page leaves to the browser (or to the text
  // field's input events, for an input method's keys).
  function codeOfKey(event) {
    if (event.ctrlKey || event.metaKey || event.altKey || event.isComposing ||
        event.keyCode === 229) {
      return null;  // the browser's own (paste, reload, tabs), or an input method's
    }
    if (event.key === 'Enter') {
      return front.kEnterKey;
    }
    if (event.key === 'Backspace') {
      return front.kBackspaceKey;
    }
    if (kNotKeys.indexOf(event.key) >= 0 || /^F\d+$/.test(event.key)) {
      return null;
    }
    return event.key.length <= 2 ? front.codeOfCharacter(event.key) : front.kOtherKey;
  }

  // A button or link with the focus keeps its own keys, for those who move by Tab.
  function onControl(event) {
    var target = event.target;
    return target !== field && target && target.closest && target.closest('button, a') !== null;
  }

  function onKeyDown(event) {
    if (onControl(event) && (event.key === 'Enter' || event.key === ' ')) {
      return;
    }
    var code = codeOfKey(event);
    if (code === null) {
      return;
    }
    event.preventDefault();
    front.queueKey(code);
  }

  // Text typed at once (a paste, an input method's word) types the characters of its first line
  // one by one and stops where the line is full, so that it never rings the bell for every
  // character beyond, nor answers a question by itself.
  function typeText(text) {
    var room = front.lineRoom();
    var line = text.split(/\r\n|\r|\n/)[0];
    for (var i = 0; i < line.length && room > 0; ++i) {
      var code = front.codeOfCharacter(line[i]);
      front.queueKey(code, true);
      if (code !== front.kOtherKey) {
        room -= 1;
      }
    }
  }

  function onPaste(event) {
    var text = (event.clipboardData || window.clipboardData).getData('text');
    event.preventDefault();
    typeText(text);
  }

  // ---- The system keyboard and input methods, through the hidden text field

  function onBeforeInput(event) {
    switch (event.inputType) {
      case 'insertText':
      case 'insertReplacementText':
        event.preventDefault();
        typeText(event.data || '');
        break;
      case 'insertLineBreak':
      case 'insertParagraph':
        event.preventDefault();
        front.queueKey(front.kEnterKey);
        break;
      case 'deleteContentBackward':
        event.preventDefault();
        front.queueKey(front.kBackspaceKey);
        break;
      case 'insertCompositionText':
      case 'deleteCompositionText':
        break;  // a word being composed: it comes whole at the composition's end
      default:
        event.preventDefault();
    }
  }

  function onCompositionEnd(event) {
    typeText(event.data || '');
    field.value = '';
  }

  // A browser without beforeinput leaves the text in the field: it is typed from there.
  function onInput(event) {
    if (!event.isComposing && field.value) {
      typeText(field.value);
      field.value = '';
    }
  }

  typing.openSystemKeyboard = function () {
    field.focus({ preventScroll: true });
  };

  // ---- The on-screen keys

  function pressKey(name) {
    if (name === 'Enter') {
      front.queueKey(front.kEnterKey, false, true);
    } else if (name === 'Backspace') {
      front.queueKey(front.kBackspaceKey, false, true);
    } else {
      front.queueKey(front.codeOfCharacter(name), false, true);
    }
  }

  function setUpKeys() {
    document.querySelectorAll('#keys button[data-key]').forEach(function (button) {
      button.addEventListener('click', function () {
        pressKey(button.dataset.key);
      });
    });
    document.getElementById('keyboard').addEventListener('click', typing.openSystemKeyboard);
    // A tap on a button leaves the focus where it was (the system keyboard stays open).
    document.getElementById('controls').addEventListener('pointerdown', function (event) {
      if (event.target.closest('button')) {
        event.preventDefault();
      }
    });
  }

  typing.start = function () {
    field = document.getElementById('typing');
    field.addEventListener('beforeinput', onBeforeInput);
    field.addEventListener('input', onInput);
    field.addEventListener('compositionend', onCompositionEnd);
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('paste', onPaste);
    setUpKeys();
  };

  return typing;
})();
