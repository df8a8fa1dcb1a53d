#include "ui/StringTable.h"

#include <QByteArray>
#include <QCoreApplication>
#include <string>

namespace rhymell::ui {

QString Tr(std::string_view entry) {
  // translate() reads a C string, and a view need not end in a NUL: hand it
  // a terminated copy of exactly the view's characters.
  const QByteArray source(entry.data(), static_cast<qsizetype>(entry.size()));
  return QCoreApplication::translate(strings::Context, source.constData());
}

QString TrFormat(std::string_view entry, std::initializer_list<TFormatArg> args) {
  const std::string pattern = Tr(entry).toStdString();
  return QString::fromStdString(Format(pattern, args));
}

}  // namespace rhymell::ui
