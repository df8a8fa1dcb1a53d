/*
 * Runs rhymell-cli as a separate process and judges it by what a shell user sees: exit code,
 * standard output and standard error. Tests that need only arguments go through RunCli, which
 * hands back all three; those that feed standard input, or send the output to another process or a
 * device, drive a QProcess themselves. Exit codes keep three outcomes apart: 0 for success,
 * including a reader that has gone away, 1 for a failed write and 2 for refused arguments. Runs
 * that must leave standard error empty pass --seed where poems are made, because a run seeded by
 * the clock reports its seed there.
 */
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cerrno>
#include <cstring>
#include "tests/cli/CliProcess.h"

#include "generator/WordTables.h"
#include "strings/BuildSettings.h"

namespace {

// Milliseconds since midnight UTC, read the same way as the program's clock.
qint64 UtcTimeOfDayMs() { return QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay(); }

// Text output split into lines, without the final line break.
QList<QByteArray> Lines(const QByteArray& out) {
  // "a\nb\n" splits into "a", "b" and an empty piece, and that last piece is dropped. Empty output
  // splits into one empty piece and so gives an empty list; a blank line before the final one is
  // kept.
  QList<QByteArray> lines = out.split('\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

// Each slot starts its own processes and shares no state with the others, so the slots can run
// alone or in any order.
class TestRhymellCli : public QObject {
  Q_OBJECT

 private slots:
  void workedExample() {
    // The seed is a time of day in milliseconds: 45296789 is 12:34:56.789. The whole output is
    // compared, so a change in the order of random draws, in the word tables or in the spacing
    // shows up here.
    const auto result = RunCli({"--seed", "45296789", "--title", "4", "--count", "2"});
    // Standard error is compared before the exit code, so that a failing run shows its own message
    // in the test log.
    QCOMPARE(result.Err, QByteArray());
    QCOMPARE(result.ExitCode, 0);
    QCOMPARE(result.Out, QByteArray("\"Newport\"\n"
                                    "======================================\n"
                                    "-1-\n"
                                    "Pliant sails\n"
                                    "Flow into mists\n"
                                    "Windmills with fog glitter with fragrances\n"
                                    "      Docks - yatches - luxuries or eras gone by\n"
                                    "\n"
                                    "-2-\n"
                                    "Frozen sails\n"
                                    "Glitter with breaths\n"
                                    "Bombs through bombs evolve into seas\n"
                                    "      Docks - yatches - luxuries or eras gone by\n"
                                    "\n"
                                    "[ 2 ] Poem Version(s) Generated\n"));
  }

  // The count is read like the window's count field; title and count also
  // take the --name=value form; both have defaults.
  void acceptedArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("title");
    QTest::addColumn<int>("count");
    QTest::newRow("defaults") << QStringList() << 0 << 1;
    // A leading $ marks hexadecimal, so $A is 10, just as 0x3 in the next row is 3.
    QTest::newRow("dollar hex count") << QStringList{"--count", "$A"} << 0 << 10;
    QTest::newRow("0x hex count") << QStringList{"--count", "0x3"} << 0 << 3;
    QTest::newRow("leading spaces and plus") << QStringList{"--count", "  +2"} << 0 << 2;
    // 20 is the last valid index; the refusal table below has 21 as the first one past the end.
    QTest::newRow("last title, inline values") << QStringList{"--title=20", "--count=4"} << 20 << 4;
  }
  void acceptedArguments() {
    QFETCH(QStringList, args);
    QFETCH(int, title);
    QFETCH(int, count);
    // args is this row's own copy, so appending to it leaves the table alone. The fixed seed goes
    // last, behind the arguments under test.
    const auto result = RunCli(args << "--seed"
                                    << "7");
    QCOMPARE(result.ExitCode, 0);
    const auto lines = Lines(result.Out);
    // Three lines stand outside the versions: title, rule and closing count. Each version takes
    // six: its number, four lines of verse and a blank. A count of 10 therefore gives 63 lines.
    QCOMPARE(lines.size(), 3 + 6 * count);
    QCOMPARE(lines.first(), "\"" + QByteArray(rhymell::Titles[static_cast<std::size_t>(title)].Title.data()) + "\"");
    QCOMPARE(lines.last(), "[ " + QByteArray::number(count) + " ] Poem Version(s) Generated");
  }

  void clockSeededRunReportsItsSeed() {
    // A zone far from UTC shows whether the seed comes from local time.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // POSIX TZ offsets count westward, so -5:30 means a local time 5 h 30 min ahead of UTC. A seed
    // taken from local time would be off by 19,800,000 ms, far outside the window measured below.
    env.insert("TZ", "XST-5:30");
    const QStringList args{"--title", "7", "--count", "3"};
    // The two clock readings enclose the run, so the seed must lie between them however slowly the
    // process starts.
    const qint64 before = UtcTimeOfDayMs();
    const auto clocked = RunCli(args, env);
    const qint64 after = UtcTimeOfDayMs();
    QCOMPARE(clocked.ExitCode, 0);

    // The pattern covers all of standard error: one line, nothing before or after it. The digits
    // are captured for the replay below.
    const auto match = QRegularExpression("^seed: (\\d+)\n$").match(QString::fromLatin1(clocked.Err));
    QVERIFY2(match.hasMatch(), clocked.Err.constData());
    const qint64 seed = match.captured(1).toLongLong();
    // The time of day falls back to 0 at midnight, so a run that crosses it has after < before and
    // no usable range. Only the range check is skipped then; the replay is still compared.
    if (after >= before)  // not across midnight
      QVERIFY2(before <= seed && seed <= after,
               qPrintable(QString("seed %1 not within %2..%3 ms since midnight UTC").arg(seed).arg(before).arg(after)));

    // The reported seed must be enough to repeat the run: with it and the same arguments, the
    // output has to match byte for byte.
    const auto repeated = RunCli(QStringList{"--seed", QString::number(seed)} + args);
    QCOMPARE(repeated.Err, QByteArray());  // a given seed is not reported
    QCOMPARE(repeated.ExitCode, 0);
    QCOMPARE(repeated.Out, clocked.Out);
  }

  void listTitles() {
    const auto result = RunCli({"--list-titles"});
    QCOMPARE(result.ExitCode, 0);
    QCOMPARE(result.Err, QByteArray());
    QByteArray expected;
    // The length is passed explicitly, and each title, the last one included, ends in a line
    // break.
    for (const auto& title : rhymell::Titles) expected += QByteArray(title.Title.data(), title.Title.size()) + '\n';
    QCOMPARE(result.Out, expected);
  }

  // The document carries what the text carries: the versions of the same seed,
  // and the header's title as index and text. The largest seed checks that the
  // number is written in full.
  void jsonAgreesWithText() {
    // 4294967295 is 2^32 - 1. Held in a signed 32-bit integer it would come out as -1, and a
    // float-style rendering could lose digits.
    const QStringList args{"--seed", "4294967295", "--title", "11", "--count", "7"};
    const auto text = RunCli(args);
    // Only the format differs between the two runs, so a difference in the verses can only come
    // from the way they are written out.
    const auto json = RunCli(args + QStringList{"--format", "json"});
    QCOMPARE(json.Err, QByteArray());
    QCOMPARE(json.ExitCode, 0);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.Out, &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QVERIFY(document.isObject());
    const QJsonObject run = document.object();
    // keys() returns the names sorted, so this fixes which members exist, not their order in the
    // output.
    QCOMPARE(run.keys(), QStringList({"count", "seed", "title", "title_index", "versions"}));
    // toInteger() gives 0 for anything that is not a number, so the types are checked first; a
    // number written as a quoted string fails here with a clearer cause.
    QVERIFY(run["title_index"].isDouble() && run["seed"].isDouble() && run["count"].isDouble());
    QCOMPARE(run["title_index"].toInteger(), 11);
    QCOMPARE(run["title"].toString(), "A Child's Microscope");
    QCOMPARE(run["seed"].toInteger(), 4294967295LL);
    QCOMPARE(run["count"].toInteger(), 7);

    const auto textLines = Lines(text.Out);
    const QJsonArray versions = run["versions"].toArray();
    QCOMPARE(versions.size(), 7);
    for (qsizetype i = 0; i < versions.size(); ++i) {
      const QJsonObject version = versions[i].toObject();
      QCOMPARE(version.keys(), QStringList({"lines", "number"}));
      QCOMPARE(version["number"].toInteger(), i + 1);
      const QJsonArray lines = version["lines"].toArray();
      // Five, not six: the blank line that ends a version in the text has no counterpart in the
      // JSON, while the "-1-" number line does.
      QCOMPARE(lines.size(), 5);
      for (qsizetype k = 0; k < 5; ++k) {
        QVERIFY(lines[k].isString());
        // Two header lines come first, then six lines per version. For the third version (i = 2)
        // and k = 0 the index is 2 + 12 + 0 = 14, its "-3-" line.
        QCOMPARE(lines[k].toString().toLatin1(), textLines[2 + 6 * i + k]);
      }
    }
  }

  // Zero is a valid count, unlike a negative one: the header and the closing line are still
  // printed, with no blank line between them.
  void countZero() {
    const auto text = RunCli({"--seed", "5", "--count", "0"});
    QCOMPARE(text.ExitCode, 0);
    QCOMPARE(text.Out, QByteArray("\"To Rembrandt\"\n"
                                  "======================================\n"
                                  "[ 0 ] Poem Version(s) Generated\n"));

    const auto json = RunCli({"--seed", "5", "--count", "0", "--format", "json"});
    QCOMPARE(json.ExitCode, 0);
    QJsonParseError error;
    // A failed parse yields an empty object, so this line is harmless on bad output; the error is
    // tested next, before any member is read.
    const QJsonObject run = QJsonDocument::fromJson(json.Out, &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QCOMPARE(run["count"].toInteger(), 0);
    // A missing member would also turn into an empty array through toArray(), so its type is
    // checked before its emptiness.
    QVERIFY(run["versions"].isArray());
    QVERIFY(run["versions"].toArray().isEmpty());
  }

  void helpAndVersion() {
    const auto help = RunCli({"--help"});
    QCOMPARE(help.ExitCode, 0);
    QCOMPARE(help.Err, QByteArray());
    QVERIFY(help.Out.startsWith("Usage: rhymell-cli"));
    // The option serves as its own failure message, so the log names the one the help text lacks.
    for (const char* option :
         {"--title", "--count", "--seed", "--format", "--list-titles", "--version", "--words", "--dump-words",
          "--grammar", "--origin", "--strict", "--max-memory", "--max-work", "--verinfo"})
      QVERIFY2(help.Out.contains(option), option);

    const auto version = RunCli({"--version"});
    QCOMPARE(version.ExitCode, 0);
    QCOMPARE(version.Err, QByteArray());
    // The version is joined by literal concatenation, which works only while RHYMELL_VERSION
    // expands to a string literal.
    QCOMPARE(version.Out, QByteArray("rhymell-cli " RHYMELL_VERSION "\n"));
  }

  // Every refusal: exit 2, nothing on stdout, one stderr line that names the
  // option and the value (where there is one).
  void badArguments_data() {
    // option and value are both looked up as substrings of the error line. value can be the
    // rejected text, the other option of a clash or part of the message; an empty one matches
    // anything and so checks nothing.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("value");
    QTest::newRow("unknown option") << QStringList{"--colour", "red"} << "--colour"
                                    << "";
    QTest::newRow("stray word") << QStringList{"poems"} << "poems"
                                << "";
    QTest::newRow("title past the table") << QStringList{"--title", "21"} << "--title"
                                          << "21";
    QTest::newRow("negative title") << QStringList{"--title", "-1"} << "--title"
                                    << "-1";
    QTest::newRow("title by name") << QStringList{"--title", "Newport"} << "--title"
                                   << "Newport";
    QTest::newRow("count not a number") << QStringList{"--count", "12 apples"} << "--count"
                                        << "12 apples";
    // 2147483648 is 2^31, one more than a signed 32-bit integer holds; closedPipeEndsQuietly uses
    // the largest count, 2147483647.
    QTest::newRow("count past 32 bits") << QStringList{"--count", "2147483648"} << "--count"
                                        << "2147483648";
    QTest::newRow("negative count") << QStringList{"--count", "-1"} << "--count"
                                    << "-1";
    // As a signed 32-bit number $FFFFFFFF is -1, so a count written in hex must not slip past the
    // check for negatives.
    QTest::newRow("negative count in hex") << QStringList{"--count", "$FFFFFFFF"} << "--count"
                                           << "$FFFFFFFF";
    QTest::newRow("negative count inline") << QStringList{"--count=-5"} << "--count"
                                           << "-5";
    // 2^32, one past the largest seed, which jsonAgreesWithText accepts.
    QTest::newRow("seed past 32 bits") << QStringList{"--seed", "4294967296"} << "--seed"
                                       << "4294967296";
    QTest::newRow("negative seed") << QStringList{"--seed", "-1"} << "--seed"
                                   << "-1";
    QTest::newRow("seed not a number") << QStringList{"--seed", "noon"} << "--seed"
                                       << "noon";
    QTest::newRow("missing seed") << QStringList{"--seed"} << "--seed"
                                  << "";
    // The option is the last argument, so there is nothing to take as its value, although the
    // options before it are in order.
    QTest::newRow("missing count after title") << QStringList{"--title", "3", "--count"} << "--count"
                                               << "";
    QTest::newRow("bad format") << QStringList{"--format", "xml"} << "--format"
                                << "xml";
    // The options before the bad one are valid. Since standard output must stay empty, nothing may
    // be printed until all arguments have been examined.
    QTest::newRow("bad title after good options")
        << QStringList{"--count", "3", "--seed", "1", "--title", "99"} << "--title"
        << "99";
    // The seed is read more strictly than the count: acceptedArguments takes "  +2" as a count,
    // while a sign is refused here.
    QTest::newRow("seed with a sign") << QStringList{"--seed", "+7"} << "--seed"
                                      << "+7";
    QTest::newRow("value given to a flag") << QStringList{"--list-titles=all"} << "--list-titles"
                                           << "all";
    // Options that mean nothing together name both.
    QTest::newRow("two modes") << QStringList{"--list-titles", "--dump-words"} << "--list-titles"
                               << "--dump-words";
    // The files named in these rows are never created by the test; the expected message is about
    // the options, not about a file that cannot be opened.
    QTest::newRow("words with grammar") << QStringList{"--words", "w.json", "--grammar", "g.json"} << "--words"
                                        << "--grammar";
    QTest::newRow("title with grammar") << QStringList{"--grammar", "g.json", "--title", "3"} << "--title"
                                        << "--grammar";
    QTest::newRow("seed with verinfo") << QStringList{"--verinfo", "f", "--seed", "1"} << "--seed"
                                       << "--verinfo";
    QTest::newRow("count with list") << QStringList{"--list-titles", "--count", "2"} << "--count"
                                     << "--list-titles";
    QTest::newRow("words with dump") << QStringList{"--dump-words", "--words", "w.json"} << "--words"
                                     << "--dump-words";
    QTest::newRow("origin without grammar") << QStringList{"--origin", "story"} << "--origin"
                                            << "--grammar";
    QTest::newRow("strict without grammar") << QStringList{"--strict"} << "--strict"
                                            << "--grammar";
    QTest::newRow("max-memory without grammar") << QStringList{"--max-memory", "64"} << "--max-memory"
                                                << "--grammar";
    QTest::newRow("max-memory of 0") << QStringList{"--grammar", "g.json", "--max-memory", "0"} << "--max-memory"
                                     << "'0' is too small (the least is 1)";
    QTest::newRow("max-work not a number") << QStringList{"--grammar", "g.json", "--max-work", "lots"} << "--max-work"
                                           << "'lots' is not a number";
    QTest::newRow("help with a run option") << QStringList{"--help", "--title", "2"} << "--title"
                                            << "--help";
    QTest::newRow("empty words file name (an unset variable)") << QStringList{"--words", ""} << "--words"
                                                               << "empty file name";
    // "--count" follows where the file name belongs. It must be reported as a missing file rather
    // than opened as a file of that name.
    QTest::newRow("option where the grammar belongs") << QStringList{"--grammar", "--count", "3"} << "--grammar"
                                                      << "needs a file";
    QTest::newRow("option given twice") << QStringList{"--seed", "1", "--seed", "2"} << "--seed"
                                        << "only once";
    QTest::newRow("check with grammar") << QStringList{"--check", "g.json", "--grammar", "g.json"} << "--check"
                                        << "--grammar";
    // A value is echoed shortened, as --origin's is: its start and its length
    // (10,000 bytes: the tables also run under Wine, whose command line holds 32,767).
    QTest::newRow("a long count") << QStringList{"--count", QString(10000, 'x')} << "--count"
                                  << "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx... (10000 bytes)' is not a number";
    QTest::newRow("a long format") << QStringList{"--format", QString(10000, 'x')} << "--format"
                                   << "... (10000 bytes)' is not a format";
    // The two dashes are part of the echoed text, hence 10002 bytes for 10,000 letters.
    QTest::newRow("a long unknown option") << QStringList{"--" + QString(10000, 'x')} << "unknown option"
                                           << "... (10002 bytes)' (see --help)";
    // The message points to --grammar, the option that --max-work depends on, rather than to a
    // clash with --verinfo.
    QTest::newRow("max-work with verinfo") << QStringList{"--verinfo", "f", "--max-work", "5"} << "--max-work"
                                           << "--grammar";
    QTest::newRow("trace without grammar") << QStringList{"--trace"} << "--trace"
                                           << "--grammar";
    QTest::newRow("count-outputs with symbols")
        << QStringList{"--symbols", "g.json", "--count-outputs"} << "--count-outputs"
        << "--symbols";
    QTest::newRow("count-outputs with seed") << QStringList{"--count-outputs", "--seed", "1"} << "--seed"
                                             << "--count-outputs";
    QTest::newRow("count-outputs with trace")
        << QStringList{"--grammar", "g.json", "--count-outputs", "--trace"} << "--trace"
        << "--count-outputs";
  }
  void badArguments() {
    QFETCH(QStringList, args);
    QFETCH(QString, option);
    QFETCH(QString, value);
    const auto result = RunCli(args);
    QCOMPARE(result.ExitCode, 2);
    QCOMPARE(result.Out, QByteArray());
    // Exactly one line break, at the very end: a message in two lines, or one without its line
    // break, fails.
    QVERIFY2(result.Err.endsWith('\n') && result.Err.count('\n') == 1, result.Err.constData());
    QVERIFY2(result.Err.contains(option.toLatin1()), result.Err.constData());
    QVERIFY2(result.Err.contains(value.toLatin1()), result.Err.constData());
  }

  // "-" and /dev/stdin are standard input for every option that reads a
  // file, a pipe here, and the whole input is read as a stream.
  void standardInputForEveryFile_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("out");
    const QByteArray grammar = R"({"origin": "from a pipe"})";
    const QByteArray words = R"({"titles": [{"title": "Piped", "noun": "n", "closing": "c"}],
                                 "adjectives": ["a"], "prepositions": ["p"], "verbs": ["v"]})";
    // The grammar has a single outcome, so the output depends on the count alone: two lines for 2
    // here, one for the default in the next row.
    QTest::newRow("grammar -") << QStringList{"--grammar", "-", "--count", "2", "--seed", "1"} << grammar
                               << QByteArray("from a pipe\nfrom a pipe\n");
    QTest::newRow("grammar /dev/stdin") << QStringList{"--grammar=/dev/stdin", "--seed", "1"} << grammar
                                        << QByteArray("from a pipe\n");
    QTest::newRow("words -") << QStringList{"--list-titles", "--words", "-"} << words << QByteArray("Piped\n");
    QTest::newRow("words /dev/stdin") << QStringList{"--list-titles", "--words", "/dev/stdin"} << words
                                      << QByteArray("Piped\n");
  }
  void standardInputForEveryFile() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, out);
    QProcess cli;
    cli.start(CliPath, args);
    cli.write(input);
    // Closing the channel marks the end of the input once the buffered bytes are sent. Without it
    // a program that reads to the end would go on waiting and the test would run into its timeout.
    cli.closeWriteChannel();
    QVERIFY(cli.waitForFinished(GenerousWaitMs));
    QCOMPARE(cli.readAllStandardError(), QByteArray());
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(cli.readAllStandardOutput(), out);
  }

  // The reader goes away after one line of a run that would otherwise take
  // many minutes: the program must notice, stop and exit without a word.
  void closedPipeEndsQuietly() {
    QProcess cli;
    QProcess head;
    // The redirection has to be set before cli starts, since the pipe is connected when the
    // process is launched.
    cli.setStandardOutputProcess(&head);
    // head exits after its first line, which closes the reading end of the pipe while the program
    // is still writing.
    head.start("head", {"-n", "1"});
    StartCli(cli, {"--seed", "1", "--count", "2147483647"});
    QVERIFY(head.waitForFinished(GenerousWaitMs));
    QCOMPARE(head.readAllStandardOutput(), QByteArray("\"To Rembrandt\"\n"));
    const bool stopped = cli.waitForFinished(GenerousWaitMs);
    // The process is killed before the check, because QVERIFY2 leaves the function on failure and
    // nothing after it would run.
    if (!stopped) cli.kill();
    QVERIFY2(stopped, "rhymell-cli went on writing after its reader had gone");
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);  // not killed by SIGPIPE
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(cli.readAllStandardError(), QByteArray());
  }

  // Any other write failure is an error, not a quiet end.
  void fullDiskIsAnError() {
    QProcess cli;
    // /dev/full is a Linux device on which every write fails with ENOSPC, so the error needs no
    // disk that is really full.
    cli.setStandardOutputFile("/dev/full");
    StartCli(cli, {"--seed", "1", "--count", "3"});
    QVERIFY(cli.waitForFinished(GenerousWaitMs));
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 1);
    const QByteArray err = cli.readAllStandardError();
    QVERIFY2(err.endsWith('\n') && err.count('\n') == 1, err.constData());
    // The system's own text for the error has to appear, so that the user learns the cause and not
    // just that writing failed.
    QVERIFY2(err.contains(std::strerror(ENOSPC)), err.constData());
  }
};

// A QCoreApplication is enough, as nothing here opens a window. The .moc file has to be included
// after the class, because Q_OBJECT in a .cpp file has its generated code there.
QTEST_GUILESS_MAIN(TestRhymellCli)
#include "tst_RhymellCli.moc"
