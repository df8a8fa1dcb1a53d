#include "grammar/Expectation.h"

#include "text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <variant>

namespace rhymell::grammar {

namespace {

// A pivot, or a spectral radius's distance from 1, this small is taken as
// 0: the coefficients are quotients of small whole numbers, so a critical
// cycle (mean exactly 1) comes out within rounding of it.
constexpr double Tolerance = 1e-9;
// Dense elimination holds k^2 numbers: a cycle larger than this is iterated.
constexpr std::size_t MaxDense = 1500;
// Iterations stop when no figure moves by more than this share of itself.
constexpr double Converged = 1e-13;
constexpr int MaxIterations = 100'000;

// What a modifier adds to the length of a text, in characters, and whether
// that is only its usual effect: "s" adds "s" (or "es", or "y" -> "ies"),
// "a" puts "a " (or "an ") before, "ed" adds "ed" (or "d", or "y" -> "ied"),
// "firstS" makes the first word plural and adds a space when there is one
// word, "replace" depends on the text. The upper cases keep the count but
// for a few letters ("ß" -> "SS").
std::pair<double, bool> ModifierLength(const TModifier& modifier) {
  switch (modifier.Kind) {
    case TModifierKind::Capitalize:
    case TModifierKind::CapitalizeAll:
      return {0, false};
    case TModifierKind::S:
      return {1, true};
    case TModifierKind::A:
    case TModifierKind::Ed:
    case TModifierKind::FirstS:
      return {2, true};
    case TModifierKind::Replace:
      return {0, true};
    case TModifierKind::Unknown:
      return {static_cast<double>(text::CharacterCount(modifier.Name) + 5), false};  // "((.name))"
  }
  return {0, true};
}

// Calls onText(text) for the literal text a rule writes, and onTag(tag,
// output) for each tag in it and in its actions (output false: the tag's
// text goes into an action's values, not into the expansion). Actions do
// not nest, so the pending rules are few; they are kept in a list, not on
// the C stack.
template <typename OnText, typename OnTag>
void WalkRule(const TGrammar& grammar, int rule, OnText&& onText, OnTag&& onTag) {
  std::vector<std::pair<int, bool>> pending{{rule, true}};
  const auto action = [&](const TOp& op) {
    if (const auto* push = std::get_if<TPushOp>(&op))
      for (int r = 0; r < push->RuleCount; ++r) pending.emplace_back(push->FirstRule + r, false);
    if (const auto* run = std::get_if<TRunOp>(&op)) pending.emplace_back(run->Rule, false);
  };
  while (!pending.empty()) {
    const auto [index, output] = pending.back();
    pending.pop_back();
    const TRule& r = grammar.Rules[static_cast<std::size_t>(index)];
    for (int i = 0; i < r.OpCount; ++i) {
      const TOp& op = grammar.Ops[static_cast<std::size_t>(r.FirstOp + i)];
      if (const auto* text = std::get_if<TTextOp>(&op)) {
        if (output) onText(grammar.TextOf(text->Text));
      } else if (const auto* tag = std::get_if<TTagOp>(&op)) {
        onTag(*tag, output);
        for (int a = 0; a < tag->ActionCount; ++a) action(grammar.Ops[static_cast<std::size_t>(tag->FirstAction + a)]);
      } else {
        action(op);
      }
    }
  }
}

// The stronger of two kinds for a symbol that reaches both: an infinite
// mean stays infinite whatever the run does.
int Strength(TExpected::TKind kind) {
  switch (kind) {
    case TExpected::TKind::Infinite:
      return 3;
    case TExpected::TKind::NotWorkedOut:
      return 2;
    case TExpected::TKind::DependsOnRun:
      return 1;
    case TExpected::TKind::Finite:
      return 0;
  }
  return 0;
}

}  // namespace

TExpectation::TExpectation(const TGrammar& grammar, TMemoryMeter& memory, std::uint64_t work)
    : grammar_(grammar),
      memory_(memory),
      work_(work),
      expected_(grammar.Symbols.size()),
      inner_(grammar.Symbols.size(), false),
      place_(grammar.Symbols.size(), -1),
      edges_(grammar.Symbols.size()),
      ownLength_(grammar.Symbols.size(), 0),
      firstChoice_(grammar.Symbols.size() + 1, 0) {
  ChargeLists();
  GatherEdges();
  ChargeLists();
  const std::vector<std::vector<int>> components = Components();
  memory_.Charge(components.capacity() * sizeof(std::vector<int>) + grammar.Symbols.size() * sizeof(int));
  for (const std::vector<int>& component : components) {
    Solve(component);
    ChargeLists();
  }
}

void TExpectation::ChargeLists() {
  std::size_t bytes = expected_.capacity() * sizeof(TExpected) + inner_.capacity() / 8 +
                      place_.capacity() * sizeof(int) + edges_.capacity() * sizeof(std::vector<TEdge>) +
                      ownLength_.capacity() * sizeof(double) + firstChoice_.capacity() * sizeof(std::uint32_t) +
                      choices_.capacity() * sizeof(TChoiceTags) + choiceTags_.capacity() * sizeof(std::pair<int, int>) +
                      cycles_.capacity() * sizeof(TRunawayCycle);
  for (const std::vector<TEdge>& edges : edges_) bytes += edges.capacity() * sizeof(TEdge);
  for (const TRunawayCycle& cycle : cycles_) bytes += cycle.Symbols.capacity() * sizeof(int);
  if (bytes > charged_) memory_.Charge(bytes - charged_);
  charged_ = std::max(charged_, bytes);
}

bool TExpectation::Spend(std::uint64_t units) {
  if (units > work_) {
    work_ = 0;
    return false;
  }
  work_ -= units;
  return true;
}

void TExpectation::GatherEdges() {
  const std::size_t n = grammar_.Symbols.size();
  std::vector<bool> key(n, false);
  for (const TOp& op : grammar_.Ops) {
    if (const auto* push = std::get_if<TPushOp>(&op)) key[static_cast<std::size_t>(push->Symbol)] = true;
    if (const auto* pop = std::get_if<TPopOp>(&op)) key[static_cast<std::size_t>(pop->Symbol)] = true;
  }
  for (std::size_t s = 0; s < n; ++s) {
    const TSymbol& symbol = grammar_.Symbols[s];
    TExpected& e = expected_[s];
    if (key[s]) {
      e.Kind = TExpected::TKind::DependsOnRun;
      e.Key = static_cast<int>(s);
    } else if (!symbol.Defined) {
      e.Length = static_cast<double>(text::CharacterCount(grammar_.Name(static_cast<int>(s))) + 4);  // "((name))"
    }
    inner_[s] = symbol.Defined && symbol.RuleCount > 0 && !key[s];
  }

  // Copies of each child over all rules of one symbol, as whole numbers
  // until the one division by the rule count.
  std::vector<int> slot(n, -1);
  std::vector<std::pair<std::uint64_t, std::uint64_t>> copies;  // (all tags, output tags), by slot
  std::vector<int> ruleTags;
  for (std::size_t s = 0; s < n; ++s) {
    firstChoice_[s] = static_cast<std::uint32_t>(choices_.size());
    if (!inner_[s]) continue;
    const auto rules = grammar_.OwnRules(static_cast<int>(s));
    const double count = static_cast<double>(rules.size());
    std::vector<TEdge>& edges = edges_[s];
    copies.clear();
    double text = 0;
    bool estimated = false;
    for (const int rule : rules) {
      ruleTags.clear();
      WalkRule(
          grammar_, rule, [&](std::string_view t) { text += static_cast<double>(text::CharacterCount(t)); },
          [&](const TTagOp& tag, bool output) {
            const auto child = static_cast<std::size_t>(tag.Symbol);
            if (slot[child] < 0) {
              slot[child] = static_cast<int>(edges.size());
              edges.push_back(TEdge{tag.Symbol, 0, 0});
              copies.emplace_back(0, 0);
            }
            ++copies[static_cast<std::size_t>(slot[child])].first;
            if (inner_[child]) ruleTags.push_back(tag.Symbol);
            if (!output) return;
            ++copies[static_cast<std::size_t>(slot[child])].second;
            for (const TModifier& modifier : grammar_.ModifiersOf(tag)) {
              const auto [added, usual] = ModifierLength(modifier);
              text += added;
              estimated = estimated || usual;
            }
          });
      // The rule's tags of symbols that may not finish, with their copies.
      std::sort(ruleTags.begin(), ruleTags.end());
      TChoiceTags choice{static_cast<std::uint32_t>(choiceTags_.size()), 0};
      for (std::size_t i = 0; i < ruleTags.size();) {
        std::size_t j = i;
        while (j < ruleTags.size() && ruleTags[j] == ruleTags[i]) ++j;
        choiceTags_.emplace_back(ruleTags[i], static_cast<int>(j - i));
        ++choice.Count;
        i = j;
      }
      choices_.push_back(choice);
    }
    for (std::size_t k = 0; k < edges.size(); ++k) {
      edges[k].Expansions = static_cast<double>(copies[k].first) / count;
      edges[k].Length = static_cast<double>(copies[k].second) / count;
      slot[static_cast<std::size_t>(edges[k].Child)] = -1;
    }
    ownLength_[s] = text / count;
    expected_[s].LengthEstimated = estimated;
  }
  firstChoice_[n] = static_cast<std::uint32_t>(choices_.size());
}

// Tarjan's strongly connected components of the symbols with rules, with a
// stack of its own: each component comes after every component it reaches.
std::vector<std::vector<int>> TExpectation::Components() const {
  const std::size_t n = grammar_.Symbols.size();
  std::vector<int> index(n, -1), low(n, 0);
  std::vector<bool> onStack(n, false);
  std::vector<int> stack;
  std::vector<std::pair<int, std::size_t>> walk;  // (symbol, next edge)
  std::vector<std::vector<int>> components;
  int counter = 0;
  const auto open = [&](int s) {
    index[static_cast<std::size_t>(s)] = low[static_cast<std::size_t>(s)] = counter++;
    stack.push_back(s);
    onStack[static_cast<std::size_t>(s)] = true;
    walk.emplace_back(s, 0);
  };
  for (std::size_t root = 0; root < n; ++root) {
    if (!inner_[root] || index[root] >= 0) continue;
    open(static_cast<int>(root));
    while (!walk.empty()) {
      const auto v = static_cast<std::size_t>(walk.back().first);
      if (walk.back().second < edges_[v].size()) {
        const int w = edges_[v][walk.back().second++].Child;
        const auto wi = static_cast<std::size_t>(w);
        if (!inner_[wi]) continue;
        if (index[wi] < 0)
          open(w);
        else if (onStack[wi])
          low[v] = std::min(low[v], index[wi]);
        continue;
      }
      walk.pop_back();
      if (!walk.empty()) {
        const auto parent = static_cast<std::size_t>(walk.back().first);
        low[parent] = std::min(low[parent], low[v]);
      }
      if (low[v] != index[v]) continue;
      std::vector<int> component;
      int member = -1;
      do {
        member = stack.back();
        stack.pop_back();
        onStack[static_cast<std::size_t>(member)] = false;
        component.push_back(member);
      } while (member != static_cast<int>(v));
      components.push_back(std::move(component));
    }
  }
  return components;
}

// The constant of a member's equation: one expansion (or its own text)
// plus what its children outside the component add, all known by now.
double TExpectation::Outside(int member, bool length) const {
  const auto s = static_cast<std::size_t>(member);
  double sum = length ? ownLength_[s] : 1;
  for (const TEdge& edge : edges_[s]) {
    if (place_[static_cast<std::size_t>(edge.Child)] >= 0) continue;
    const TExpected& child = expected_[static_cast<std::size_t>(edge.Child)];
    sum += length ? edge.Length * child.Length : edge.Expansions * child.Expansions;
  }
  return sum;
}

void TExpectation::Solve(const std::vector<int>& component) {
  const std::size_t k = component.size();
  for (std::size_t i = 0; i < k; ++i) place_[static_cast<std::size_t>(component[i])] = static_cast<int>(i);

  // The strongest kind among the children outside.
  const TExpected* worst = nullptr;
  bool estimated = false;
  for (const int member : component) {
    for (const TEdge& edge : edges_[static_cast<std::size_t>(member)]) {
      if (place_[static_cast<std::size_t>(edge.Child)] >= 0) continue;
      const TExpected& child = expected_[static_cast<std::size_t>(edge.Child)];
      if (!worst || Strength(child.Kind) > Strength(worst->Kind)) worst = &child;
      if (edge.Length > 0 && child.LengthEstimated) estimated = true;
    }
    estimated = estimated || expected_[static_cast<std::size_t>(member)].LengthEstimated;
  }

  std::vector<double> expansions(k), length(k);
  TVerdict verdict = TVerdict::Finite;
  double radius = 0;
  if (k == 1) {
    const int s = component[0];
    for (const TEdge& edge : edges_[static_cast<std::size_t>(s)])
      if (edge.Child == s) radius = edge.Expansions;
    if (radius >= 1 - Tolerance) {
      verdict = TVerdict::Runaway;
    } else {
      expansions[0] = Outside(s, false) / (1 - radius);
      double selfLength = 0;
      for (const TEdge& edge : edges_[static_cast<std::size_t>(s)])
        if (edge.Child == s) selfLength = edge.Length;
      length[0] = Outside(s, true) / (1 - selfLength);
    }
  } else {
    const double cube = static_cast<double>(k) * static_cast<double>(k) * static_cast<double>(k);
    const bool dense = k <= MaxDense && 2 * (cube / 3 + static_cast<double>(k * k)) < static_cast<double>(work_);
    verdict = dense ? SolveDense(component, expansions, length) : SolveIterated(component, expansions, length, radius);
    // Elimination decides without the radius, which the finding needs.
    if (dense && verdict == TVerdict::Runaway) {
      TVerdict known = TVerdict::Runaway;
      radius = SpectralRadius(component, known);
    }
  }

  const bool runaway = verdict == TVerdict::Runaway;
  if (runaway) {
    TRunawayCycle cycle;
    cycle.Symbols = component;
    std::sort(cycle.Symbols.begin(), cycle.Symbols.end(), [&](int a, int b) {
      return grammar_.Symbols[static_cast<std::size_t>(a)].Order < grammar_.Symbols[static_cast<std::size_t>(b)].Order;
    });
    cycle.MeanCopies = radius;
    cycles_.push_back(std::move(cycle));
  }
  for (std::size_t i = 0; i < k; ++i) {
    TExpected& e = expected_[static_cast<std::size_t>(component[i])];
    if (runaway) {
      e.Kind = TExpected::TKind::Infinite;
      e.Cycle = static_cast<int>(cycles_.size()) - 1;
    } else if (verdict == TVerdict::Undecided) {
      e.Kind = TExpected::TKind::NotWorkedOut;
    } else if (worst && worst->Kind != TExpected::TKind::Finite) {
      e.Kind = worst->Kind;
      e.Key = worst->Key;
      e.Cycle = worst->Cycle;
    } else {
      e.Kind = TExpected::TKind::Finite;
      // Figures past a double's range (a chain of a thousand doublings)
      // come out of the elimination as infinity, or as infinity less
      // infinity: both are too large to hold.
      const double infinity = std::numeric_limits<double>::infinity();
      e.Expansions = expansions[i] >= 1 ? expansions[i] : infinity;
      e.Length = length[i] >= 0 ? length[i] : infinity;
      e.LengthEstimated = estimated;
    }
  }
  const bool critical = runaway && std::abs(radius - 1) <= Tolerance;
  SolveFinishing(component, !runaway && verdict != TVerdict::Undecided, critical);
  for (const int member : component) place_[static_cast<std::size_t>(member)] = -1;
}

// Gaussian elimination of (I - M) x = b without pivoting. I - M has no
// positive entry off its diagonal, and such a matrix has a spectral radius
// of M below 1 exactly when every pivot of this elimination is positive
// (its leading principal minors are): the test and the solution are one.
TExpectation::TVerdict TExpectation::SolveDense(const std::vector<int>& component, std::vector<double>& expansions,
                                                std::vector<double>& length) {
  const std::size_t k = component.size();
  // The matrix is the analysis' largest block: counted while it is held.
  const std::size_t matrixBytes = k * k * sizeof(double);
  memory_.Charge(matrixBytes);
  struct TRelease {
    TMemoryMeter& Memory;
    std::size_t Bytes;
    ~TRelease() { Memory.Release(Bytes); }
  } release{memory_, matrixBytes};
  std::vector<double> a(k * k);
  const auto eliminate = [&](bool forLength, std::vector<double>& x) {
    std::fill(a.begin(), a.end(), 0.0);
    for (std::size_t i = 0; i < k; ++i) {
      a[i * k + i] = 1;
      for (const TEdge& edge : edges_[static_cast<std::size_t>(component[i])]) {
        const int j = place_[static_cast<std::size_t>(edge.Child)];
        if (j >= 0) a[i * k + static_cast<std::size_t>(j)] -= forLength ? edge.Length : edge.Expansions;
      }
      x[i] = Outside(component[i], forLength);
    }
    for (std::size_t p = 0; p < k; ++p) {
      Spend((k - p) * (k - p));
      const double pivot = a[p * k + p];
      if (pivot <= Tolerance) return false;
      for (std::size_t i = p + 1; i < k; ++i) {
        const double factor = a[i * k + p] / pivot;
        if (factor == 0) continue;
        for (std::size_t j = p + 1; j < k; ++j) a[i * k + j] -= factor * a[p * k + j];
        x[i] -= factor * x[p];
      }
    }
    for (std::size_t p = k; p-- > 0;) {
      double sum = x[p];
      for (std::size_t j = p + 1; j < k; ++j) sum -= a[p * k + j] * x[j];
      x[p] = sum / a[p * k + p];
    }
    return true;
  };
  if (!eliminate(false, expansions)) return TVerdict::Runaway;
  // The output tags are some of all tags: their matrix is smaller entry by
  // entry, so its radius is below 1 too.
  eliminate(true, length);
  return TVerdict::Finite;
}

// A cycle too large to eliminate: its radius first, by power iteration,
// then the figures by Gauss-Seidel iteration, which converges when it is
// below 1.
TExpectation::TVerdict TExpectation::SolveIterated(const std::vector<int>& component, std::vector<double>& expansions,
                                                   std::vector<double>& length, double& radius) {
  TVerdict verdict = TVerdict::Undecided;
  radius = SpectralRadius(component, verdict);
  if (verdict != TVerdict::Finite) return verdict;
  std::size_t edges = 0;
  for (const int member : component) edges += edges_[static_cast<std::size_t>(member)].size();
  for (const bool forLength : {false, true}) {
    std::vector<double>& x = forLength ? length : expansions;
    std::vector<double> constant(component.size());
    for (std::size_t i = 0; i < component.size(); ++i) constant[i] = Outside(component[i], forLength);
    bool done = false;
    for (int round = 0; round < MaxIterations && !done; ++round) {
      if (!Spend(edges + component.size())) return TVerdict::Undecided;
      done = true;
      for (std::size_t i = 0; i < component.size(); ++i) {
        double sum = constant[i], self = 0;
        for (const TEdge& edge : edges_[static_cast<std::size_t>(component[i])]) {
          const int j = place_[static_cast<std::size_t>(edge.Child)];
          const double c = forLength ? edge.Length : edge.Expansions;
          if (j == static_cast<int>(i))
            self = c;
          else if (j >= 0)
            sum += c * x[static_cast<std::size_t>(j)];
        }
        const double next = sum / (1 - self);
        if (std::abs(next - x[i]) > Converged * next) done = false;
        x[i] = next;
      }
    }
    if (!done) return TVerdict::Undecided;
  }
  return TVerdict::Finite;
}

// The Perron root of the cycle's mean matrix M, by power iteration on M + I
// (which converges on a periodic cycle too), between the Collatz-Wielandt
// bounds min and max of (Mv)_i / v_i. `verdict` says which side of 1 it lies,
// or Undecided when the work ran out first.
double TExpectation::SpectralRadius(const std::vector<int>& component, TVerdict& verdict) {
  const std::size_t k = component.size();
  std::vector<double> v(k, 1.0), w(k);
  std::size_t edges = 0;
  for (const int member : component) edges += edges_[static_cast<std::size_t>(member)].size();
  double lowest = 0, highest = std::numeric_limits<double>::infinity();
  for (int round = 0; round < MaxIterations; ++round) {
    if (!Spend(edges + k)) break;
    for (std::size_t i = 0; i < k; ++i) {
      double sum = v[i];
      for (const TEdge& edge : edges_[static_cast<std::size_t>(component[i])])
        if (const int j = place_[static_cast<std::size_t>(edge.Child)]; j >= 0)
          sum += edge.Expansions * v[static_cast<std::size_t>(j)];
      w[i] = sum;
    }
    double low = std::numeric_limits<double>::infinity(), high = 0, top = 0;
    for (std::size_t i = 0; i < k; ++i) {
      low = std::min(low, w[i] / v[i] - 1);
      high = std::max(high, w[i] / v[i] - 1);
      top = std::max(top, w[i]);
    }
    lowest = std::max(lowest, low);
    highest = std::min(highest, high);
    for (std::size_t i = 0; i < k; ++i) v[i] = w[i] / top;
    if (highest - lowest <= Tolerance * std::max(1.0, highest)) {
      verdict = (lowest + highest) / 2 >= 1 - Tolerance ? TVerdict::Runaway : TVerdict::Finite;
      break;
    }
    // A side of 1 is enough to decide, when the value itself is not needed.
    if (verdict == TVerdict::Undecided && highest < 1 - Tolerance) {
      verdict = TVerdict::Finite;
      break;
    }
  }
  // Out of work or rounds: the lower bound alone may still say runaway.
  if (verdict == TVerdict::Undecided && lowest >= 1 - Tolerance) verdict = TVerdict::Runaway;
  return std::isfinite(highest) ? (lowest + highest) / 2 : lowest;
}

// The least fixed point of q_s = mean over the rules of s of the product
// of q_t over their tags, iterated from 0 (Gauss-Seidel), which rises to it.
// A cycle whose mean is below 1 finishes surely when its children do; a
// critical one too, unless it cannot finish at all.
void TExpectation::SolveFinishing(const std::vector<int>& component, bool subcritical, bool critical) {
  bool surelyOutside = true, knownOutside = true;
  std::size_t tags = 0;
  for (const int member : component) {
    const auto s = static_cast<std::size_t>(member);
    for (std::uint32_t c = firstChoice_[s]; c < firstChoice_[s + 1]; ++c) {
      const TChoiceTags& choice = choices_[c];
      tags += choice.Count + 1;
      for (std::uint32_t t = choice.First; t < choice.First + choice.Count; ++t) {
        const auto child = static_cast<std::size_t>(choiceTags_[t].first);
        if (place_[child] >= 0) continue;
        const double q = expected_[child].FinishProbability;
        if (q < 0) knownOutside = false;
        if (q != 1) surelyOutside = false;
      }
    }
  }
  const auto set = [&](double q) {
    for (const int member : component) expected_[static_cast<std::size_t>(member)].FinishProbability = q;
  };
  if (!knownOutside) return set(-1);
  if (subcritical && surelyOutside) return set(1);
  set(0);
  // A critical cycle needs only to show which members can finish at all:
  // one round a member spreads that through the cycle.
  const int rounds = critical && surelyOutside ? static_cast<int>(component.size()) + 1 : MaxIterations;
  bool done = false;
  for (int round = 0; round < rounds && !done; ++round) {
    if (!Spend(tags)) return set(-1);
    done = true;
    for (const int member : component) {
      const auto s = static_cast<std::size_t>(member);
      double sum = 0;
      for (std::uint32_t c = firstChoice_[s]; c < firstChoice_[s + 1]; ++c) {
        const TChoiceTags& choice = choices_[c];
        double product = 1;
        for (std::uint32_t t = choice.First; t < choice.First + choice.Count && product > 0; ++t)
          product *= std::pow(expected_[static_cast<std::size_t>(choiceTags_[t].first)].FinishProbability,
                              choiceTags_[t].second);
        sum += product;
      }
      const double q = sum / static_cast<double>(firstChoice_[s + 1] - firstChoice_[s]);
      if (q - expected_[s].FinishProbability > Converged * q) done = false;
      expected_[s].FinishProbability = q;
    }
  }
  if (critical && surelyOutside)
    for (const int member : component)
      if (expected_[static_cast<std::size_t>(member)].FinishProbability > 0)
        expected_[static_cast<std::size_t>(member)].FinishProbability = 1;
}

}  // namespace rhymell::grammar
