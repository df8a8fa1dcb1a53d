// The reference Tracery implementation for the benchmark: COUNT expansions
// of one grammar object, seeded as rhymell-cli seeds its own, each followed
// by a line break and written to OUT (the benchmark gives /dev/null) in
// 64 KiB pieces, as rhymell-cli writes. The reference's firstS prints
// debugging lines on standard output, which the benchmark discards.
//   node expand-to.js GRAMMAR.json SEED COUNT OUT
'use strict';
const fs = require('fs');
const seededGrammar = require('./seeded-grammar');

const [grammarPath, seedText, countText, outPath] = process.argv.slice(2);
const grammar = seededGrammar(grammarPath, seedText);
const out = fs.openSync(outPath, 'w');
let pending = '';
for (let i = 0, n = Number(countText); i < n; ++i) {
  pending += grammar.flatten('#origin#') + '\n';
  if (pending.length >= 65536) {
    fs.writeSync(out, pending);
    pending = '';
  }
}
fs.writeSync(out, pending);
fs.closeSync(out);
