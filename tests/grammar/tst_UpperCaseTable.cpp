// The upper-case table that the grammar library compiles in
// (grammar/UpperCaseTable.cpp, written by the build from this machine's ICU),
// against ICU itself (grammar/UpperCaseIcu.cpp, the function the table is
// written from) for every UTF-16 unit: the lookup finds exactly what ICU
// gives, on Linux and in the Windows build.
#include <unicode/ustring.h>

#include <QTest>
#include <string>

#include "grammar/UpperCase.h"
#include "grammar/UpperCaseIcu.h"

namespace {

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
      const bool changes = rhymell::grammar::IcuUpperCase(unit, icu) && icu != Utf8Of(unit);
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
