#include "grammar/Findings.h"

#include <vector>

#include "grammar/Analysis.h"
#include "grammar/MessageText.h"
#include "grammar/Modifiers.h"

namespace rhymell::grammar {

namespace {

const std::vector<std::string>& KnownModifiers() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const TModifierName& modifier : ModifierNames) list.emplace_back(modifier.Name);
    return list;
  }();
  return names;
}

std::string KnownModifierList() {
  std::string list;
  for (const std::string& name : KnownModifiers()) list += (list.empty() ? "" : ", ") + name;
  return list;
}

std::string DidYouMean(const std::string& suggestion) { return "; did you mean " + Quoted(suggestion) + "?"; }

}  // namespace

std::string_view KindName(TFindingKind kind) {
  static constexpr std::string_view Names[] = {
      "missing-start", "undefined-symbol", "unreachable-symbol", "never-finishes", "empty-rules",
      "unknown-modifier", "pop-without-push", "unread-key", "warning", "runaway-recursion"};
  return Names[static_cast<std::size_t>(kind)];
}

std::string_view SeverityName(TSeverity severity) { return severity == TSeverity::Error ? "error" : "warning"; }

std::string FindingText(const TGrammar& grammar, const TFinding& finding) {
  const TPlace& place = finding.Place;
  if (place.Symbol < 0) return finding.Message;
  return PlaceText(grammar, place.Symbol, place.Rule, place.Character) + ": " + finding.Message;
}

TFinding MissingStartFinding(std::string_view origin) {
  return {TFindingKind::MissingStart,
          TSeverity::Error,
          {},
          std::string(origin),
          {},
          "the start symbol " + Quoted(origin) + " is not in the grammar; add it, or name another with --origin"};
}

TFinding UndefinedSymbolFinding(const TGrammar& grammar, int symbol, TPlace place, std::string suggestion) {
  TFinding f{TFindingKind::Undefined, TSeverity::Warning, place, std::string(grammar.Name(symbol)),
             std::move(suggestion), {}};
  // A run meets a symbol that actions set, but not before this use, or
  // after a POP: the same fault for the moment, with another cure.
  const bool setByActions = grammar.Symbols[static_cast<std::size_t>(symbol)].Pushed;
  f.Message = "the symbol " + Quoted(f.Subject) +
              (setByActions ? " has no rules at this point of the run" : " has no rules and no action sets it") +
              ", so it is written as ((" + Shortened(f.Subject) + "))" +
              (!f.Suggestion.empty() ? DidYouMean(f.Suggestion)
               : setByActions        ? "; set it before it is used"
                                     : "; define it");
  return f;
}

TFinding UnknownModifierFinding(std::string_view name, TPlace place, std::uint64_t& suggestionWork) {
  const std::string_view bare = name.substr(0, name.find('('));
  TFinding f{TFindingKind::UnknownModifier, TSeverity::Warning, place, std::string(name),
             ClosestName(bare, KnownModifiers(), suggestionWork), {}};
  f.Message = "unknown modifier " + Quoted(name) + " is written as ((." + Shortened(name) + "))" +
              (f.Suggestion.empty() ? "; the modifiers are " + KnownModifierList() : DidYouMean(f.Suggestion));
  return f;
}

TFinding LoaderWarningFinding(const TGrammar& grammar, const TLoadWarning& warning) {
  return {TFindingKind::Warning,
          TSeverity::Warning,
          TPlace{warning.Symbol, warning.Rule, warning.Character},
          std::string(grammar.Name(warning.Symbol)),
          {},
          warning.Rule > 0 ? warning.What : "the " + warning.Text};
}

}  // namespace rhymell::grammar
