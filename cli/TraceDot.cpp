// TExpansionTrace::Dot: the derivation tree as Graphviz DOT, for
// `rhymell-cli --grammar G --trace --format dot | dot -Tsvg > tree.svg`.
// Every node of the tree is one DOT node (the JSON form's nodes, one for
// one): a tag a box, a text plain, an action a hexagon; a tag's own actions
// hang from it on dashed edges. Each line of a label is the text form's
// line for it, texts quoted and cut as in messages, so that a label stays
// one readable box however long the text.
#include <variant>

#include "cli/ExpansionTrace.h"
#include "cli/JsonWriter.h"
#include "cli/TextEscape.h"
#include "generator/TextFormat.h"
#include "grammar/Budgets.h"
#include "grammar/RuleText.h"
#include "strings/Strings.h"

namespace rhymell::cli {

using namespace rhymell::grammar;

namespace {

std::string Quoted(std::string_view text) {
  std::string out;
  AppendJsonString(out, Shortened(text));
  return out;
}

// One line of a label inside a DOT string: its backslashes and quotes
// escaped as DOT requires, control characters written out, and "\l" to
// end it flush left.
void AddLine(std::string& label, std::string_view line) {
  for (const char c : EscapeControlsInMessage(line)) {
    if (c == '\\' || c == '"') label += '\\';
    label += c;
  }
  label += "\\l";
}

}  // namespace

std::string TExpansionTrace::Dot(int expansion, std::string_view text) const {
  const std::string prefix = "n" + std::to_string(expansion) + "_";
  std::string out = "  subgraph cluster_" + std::to_string(expansion) + " {\n    label=\"";
  std::string label;
  AddLine(label, Format(strings::SDotExpansion, {expansion, Quoted(text)}));
  out += label + "\";\n";
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const TNode& node = nodes_[i];
    label.clear();
    const char* shape = "box";
    if (node.Kind == TKind::Text) {
      shape = "plaintext";
      AddLine(label, Quoted(node.Text));
    } else if (node.Kind == TKind::Action) {
      shape = "hexagon";
      const std::string action = ActionText(grammar_, *node.Op);
      const bool nothing = std::holds_alternative<TPopOp>(*node.Op) && !node.Popped;
      AddLine(label, nothing ? Format(strings::SDotNothingToPop, {action}) : action);
      if (const auto* push = std::get_if<TPushOp>(node.Op)) {
        std::string values;
        for (const std::string& value : node.Values) values += (values.empty() ? "" : " ") + Quoted(value);
        AddLine(label, Format(strings::SDotSets, {Shortened(grammar_.Name(push->Symbol)), values}));
      }
    } else {
      const std::string name = Shortened(grammar_.Name(node.Symbol));
      const int rules = static_cast<int>(grammar_.OwnRules(node.Symbol).size());
      switch (node.Choice) {
        case TChoice::Rule:
          AddLine(label, Format(strings::SDotRuleChoice,
                                {name, node.Index + 1, rules, Shortened(RuleText(grammar_, node.Rule))}));
          break;
        case TChoice::Pushed:
          AddLine(label, Format(strings::SDotPushedChoice, {name, node.Index + 1}));
          break;
        default:
          AddLine(label, Format(node.Index >= 0 ? strings::SDotEmptyRules : strings::SDotNoRules, {name}));
          break;
      }
      for (const auto& [modifier, result] : node.Modifiers)
        AddLine(label, Format(strings::SDotModifier, {Shortened(modifier->Name), Quoted(result)}));
      AddLine(label, Format(strings::SDotTagText, {Quoted(node.Text)}));
    }
    const std::string id = prefix + std::to_string(i);
    out += "    " + id + " [shape=" + shape + ", label=\"" + label + "\"];\n";
    for (const std::size_t action : node.Actions)
      out += "    " + id + " -> " + prefix + std::to_string(action) + " [style=dashed];\n";
    for (const std::size_t child : node.Children) out += "    " + id + " -> " + prefix + std::to_string(child) + ";\n";
  }
  return out + "  }\n";
}

}  // namespace rhymell::cli
