// What --symbols says about the expected size of a grammar's expansions
// (grammar/Expectation.h): each symbol's figures as a piece of its line and
// as JSON members. The runaway-recursion findings of --check are worded with
// the other findings (grammar/Findings.h).
#pragma once

#include <string>
#include <vector>

#include "cli/JsonWriter.h"
#include "grammar/Expectation.h"
#include "grammar/Grammar.h"

namespace rhymell::cli {

// "; expected 3 expansions, 12.5 characters", or what stands in their place.
std::string ExpectedSizeText(const grammar::TGrammar& grammar, const grammar::TExpectation& expectation, int symbol);

// expected_size, expected_expansions, expected_length, length_is_estimate,
// finish_probability, runaway_cycle and depends_on_key.
void AddExpectedSizeJson(TJsonWriter& item, const grammar::TGrammar& grammar, const grammar::TExpectation& expectation,
                         int symbol);

}  // namespace rhymell::cli
