// The reference Tracery implementation with the base English modifiers, its
// random source seeded as rhymell-cli seeds its own (the same 32-bit linear
// congruential generator), and the grammar read from a JSON file: what both
// of the benchmark's scripts start from.
'use strict';
const fs = require('fs');
const tracery = require('tracery-grammar');

module.exports = function seededGrammar(grammarPath, seedText) {
  let state = Number(seedText) >>> 0;
  tracery.setRng(() => {
    state = (Math.imul(state, 134775813) + 1) >>> 0;
    return state / 4294967296;
  });
  const grammar = tracery.createGrammar(JSON.parse(fs.readFileSync(grammarPath, 'utf8')));
  grammar.addModifiers(tracery.baseEngModifiers);
  return grammar;
};
