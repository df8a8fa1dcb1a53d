// The record as a Windows resource script: what the resource compiler reads
// must be the record's own texts after the language's escapes are undone.
// That the compiled resource reads back the same values is checked under
// Wine (tests/windows); here, each escape and the script's layout.
#include <QTest>
#include <string>

#include "tests/support/Throws.h"
#include "verinfo/ResourceScript.h"

using namespace rhymell;
using namespace rhymell::testing;

namespace {

TVersionRecord WithCompany(std::string company) {
  TVersionRecord record;
  record.FileVersion = {1, 2, 3, 4};
  record.ProductVersion = {5, 6, 7, 8};
  record.Flags = VersionFlagPrerelease;
  record.FileType = FileTypeApplication;
  record.Translations = {{0, 1252}, {0x0409, 1200}};
  record.Blocks = {{"000004E4", {{"CompanyName", std::move(company)}, {"Comments", ""}}}, {"040904B0", {}}};
  return record;
}

}  // namespace

class TestResourceScript : public QObject {
  Q_OBJECT

 private slots:
  void valuesAreEscaped_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("plain") << QByteArray("Quillworks") << QByteArray(R"("Quillworks")");
    QTest::newRow("quotes doubled") << QByteArray(R"(Maker "Quoted")") << QByteArray(R"("Maker ""Quoted""")");
    QTest::newRow("backslashes escaped") << QByteArray(R"(\ Back\slash\)") << QByteArray(R"("\\ Back\\slash\\")");
    // Octal, three digits: a hexadecimal escape would take the "7" with it.
    QTest::newRow("control characters") << QByteArray(
                                               "a\tb\x01"
                                               "7\x7f")
                                        << QByteArray(R"("a\011b\0017\177")");
    QTest::newRow("UTF-8 as it is") << QByteArray("Rh\xC3\xBDmell \xF0\x9F\x93\x9C")
                                    << QByteArray("\"Rh\xC3\xBDmell \xF0\x9F\x93\x9C\"");
    QTest::newRow("cut at the first NUL") << QByteArray("Cut\0off", 7) << QByteArray(R"("Cut")");
  }
  void valuesAreEscaped() {
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, written);
    const std::string script = VersionResourceScript(WithCompany(value.toStdString()));
    const std::string line = "      VALUE \"CompanyName\", " + written.toStdString() + "\n";
    QVERIFY2(script.find(line) != std::string::npos, script.c_str());
  }

  void layout() {
    const std::string script = VersionResourceScript(WithCompany("Quillworks"));
    QVERIFY(script.find("#pragma code_page(65001)\n1 VERSIONINFO\n") != std::string::npos);
    for (const char* line : {"FILEVERSION 1,2,3,4\n", "PRODUCTVERSION 5,6,7,8\n", "FILEFLAGS 0x2\n", "FILETYPE 0x1\n",
                             "    VALUE \"Translation\", 0x0, 1252, 0x409, 1200\n"})
      QVERIFY2(script.find(line) != std::string::npos, line);
    // Blocks and entries in stored order; an empty value is still an entry.
    const auto first = script.find("BLOCK \"000004E4\"");
    const auto company = script.find("VALUE \"CompanyName\"");
    const auto comments = script.find("VALUE \"Comments\", \"\"");
    const auto second = script.find("BLOCK \"040904B0\"");
    QVERIFY(first < company && company < comments && comments < second && second != std::string::npos);
  }

  void textThatIsNotUtf8IsRefused_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("Latin-1 byte") << QByteArray("Caf\xE9");
    QTest::newRow("cut sequence") << QByteArray("\xE2\x80");
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
  }
  void textThatIsNotUtf8IsRefused() {
    QFETCH(QByteArray, value);
    VERIFY_THROWS_WITH(std::invalid_argument, VersionResourceScript(WithCompany(value.toStdString())),
                       "the value of 'CompanyName' is not UTF-8");
  }
};

QTEST_GUILESS_MAIN(TestResourceScript)
#include "tst_ResourceScript.moc"
