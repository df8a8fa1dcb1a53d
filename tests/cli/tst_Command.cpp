// Every mode of rhymell-cli run in process through RunCommandLine, its
// output and messages caught in files of the test's own: the whole output,
// every message and the exit code must be those of the program run as a
// process with the same arguments.
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "cli/Command.h"
#include "cli/MessageSink.h"
#include "tests/cli/CliProcess.h"

using namespace rhymell::cli;

namespace {

// Returns everything written to the file from its start. Rewinding is needed because writing left
// the position at the end; bytes are added by count, so a zero byte does not cut the result short.
QByteArray ReadBack(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  QByteArray bytes;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, qsizetype(got));
  return bytes;
}

// Gives the same kind of result as RunCli, so the two can be compared field by field. If a
// temporary file cannot be made, the exit code stays -1.
TCliResult RunInProcess(const QStringList& args) {
  std::vector<std::string> arguments;
  for (const QString& arg : args) arguments.push_back(arg.toStdString());
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  TCliResult result;
  if (!out || !err) return result;
  // The message stream is shared by the whole process, so the earlier one is kept and put back
  // before `err` is closed; otherwise later messages would go to a closed file.
  std::FILE* before = SetMessageStream(err);
  {
    // Writes to the descriptor under `out`, so its own buffer must be flushed before ReadBack
    // looks at the file.
    TOutputStream stream(fileno(out));
    result.ExitCode = ExitStatus(RunCommandLine(arguments, stream));
    stream.Flush();
  }
  SetMessageStream(before);
  result.Out = ReadBack(out);
  result.Err = ReadBack(err);
  std::fclose(out);
  std::fclose(err);
  return result;
}

}  // namespace

class TestCommand : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QFile grammar(dir_.filePath("g.json"));
    QVERIFY(grammar.open(QIODevice::WriteOnly));
    // "nmae" names no rule, and no rule uses "spare", whose value is a control character. The
    // modes that inspect a grammar thus meet more than well-formed input.
    grammar.write(
        "{\"origin\": [\"#hero# met #nmae#\", \"#[hero:#name#]story#\"], \"story\": \"#hero.capitalize#\","
        " \"name\": [\"ann\", \"bo\"], \"hero\": \"x\", \"spare\": \"\\u001b\"}");
    grammar.close();
    QFile words(dir_.filePath("w.json"));
    QVERIFY(words.open(QIODevice::WriteOnly));
    words.write(
        "{\"titles\": [{\"title\": \"One\", \"noun\": \"moons\", \"closing\": \"End\"},"
        " {\"title\": \"Two\", \"noun\": \"suns\", \"closing\": \"Fin\"}],"
        " \"adjectives\": [\"red\", \"old\"], \"prepositions\": [\"of\"], \"verbs\": [\"see\", \"hear\"]}");
    words.close();
  }

  void sameAsTheProcess_data() {
    QTest::addColumn<QStringList>("args");
    // The rows that make random choices fix the seed, since two runs seeded from the clock could
    // differ.
    QTest::newRow("poems") << QStringList{"--count", "2", "--seed", "7"};
    QTest::newRow("poems as JSON") << QStringList{"--count", "1", "--seed", "3", "--format", "json", "--title", "4"};
    QTest::newRow("own words") << QStringList{"--words", "W", "--title", "1", "--seed", "2", "--count", "2"};
    QTest::newRow("list of titles") << QStringList{"--list-titles"};
    QTest::newRow("own titles") << QStringList{"--list-titles", "--words", "W"};
    QTest::newRow("dump of the words") << QStringList{"--dump-words"};
    QTest::newRow("count of versions") << QStringList{"--count-outputs", "--format", "json"};
    QTest::newRow("help") << QStringList{"-h"};
    QTest::newRow("version") << QStringList{"--version"};
    QTest::newRow("grammar run") << QStringList{"--grammar", "G", "--seed", "1", "--count", "4"};
    QTest::newRow("grammar run as JSON") << QStringList{"--grammar", "G", "--seed", "5", "--format", "json"};
    QTest::newRow("trace") << QStringList{"--grammar", "G", "--seed", "1", "--trace"};
    QTest::newRow("check") << QStringList{"--check", "G"};
    QTest::newRow("check as JSON") << QStringList{"--check", "G", "--format", "json"};
    QTest::newRow("symbols") << QStringList{"--symbols", "G", "--origin", "story"};
    QTest::newRow("count of derivations") << QStringList{"--grammar", "G", "--count-outputs", "--origin", "name"};
    QTest::newRow("a budget spent") << QStringList{"--grammar", "G", "--max-memory", "1", "--seed", "1"};
    QTest::newRow("version record of no file") << QStringList{"--verinfo", "G.missing"};
    QTest::newRow("a bad argument") << QStringList{"--count", "\x1b[2J"};
  }
  void sameAsTheProcess() {
    QFETCH(QStringList, args);
    // "G" is replaced wherever it occurs, so "G.missing" becomes the grammar's path with
    // ".missing" added, a file that does not exist. "W" is replaced only as a whole argument. A
    // new row must not use a capital G for anything else.
    args.replaceInStrings("G", dir_.filePath("g.json"))
        .replaceInStrings(QRegularExpression("^W$"), dir_.filePath("w.json"));
    const TCliResult process = RunCli(args);
    const TCliResult inProcess = RunInProcess(args);
    QCOMPARE(inProcess.Out, process.Out);
    QCOMPARE(inProcess.Err, process.Err);
    QCOMPARE(inProcess.ExitCode, process.ExitCode);
  }

 private:
  // Lives as long as the test object, so both input files exist for every row, and the directory
  // is removed at the end.
  QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(TestCommand)
#include "tst_Command.moc"
