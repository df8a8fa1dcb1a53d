#include "ui/ProductHeader.h"

#include "ui/StringTable.h"
#include "verinfo/KxFileVerInfo.h"

namespace rhymell::ui {

QStringList ProductHeader(const TKxFileVerInfo& info) {
  return {
      TrFormat(strings::SHeaderProductName, {info.ProductName()}),
      TrFormat(strings::SHeaderProductVersion, {info.ProductVersion()}),
      TrFormat(strings::SHeaderLegalCopyright, {info.LegalCopyright()}),
      TrFormat(strings::SHeaderCompanyName, {info.CompanyName()}),
      TrFormat(strings::SHeaderRights, {}),
      TrFormat(strings::SHeaderEnd, {}),
  };
}

}  // namespace rhymell::ui
