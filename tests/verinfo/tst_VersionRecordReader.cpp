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

#include "tests/verinfo/FixtureFiles.h"
#include "verinfo/VersionRecordReader.h"

using namespace rhymell;

namespace {

QByteArray Cut(const QByteArray& bytes, int dropped) { return bytes.left(bytes.size() - dropped); }

}  // namespace

class TestVersionRecordReader : public QObject {
  Q_OBJECT

  fixtures::TFixtureFiles files_;
  QByteArray programRecord_;

 private slots:
  void initTestCase() {
    QVERIFY(files_.IsValid());
    programRecord_ = files_.Pack(fixtures::ProgramDescription);
    QVERIFY2(!programRecord_.isEmpty(), qPrintable(files_.LastError()));
  }

  void availability_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("available");
    QTest::newRow("empty path") << "empty path" << false;
    QTest::newRow("missing file") << "missing file" << false;
    QTest::newRow("file used as a folder") << "file used as a folder" << false;
    QTest::newRow("text file") << "text file" << false;
    QTest::newRow("empty file") << "empty file" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("device") << "device" << false;
    QTest::newRow("ELF signature, then garbage") << "ELF signature, then garbage" << false;
    QTest::newRow("ELF cut in half") << "ELF cut in half" << false;
    QTest::newRow("ELF without the section") << "ELF without the section" << false;
    QTest::newRow("ELF with a record") << "ELF with a record" << true;
    QTest::newRow("ELF with an empty section") << "ELF with an empty section" << true;
    QTest::newRow("ELF with garbage in the section") << "ELF with garbage in the section" << true;
  }
  void availability() {
    QFETCH(QString, kind);
    QFETCH(bool, available);
    const QString tag = QString(QTest::currentDataTag()).replace(' ', '-');
    QString path;
    if (kind == "empty path") {
      path = "";
    } else if (kind == "missing file") {
      path = files_.Path("no-such-file");
    } else if (kind == "file used as a folder") {
      path = files_.File(tag, "text") + "/inside";
    } else if (kind == "text file") {
      path = files_.File(tag, "CompanyName=Quillworks\n");
    } else if (kind == "empty file") {
      path = files_.File(tag, "");
    } else if (kind == "folder") {
      path = QDir::tempPath();
    } else if (kind == "device") {
      path = "/dev/null";
    } else if (kind == "ELF signature, then garbage") {
      path = files_.File(tag, QByteArray("\x7f"
                                         "ELF\x02\x01\x01") +
                                  QByteArray(100, '\xee'));
    } else if (kind == "ELF cut in half") {
      const QByteArray elf = fixtures::ReadAll(files_.WithSection(tag + "-whole", programRecord_));
      QVERIFY(!elf.isEmpty());
      path = files_.File(tag, elf.left(elf.size() / 2));
    } else if (kind == "ELF without the section") {
      path = files_.Blank(tag);
    } else if (kind == "ELF with a record") {
      path = files_.WithSection(tag, programRecord_);
    } else if (kind == "ELF with an empty section") {
      path = files_.WithSection(tag, "");
    } else if (kind == "ELF with garbage in the section") {
      path = files_.WithSection(tag, "CompanyName=Quillworks\n");
    }
    if (kind != "empty path") VERIFY_FIXTURE(files_, path);
    QCOMPARE(TVersionRecordReader::IsAvailable(path.toStdString()), available);
  }

  void opensTheProgramRecord() {
    const QString path = files_.WithSection("program", programRecord_);
    VERIFY_FIXTURE(files_, path);
    const auto reader = TVersionRecordReader::Open(path.toStdString());
    QVERIFY(reader.Record() ==
            ParseVersionRecord(std::vector<std::uint8_t>(programRecord_.begin(), programRecord_.end())));
    QCOMPARE(reader.ValueOf("ProductName"), std::string("Rhymell - Poetry Generator"));
    QCOMPARE(reader.ValueOf("legaltrademarks"), std::string("All Rights Reserved"));
    QCOMPARE(reader.ValueOf("SpecialBuild"), std::string());
  }

  void recordWithoutBlocksGivesEmptyValues() {
    const QString path = files_.WithRecord("no-blocks", fixtures::Description("no-blocks"));
    VERIFY_FIXTURE(files_, path);
    const auto reader = TVersionRecordReader::Open(path.toStdString());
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
    QCOMPARE(TVersionRecordReader::Open(path.toStdString()).ValueOf("CompanyName"), std::string("First Block Company"));
  }

  void unrecognisedRecords_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("detail");
    QTest::newRow("empty") << QByteArray() << "the record is empty";
    QTest::newRow("text") << QByteArray("CompanyName=Quillworks\n") << "signature";
    QTest::newRow("cut by one byte") << QByteArray() << "needs";
    QTest::newRow("cut after the fixed part") << QByteArray() << "needs";
    QTest::newRow("one byte too many") << QByteArray() << "1 bytes follow";
  }
  void unrecognisedRecords() {
    QFETCH(QByteArray, section);
    QFETCH(QString, detail);
    QString tag = QString(QTest::currentDataTag());
    if (tag == "cut by one byte") section = Cut(programRecord_, 1);
    if (tag == "cut after the fixed part") section = programRecord_.left(30);
    if (tag == "one byte too many") section = programRecord_ + '\0';
    const QString path = files_.WithSection(tag.replace(' ', '-'), section);
    VERIFY_FIXTURE(files_, path);
    QVERIFY(TVersionRecordReader::IsAvailable(path.toStdString()));
    try {
      TVersionRecordReader::Open(path.toStdString());
      QFAIL("opened");
    } catch (const TNoVersionInfoError& error) {
      QCOMPARE(QString(error.what()), QString("File contains no version information"));
      QVERIFY2(QString::fromStdString(error.Detail()).contains(detail), error.Detail().c_str());
    }
  }

  // Open is also safe without asking IsAvailable first.
  void openWithoutARecord_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("systemError");  // 0: TNoVersionInfoError
    QTest::newRow("missing file") << "missing file" << ENOENT;
    QTest::newRow("empty path") << "empty path" << ENOENT;
    QTest::newRow("text file") << "text file" << 0;
    QTest::newRow("ELF without the section") << "ELF without the section" << 0;
  }
  void openWithoutARecord() {
    QFETCH(QString, kind);
    QFETCH(int, systemError);
    QString path;
    if (kind == "missing file") path = files_.Path("missing");
    if (kind == "text file") path = files_.File("open-text", "text\n");
    if (kind == "ELF without the section") path = files_.Blank("open-blank");
    try {
      TVersionRecordReader::Open(path.toStdString());
      QFAIL("opened");
    } catch (const std::system_error& error) {
      QCOMPARE(error.code().value(), systemError);
      QCOMPARE(QString(error.what()), QString(std::strerror(systemError)));
    } catch (const TNoVersionInfoError& error) {
      QCOMPARE(systemError, 0);
      QCOMPARE(QString(error.what()), QString("File contains no version information"));
    }
  }

  // A file that is there but cannot be read has no record that can be
  // delivered: not available. Open, asked anyway, gives the system's reason.
  void unreadableFile() {
    if (::geteuid() == 0) QSKIP("root reads every file; rhymell-cli's test covers this as another user");
    const QString path = files_.WithSection("unreadable", programRecord_);
    VERIFY_FIXTURE(files_, path);
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    QVERIFY(!TVersionRecordReader::IsAvailable(path.toStdString()));
    try {
      TVersionRecordReader::Open(path.toStdString());
      QFAIL("opened");
    } catch (const std::system_error& error) {
      QCOMPARE(error.code().value(), EACCES);
      QCOMPARE(QString(error.what()), QString("Permission denied"));
    }
  }
};

QTEST_GUILESS_MAIN(TestVersionRecordReader)
#include "tst_VersionRecordReader.moc"
