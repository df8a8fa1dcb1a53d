// rhymell-cli --verinfo as a user runs it: a real process, its streams and
// its exit code. This test program carries the program's own version record,
// so it stands in for the built window program.
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <functional>

#include "tests/cli/CliProcess.h"

#include "tests/verinfo/FixtureFiles.h"
#include "verinfo/KxFileVerInfo.h"

using namespace rhymell;

// Makes a fixture file and returns its path (empty on failure).
using TPathBuilder = std::function<QString(fixtures::TFixtureFiles&)>;
Q_DECLARE_METATYPE(TPathBuilder)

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

  // Readable files without a record: exit 1, apart from the files that
  // cannot be read at all (exit 2, below).
  void filesWithoutARecord_data() {
    QTest::addColumn<TPathBuilder>("make");
    QTest::newRow("ELF without the section") << TPathBuilder([](auto& files) { return files.Blank("blank"); });
    QTest::newRow("text file") << TPathBuilder(
        [](auto& files) { return files.File("notes.txt", "ProductName: Rhymell\n"); });
  }
  void filesWithoutARecord() {
    QFETCH(TPathBuilder, make);
    const QString path = make(files_);
    VERIFY_FIXTURE(files_, path);
    for (const char* format : {"text", "json"}) {
      const auto result = RunCli({"--verinfo", path, "--format", format});
      QCOMPARE(result.Out, QByteArray());
      QCOMPARE(result.Err, ("rhymell-cli: " + path + ": no version information\n").toUtf8());
      QCOMPARE(result.ExitCode, 1);
    }
  }

  // A file that cannot be read is reported like any other option's file,
  // with the system's reason and exit 2.
  void filesThatCannotBeRead_data() {
    QTest::addColumn<TPathBuilder>("make");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << TPathBuilder([](auto& files) { return files.Path("missing"); })
                                  << "No such file or directory";
    QTest::newRow("a folder") << TPathBuilder([](auto& files) { return files.Dir(); }) << "Is a directory";
  }
  void filesThatCannotBeRead() {
    QFETCH(TPathBuilder, make);
    QFETCH(QString, reason);
    const QString path = make(files_);
    VERIFY_FIXTURE(files_, path);
    const auto result = RunCli({"--verinfo", path});
    QCOMPARE(result.Out, QByteArray());
    QCOMPARE(result.Err, ("rhymell-cli: " + path + ": " + reason + "\n").toUtf8());
    QCOMPARE(result.ExitCode, 2);
  }

  // The record of a program read from a pipe, as from its file.
  void recordFromStandardInput() {
    QProcess cli;
    cli.setStandardInputFile(QCoreApplication::applicationFilePath());
    cli.start(CliPath, {"--verinfo", "-"});
    QVERIFY(cli.waitForFinished(GenerousWaitMs));
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(cli.readAllStandardOutput(), RunCli({"--verinfo", QCoreApplication::applicationFilePath()}).Out);
  }

  // Values holding control characters stay on their line in the text, and
  // come back unchanged from the JSON object.
  void controlCharactersInValues() {
    const QString description = files_.File("controls.verinfo",
                                            "fileversion 1.0.0.0\nproductversion 1.0.0.0\nfiletype 1\n"
                                            "translation 0 1252\nblock \"000004E4\"\n"
                                            "value \"Comments\" \"two\\nlines\\tand a \\\\ \\x1b[1m\"\n"
                                            "value \"ProductName\" \"Rhymell\\x0d\"\n");
    const QString path = files_.WithRecord("controls", description);
    VERIFY_FIXTURE(files_, path);
    const auto text = RunCli({"--verinfo", path});
    QCOMPARE(text.ExitCode, 0);
    const QList<QByteArray> lines = text.Out.split('\n');
    QCOMPARE(lines.size(), 11);  // ten lines and the empty rest after the last break
    QCOMPARE(lines[0], QByteArray("Comments: two\\nlines\\tand a \\\\ \\x1b[1m"));
    QCOMPARE(lines[8], QByteArray("ProductName: Rhymell\\r"));

    const auto json = RunCli({"--verinfo", path, "--format", "json"});
    QCOMPARE(json.ExitCode, 0);
    QCOMPARE(json.Err, QByteArray());
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json.Out, &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QCOMPARE(object.keys().size(), 10);
    QCOMPARE(object["comments"].toString(), QString("two\nlines\tand a \\ \x1b[1m"));
    QCOMPARE(object["product_name"].toString(), QString("Rhymell\r"));
    QCOMPARE(object["company_name"].toString(), QString());
    QVERIFY(json.Out.startsWith("{\n  \"comments\": "));  // the order of the text lines
  }

  void damagedRecord() {
    const QString path = files_.WithSection("damaged", "VREC\x01");
    VERIFY_FIXTURE(files_, path);
    const auto result = RunCli({"--verinfo", path});
    QCOMPARE(result.Out, QByteArray());
    QVERIFY2(result.Err.startsWith(("rhymell-cli: " + path + ": File contains no version information (").toUtf8()),
             result.Err);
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
    QCOMPARE(result.Err, ("rhymell-cli: " + path + ": Permission denied\n").toUtf8());
    QCOMPARE(result.ExitCode, 2);
  }

  void usage() {
    const auto missing = RunCli({"--verinfo"});
    QCOMPARE(missing.Out, QByteArray());
    QCOMPARE(missing.Err, QByteArray("rhymell-cli: --verinfo needs a file\n"));
    QCOMPARE(missing.ExitCode, 2);
    QVERIFY(RunCli({"--help"}).Out.contains("--verinfo FILE"));
  }
};

QTEST_GUILESS_MAIN(TestVerInfoCli)
#include "tst_VerInfoCli.moc"
