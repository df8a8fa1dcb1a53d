// The reference Tracery implementation run the way rhymell-cli runs a
// grammar: seeded with the program's LCG, COUNT expansions of one grammar
// object with the base English modifiers. The reference's firstS prints
// debugging lines on standard output, so the expansions go to a file of
// their own instead.
//   node expand.js GRAMMAR.json ORIGIN SEED COUNT OUT.json
// OUT.json receives {"expansions": [...]}, or {"error": "..."} when the
// reference threw.
'use strict';
const fs = require('fs');
const tracery = require('tracery-grammar');

const [grammarPath, origin, seedText, countText, outPath] = process.argv.slice(2);
let state = Number(seedText) >>> 0;
tracery.setRng(() => {
  state = (Math.imul(state, 134775813) + 1) >>> 0;
  return state / 4294967296;
});

const grammar = tracery.createGrammar(JSON.parse(fs.readFileSync(grammarPath, 'utf8')));
grammar.addModifiers(tracery.baseEngModifiers);
const expansions = [];
let result;
try {
  for (let i = 0; i < Number(countText); ++i) expansions.push(grammar.flatten('#' + origin + '#'));
  result = { expansions };
} catch (error) {
  result = { expansions, error: String(error) };
}
fs.writeFileSync(outPath, JSON.stringify(result));
