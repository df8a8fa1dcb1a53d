// libFuzzer target for the grammar loader, its analysis and the expander: any bytes, as a
// hostile grammar file could hold them. The budgets are small so that every
// input finishes quickly; besides crashes and sanitizer findings it checks that
//   - a refusal is a TGrammarError and a stopped expansion a TExpansionError;
//   - every expansion of a grammar (valid UTF-8, as JSON text is) is valid UTF-8;
//   - an expansion holds one of # [ ] \ only when a text or a modifier's word of
//     the grammar does (the expander looks pushed texts over only then);
//   - the loader's quick JSON reader gives what nlohmann-json's reader gives:
//     the same grammar or the same message.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "generator/PoemRandom.h"
#include "grammar/Analysis.h"
#include "grammar/Expander.h"
#include "grammar/Expectation.h"
#include "grammar/GrammarLoader.h"

namespace {

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80         ? 1
                               : (lead >> 5) == 6  ? 2
                               : (lead >> 4) == 14 ? 3
                               : (lead >> 3) == 30 ? 4
                                                   : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

bool HoldsRuleCharacter(std::string_view text) { return text.find_first_of("#[]\\") != std::string_view::npos; }

// Whether an expansion of the grammar may write one of # [ ] \.
bool MayWriteRuleCharacter(const rhymell::grammar::TGrammar& grammar) {
  if (HoldsRuleCharacter(grammar.Text)) return true;
  for (const auto& modifier : grammar.Modifiers)
    if (HoldsRuleCharacter(modifier.Name) || HoldsRuleCharacter(modifier.From) || HoldsRuleCharacter(modifier.To))
      return true;
  return false;
}

// What a load came to, as far as the JSON reader can change it.
std::string Outcome(const std::function<rhymell::grammar::TGrammar()>& load) {
  try {
    const rhymell::grammar::TGrammar grammar = load();
    std::string text = grammar.Text;
    for (const auto& symbol : grammar.Symbols)
      text += "|" + std::to_string(symbol.Name.Offset) + "," + std::to_string(symbol.RuleCount) + "," +
              std::to_string(symbol.Order);
    text += "|" + std::to_string(grammar.Rules.size()) + "," + std::to_string(grammar.Ops.size());
    for (const auto& warning : grammar.Warnings) text += "|" + warning.Text;
    return text;
  } catch (const rhymell::grammar::TGrammarError& error) {
    return std::string("refused: ") + error.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rhymell::grammar;
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  TBudgets budgets;
  budgets.MemoryBytes = 4 << 20;
  budgets.Work = 20000;
  if (Outcome([&] { return LoadGrammar(json, budgets.MemoryBytes); }) !=
      Outcome([&] { return LoadGrammarByLibraryReader(json, budgets.MemoryBytes); }))
    std::abort();
  TGrammar grammar;
  try {
    grammar = LoadGrammar(json, budgets.MemoryBytes);
  } catch (const TGrammarError&) {
    return 0;
  }
  // What --check, --symbols and --count-outputs work out, on every grammar
  // that loads.
  const TGrammarAnalysis analysis(grammar, "origin");
  analysis.Findings();
  if (analysis.Origin() >= 0) analysis.CountDerivations();
  // The expected sizes: every chance a probability, every figure of a
  // finite kind at least what one expansion writes.
  const TExpectation expectation(grammar, analysis.Memory());
  for (std::size_t s = 0; s < grammar.Symbols.size(); ++s) {
    const TExpected& e = expectation.Of(static_cast<int>(s));
    if (e.FinishProbability > 1 || (e.FinishProbability < 0 && e.FinishProbability != -1)) std::abort();
    if (e.Kind == TExpected::TKind::Finite && !(e.Expansions >= 1 && e.Length >= 0)) std::abort();
  }

  const int origin = grammar.FindSymbol("origin");
  if (origin < 0 || !grammar.Symbols[static_cast<std::size_t>(origin)].Defined) return 0;

  rhymell::TPoemRandom random([] { return 0u; });
  random.SetSeed(static_cast<std::uint32_t>(size));
  TExpander expander(grammar, random, budgets);
  std::string expansion;
  const bool mayWrite = MayWriteRuleCharacter(grammar);
  for (int i = 0; i < 3; ++i) {
    try {
      expander.Expand(origin, expansion);
    } catch (const TExpansionError&) {
      return 0;
    }
    if (!IsUtf8(expansion) || (!mayWrite && HoldsRuleCharacter(expansion))) std::abort();
  }
  return 0;
}
