// The upper-case table that the grammar library compiles in
// (grammar/UpperCaseTable.cpp, written by the build from this machine's ICU),
// against ICU's own u_strToUpper for every UTF-16 unit: the modifier
// capitalizes exactly as ICU does, on Linux and in the Windows build.
#include <unicode/ustring.h>

#include <QTest>
#include <string>

#include "grammar/UpperCase.h"

namespace {

// ICU's full upper case of one unit in UTF-8, as the Linux build asks for it.
bool IcuUpperCase(char16_t unit, std::string& upper) {
  const UChar in[1] = {unit};
  UChar mapped[8];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = u_strToUpper(mapped, 8, in, 1, "", &status);
  char utf8[32];
  int32_t bytes = 0;
  if (U_SUCCESS(status)) u_strToUTF8(utf8, sizeof utf8, &bytes, mapped, length, &status);
  if (U_FAILURE(status)) return false;
  upper.assign(utf8, static_cast<std::size_t>(bytes));
  return true;
}

// The unit itself in UTF-8; empty for a surrogate, which is no character.
std::string Utf8Of(char16_t unit) {
  const UChar in[1] = {unit};
  char utf8[8];
  int32_t bytes = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8(utf8, sizeof utf8, &bytes, in, 1, &status);
  return U_FAILURE(status) ? std::string() : std::string(utf8, static_cast<std::size_t>(bytes));
}

}  // namespace

class TestUpperCaseTable : public QObject {
  Q_OBJECT

 private slots:
  // A unit is in the table exactly when ICU changes it, with ICU's result.
  void everyUnitAsIcu() {
    for (char32_t cp = 0x80; cp <= 0xFFFF; ++cp) {
      const auto unit = static_cast<char16_t>(cp);
      std::string icu;
      const bool changes = IcuUpperCase(unit, icu) && icu != Utf8Of(unit);
      std::string table;
      const bool listed = rhymell::grammar::UpperCase(unit, table);
      const QByteArray where = "U+" + QByteArray::number(static_cast<uint>(cp), 16).rightJustified(4, '0');
      QVERIFY2(listed == changes, where + (changes ? " is missing from the table" : " should not be in the table"));
      if (changes)
        QVERIFY2(table == icu,
                 where + ": '" + QByteArray::fromStdString(table) + "', ICU '" + QByteArray::fromStdString(icu) + "'");
    }
  }
};

QTEST_GUILESS_MAIN(TestUpperCaseTable)
#include "tst_UpperCaseTable.moc"
