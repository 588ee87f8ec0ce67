// A whole game of deal 7 in the scripted keyboard's notation ('\r' ENTER, '\b' Backspace), one
// answer a step, each typed while the game waits: the instructions, a claim taken back, an odd
// pair refused, an answer that is not a number, every claim and pass to the end, and no other
// game.
'use strict';

const kDeal = 7;
const kAnswers = ['y\r', 'y\r', '7\b2\r', '2\r', 'x\r', '2\r', '\r', '\r', '\r', '\r', '6\r',
  '5\r', '4\r', '\r', '\r', '5\r', '4\r', '3\r', '\r', '3\r', '\r', '\r', '4\r', '3\r', '2\r', '2\r',
  '\r', '3\r', '\r', '\r', '\r', '5\r', '\r', '\r', '\r', '7\r', '\r', '\r', '\r', 'n\r'];

module.exports = { kDeal, kAnswers };
