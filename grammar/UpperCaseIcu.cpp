/*
 * Maps the unit in UTF-16 first and then converts the result to UTF-8, carrying one status through
 * both ICU calls.
 */
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "grammar/UpperCaseIcu.h"

namespace rhymell::grammar {

bool IcuUpperCase(char16_t unit, std::string& upper) {
  const UChar in[1] = {static_cast<UChar>(unit)};
  UChar mapped[8];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = u_strToUpper(mapped, 8, in, 1, "", &status);
  char utf8[32];
  int32_t bytes = 0;
  if (U_SUCCESS(status)) u_strToUTF8(utf8, sizeof utf8, &bytes, mapped, length, &status);
  // A failure of either call ends here, before upper is touched; a lone surrogate fails in the
  // second.
  if (U_FAILURE(status)) return false;
  upper.assign(utf8, static_cast<std::size_t>(bytes));
  return true;
}

}  // namespace rhymell::grammar
