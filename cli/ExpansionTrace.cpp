#include "cli/ExpansionTrace.h"

#include <nlohmann/json.hpp>
#include <variant>

#include "grammar/Expander.h"
#include "grammar/RuleText.h"

namespace rhymell::cli {

using namespace rhymell::grammar;

namespace {

// A JSON string literal; texts are UTF-8, as the grammar's JSON was.
std::string Quote(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The trees are written without recursion: a stack of what is still to be
// written, each a literal or a node with its depth.
struct TItem {
  std::string Literal;
  std::size_t Node = 0;
  int Depth = 0;
  bool IsNode = false;
};

constexpr int MaxIndent = 100;

void PushList(std::vector<TItem>& stack, const std::vector<std::size_t>& nodes, int depth, bool commas) {
  for (std::size_t i = nodes.size(); i-- > 0;) {
    stack.push_back(TItem{{}, nodes[i], depth, true});
    if (commas && i > 0) stack.push_back(TItem{","});
  }
}

}  // namespace

// Writes the tree from its first node on, without recursion: `write(node,
// depth, out, stack)` writes what a node begins with and pushes what follows
// it (its lists and its closing text), last first. JSON and the text form
// differ only in that. The text grows within the memory budget.
template <class TWrite>
std::string TExpansionTrace::Walk(TWrite write) const {
  std::string out;
  std::size_t counted = 0;
  std::vector<TItem> stack;
  if (!nodes_.empty()) stack.push_back(TItem{{}, 0, 0, true});
  while (!stack.empty()) {
    TItem item = std::move(stack.back());
    stack.pop_back();
    if (item.IsNode)
      write(nodes_[item.Node], item.Depth, out, stack);
    else
      out += item.Literal;
    if (HeapBytes(out.capacity()) > counted) {
      Charge(HeapBytes(out.capacity()) - counted);
      counted = HeapBytes(out.capacity());
    }
  }
  memory_.Release(counted);
  return out;
}

TExpansionTrace::TExpansionTrace(const TGrammar& grammar, std::size_t memoryBudget)
    : grammar_(grammar), tagOfAction_(grammar.Ops.size(), -1), memory_(memoryBudget, grammar.Bytes) {
  for (std::size_t i = 0; i < grammar.Ops.size(); ++i)
    if (const auto* tag = std::get_if<TTagOp>(&grammar.Ops[i]))
      for (int a = 0; a < tag->ActionCount; ++a)
        tagOfAction_[static_cast<std::size_t>(tag->FirstAction + a)] = static_cast<int>(i);
}

void TExpansionTrace::Clear() {
  nodes_.clear();
  open_.clear();
  textBytes_ = 0;
  memory_ =
      TMemoryMeter(memory_.Budget(), grammar_.Bytes + tagOfAction_.capacity() * sizeof(int) +
                                         nodes_.capacity() * sizeof(TNode) + open_.capacity() * sizeof(std::size_t));
}

void TExpansionTrace::Charge(std::size_t bytes) const {
  try {
    memory_.Charge(bytes);
  } catch (const TBudgetError& error) {
    throw TExpansionError(std::string(error.what()) + " in the trace; trace a part of the grammar (--origin) instead");
  }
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

std::string TExpansionTrace::Json() const {
  return Walk([&](const TNode& node, int, std::string& out, std::vector<TItem>& stack) {
    if (node.Kind == TKind::Text) {
      out += "{\"text\":" + Quote(node.Text) + "}";
      return;
    }
    if (node.Kind == TKind::Action) {
      out += "{\"action\":" + Quote(ActionText(grammar_, *node.Op));
      if (std::holds_alternative<TPopOp>(*node.Op))
        out += std::string(",\"popped\":") + (node.Popped ? "true" : "false");
      if (std::holds_alternative<TPushOp>(*node.Op)) {
        out += ",\"values\":[";
        for (std::size_t i = 0; i < node.Values.size(); ++i) out += (i ? "," : "") + Quote(node.Values[i]);
        out += "]";
      }
      out += ",\"children\":[";
      stack.push_back(TItem{"]}"});
      PushList(stack, node.Children, 0, true);
      return;
    }
    out += "{\"symbol\":" + Quote(grammar_.Name(node.Symbol));
    switch (node.Choice) {
      case TChoice::Rule:
        out += ",\"choice\":\"rule\",\"index\":" + std::to_string(node.Index + 1) +
               ",\"of\":" + std::to_string(grammar_.OwnRules(node.Symbol).size()) +
               ",\"rule\":" + Quote(RuleText(grammar_, node.Rule));
        break;
      case TChoice::Pushed:
        out += ",\"choice\":\"pushed\",\"index\":" + std::to_string(node.Index + 1);
        break;
      default:
        out += ",\"choice\":\"none\"";
        break;
    }
    std::string tail = "],\"modifiers\":[";
    for (std::size_t i = 0; i < node.Modifiers.size(); ++i) {
      std::string name = node.Modifiers[i].first->Name;
      tail += (i ? "," : "") + std::string("{\"modifier\":") + Quote(name) +
              ",\"text\":" + Quote(node.Modifiers[i].second) + "}";
    }
    tail += "],\"text\":" + Quote(node.Text) + "}";
    out += ",\"actions\":[";
    stack.push_back(TItem{tail});
    PushList(stack, node.Children, 0, true);
    stack.push_back(TItem{"],\"children\":["});
    PushList(stack, node.Actions, 0, true);
  });
}

std::string TExpansionTrace::Text() const {
  return Walk([&](const TNode& node, int depth, std::string& out, std::vector<TItem>& stack) {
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
        stack.push_back(TItem{values + "\n"});
      }
      PushList(stack, node.Children, depth + 1, false);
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
    stack.push_back(TItem{tail});
    PushList(stack, node.Children, depth + 1, false);
    PushList(stack, node.Actions, depth + 1, false);
  });
}

}  // namespace rhymell::cli
