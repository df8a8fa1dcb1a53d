#include "cli/ExpansionTrace.h"

#include <functional>
#include <variant>

#include "cli/JsonWriter.h"

#include "grammar/Expander.h"
#include "grammar/RuleText.h"

namespace rhymell::cli {

using namespace rhymell::grammar;

namespace {

// A text of the tree as the text form shows it: as a JSON string literal.
std::string Quote(std::string_view text) {
  std::string out;
  AppendJsonString(out, text);
  return out;
}

constexpr int MaxIndent = 100;

}  // namespace

// The trees are written without recursion: a stack of steps still to take,
// last first, each writing a node's start and pushing what follows it (its
// lists and its end). The text grows within the memory budget.
void TExpansionTrace::RunSteps(TSteps& steps, const std::string& out) const {
  std::size_t counted = 0;
  while (!steps.empty()) {
    const std::function<void()> step = std::move(steps.back());
    steps.pop_back();
    step();
    if (HeapBytes(out.capacity()) > counted) {
      Charge(HeapBytes(out.capacity()) - counted);
      counted = HeapBytes(out.capacity());
    }
  }
  held_ -= counted;
}

TExpansionTrace::TExpansionTrace(const TGrammar& grammar, std::size_t memoryBudget,
                                 std::function<std::size_t()> heldInAll)
    : grammar_(grammar), tagOfAction_(grammar.Ops.size(), -1), budget_(memoryBudget), heldInAll_(std::move(heldInAll)) {
  for (std::size_t i = 0; i < grammar.Ops.size(); ++i)
    if (const auto* tag = std::get_if<TTagOp>(&grammar.Ops[i]))
      for (int a = 0; a < tag->ActionCount; ++a)
        tagOfAction_[static_cast<std::size_t>(tag->FirstAction + a)] = static_cast<int>(i);
}

void TExpansionTrace::Clear() {
  nodes_.clear();
  open_.clear();
  textBytes_ = 0;
  held_ = tagOfAction_.capacity() * sizeof(int) + nodes_.capacity() * sizeof(TNode) +
          open_.capacity() * sizeof(std::size_t);
}

void TExpansionTrace::Charge(std::size_t bytes) const {
  held_ += bytes;
  if (heldInAll_() > budget_)
    throw TExpansionError(MemoryBudgetText(budget_) +
                          " ran out in the trace; trace a part of the grammar (--origin) instead");
}

// A text the trace keeps: its bytes as allocated count against the budget.
void TExpansionTrace::Keep(std::size_t bytes) {
  Charge(HeapBytes(bytes));
  textBytes_ += bytes;
  if (textBytes_ > MaxTextBytes)
    throw TExpansionError("the trace holds more than " + std::to_string(MaxTextBytes >> 20) +
                          " MiB of text; trace a part of the grammar (--origin) instead");
}

std::size_t TExpansionTrace::Add(TNode node) {
  if (nodes_.size() >= MaxNodes)
    throw TExpansionError("the trace passes " + std::to_string(MaxNodes) +
                          " nodes; trace a part of the grammar (--origin) instead");
  const std::size_t capacity = nodes_.capacity();
  nodes_.push_back(std::move(node));
  if (nodes_.capacity() != capacity) Charge((nodes_.capacity() - capacity) * sizeof(TNode));
  // Its place in its parent's list (which grows by doubling) and on the stack of open nodes.
  Charge(3 * sizeof(std::size_t));
  const std::size_t index = nodes_.size() - 1;
  if (index == 0) return index;
  // A tag's own actions are kept apart from what it writes.
  TNode& parent = Top();
  if (nodes_[index].Kind == TKind::Action && parent.Kind == TKind::Tag && parent.Choice == TChoice::Pending)
    parent.Actions.push_back(index);
  else
    parent.Children.push_back(index);
  return index;
}

// The tag's actions, if any, came first (ActionStarted opened the tag's node).
void TExpansionTrace::TagStarted(const TTagChoice& choice) {
  if (open_.empty() || Top().Kind != TKind::Tag || Top().Choice != TChoice::Pending) {
    TNode tag;
    tag.Kind = TKind::Tag;
    open_.push_back(Add(std::move(tag)));
  }
  TNode& tag = Top();
  tag.Symbol = choice.Symbol;
  tag.Index = choice.Index;
  tag.Rule = choice.Rule;
  // A pushed text is a view of a string (never null); an empty array's choice has none.
  tag.Choice = choice.Rule >= 0 ? TChoice::Rule : choice.PushedText.data() != nullptr ? TChoice::Pushed : TChoice::None;
}

void TExpansionTrace::TextWritten(std::string_view text) {
  Keep(text.size());
  TNode node;
  node.Text = text;
  Add(std::move(node));
}

void TExpansionTrace::ModifierApplied(const TModifier& modifier, std::string_view result) {
  Keep(result.size());
  Charge(2 * sizeof(std::pair<const TModifier*, std::string>));
  Top().Modifiers.emplace_back(&modifier, std::string(result));
}

void TExpansionTrace::TagEnded(int, std::string_view text) {
  Keep(text.size());
  Top().Text = text;
  open_.pop_back();
}

void TExpansionTrace::ActionStarted(const TOp& action) {
  const auto op = static_cast<std::size_t>(&action - grammar_.Ops.data());
  const int owner = tagOfAction_[op];
  // The first action of a tag opens the tag's node.
  if (owner >= 0 &&
      std::get<TTagOp>(grammar_.Ops[static_cast<std::size_t>(owner)]).FirstAction == static_cast<int>(op)) {
    TNode tag;
    tag.Kind = TKind::Tag;
    open_.push_back(Add(std::move(tag)));
  }
  TNode node;
  node.Kind = TKind::Action;
  node.Op = &action;
  open_.push_back(Add(std::move(node)));
}

void TExpansionTrace::ActionEnded(const TOp&) { open_.pop_back(); }

void TExpansionTrace::Pushed(int, const std::vector<std::string>& values) {
  for (const std::string& value : values) Keep(value.size());
  Charge(values.size() * sizeof(std::string));
  Top().Values = values;
}

// Tags undo their pushes with pops of their own, after their text; only a
// POP action's pop is shown.
void TExpansionTrace::Popped(int) {
  if (Top().Kind == TKind::Action && std::holds_alternative<TPopOp>(*Top().Op)) Top().Popped = true;
}

// The JSON form is written by the one JSON writer, from the first node on
// without recursion: a stack of what is still to be written, each a node or
// a step that closes one, last first.
std::string TExpansionTrace::Json() const {
  std::string out;
  TJsonWriter json(out);
  TSteps stack;
  std::function<void(std::size_t)> writeNode;
  const auto pushNodes = [&](const std::vector<std::size_t>& nodes) {
    for (std::size_t i = nodes.size(); i-- > 0;) stack.push_back([&writeNode, n = nodes[i]] { writeNode(n); });
  };
  writeNode = [&](std::size_t index) {
    const TNode& node = nodes_[index];
    json.BeginObject();
    if (node.Kind == TKind::Text) {
      json.Key("text").String(node.Text).EndObject();
      return;
    }
    if (node.Kind == TKind::Action) {
      json.Key("action").String(ActionText(grammar_, *node.Op));
      if (std::holds_alternative<TPopOp>(*node.Op)) json.Key("popped").Bool(node.Popped);
      if (std::holds_alternative<TPushOp>(*node.Op)) {
        json.Key("values").BeginArray();
        for (const std::string& value : node.Values) json.String(value);
        json.EndArray();
      }
      json.Key("children").BeginArray();
      stack.push_back([&] { json.EndArray().EndObject(); });
      pushNodes(node.Children);
      return;
    }
    json.Key("symbol").String(grammar_.Name(node.Symbol));
    switch (node.Choice) {
      case TChoice::Rule:
        json.Key("choice").String("rule").Key("index").Integer(node.Index + 1);
        json.Key("of").Integer(static_cast<std::int64_t>(grammar_.OwnRules(node.Symbol).size()));
        json.Key("rule").String(RuleText(grammar_, node.Rule));
        break;
      case TChoice::Pushed:
        json.Key("choice").String("pushed").Key("index").Integer(node.Index + 1);
        break;
      default:
        json.Key("choice").String("none");
        break;
    }
    json.Key("actions").BeginArray();
    stack.push_back([&json, &node] {
      json.EndArray().Key("modifiers").BeginArray();
      for (const auto& [modifier, text] : node.Modifiers)
        json.BeginObject().Key("modifier").String(modifier->Name).Key("text").String(text).EndObject();
      json.EndArray().Key("text").String(node.Text).EndObject();
    });
    pushNodes(node.Children);
    stack.push_back([&] { json.EndArray().Key("children").BeginArray(); });
    pushNodes(node.Actions);
  };
  if (!nodes_.empty()) stack.push_back([&] { writeNode(0); });
  RunSteps(stack, out);
  return out;
}

std::string TExpansionTrace::Text() const {
  std::string out;
  TSteps steps;
  const auto later = [&](std::string text) { steps.push_back([&out, text = std::move(text)] { out += text; }); };
  std::function<void(std::size_t, int)> writeNode;
  const auto pushNodes = [&](const std::vector<std::size_t>& nodes, int depth) {
    for (std::size_t i = nodes.size(); i-- > 0;)
      steps.push_back([&writeNode, n = nodes[i], depth] { writeNode(n, depth); });
  };
  writeNode = [&](std::size_t index, int depth) {
    const TNode& node = nodes_[index];
    // Past MaxIndent levels the lines say their level rather than grow.
    const std::string indent = depth <= MaxIndent
                                   ? std::string(static_cast<std::size_t>(depth) * 2, ' ')
                                   : std::string(MaxIndent * 2, ' ') + "(level " + std::to_string(depth) + ") ";
    const std::string inner = indent + "  ";
    if (node.Kind == TKind::Text) {
      out += indent + Quote(node.Text) + "\n";
      return;
    }
    if (node.Kind == TKind::Action) {
      out += indent + ActionText(grammar_, *node.Op);
      if (std::holds_alternative<TPopOp>(*node.Op) && !node.Popped) out += " (nothing to pop)";
      out += "\n";
      if (std::holds_alternative<TPushOp>(*node.Op)) {
        std::string values = inner + "sets " + std::string(grammar_.Name(std::get<TPushOp>(*node.Op).Symbol)) + ":";
        for (const std::string& value : node.Values) values += " " + Quote(value);
        later(values + "\n");
      }
      pushNodes(node.Children, depth + 1);
      return;
    }
    out += indent + "#" + std::string(grammar_.Name(node.Symbol)) + "# ";
    switch (node.Choice) {
      case TChoice::Rule:
        out += "rule " + std::to_string(node.Index + 1) + " of " +
               std::to_string(grammar_.OwnRules(node.Symbol).size()) + ": " + RuleText(grammar_, node.Rule) + "\n";
        break;
      case TChoice::Pushed:
        out += "value " + std::to_string(node.Index + 1) + " set by an action\n";
        break;
      default:
        out += node.Index >= 0 ? "an empty array of rules\n" : "no rules\n";
        break;
    }
    std::string tail;
    for (const auto& [modifier, text] : node.Modifiers)
      tail += inner + "." + modifier->Name + " gives " + Quote(text) + "\n";
    tail += inner + "= " + Quote(node.Text) + "\n";
    later(std::move(tail));
    pushNodes(node.Children, depth + 1);
    pushNodes(node.Actions, depth + 1);
  };
  if (!nodes_.empty()) pushNodes({0}, 0);
  RunSteps(steps, out);
  return out;
}

}  // namespace rhymell::cli
