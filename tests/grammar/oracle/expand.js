// The reference Tracery implementation run the way rhymell-cli runs a
// grammar: seeded with the program's LCG, COUNT expansions of one grammar
// object with the base English modifiers. It writes what rhymell-cli should
// write, in both formats, to files of its own: the reference's firstS prints
// debugging lines on standard output.
//   node expand.js GRAMMAR.json ORIGIN SEED COUNT OUT
// writes OUT.txt and OUT.json; exits 3 when the reference threw.
'use strict';
const fs = require('fs');
const tracery = require('tracery-grammar');

const [grammarPath, origin, seedText, countText, outPath] = process.argv.slice(2);
const seed = Number(seedText) >>> 0;
const count = Number(countText);
let state = seed;
tracery.setRng(() => {
  state = (Math.imul(state, 134775813) + 1) >>> 0;
  return state / 4294967296;
});

const grammar = tracery.createGrammar(JSON.parse(fs.readFileSync(grammarPath, 'utf8')));
grammar.addModifiers(tracery.baseEngModifiers);
const expansions = [];
try {
  for (let i = 0; i < count; ++i) expansions.push(grammar.flatten('#' + origin + '#'));
} catch (error) {
  process.stderr.write('the reference failed: ' + error + '\n');
  process.exit(3);
}
fs.writeFileSync(outPath + '.txt', expansions.map((e) => e + '\n').join(''));
const items = expansions.map((e) => '\n  ' + JSON.stringify(e)).join(',');
fs.writeFileSync(outPath + '.json',
  '{"origin": ' + JSON.stringify(origin) + ', "seed": ' + seed + ', "count": ' + count +
  ', "expansions": [' + items + (count > 0 ? '\n]}\n' : ']}\n'));
