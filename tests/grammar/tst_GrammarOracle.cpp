// rhymell-cli --grammar against the reference implementation (npm
// tracery-grammar 2.8.4 under node), run side by side on the same grammar,
// seed and count: both output formats must match byte for byte.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/cli/CliProcess.h"
#include "tests/grammar/GrammarFile.h"
#include "tests/grammar/OracleCases.h"

namespace {

// Kept as text, since both programs take them as arguments and the expected files' names carry
// them; 4294967295 is 2^32 - 1, the largest unsigned 32-bit value.
const QStringList Seeds = {"0", "1", "45296789", "4294967295"};

// A file that cannot be opened yields a placeholder with its path, so the comparison fails and
// shows which file was absent instead of matching an empty output.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing " + path.toUtf8() + ")");
}

}  // namespace

class TestGrammarOracle : public QObject {
  Q_OBJECT

 private slots:
  void matchesReference_data() { oracle_cases::AddRows(); }

  void matchesReference() {
    QFETCH(QByteArray, grammar);
    QFETCH(int, count);
    const auto file = GrammarFile(grammar);
    QVERIFY(file);
    QTemporaryDir dir;
    for (const QString& seed : Seeds) {
      const QString expected = dir.filePath("expected-" + seed);
      QProcess node;
      // Node runs first, because the comparisons below read the files it leaves: its last argument
      // is a path prefix, to which .txt and .json are added.
      node.start(RHYMELL_NODE_PATH,
                 {RHYMELL_ORACLE_SCRIPT, file->fileName(), "origin", seed, QString::number(count), expected});
      QVERIFY2(node.waitForFinished(GenerousWaitMs), "node did not finish");
      // waitForFinished also returns true after a crash, so the exit status is checked apart from
      // the code.
      QVERIFY2(node.exitStatus() == QProcess::NormalExit && node.exitCode() == 0, node.readAllStandardError());
      const QStringList args = {"--grammar", file->fileName(), "--seed", seed, "--count", QString::number(count)};
      const auto text = RunCli(args);
      QCOMPARE(text.ExitCode, 0);
      QCOMPARE(text.Out, ReadAll(expected + ".txt"));
      const auto json = RunCli(args + QStringList{"--format", "json"});
      QCOMPARE(json.ExitCode, 0);
      QCOMPARE(json.Out, ReadAll(expected + ".json"));
    }
  }
};

QTEST_GUILESS_MAIN(TestGrammarOracle)
#include "tst_GrammarOracle.moc"
