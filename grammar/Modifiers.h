// The base English modifiers, applied in place to an expanded text. They
// follow the reference implementation character for character, including
// its view of text as UTF-16 code units: only a first letter in the Basic
// Multilingual Plane is capitalised, and capitalizeAll and the English
// endings look at ASCII letters only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "grammar/Grammar.h"

namespace rhymell::grammar {

// The size of `text` after `modifier`, or more (at most `limit` + 1 when it
// would exceed `limit`): known before anything is allocated.
std::size_t ModifiedSize(const TModifier& modifier, std::string_view text, std::size_t limit);

// The most bytes a modifier of these kinds adds to any text (ModifiedSize
// for them is the text's size plus this): the English endings and the
// article add at most three; the upper case of one character takes at most
// three UTF-16 units of three bytes each. Inline, for the expander's short
// path.
constexpr std::size_t MostBytesAdded(TModifierKind kind) { return kind == TModifierKind::Capitalize ? 9 : 3; }

// Applies `modifier` to `text`; `scratch` is working space reused between calls.
void ApplyModifier(const TModifier& modifier, std::string& text, std::string& scratch);

// What the modifier a puts before `text`: "a " or "an ".
std::string_view ArticleFor(std::string_view text);

// Applies `modifier` to the end of `text`, from `start` on, where it can be
// done there (capitalize of an ASCII letter, capitalizeAll, s, ed: the rest
// of `text` stays as it is); returns false, `text` untouched, for the others.
bool ApplyModifierAtEnd(const TModifier& modifier, std::string& text, std::size_t start);

}  // namespace rhymell::grammar
