// The reader over real files: finding the ".verinfo" section with libelf in
// programs that the build's writer and objcopy have given a record, and the
// files that have none.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "tests/support/Throws.h"
#include "tests/verinfo/FixtureFiles.h"
#include "verinfo/VersionRecordReader.h"

using namespace rhymell;
using testing::Caught;

namespace {

// Removes bytes from the end and leaves its argument unchanged, so the shared program record can
// be cut again for other rows.
QByteArray Cut(const QByteArray& bytes, int dropped) { return bytes.left(bytes.size() - dropped); }

}  // namespace

class TestVersionRecordReader : public QObject {
  Q_OBJECT

  fixtures::TFixtureFiles files_;
  // Packed once in initTestCase, which Qt Test runs before the data functions, so the tables can
  // use it. Tests read it and do not change it.
  QByteArray programRecord_;

 private slots:
  void initTestCase() {
    QVERIFY(files_.IsValid());
    programRecord_ = files_.Pack(fixtures::ProgramDescription);
    QVERIFY2(!programRecord_.isEmpty(), qPrintable(files_.LastError()));
  }

  // The rows hold recipes, not finished files; each is made only when its row runs. Together they
  // fix what IsAvailable means: a readable ELF file with a non-empty section, whether or not its
  // content parses.
  void availability_data() {
    using namespace fixtures::recipes;
    QTest::addColumn<fixtures::TRecipe>("recipe");
    QTest::addColumn<bool>("available");
    const QByteArray record = programRecord_;
    // The record is captured by value because the recipe stays in the table after this function
    // has returned.
    const auto cutInHalf = [record](fixtures::TFixtureFiles& files, const QString& name) {
      const QByteArray elf = fixtures::ReadAll(files.WithSection(name + "-whole", record));
      // An empty path tells the caller that the whole file could not be made. Without this check,
      // half of nothing would give an empty file, and the row would pass without testing a cut ELF
      // file.
      return elf.isEmpty() ? QString() : files.File(name, elf.left(elf.size() / 2));
    };
    const auto fileAsFolder = [](fixtures::TFixtureFiles& files, const QString& name) {
      return files.File(name, "text") + "/inside";
    };
    QTest::newRow("empty path") << Path("") << false;
    QTest::newRow("missing file") << MissingFile() << false;
    QTest::newRow("file used as a folder") << fixtures::TRecipe(fileAsFolder) << false;
    QTest::newRow("text file") << TextFile("CompanyName=Quillworks\n") << false;
    QTest::newRow("empty file") << TextFile("") << false;
    QTest::newRow("folder") << Path(QDir::tempPath()) << false;
    QTest::newRow("device") << Path("/dev/null") << false;
    // The literal is split after \x7f because "E" is a hexadecimal digit and would otherwise be
    // read as part of the escape.
    QTest::newRow("ELF signature, then garbage") << TextFile(QByteArray("\x7f"
                                                                        "ELF\x02\x01\x01") +
                                                             QByteArray(100, '\xee'))
                                                 << false;
    QTest::newRow("ELF cut in half") << fixtures::TRecipe(cutInHalf) << false;
    QTest::newRow("ELF without the section") << ElfWithoutSection() << false;
    QTest::newRow("ELF with a record") << ElfWithSection(record) << true;
    QTest::newRow("ELF with an empty section") << ElfWithSection("") << false;
    // Garbage counts as available because the content is not parsed here; Open reports it, as
    // unrecognisedRecords shows.
    QTest::newRow("ELF with garbage in the section") << ElfWithSection("CompanyName=Quillworks\n") << true;
  }
  void availability() {
    QFETCH(fixtures::TRecipe, recipe);
    QFETCH(bool, available);
    const QString path = files_.Make(recipe, fixtures::TagAsFileName());
    // The check goes by files_ and not by the path, since an empty path is the intended result of
    // the "empty path" row.
    VERIFY_MADE(files_);
    QCOMPARE(TVersionRecordReader::IsAvailable(path.toStdString()), available);
  }

  void opensTheProgramRecord() {
    const QString path = files_.WithSection("program", programRecord_);
    VERIFY_FIXTURE(files_, path);
    const auto reader = TVersionRecordReader::Open(path.toStdString());
    QVERIFY(reader.Record() ==
            ParseVersionRecord(std::vector<std::uint8_t>(programRecord_.begin(), programRecord_.end())));
    QCOMPARE(reader.ValueOf("ProductName"), std::string("Rhymell - Poetry Generator"));
    // Keys are matched without regard to case, and a key the record lacks gives an empty string,
    // not an exception.
    QCOMPARE(reader.ValueOf("legaltrademarks"), std::string("All Rights Reserved"));
    QCOMPARE(reader.ValueOf("SpecialBuild"), std::string());
  }

  void recordWithoutBlocksGivesEmptyValues() {
    const QString path = files_.WithRecord("no-blocks", fixtures::Description("no-blocks"));
    VERIFY_FIXTURE(files_, path);
    const auto reader = TVersionRecordReader::Open(path.toStdString());
    // The version numbers belong to the fixed part of the record, so they can be read even when no
    // block holds any text.
    QVERIFY(reader.Record().FileVersion == TVersionNumber({1, 2, 3, 4}));
    QCOMPARE(reader.ValueOf("ProductName"), std::string());
  }

  // strip, in its most thorough mode, keeps the record; and a section
  // replaced in place is read afresh.
  void strippedAndReplacedSections() {
    const QString path = files_.WithSection("stripped", programRecord_);
    VERIFY_FIXTURE(files_, path);
    QVERIFY2(files_.StripAll(path), qPrintable(files_.LastError()));
    QCOMPARE(TVersionRecordReader::Open(path.toStdString()).ValueOf("CompanyName"), std::string(VERINFO_COMPANY_NAME));

    const QByteArray other = files_.Pack(fixtures::Description("two-blocks"));
    QVERIFY2(files_.ReplaceSection(path, other), qPrintable(files_.LastError()));
    // The path is the same as in the first Open, so a result remembered by path would still give
    // the old company name here.
    QCOMPARE(TVersionRecordReader::Open(path.toStdString()).ValueOf("CompanyName"), std::string("First Block Company"));
  }

  void unrecognisedRecords_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("detail");
    QTest::newRow("text") << QByteArray("CompanyName=Quillworks\n") << "signature";
    QTest::newRow("cut by one byte") << Cut(programRecord_, 1) << "needs";
    // 30 bytes is exactly the fixed part, so the data ends where the translation count should
    // start.
    QTest::newRow("cut after the fixed part") << programRecord_.left(30) << "needs";
    // The added character is a NUL, so even a byte that looks like harmless padding makes the
    // record invalid.
    QTest::newRow("one byte too many") << programRecord_ + '\0' << "1 bytes follow";
  }
  void unrecognisedRecords() {
    QFETCH(QByteArray, section);
    QFETCH(QString, detail);
    const QString path = files_.WithSection(fixtures::TagAsFileName(), section);
    VERIFY_FIXTURE(files_, path);
    // IsAvailable says yes and Open still throws, so a caller has to handle TNoVersionInfoError
    // even after asking first.
    QVERIFY(TVersionRecordReader::IsAvailable(path.toStdString()));
    const auto error = Caught<TNoVersionInfoError>([&] { TVersionRecordReader::Open(path.toStdString()); });
    QVERIFY2(error, "opened");
    QCOMPARE(QString(error->what()), QString("File contains no version information"));
    QVERIFY2(QString::fromStdString(error->Detail()).contains(detail), error->Detail().c_str());
  }

  // Open is also safe without asking IsAvailable first.
  void openWithoutARecord_data() {
    using namespace fixtures::recipes;
    QTest::addColumn<fixtures::TRecipe>("recipe");
    QTest::addColumn<int>("systemError");  // 0: TNoVersionInfoError
    QTest::newRow("missing file") << MissingFile() << ENOENT;
    QTest::newRow("empty path") << Path("") << ENOENT;
    QTest::newRow("text file") << TextFile("text\n") << 0;
    QTest::newRow("ELF without the section") << ElfWithoutSection() << 0;
    QTest::newRow("ELF with an empty section") << ElfWithSection("") << 0;
  }
  void openWithoutARecord() {
    QFETCH(fixtures::TRecipe, recipe);
    QFETCH(int, systemError);
    // Several row tags also occur in availability_data, and both tests make their files in the
    // same files_. The prefix keeps the names apart.
    const std::string path = files_.Make(recipe, "open-" + fixtures::TagAsFileName()).toStdString();
    VERIFY_MADE(files_);
    const auto open = [&] { TVersionRecordReader::Open(path); };
    // Two kinds of failure: a file that cannot be opened gives std::system_error with the errno
    // value, while one that opens but holds no record gives TNoVersionInfoError.
    if (systemError == 0) {
      VERIFY_THROWS_WITH(TNoVersionInfoError, open(), "File contains no version information");
    } else {
      const auto error = Caught<std::system_error>(open);
      QVERIFY2(error, "opened");
      QCOMPARE(error->code().value(), systemError);
      // The message must be the system's text alone, with no prefix.
      QCOMPARE(QString(error->what()), QString(std::strerror(systemError)));
    }
  }

  // A file that is there but cannot be read has no record that can be
  // delivered: not available. Open, asked anyway, gives the system's reason.
  void unreadableFile() {
    if (::geteuid() == 0) QSKIP("root reads every file; rhymell-cli's test covers this as another user");
    const QString path = files_.WithSection("unreadable", programRecord_);
    VERIFY_FIXTURE(files_, path);
    // An empty permission set takes away reading from the owner too, so opening fails although the
    // test made the file itself.
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    QVERIFY(!TVersionRecordReader::IsAvailable(path.toStdString()));
    const auto error = Caught<std::system_error>([&] { TVersionRecordReader::Open(path.toStdString()); });
    QVERIFY2(error, "opened");
    QCOMPARE(error->code().value(), EACCES);
    QCOMPARE(QString(error->what()), QString("Permission denied"));
  }
};

QTEST_GUILESS_MAIN(TestVersionRecordReader)
#include "tst_VersionRecordReader.moc"
