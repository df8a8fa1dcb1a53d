// rhymell-cli --verinfo as a user runs it: a real process, its streams and
// its exit code. This test program carries the program's own version record,
// so it stands in for the built window program.
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "tests/cli/CliProcess.h"

#include "tests/verinfo/FixtureFiles.h"
#include "verinfo/KxFileVerInfo.h"

using namespace rhymell;

class TestVerInfoCli : public QObject {
  Q_OBJECT

  fixtures::TFixtureFiles files_;

 private slots:
  void initTestCase() { QVERIFY(files_.IsValid()); }

  void showsTheProgramsOwnRecord() {
    const QString self = QCoreApplication::applicationFilePath();
    const auto result = RunCli({"--verinfo", self});
    QCOMPARE(result.Err, QByteArray());
    QCOMPARE(result.ExitCode, 0);

    const TKxFileVerInfo own(nullptr);  // the same values, read in this process
    const QByteArray expected = "Comments: " + QByteArray::fromStdString(own.Comments()) +
                                "\n"
                                "CompanyName: Quillworks\n"
                                "FileDescription: Rhymell - Poetry Generator\n"
                                "FileVersion: 1.0.0.4\n"
                                "InternalName: Rhymell.exe\n"
                                "LegalCopyright: Copyright (C) " VERINFO_COPYRIGHT_YEAR " " VERINFO_AUTHOR_NAME
                                "\n"
                                "LegalTrademarks: All Rights Reserved\n"
                                "OriginalFileName: Rhymell\n"
                                "ProductName: Rhymell - Poetry Generator\n"
                                "ProductVersion: 1.0.0.4\n";
    QCOMPARE(result.Out, expected);
    QVERIFY(own.Comments().size() > 300);
  }

  void emptyValuesStillGiveTenLines() {
    const QString path = files_.WithRecord("no-blocks", fixtures::Description("no-blocks"));
    VERIFY_FIXTURE(files_, path);
    const auto result = RunCli({"--verinfo=" + path});
    QCOMPARE(result.ExitCode, 0);
    QCOMPARE(result.Out,
             QByteArray("Comments: \nCompanyName: \nFileDescription: \nFileVersion: \nInternalName: \n"
                        "LegalCopyright: \nLegalTrademarks: \nOriginalFileName: \nProductName: \nProductVersion: \n"));
  }

  void filesWithoutARecord_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("ELF without the section") << "ELF without the section";
    QTest::newRow("text file") << "text file";
    QTest::newRow("missing file") << "missing file";
  }
  void filesWithoutARecord() {
    QFETCH(QString, kind);
    QString path = files_.Path("missing");
    if (kind == "ELF without the section") path = files_.Blank("blank");
    if (kind == "text file") path = files_.File("notes.txt", "ProductName: Rhymell\n");
    const auto result = RunCli({"--verinfo", path});
    QCOMPARE(result.Out, QByteArray());
    QCOMPARE(result.Err, (path + ": no version information\n").toUtf8());
    QCOMPARE(result.ExitCode, 1);
  }

  void damagedRecord() {
    const QString path = files_.WithSection("damaged", "VREC\x01");
    VERIFY_FIXTURE(files_, path);
    const auto result = RunCli({"--verinfo", path});
    QCOMPARE(result.Out, QByteArray());
    QVERIFY2(result.Err.startsWith((path + ": File contains no version information (").toUtf8()), result.Err);
    QCOMPARE(result.ExitCode, 2);
  }

  // Run as an ordinary user when the test runs as root, for whom every file
  // is readable.
  void unreadableFile() {
    QStringList wrapper;
    if (::geteuid() == 0) {
      const QString setpriv = QStandardPaths::findExecutable("setpriv");
      if (setpriv.isEmpty()) QSKIP("running as root without setpriv to become another user");
      wrapper = {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    const QString path = files_.WithRecord("unreadable", fixtures::Description("no-comments"));
    VERIFY_FIXTURE(files_, path);
    // The folder stays open to others, so that only the file itself is refused.
    QVERIFY(QFile::setPermissions(files_.Dir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                    QFileDevice::ExeOther));
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    const auto result = RunCli({"--verinfo", path}, QProcessEnvironment::systemEnvironment(), wrapper);
    QCOMPARE(result.Out, QByteArray());
    QCOMPARE(result.Err, (path + ": no version information\n").toUtf8());
    QCOMPARE(result.ExitCode, 1);
  }

  void usage() {
    const auto missing = RunCli({"--verinfo"});
    QCOMPARE(missing.Out, QByteArray());
    QCOMPARE(missing.Err, QByteArray("rhymell-cli: option --verinfo needs a value\n"));
    QCOMPARE(missing.ExitCode, 2);
    QVERIFY(RunCli({"--help"}).Out.contains("--verinfo FILE"));
  }
};

QTEST_GUILESS_MAIN(TestVerInfoCli)
#include "tst_VerInfoCli.moc"
