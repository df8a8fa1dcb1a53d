// The reference Tracery implementation warm, as a bot server runs it: one
// node process, the grammar loaded once, a warm-up of WARMUP seconds (the
// JIT compiles the hot paths), then expansions for SECONDS or more, timed
// alone. Each expansion is followed by a line break and written to /dev/null
// in 64 KiB pieces, as rhymell-cli writes, and seeded as rhymell-cli seeds
// its own. Writes "EXPANSIONS SECONDS" of the timed part to RESULT. The
// reference's firstS prints debugging lines on standard output, which the
// benchmark discards.
//   node flatten-warm.js GRAMMAR.json SEED WARMUP SECONDS RESULT
'use strict';
const fs = require('fs');
const seededGrammar = require('./seeded-grammar');

const [grammarPath, seedText, warmupText, secondsText, resultPath] = process.argv.slice(2);
const grammar = seededGrammar(grammarPath, seedText);
const out = fs.openSync('/dev/null', 'w');
let pending = '';

// Flattens in batches until `seconds` have passed; returns the count and
// the seconds taken, the last piece written included.
function flattenFor(seconds) {
  const start = process.hrtime.bigint();
  const end = start + BigInt(Math.round(seconds * 1e9));
  let count = 0;
  for (let now = start; now < end; now = process.hrtime.bigint()) {
    for (let i = 0; i < 64; ++i) {
      pending += grammar.flatten('#origin#') + '\n';
      if (pending.length >= 65536) {
        fs.writeSync(out, pending);
        pending = '';
      }
    }
    count += 64;
  }
  fs.writeSync(out, pending);
  pending = '';
  return [count, Number(process.hrtime.bigint() - start) / 1e9];
}

flattenFor(Number(warmupText));
const [count, seconds] = flattenFor(Number(secondsText));
fs.closeSync(out);
fs.writeFileSync(resultPath, `${count} ${seconds}\n`);
