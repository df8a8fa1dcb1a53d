// The window's access to the program's string table: each entry looked up in
// the current translation, then filled in.
#pragma once

#include <QString>
#include <initializer_list>
#include <string_view>

#include "generator/TextFormat.h"
#include "strings/Strings.h"

namespace rhymell::ui {

// The entry in the current language (the entry itself when untranslated).
// Any view will do, also one cut out of a longer text.
QString Tr(std::string_view entry);

// The translated entry with its "%s" and "%d" filled in.
QString TrFormat(std::string_view entry, std::initializer_list<TFormatArg> args);

}  // namespace rhymell::ui
