#include "ui/StringTable.h"

#include <QCoreApplication>
#include <string>

namespace rhymell::ui {

QString Tr(std::string_view entry) {
  // Entries are string literals, so data() is NUL-terminated.
  return QCoreApplication::translate(strings::Context, entry.data());
}

QString TrFormat(std::string_view entry, std::initializer_list<TFormatArg> args) {
  const std::string pattern = Tr(entry).toStdString();
  return QString::fromStdString(Format(pattern, args));
}

}  // namespace rhymell::ui
