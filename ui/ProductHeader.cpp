#include "ui/ProductHeader.h"

#include "generator/TextFormat.h"
#include "strings/Strings.h"
#include "verinfo/KxFileVerInfo.h"

namespace rhymell::ui {

namespace {

// Not translated: the poem area's text is the same in every language.
QString Line(std::string_view pattern, std::initializer_list<TFormatArg> args) {
  return QString::fromStdString(Format(pattern, args));
}

}  // namespace

QStringList ProductHeader(const TKxFileVerInfo& info) {
  return {
      Line(strings::SHeaderProductName, {info.ProductName()}),
      Line(strings::SHeaderProductVersion, {info.ProductVersion()}),
      Line(strings::SHeaderLegalCopyright, {info.LegalCopyright()}),
      Line(strings::SHeaderCompanyName, {info.CompanyName()}),
      Line(strings::SHeaderRights, {}),
      Line(strings::SHeaderEnd, {}),
  };
}

}  // namespace rhymell::ui
