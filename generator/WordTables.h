// The whole vocabulary of the poem generator. Every pick is by index, so the
// order of the entries is part of the data: a seed reproduces a poem only with
// the entries exactly as they stand here.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace rhymell {

struct TTitle {
  std::string_view Title;    // shown in the title list and the run's header
  std::string_view Noun;     // ends every first body line of this title
  std::string_view Closing;  // the indented last line of every version
};

inline constexpr std::array<TTitle, 21> Titles{{
    {"To Rembrandt", "windmills", "A simple brush"},
    {"Waiting For The Patient", "ethers", "Waiting"},
    {"The Prophet", "visions", "Then a word"},
    {"Listerine", "breaths", "Plastic society"},
    {"Newport", "sails", "Docks - yatches - luxuries or eras gone by"},
    {"Existence", "seas", "In the beginning?"},
    {"Summer In Watts", "flames", "Tar-street neon - and the night"},
    {"To Guinevere - Lady Of The Lake", "mists", "Merlin again"},
    {"Noon In Calcutta", "hazes", "Emaciated dark forms strewn like garbage"},
    {"West Harbor", "fog", "A solitary gull slices through"},
    {"A New England Barn", "fragrances", "Rusted pitchforks"},
    {"A Child's Microscope", "creations", "The wonderful amoeba"},
    {"A Group Portrait", "bundles", "Christmas"},
    {"The Milky Way", "cosmos", "A gooey mess"},
    {"Tombstone", "sorrow", "Rubbings"},
    {"Life At The End Of A Branch", "leaves", "Swirling to the ground"},
    {"Seashells And Things", "waves", "Dribble-dribble-dribble castle"},
    {"A Beaver Pond", "reeds", "Thwack"},
    {"My Memory", "children", "Gardens of verse"},
    {"Einstein", "thought", "Somehow through this - an understanding of a superior order"},
    {"Terrorists", "bombs", "Innocent lives"},
}};

inline constexpr std::array<std::string_view, 10> Adjectives{
    "fleeting", "crimson", "silent", "sensate", "pliant", "gloomy", "pallid", "inky", "frozen", "lazy",
};

inline constexpr std::array<std::string_view, 10> Prepositions{
    "of", "on", "under", "above", "below", "in", "with", "by", "for", "through",
};

inline constexpr std::array<std::string_view, 15> VerbPhrases{
    "billow in",  "glitter with", "flutter by",     "drift with", "flow into", "ponder about", "waft by", "quiver with",
    "hover over", "gleam like",   "wander through", "slumber in", "dart by",   "evolve into",  "sing to",
};

// The four tables a run draws from, as views. The generator takes them as a
// value so that rhymell-cli can run a file's words; the built-in set is the
// default everywhere, and its views cost nothing to pass.
struct TWordTables {
  std::span<const TTitle> Titles;
  std::span<const std::string_view> Adjectives;
  std::span<const std::string_view> Prepositions;
  std::span<const std::string_view> VerbPhrases;
};

inline constexpr TWordTables BuiltInWordTables{Titles, Adjectives, Prepositions, VerbPhrases};

}  // namespace rhymell
