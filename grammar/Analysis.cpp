#include "grammar/Analysis.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <tuple>
#include <utility>
#include <variant>

#include "grammar/Budgets.h"

namespace rhymell::grammar {

namespace {

template <typename T>
std::size_t VectorBytes(const std::vector<T>& list) {
  return list.capacity() * sizeof(T);
}

// Calls `visit(op)` for every op of a grammar rule: its own, the actions of
// its tags, and the ops of the rules those actions expand. Actions do not
// nest, so this goes at most three rules deep; the pending rules are kept
// in a list, not on the C stack.
template <typename Visit>
void ForEachOp(const TGrammar& grammar, int rule, Visit&& visit) {
  std::vector<int> pending{rule};
  const auto action = [&](const TOp& op) {
    visit(op);
    if (const auto* push = std::get_if<TPushOp>(&op))
      for (int r = 0; r < push->RuleCount; ++r) pending.push_back(push->FirstRule + r);
    if (const auto* run = std::get_if<TRunOp>(&op)) pending.push_back(run->Rule);
  };
  while (!pending.empty()) {
    const TRule& r = grammar.Rules[static_cast<std::size_t>(pending.back())];
    pending.pop_back();
    for (int i = 0; i < r.OpCount; ++i) {
      const TOp& op = grammar.Ops[static_cast<std::size_t>(r.FirstOp + i)];
      if (const auto* tag = std::get_if<TTagOp>(&op)) {
        visit(op);
        for (int a = 0; a < tag->ActionCount; ++a) action(grammar.Ops[static_cast<std::size_t>(tag->FirstAction + a)]);
      } else if (!std::holds_alternative<TTextOp>(op)) {
        action(op);
      }
    }
  }
}

int ActionKey(const TOp& op) {
  if (const auto* push = std::get_if<TPushOp>(&op)) return push->Symbol;
  if (const auto* pop = std::get_if<TPopOp>(&op)) return pop->Symbol;
  return -1;
}

// Edit distance where swapping two neighbours is one edit ("nmae" for
// "name"); gives up (returning limit + 1) once it passes `limit`.
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t limit) {
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return limit + 1;
  std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    std::size_t rowBest = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        current[j] = std::min(current[j], before[j - 2] + 1);
      rowBest = std::min(rowBest, current[j]);
    }
    if (rowBest > limit) return limit + 1;
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[b.size()];
}

}  // namespace

std::string ClosestName(std::string_view name, const std::vector<std::string>& candidates, std::uint64_t& work) {
  // About one slip in four characters; a name of one or two has too many
  // neighbours for a guess to help.
  const std::size_t limit = (name.size() + 1) / 4;
  if (limit == 0) return {};
  std::string best;
  std::size_t bestDistance = limit + 1;
  for (const std::string& candidate : candidates) {
    const std::size_t gap =
        candidate.size() > name.size() ? candidate.size() - name.size() : name.size() - candidate.size();
    if (candidate == name || gap > limit) continue;
    const std::uint64_t cost = std::uint64_t{name.size()} * candidate.size() + 1;
    if (cost > work) {
      work = 0;
      return {};
    }
    work -= cost;
    const std::size_t distance = EditDistance(name, candidate, std::min(limit, bestDistance));
    if (distance < bestDistance || (distance == bestDistance && distance <= limit && candidate < best)) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return bestDistance <= limit ? best : std::string();
}

TGrammarAnalysis::TGrammarAnalysis(const TGrammar& grammar, std::string_view origin, const TBudgets& budgets)
    : grammar_(grammar),
      budgets_(budgets),
      memory_(budgets.MemoryBytes, grammar.Bytes),
      originName_(origin),
      origin_(grammar.FindSymbol(origin)),
      facts_(grammar.Symbols.size()),
      pushed_(grammar.Symbols.size(), false),
      read_(grammar.Symbols.size(), false) {
  if (origin_ >= 0 && !grammar.Symbols[static_cast<std::size_t>(origin_)].Defined) origin_ = -1;
  memory_.Charge(VectorBytes(facts_) + pushed_.size() / 4);
  GatherRules();
  FindReachable();
  FindFinishing();
}

void TGrammarAnalysis::GatherRules() {
  // The symbol whose lists last took each name: a name goes in once without
  // searching the list.
  std::vector<int> used(grammar_.Symbols.size(), -1), set(grammar_.Symbols.size(), -1);
  memory_.Charge(VectorBytes(used) + VectorBytes(set));
  std::size_t rulesCounted = 0;
  const auto addOnce = [](std::vector<int>& marks, std::vector<int>& list, int symbol, int name) {
    if (marks[static_cast<std::size_t>(name)] == symbol) return;
    marks[static_cast<std::size_t>(name)] = symbol;
    list.push_back(name);
  };
  for (std::size_t s = 0; s < grammar_.Symbols.size(); ++s) {
    const auto own = grammar_.OwnRules(static_cast<int>(s));
    for (std::size_t k = 0; k < own.size(); ++k) {
      TRuleFacts rule;
      rule.Symbol = static_cast<int>(s);
      rule.Number = static_cast<int>(k) + 1;
      ForEachOp(grammar_, own[k], [&](const TOp& op) {
        if (const auto* tag = std::get_if<TTagOp>(&op)) {
          rule.TagSymbols.push_back(tag->Symbol);
          read_[static_cast<std::size_t>(tag->Symbol)] = true;
          addOnce(used, facts_[s].Uses, static_cast<int>(s), tag->Symbol);
          return;
        }
        rule.ActionOps.push_back(static_cast<int>(&op - grammar_.Ops.data()));
        if (const int key = ActionKey(op); key >= 0) addOnce(set, facts_[s].Sets, static_cast<int>(s), key);
        if (const auto* push = std::get_if<TPushOp>(&op)) pushed_[static_cast<std::size_t>(push->Symbol)] = true;
      });
      memory_.Charge(VectorBytes(rule.TagSymbols) + VectorBytes(rule.ActionOps));
      rules_.push_back(std::move(rule));
      ChargeGrowth(rules_, rulesCounted);
    }
    memory_.Charge(VectorBytes(facts_[s].Uses) + VectorBytes(facts_[s].Sets));
  }
  memory_.Release(VectorBytes(used) + VectorBytes(set));
  for (std::size_t s = 0; s < facts_.size(); ++s) facts_[s].SetByActions = pushed_[s];
  // The sort's own buffer, as large as the list at most.
  memory_.Charge(VectorBytes(rules_));
  memory_.Release(VectorBytes(rules_));
  std::stable_sort(rules_.begin(), rules_.end(), [&](const TRuleFacts& a, const TRuleFacts& b) {
    return grammar_.Symbols[static_cast<std::size_t>(a.Symbol)].Order <
           grammar_.Symbols[static_cast<std::size_t>(b.Symbol)].Order;
  });
}

void TGrammarAnalysis::FindReachable() {
  if (origin_ < 0) return;
  // Each symbol is pending once at most.
  memory_.Charge(facts_.size() * sizeof(int));
  std::vector<int> pending{origin_};
  facts_[static_cast<std::size_t>(origin_)].Reachable = true;
  while (!pending.empty()) {
    const int symbol = pending.back();
    pending.pop_back();
    for (const int used : facts_[static_cast<std::size_t>(symbol)].Uses) {
      if (facts_[static_cast<std::size_t>(used)].Reachable) continue;
      facts_[static_cast<std::size_t>(used)].Reachable = true;
      pending.push_back(used);
    }
  }
  memory_.Release(facts_.size() * sizeof(int));
}

// A tag can hold up its rule only when it names a symbol that has rules of
// its own and that no action ever sets: an action's values or "((name))"
// always end.
bool TGrammarAnalysis::Blocking(int symbol) const {
  const TSymbol& s = grammar_.Symbols[static_cast<std::size_t>(symbol)];
  return s.Defined && s.RuleCount > 0 && !pushed_[static_cast<std::size_t>(symbol)];
}

bool TGrammarAnalysis::RuleFinishes(const TRuleFacts& rule) const {
  return std::all_of(rule.TagSymbols.begin(), rule.TagSymbols.end(),
                     [&](int t) { return facts_[static_cast<std::size_t>(t)].CanFinish; });
}

// The least fixpoint of "some rule of it has only tags that finish": each
// rule counts the blocking tags it still waits for, and a symbol that
// finishes releases the rules that wait for it.
void TGrammarAnalysis::FindFinishing() {
  std::vector<std::size_t> waiting(rules_.size(), 0);
  std::vector<std::vector<std::size_t>> waiters(grammar_.Symbols.size());
  // Every blocking tag waits once, and each rule finishes once at most.
  std::size_t blocking = 0;
  for (const TRuleFacts& rule : rules_) blocking += rule.TagSymbols.size();
  const std::size_t held = VectorBytes(waiting) * 2 + VectorBytes(waiters) + blocking * 2 * sizeof(std::size_t);
  memory_.Charge(held);
  for (std::size_t s = 0; s < facts_.size(); ++s) facts_[s].CanFinish = !Blocking(static_cast<int>(s));
  std::vector<int> finished;
  for (std::size_t r = 0; r < rules_.size(); ++r) {
    for (const int t : rules_[r].TagSymbols) {
      if (!Blocking(t)) continue;
      ++waiting[r];
      waiters[static_cast<std::size_t>(t)].push_back(r);
    }
    if (waiting[r] == 0) finished.push_back(rules_[r].Symbol);
  }
  while (!finished.empty()) {
    const int symbol = finished.back();
    finished.pop_back();
    TSymbolFacts& facts = facts_[static_cast<std::size_t>(symbol)];
    if (facts.CanFinish) continue;
    facts.CanFinish = true;
    for (const std::size_t r : waiters[static_cast<std::size_t>(symbol)])
      if (--waiting[r] == 0) finished.push_back(rules_[r].Symbol);
  }
  memory_.Release(held);
}

std::vector<int> TGrammarAnalysis::SymbolsInFileOrder() const {
  // The list, and the sort's buffer as large as it.
  memory_.Charge(2 * grammar_.Symbols.size() * sizeof(int));
  std::vector<int> order(grammar_.Symbols.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Names that are no member of the grammar (Order -1) go last, in the order met.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const int x = grammar_.Symbols[static_cast<std::size_t>(a)].Order;
    const int y = grammar_.Symbols[static_cast<std::size_t>(b)].Order;
    return (x < 0 ? 1 : 0) < (y < 0 ? 1 : 0) || ((x < 0) == (y < 0) && x < y);
  });
  return order;
}

// Each undefined name is compared with the known ones once.
std::string TGrammarAnalysis::Suggestion(int symbol) const {
  if (knownNames_.empty()) {
    std::size_t counted = 0;
    for (std::size_t s = 0; s < grammar_.Symbols.size(); ++s) {
      if (!grammar_.Symbols[s].Defined && !pushed_[s]) continue;
      knownNames_.emplace_back(grammar_.Name(static_cast<int>(s)));
      memory_.Charge(HeapBytes(knownNames_.back().capacity()));
      ChargeGrowth(knownNames_, counted);
    }
  }
  const auto [it, added] = suggestions_.try_emplace(symbol);
  if (added) {
    it->second = ClosestName(grammar_.Name(symbol), knownNames_, suggestionWork_);
    // A node of the map: the key, the string and two links, with the allocator's overhead.
    memory_.Charge(sizeof(int) + sizeof(std::string) + 2 * sizeof(void*) + 16 + HeapBytes(it->second.capacity()));
  }
  return it->second;
}

std::vector<TFinding> TGrammarAnalysis::Findings(std::vector<TFinding> more) const {
  std::vector<TFinding> findings;
  AddSymbolFindings(findings);
  AddLoaderWarnings(findings);
  for (const TRuleFacts& rule : rules_) AddRuleFindings(rule, findings);
  std::move(more.begin(), more.end(), std::back_inserter(findings));
  const auto key = [&](const TFinding& f) {
    const int order = f.Place.Symbol < 0 ? -1 : grammar_.Symbols[static_cast<std::size_t>(f.Place.Symbol)].Order;
    return std::make_tuple(order, f.Place.Rule, f.Place.Character);
  };
  memory_.Charge(VectorBytes(findings));
  std::stable_sort(findings.begin(), findings.end(),
                   [&](const TFinding& a, const TFinding& b) { return key(a) < key(b); });
  memory_.Release(VectorBytes(findings));
  return findings;
}

// The findings stay in memory until they are sorted: each counts, with what
// its texts take.
void TGrammarAnalysis::Keep(std::vector<TFinding>& findings, TFinding finding) const {
  memory_.Charge(HeapBytes(finding.Subject.capacity()) + HeapBytes(finding.Suggestion.capacity()) +
                 HeapBytes(finding.Message.capacity()));
  std::size_t counted = findings.capacity();
  findings.push_back(std::move(finding));
  ChargeGrowth(findings, counted);
}

// Counts what a growing list took since `counted` capacity was charged.
template <typename T>
void TGrammarAnalysis::ChargeGrowth(const std::vector<T>& list, std::size_t& counted) const {
  if (list.capacity() == counted) return;
  memory_.Charge((list.capacity() - counted) * sizeof(T));
  counted = list.capacity();
}

// The loader's warnings, placed so that they sort, and show, like every
// other finding: the place apart, then the message without it.
void TGrammarAnalysis::AddLoaderWarnings(std::vector<TFinding>& findings) const {
  for (const TLoadWarning& warning : grammar_.Warnings) Keep(findings, LoaderWarningFinding(grammar_, warning));
}

void TGrammarAnalysis::AddSymbolFindings(std::vector<TFinding>& findings) const {
  if (origin_ < 0) Keep(findings, MissingStartFinding(originName_));
  for (std::size_t i = 0; i < grammar_.Symbols.size(); ++i) {
    const TSymbol& symbol = grammar_.Symbols[i];
    const TSymbolFacts& facts = facts_[i];
    if (!symbol.Defined) continue;
    const TPlace place{static_cast<int>(i), 0, 0};
    const std::string bare(grammar_.Name(static_cast<int>(i)));
    const std::string name = Quoted(bare);
    if (origin_ >= 0 && !facts.Reachable)
      Keep(findings, {TFindingKind::Unreachable,
                      TSeverity::Warning,
                      place,
                      bare,
                      {},
                      "the symbol " + name + " is never reached from " + Quoted(originName_) +
                          "; use it in a rule or remove it"});
    if (symbol.RuleCount == 0)
      Keep(findings, {TFindingKind::EmptyRules,
                      TSeverity::Warning,
                      place,
                      bare,
                      {},
                      "the symbol " + name +
                          " has an empty array of rules, so it writes nothing; give it a rule "
                          "(\"\" if nothing is meant)"});
    if (!facts.CanFinish) {
      std::vector<int> loops;
      for (const int used : facts.Uses)
        if (!facts_[static_cast<std::size_t>(used)].CanFinish) loops.push_back(used);
      const std::string names = QuotedNames(grammar_, loops);
      Keep(findings, {TFindingKind::NeverFinishes,
                      TSeverity::Warning,
                      place,
                      bare,
                      {},
                      "the symbol " + name + " can never finish: every rule of it needs " + names +
                          (loops.size() == 1 ? ", which never finishes either; add a rule that ends without it"
                                             : ", which never finish either; add a rule that ends without them")});
    }
  }
}

void TGrammarAnalysis::AddRuleFindings(const TRuleFacts& rule, std::vector<TFinding>& findings) const {
  const int own = grammar_.OwnRules(rule.Symbol)[static_cast<std::size_t>(rule.Number - 1)];
  ForEachOp(grammar_, own, [&](const TOp& op) { AddOpFindings(rule, op, findings); });
}

void TGrammarAnalysis::AddOpFindings(const TRuleFacts& rule, const TOp& op, std::vector<TFinding>& findings) const {
  const auto name = [&](int symbol) { return std::string(grammar_.Name(symbol)); };
  if (const auto* tag = std::get_if<TTagOp>(&op)) {
    const std::size_t t = static_cast<std::size_t>(tag->Symbol);
    if (!grammar_.Symbols[t].Defined && !pushed_[t]) {
      Keep(findings, UndefinedSymbolFinding(grammar_, tag->Symbol, {rule.Symbol, rule.Number, tag->Character},
                                            Suggestion(tag->Symbol)));
    }
    for (const TModifier& modifier : grammar_.ModifiersOf(*tag)) {
      if (modifier.Kind != TModifierKind::Unknown) continue;
      Keep(findings,
           UnknownModifierFinding(modifier.Name, {rule.Symbol, rule.Number, modifier.Character}, suggestionWork_));
    }
    return;
  }
  if (const auto* pop = std::get_if<TPopOp>(&op); pop && !pushed_[static_cast<std::size_t>(pop->Symbol)]) {
    const std::string key = name(pop->Symbol);
    const bool defined = grammar_.Symbols[static_cast<std::size_t>(pop->Symbol)].Defined;
    Keep(findings,
         {TFindingKind::PopWithoutPush,
          TSeverity::Warning,
          {rule.Symbol, rule.Number, pop->Character},
          key,
          {},
          "[" + key + ":POP] pops " + Quoted(key) + ", which no action pushes; " +
              (defined ? "it removes the grammar's own rules of " + Quoted(key) : "the expansion stops there") +
              "; push it first or remove the POP"});
  }
  if (const auto* push = std::get_if<TPushOp>(&op); push && !read_[static_cast<std::size_t>(push->Symbol)]) {
    const std::string key = name(push->Symbol);
    Keep(findings,
         {TFindingKind::UnreadKey,
          TSeverity::Warning,
          {rule.Symbol, rule.Number, push->Character},
          key,
          {},
          "the action sets " + Quoted(key) + ", which no tag reads; read it as #" + key + "# or remove the action"});
  }
}

// The sum over the symbol's rules of the product of their tags' counts. The
// arithmetic is work: one step for each pair of limbs multiplied and each
// limb added, so that numbers of thousands of digits cost what they take;
// and each number held is memory.
TBigCount TGrammarAnalysis::CountOf(const std::vector<const TRuleFacts*>& rules, const std::vector<TBigCount>& counts,
                                    TWorkMeter& work) const {
  TBigCount sum;
  for (const TRuleFacts* rule : rules) {
    TBigCount product = 1;
    for (const int t : rule->TagSymbols) {
      work.Spend(1);
      if (!Blocking(t)) continue;
      const TBigCount& factor = counts[static_cast<std::size_t>(t)];
      // A product past the largest count is only marked, never worked out.
      const bool computed = !product.Saturated() && !factor.Saturated() &&
                            product.Limbs() + factor.Limbs() <= TBigCount::MaxDigits / 9 + 1;
      work.Spend(computed ? std::uint64_t{product.Limbs()} * factor.Limbs() : 1);
      // The product's new limbs, while the old ones are still held.
      const std::size_t transient = (product.Limbs() + factor.Limbs()) * sizeof(std::uint32_t);
      memory_.Charge(transient);
      product *= factor;
      memory_.Release(transient);
    }
    work.Spend(std::max(sum.Limbs(), product.Limbs()) + 1);
    const std::size_t before = sum.Limbs();
    sum += product;
    if (sum.Limbs() > before) memory_.Charge((sum.Limbs() - before) * sizeof(std::uint32_t));
  }
  return sum;
}

// A depth-first walk from the start symbol through the rules that can
// finish: a symbol met again while it is being walked can expand into
// itself, so the derivations are endless; otherwise each symbol's count is
// the sum over its rules of the product of its tags' counts, worked out
// when its walk ends. The walk keeps its own stack.
TDerivations TGrammarAnalysis::CountDerivations() const {
  const std::size_t n = grammar_.Symbols.size();
  TWorkMeter work(budgets_.Work);
  // Every list below is one a symbol or a rule; the counts' limbs are
  // charged as each count is made.
  std::vector<std::vector<const TRuleFacts*>> rulesOf(n);
  memory_.Charge(VectorBytes(rulesOf) + rules_.size() * 2 * sizeof(const TRuleFacts*) +
                 n * (sizeof(std::uint8_t) + sizeof(TBigCount)));
  for (const TRuleFacts& rule : rules_)
    if (RuleFinishes(rule)) rulesOf[static_cast<std::size_t>(rule.Symbol)].push_back(&rule);
  if (!facts_[static_cast<std::size_t>(origin_)].CanFinish) return {TDerivations::TKind::Exact, 0, -1, -1};

  std::optional<TDerivations> runDependent;
  const auto children = [&](int symbol) {
    std::vector<int> list;
    for (const TRuleFacts* rule : rulesOf[static_cast<std::size_t>(symbol)]) {
      for (const int op : rule->ActionOps)
        if (const int key = ActionKey(grammar_.Ops[static_cast<std::size_t>(op)]); key >= 0 && !runDependent)
          runDependent = TDerivations{TDerivations::TKind::DependsOnRun, 0, key, symbol};
      for (const int t : rule->TagSymbols) {
        if (pushed_[static_cast<std::size_t>(t)] && !runDependent)
          runDependent = TDerivations{TDerivations::TKind::DependsOnRun, 0, t, symbol};
        if (Blocking(t)) list.push_back(t);
      }
    }
    memory_.Charge(VectorBytes(list));
    return list;
  };

  enum : std::uint8_t { New, Open, Done };
  std::vector<std::uint8_t> state(n, New);
  std::vector<TBigCount> counts(n, TBigCount(1));
  struct TFrame {
    int Symbol;
    std::vector<int> Children;
    std::size_t Next = 0;
  };
  std::vector<TFrame> stack;
  stack.push_back({origin_, children(origin_)});
  state[static_cast<std::size_t>(origin_)] = Open;
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    if (frame.Next < frame.Children.size()) {
      const int child = frame.Children[frame.Next++];
      if (state[static_cast<std::size_t>(child)] == Open)
        return {TDerivations::TKind::Unbounded, 0, child, frame.Symbol};
      if (state[static_cast<std::size_t>(child)] == New) {
        state[static_cast<std::size_t>(child)] = Open;
        stack.push_back({child, children(child)});
      }
      continue;
    }
    const int symbol = frame.Symbol;
    memory_.Release(VectorBytes(frame.Children));
    stack.pop_back();
    state[static_cast<std::size_t>(symbol)] = Done;
    if (grammar_.Symbols[static_cast<std::size_t>(symbol)].RuleCount == 0) continue;  // the one empty text
    try {
      counts[static_cast<std::size_t>(symbol)] = CountOf(rulesOf[static_cast<std::size_t>(symbol)], counts, work);
    } catch (const TBudgetError& error) {
      throw TBudgetError(std::string(error.what()) + " in symbol " + Quoted(grammar_.Name(symbol)));
    }
  }
  if (runDependent) return *runDependent;
  return {TDerivations::TKind::Exact, counts[static_cast<std::size_t>(origin_)], -1, -1};
}

}  // namespace rhymell::grammar
