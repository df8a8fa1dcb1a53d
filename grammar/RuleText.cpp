/*
 * Turns a rule's ops back into text, one after another: plain text is escaped, a tag is put
 * between '#' signs, and any other op is written as an action. RuleText and ActionText call each
 * other, because what an action pushes or runs is itself a rule. Both only read the grammar, and
 * the indexes they follow must be valid in it.
 */
#include "grammar/RuleText.h"

#include <variant>

namespace rhymell::grammar {

namespace {

// Puts a backslash before each character that has a meaning in rule text: a#b becomes a\#b.
void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (c == '#' || c == '[' || c == ']' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
}

void AppendModifier(std::string& out, const TModifier& modifier) {
  out.append(".").append(modifier.Name);
  if (modifier.Kind == TModifierKind::Replace)
    out.append("(").append(modifier.From).append(",").append(modifier.To).append(")");
}

}  // namespace

// Actions hold no actions, so this goes at most two rules deep.
std::string ActionText(const TGrammar& grammar, const TOp& action) {
  std::string out = "[";
  if (const auto* push = std::get_if<TPushOp>(&action)) {
    out.append(grammar.Name(push->Symbol)).append(":");
    // Pushed rules have consecutive indexes: FirstRule 4 with RuleCount 2 writes rules 4 and 5, a
    // comma between them.
    for (int r = 0; r < push->RuleCount; ++r) out.append(r ? "," : "").append(RuleText(grammar, push->FirstRule + r));
  } else if (const auto* pop = std::get_if<TPopOp>(&action)) {
    out.append(grammar.Name(pop->Symbol)).append(":POP");
  } else if (const auto* run = std::get_if<TRunOp>(&action)) {
    out.append(RuleText(grammar, run->Rule));
  }
  return out.append("]");
}

std::string RuleText(const TGrammar& grammar, int rule) {
  const TRule& r = grammar.Rules[static_cast<std::size_t>(rule)];
  std::string out;
  // A rule without ops gives an empty text.
  for (int i = 0; i < r.OpCount; ++i) {
    const TOp& op = grammar.Ops[static_cast<std::size_t>(r.FirstOp + i)];
    if (const auto* text = std::get_if<TTextOp>(&op)) {
      AppendEscaped(out, grammar.TextOf(text->Text));
    } else if (const auto* tag = std::get_if<TTagOp>(&op)) {
      out.push_back('#');
      for (int a = 0; a < tag->ActionCount; ++a)
        out.append(ActionText(grammar, grammar.Ops[static_cast<std::size_t>(tag->FirstAction + a)]));
      out.append(grammar.Name(tag->Symbol));
      for (const TModifier& modifier : grammar.ModifiersOf(*tag)) AppendModifier(out, modifier);
      out.push_back('#');
    } else {
      out.append(ActionText(grammar, op));
    }
  }
  return out;
}

}  // namespace rhymell::grammar
