// The base English modifiers, applied in place to an expanded text. They
// follow the reference implementation character for character, including
// its view of text as UTF-16 code units: only a first letter in the Basic
// Multilingual Plane is capitalised, and capitalizeAll and the English
// endings look at ASCII letters only.
#pragma once

#include <string>

#include "grammar/Grammar.h"

namespace rhymell::grammar {

// Applies `modifier` to `text`; `scratch` is working space reused between calls.
void ApplyModifier(const TModifier& modifier, std::string& text, std::string& scratch);

}  // namespace rhymell::grammar
