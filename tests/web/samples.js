// Measures of rendered sound, as the native sound tests take them (tests/support/samples.h and
// tests/e2e/sound_support.h), on samples scaled to 16 bits.
'use strict';

// The runs of sound: from `begin` up to `end`, with no silence of `gap` samples or more inside.
function bursts(samples, gap) {
  const found = [];
  let quiet = gap;
  for (let i = 0; i < samples.length; ++i) {
    if (samples[i] !== 0) {
      if (quiet >= gap) {
        found.push({ begin: i, end: i + 1 });
      }
      found[found.length - 1].end = i + 1;
      quiet = 0;
    } else {
      quiet += 1;
    }
  }
  return found;
}

// The times the sign changes from one sample to the next in [begin, end), zeros skipped.
function signChanges(samples, begin, end) {
  let changes = 0;
  let last = 0;
  for (let i = begin; i < end; ++i) {
    const sign = Math.sign(samples[i]);
    if (sign !== 0) {
      if (last !== 0 && sign !== last) {
        changes += 1;
      }
      last = sign;
    }
  }
  return changes;
}

// The frequency from the first to the last zero crossing in [begin, end), each crossing placed
// between its two samples by linear interpolation, zeros skipped.
function measuredFrequency(samples, begin, end, rate) {
  const crossings = [];
  let previous = -1;
  for (let i = begin; i < end; ++i) {
    if (samples[i] === 0) {
      continue;
    }
    if (previous >= 0 && (samples[previous] > 0) !== (samples[i] > 0)) {
      const a = samples[previous];
      const b = samples[i];
      crossings.push(previous + (i - previous) * a / (a - b));
    }
    previous = i;
  }
  if (crossings.length < 2) {
    return 0;
  }
  return (crossings.length - 1) / 2 / (crossings[crossings.length - 1] - crossings[0]) * rate;
}

module.exports = { bursts, signChanges, measuredFrequency };
