// What an expansion does, step by step, for a caller that wants to see it
// (rhymell-cli --trace draws the derivation tree from these calls). The
// expander calls a listener only when one is set.
#pragma once

#include <cstddef>

#include <string>
#include <string_view>
#include <vector>

#include "grammar/Grammar.h"

namespace rhymell::grammar {

// The rule chosen when a tag starts.
struct TTagChoice {
  int Symbol = -1;
  // The index drawn among the symbol's current rules; -1 when the symbol
  // has none (it is written "((name))") and no draw was made.
  int Index = -1;
  // How many rules the index was drawn among (the draw's argument): 0 when
  // no draw was made, and for an empty array, whose draw is made all the same.
  int Of = 0;
  // The grammar rule expanded (an index into TGrammar::Rules, its ops in
  // TGrammar::Ops); -1 when the choice is a text an action pushed, or none.
  int Rule = -1;
  // The pushed text chosen, when Rule is -1 and Index is not.
  std::string_view PushedText;
};

class TExpansionListener {
 public:
  virtual ~TExpansionListener() = default;

  // A tag (or the start symbol) begins; everything until the matching
  // TagEnded belongs to it.
  virtual void TagStarted(const TTagChoice& choice) = 0;
  // Literal text of a rule, a pushed text or "((name))" is written where
  // the expansion stands (inside an action, into the action's own text).
  virtual void TextWritten(std::string_view text) = 0;
  // A modifier turned the tag's text into `result`.
  virtual void ModifierApplied(const TModifier& modifier, std::string_view result) = 0;
  // The tag ends with `text`, its modifiers applied.
  virtual void TagEnded(int symbol, std::string_view text) = 0;
  // An action begins; the text written until ActionEnded is the action's
  // own (a pushed value or a run's dropped text), never the expansion's.
  virtual void ActionStarted(const TOp& action) = 0;
  virtual void ActionEnded(const TOp& action) = 0;
  // A push put `values` on top of the symbol's rules; a pop removed the top
  // (undone tag pushes are pops too).
  virtual void Pushed(int symbol, const std::vector<std::string>& values) = 0;
  // The bytes the listener holds for the expansion: they count against the
  // expansion's one memory budget beside the expander's own.
  virtual std::size_t HeldBytes() const { return 0; }
  virtual void Popped(int symbol) = 0;
};

}  // namespace rhymell::grammar
