// Grammars written as an adversary would write them, for the tests of the
// tools for grammar authors and for their benchmark: the same inputs, at a
// test's size there and at full size in bench/GrammarToolsBench.cpp.
#pragma once

#include <string>

namespace rhymell::testing {

// Counts of thousands of digits: s0 has ten rules, each s doubles the
// digits of the one before (s14 is about 10^16384, 1,820 limbs of nine
// digits); then `symbols` symbols c0, c1, … each `rule`, and a start symbol
// that chooses among them all.
inline std::string OverTheDigitChain(int symbols, const std::string& rule) {
  std::string text = R"({"s0": ["a", "b", "c", "d", "e", "f", "g", "h", "i", "j"])";
  for (int k = 1; k <= 14; ++k)
    text += ", \"s" + std::to_string(k) + "\": \"#s" + std::to_string(k - 1) + "##s" + std::to_string(k - 1) + "#\"";
  std::string origin;
  for (int i = 0; i < symbols; ++i) {
    text += ", \"c" + std::to_string(i) + "\": " + rule;
    origin += (i ? ", \"#c" : "\"#c") + std::to_string(i) + "#\"";
  }
  return text + ", \"origin\": [" + origin + "]}";
}

// Each c the product of s14 with itself: millions of limb products each.
inline std::string HugeCountGrammar(int products) { return OverTheDigitChain(products, "\"#s14##s14#\""); }

// A tree 16 levels deep: 65,536 leaves, a short text, and a trace of some
// 200,000 nodes.
inline std::string DeepTreeGrammar() {
  std::string text = R"({"origin": "#t0#")";
  for (int k = 0; k < 16; ++k)
    text += ", \"t" + std::to_string(k) + "\": \"#t" + std::to_string(k + 1) + "##t" + std::to_string(k + 1) + "#\"";
  return text + R"(, "t16": "x"})";
}

// A cycle of `n` symbols, each "#next#" or "x": the expected sizes solve it
// as one dense system of n^2 numbers when the work allows (about 390 symbols
// at the default work budget), and iterate it when not.
inline std::string CycleGrammar(int n) {
  std::string text = R"({"origin": "#s0#")";
  for (int k = 0; k < n; ++k)
    text += ", \"s" + std::to_string(k) + "\": [\"#s" + std::to_string((k + 1) % n) + "#\", \"x\"]";
  return text + "}";
}

// Each expansion pushes 300 kB on a key that some rule could pop, so a run
// keeps every one of them; the trace holds one expansion's beside them.
inline std::string KeptPushesGrammar() {
  return R"({"origin": "[k:#big#]#n#", "n": ".", "unused": "[k:POP]", "big": ")" + std::string(300000, 'x') + "\"}";
}

// A start rule of `n` misspelt names: the findings, their messages and the
// guesses take far more memory than the grammar.
inline std::string ManyFindingsGrammar(int n) {
  std::string rule;
  for (int i = 0; i < n; ++i) rule += "#nmae" + std::to_string(i) + "#";
  return R"({"origin": ")" + rule + R"(", "name1": "x"})";
}

}  // namespace rhymell::testing
