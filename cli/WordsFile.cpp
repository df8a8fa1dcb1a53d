/*
 * Turns a words file into checked tables and writes tables back in the same form. Reading goes
 * from bytes to a JSON document, then through shape and size checks, and each accepted string goes
 * through the TWordsFile's Keep before its view enters a table. The first problem throws a
 * TWordsFileError that names the file and, where there is one, the member. The two name arrays are
 * shared by both directions, so their order matters to the parser and the writer alike.
 */
#include "cli/WordsFile.h"

#include <nlohmann/json.hpp>
#include <set>

#include "cli/InputFile.h"
#include "cli/JsonWriter.h"
#include "cli/TextEscape.h"
#include "grammar/JsonSyntax.h"
#include "grammar/MessageText.h"
#include "text/Utf8.h"

namespace rhymell::cli {

using grammar::JsonNumberRangeMessage;
using grammar::JsonSyntaxMessage;
using nlohmann::json;

namespace {

// The members of the document and of each title, in the order --dump-words
// writes them.
constexpr std::string_view WordTableNames[] = {"adjectives", "prepositions", "verbs"};
constexpr std::string_view TitleFields[] = {"title", "noun", "closing"};

// A control character, or a line or paragraph separator, would break the
// poem's lines (UTF-8 itself the parser has checked). Returns its offset.
std::size_t FindLineBreaker(std::string_view text) {
  // Moves by whole characters, so the offset is that of the offending character's first byte,
  // counted from 0: a tab in "a\tb" gives 1.
  for (std::size_t i = 0; i < text.size();) {
    const text::TUtf8Char c = text::NextChar(text, i);
    if (c.CodePoint < 0x20 || c.CodePoint == 0x7F || text::IsC1Control(c.CodePoint) ||
        text::IsLineSeparator(c.CodePoint))
      return i;
    i += c.Length;
  }
  return std::string_view::npos;
}

}  // namespace

// Fills one TWordsFile in a single Parse call. It holds references to the file and the name, so
// both must outlive it.
class TWordsFileParser {
 public:
  TWordsFileParser(TWordsFile& file, const std::string& name) : file_(file), name_(name) {}

  void Parse(std::string_view text) {
    const json document = ParseJson(text);
    if (!document.is_object()) Fail("", std::string("the document is ") + TypeName(document) + ", not an object");
    // Unknown members are looked for before missing ones, so a misspelt "adjectivs" is reported
    // under the name the user typed and not as a missing "adjectives".
    for (const auto& [key, value] : document.items())
      if (key != "titles" && key != WordTableNames[0] && key != WordTableNames[1] && key != WordTableNames[2])
        Fail(EscapeControls(key), "unknown member; a words file has titles, adjectives, prepositions and verbs");
    const json& titles = Table(document, "titles");
    for (std::size_t i = 0; i < titles.size(); ++i) AddTitle(titles[i], "titles[" + std::to_string(i) + "]");
    AddWords(Table(document, "adjectives"), "adjectives", file_.adjectives_);
    AddWords(Table(document, "prepositions"), "prepositions", file_.prepositions_);
    AddWords(Table(document, "verbs"), "verbs", file_.verbPhrases_);
  }

 private:
  // An empty `member` stands for the document as a whole and drops out of the message; otherwise
  // it reads like "words.json: titles[2].noun: missing".
  [[noreturn]] void Fail(const std::string& member, const std::string& problem) const {
    throw TWordsFileError(name_ + ": " + (member.empty() ? "" : member + ": ") + problem);
  }

  static std::string TypeName(const json& value) {
    const std::string type = value.type_name();
    return (type == "array" || type == "object" ? "an " : "a ") + type;
  }

  json ParseJson(std::string_view text) const {
    // Duplicate members would otherwise be dropped without a word.
    std::vector<std::set<std::string>> keys;
    // `keys` holds one set for each object now open, the innermost last. Two titles may therefore
    // both have a "noun", while a second "noun" within one title fails.
    const json::parser_callback_t noDuplicates = [&](int, json::parse_event_t event, json& parsed) {
      if (event == json::parse_event_t::object_start) keys.emplace_back();
      if (event == json::parse_event_t::object_end) keys.pop_back();
      if (event == json::parse_event_t::key && !keys.back().insert(parsed.get<std::string>()).second)
        Fail(EscapeControls(parsed.get<std::string>()), "appears twice in the same object");
      // True keeps the parsed value; false would make the parser discard it.
      return true;
    };
    try {
      return json::parse(text, noDuplicates);
    } catch (const json::parse_error& error) {
      // The reader counts the byte it stopped at from 1.
      throw TWordsFileError(name_ + ": " + JsonSyntaxMessage(text, error.byte > 0 ? error.byte - 1 : 0));
    } catch (const json::out_of_range&) {
      // Reached for a number no double can hold, such as 1e999, wherever it stands in the
      // document.
      Fail("", JsonNumberRangeMessage());
    }
  }

  // Returns a reference into `document`, which must stay alive while the table is read. The result
  // is an array of 1 to MaxTableEntries entries, whose own types are still unchecked.
  const json& Table(const json& document, const std::string& member) const {
    const auto found = document.find(member);
    if (found == document.end()) Fail(member, "missing");
    if (!found->is_array()) Fail(member, "is " + TypeName(*found) + ", not an array");
    if (found->empty()) Fail(member, "is empty; give at least one entry");
    if (found->size() > MaxTableEntries)
      Fail(member, "has " + std::to_string(found->size()) + " entries; at most " + std::to_string(MaxTableEntries));
    return *found;
  }

  std::string_view Text(const json& value, const std::string& member) const {
    if (!value.is_string()) Fail(member, "is " + TypeName(value) + ", not a string");
    const auto& text = value.get_ref<const std::string&>();
    // The limit counts UTF-8 bytes and not characters, so "é" uses two.
    if (text.size() > MaxWordBytes)
      Fail(member, "is " + std::to_string(text.size()) + " bytes long; at most " + std::to_string(MaxWordBytes));
    if (const auto at = FindLineBreaker(text); at != std::string_view::npos)
      Fail(member, "holds a line break or other control character at byte " + std::to_string(at));
    // The tables outlive the JSON document, which is gone when Parse returns, so they take the
    // view Keep returns and not one of `text`.
    return file_.Keep(text);
  }

  void AddTitle(const json& value, const std::string& member) {
    if (!value.is_object()) Fail(member, "is " + TypeName(value) + ", not an object with title, noun and closing");
    for (const auto& [key, field] : value.items())
      if (key != TitleFields[0] && key != TitleFields[1] && key != TitleFields[2])
        Fail(member + "." + EscapeControls(key), "unknown member; a title has title, noun and closing");
    std::string_view texts[3];
    for (std::size_t i = 0; i < 3; ++i) {
      const std::string field = member + "." + std::string(TitleFields[i]);
      const auto found = value.find(std::string(TitleFields[i]));
      if (found == value.end()) Fail(field, "missing");
      texts[i] = Text(*found, field);
    }
    // Reached only when all three texts have passed, so no partial title is added. The indexes
    // follow TitleFields: reordering that array would swap texts here and in WordsFileText.
    file_.titles_.push_back({texts[0], texts[1], texts[2]});
  }

  void AddWords(const json& table, const std::string& member, std::vector<std::string_view>& words) {
    for (std::size_t i = 0; i < table.size(); ++i)
      words.push_back(Text(table[i], member + "[" + std::to_string(i) + "]"));
  }

  TWordsFile& file_;
  const std::string& name_;
};

TWordsFile TWordsFile::Parse(std::string_view text, const std::string& name) {
  // Checked here as well as in Read's call to ReadInputFile, so that a text passed in directly
  // meets the same limit before it is parsed.
  if (text.size() > MaxWordsFileBytes)
    throw TWordsFileError(name + ": the file is larger than " + grammar::MemoryText(MaxWordsFileBytes));
  TWordsFile file;
  TWordsFileParser(file, name).Parse(text);
  return file;
}

TWordsFile TWordsFile::Read(const std::string& path) {
  return Parse(ReadInputFile(path, MaxWordsFileBytes), DisplayName(path));
}

// Each title takes a line of its own, while each word table is one line however long. The limits
// of the parser are not applied here.
std::string WordsFileText(const TWordTables& tables) {
  std::string text;
  TJsonWriter json(text);
  json.BeginObject(TJsonWriter::TLayout::Lines).Key("titles").BeginArray(TJsonWriter::TLayout::Lines);
  for (const TTitle& title : tables.Titles) {
    const std::string_view fields[] = {title.Title, title.Noun, title.Closing};
    json.BeginObject();
    for (std::size_t f = 0; f < 3; ++f) json.Key(TitleFields[f]).String(fields[f]);
    json.EndObject();
  }
  json.EndArray();
  // Runs parallel to WordTableNames, which pairs "verbs" with VerbPhrases; a change of order in
  // one needs the same change in the other.
  const std::span<const std::string_view> words[] = {tables.Adjectives, tables.Prepositions, tables.VerbPhrases};
  for (std::size_t t = 0; t < 3; ++t) {
    json.Key(WordTableNames[t]).BeginArray();
    for (const std::string_view word : words[t]) json.String(word);
    json.EndArray();
  }
  json.EndObject().Finish();
  return text;
}

// A text shorter than TOutputStream::FlushAt may still sit in the buffer of `out` on return, and
// its destructor does not flush, so the caller has to.
void WriteWordsFile(const TWordTables& tables, TOutputStream& out) { out.Write(WordsFileText(tables)); }

}  // namespace rhymell::cli
