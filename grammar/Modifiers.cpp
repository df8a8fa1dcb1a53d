#include "grammar/Modifiers.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

#include "grammar/UpperCase.h"

namespace rhymell::grammar {

namespace {

bool IsVowel(char c) {
  switch (c) {
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u':
    case 'A':
    case 'E':
    case 'I':
    case 'O':
    case 'U':
      return true;
    default:
      return false;
  }
}

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The first UTF-16 code unit in upper case, full mapping ("ß" -> "SS"). A
// character outside the BMP starts with a surrogate, which has no case.
void Capitalize(std::string& text, std::string& scratch) {
  if (text.empty()) return;
  if (static_cast<unsigned char>(text[0]) < 0x80) {
    text[0] = AsciiUpper(text[0]);
    return;
  }
  std::size_t length = 0;
  UChar32 cp = 0;
  U8_NEXT_OR_FFFD(text.data(), length, text.size(), cp);
  if (cp >= 0x10000 || !UpperCase(static_cast<char16_t>(cp), scratch)) return;
  text.replace(0, length, scratch);
}

// The modifiers below work on the text from `start` on, so that the
// expander can apply them where the text stands, at the end of its output.

// Every ASCII letter or digit that follows anything else is upper-cased.
void CapitalizeAll(std::string& text, std::size_t start) {
  bool next = true;
  for (std::size_t i = start; i < text.size(); ++i) {
    char& c = text[i];
    if (!IsAsciiAlnum(c)) {
      next = true;
    } else if (next) {
      c = AsciiUpper(c);
      next = false;
    }
  }
}

void Plural(std::string& text, std::size_t start) {
  const std::size_t n = text.size() - start;
  const char last = n ? text.back() : '\0';
  if (last == 's' || last == 'h' || last == 'x') {
    text.append("es");
  } else if (last == 'y' && !(n >= 2 && IsVowel(text[text.size() - 2]))) {
    text.pop_back();
    text.append("ies");
  } else {
    text.push_back('s');
  }
}

void Past(std::string& text, std::size_t start) {
  const std::size_t n = text.size() - start;
  const char last = n ? text.back() : '\0';
  if (last == 'e') {
    text.push_back('d');
  } else if (last == 'y' && !(n >= 2 && IsVowel(text[text.size() - 2]))) {
    text.pop_back();
    text.append("ied");
  } else if (last == 'y') {
    text.push_back('d');
  } else {
    text.append("ed");
  }
}

void Article(std::string& text, std::string& scratch) {
  scratch.assign(ArticleFor(text));
  scratch.append(text);
  text.swap(scratch);
}

// The plural of the text up to the first space; the rest follows after one space.
void FirstPlural(std::string& text, std::string& scratch) {
  const std::size_t space = text.find(' ');
  scratch.assign(text, 0, space);
  Plural(scratch, 0);
  scratch.push_back(' ');
  if (space != std::string::npos) scratch.append(text, space + 1);
  text.swap(scratch);
}

// Every occurrence of `from`, left to right; in `to`, $$ $& $` $' stand for
// a dollar sign, the match, the text before it and the text after it.
void Replace(const TModifier& modifier, std::string& text, std::string& scratch) {
  scratch.clear();
  std::size_t done = 0;
  for (std::size_t at = text.find(modifier.From); at != std::string::npos; at = text.find(modifier.From, done)) {
    scratch.append(text, done, at - done);
    const std::string_view to = modifier.To;
    for (std::size_t i = 0; i < to.size(); ++i) {
      const char next = i + 1 < to.size() ? to[i + 1] : '\0';
      if (to[i] != '$' || (next != '$' && next != '&' && next != '`' && next != '\'')) {
        scratch.push_back(to[i]);
        continue;
      }
      if (next == '$') scratch.push_back('$');
      if (next == '&') scratch.append(modifier.From);
      if (next == '`') scratch.append(text, 0, at);
      if (next == '\'') scratch.append(text, at + modifier.From.size());
      ++i;
    }
    done = at + modifier.From.size();
  }
  if (done == 0) return;
  scratch.append(text, done);
  text.swap(scratch);
}

// The size of replace's result: each match's replacement, with $& $` $'
// standing for the match, the text before and the text after it.
std::size_t ReplacedSize(const TModifier& modifier, std::string_view text, std::size_t limit) {
  const std::string_view to = modifier.To;
  const std::size_t from = modifier.From.size();
  std::size_t size = text.size();
  for (std::size_t at = text.find(modifier.From); at != std::string_view::npos;
       at = text.find(modifier.From, at + from)) {
    std::size_t replacement = 0;
    for (std::size_t i = 0; i < to.size(); ++i) {
      const char next = i + 1 < to.size() ? to[i + 1] : '\0';
      if (to[i] != '$') {
        ++replacement;
        continue;
      }
      if (next == '$' || next == '&' || next == '`' || next == '\'') ++i;
      replacement += next == '&' ? from : next == '`' ? at : next == '\'' ? text.size() - at - from : 1;
    }
    size = size - from + replacement;
    if (size > limit) return limit + 1;
  }
  return size;
}

}  // namespace

// "an" before a vowel, but "a" when the third UTF-16 unit is an i ("a unicorn").
std::string_view ArticleFor(std::string_view text) {
  bool an = !text.empty() && IsVowel(text[0]);
  if (an && (text[0] == 'u' || text[0] == 'U') && text.size() > 1) {
    // The third UTF-16 unit: a second character outside the BMP is two units.
    std::size_t third = 1;
    UChar32 second = 0;
    U8_NEXT_OR_FFFD(text.data(), third, text.size(), second);
    if (second < 0x10000 && third < text.size() && (text[third] == 'i' || text[third] == 'I')) an = false;
  }
  return an ? "an " : "a ";
}

std::size_t ModifiedSize(const TModifier& modifier, std::string_view text, std::size_t limit) {
  switch (modifier.Kind) {
    case TModifierKind::Replace:
      return ReplacedSize(modifier, text, limit);
    case TModifierKind::Unknown:
      return text.size() + modifier.Name.size() + 5;
    default:
      return text.size() + MostBytesAdded(modifier.Kind);
  }
}

void ApplyModifier(const TModifier& modifier, std::string& text, std::string& scratch) {
  switch (modifier.Kind) {
    case TModifierKind::Capitalize:
      return Capitalize(text, scratch);
    case TModifierKind::CapitalizeAll:
      return CapitalizeAll(text, 0);
    case TModifierKind::S:
      return Plural(text, 0);
    case TModifierKind::A:
      return Article(text, scratch);
    case TModifierKind::Ed:
      return Past(text, 0);
    case TModifierKind::FirstS:
      return FirstPlural(text, scratch);
    case TModifierKind::Replace:
      return Replace(modifier, text, scratch);
    case TModifierKind::Unknown:
      text.append("((.").append(modifier.Name).append("))");
      return;
  }
}

bool ApplyModifierAtEnd(const TModifier& modifier, std::string& text, std::size_t start) {
  switch (modifier.Kind) {
    case TModifierKind::Capitalize:
      // A first letter outside ASCII may change its length: not here.
      if (start < text.size() && static_cast<unsigned char>(text[start]) >= 0x80) return false;
      if (start < text.size()) text[start] = AsciiUpper(text[start]);
      return true;
    case TModifierKind::CapitalizeAll:
      return CapitalizeAll(text, start), true;
    case TModifierKind::S:
      return Plural(text, start), true;
    case TModifierKind::Ed:
      return Past(text, start), true;
    default:
      return false;
  }
}

}  // namespace rhymell::grammar
