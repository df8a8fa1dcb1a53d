// The command line in process: whole option lines and what ParseCliOptions
// makes of them, or the whole message of its refusal.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#include "cli/CliOptions.h"
#include "tests/support/Throws.h"

using namespace rhymell::cli;

namespace {

// ParseCliOptions takes the arguments without the program name, so a list here begins with the
// first option. The text goes over as UTF-8.
std::vector<std::string> Args(const QStringList& list) {
  std::vector<std::string> args;
  for (const QString& arg : list) args.push_back(arg.toStdString());
  return args;
}

// Every "--name" in a text, as a set.
QSet<QString> LongOptionsIn(const QString& text) {
  // A set, because a text may name an option many times and in any order; only presence counts in
  // the comparisons.
  QSet<QString> names;
  // The lookbehind refuses dashes that follow a lowercase letter or another dash, so neither
  // "a--b" nor "---b" counts as an option. The name ends at the first character that is not a
  // lowercase letter or a dash: "--count=3" gives "--count".
  for (const auto& match : QRegularExpression("(?<![a-z-])--[a-z][a-z-]*").globalMatch(text)) names << match.captured();
  return names;
}

// A file that cannot be opened gives an empty text and so an empty set of options, which then
// fails against the table instead of being passed over.
QString SourceFile(const QString& path) {
  QFile file(QStringLiteral(RHYMELL_SOURCE_DIR "/") + path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The options of the table, and those that take a value.
QSet<QString> TableOptions(bool withValueOnly = false) {
  // The names in the table carry their two dashes, so this set can be compared directly with what
  // LongOptionsIn finds.
  QSet<QString> names;
  // Any kind other than Flag counts as taking a value, so a new kind of value joins the zsh check
  // below without a change here.
  for (const TOptionSpec& spec : OptionTable)
    if (!withValueOnly || spec.Kind != TOptionKind::Flag)
      names << QString::fromUtf8(spec.Name.data(), spec.Name.size());
  return names;
}

}  // namespace

class TestCliOptions : public QObject {
  Q_OBJECT

 private slots:
  // The table is the one list of options: --help, the manual page and the
  // three shell completions name exactly its options, and the zsh and fish
  // scripts, run by their shells, offer a value where the table takes one.
  void everyListOfOptionsIsTheTable() {
    // QCOMPARE on whole sets fails both ways: for an option that the text leaves out and for one
    // that the table does not have.
    QSet<QString> help = LongOptionsIn(QString::fromUtf8(UsageText));
    help.remove("--option");  // "--option=value", the form every option takes
    QCOMPARE(help, TableOptions());
    // LongOptionsIn sees only names with two dashes, so the short form has to be looked for by
    // itself.
    QVERIFY(QString::fromUtf8(UsageText).contains("--help, -h"));
    QSet<QString> man;
    // The mdoc macro Fl prints one dash itself, so the page's source holds only the second. "Fl
    // -count" is captured as "count" and gets both dashes back before the comparison.
    for (const auto& match :
         QRegularExpression(R"(Fl -([a-z][a-z-]*))").globalMatch(SourceFile("packaging/man/rhymell-cli.1.in")))
      man << "--" + match.captured(1);
    QCOMPARE(man, TableOptions());
    QCOMPARE(LongOptionsIn(SourceFile("packaging/completions/rhymell-cli.bash")), TableOptions());

    const QString zshScript = SourceFile("packaging/completions/_rhymell-cli");
    QCOMPARE(LongOptionsIn(zshScript), TableOptions());
    QSet<QString> zshValues;
    // Only an option written with "=" before its bracketed description is captured: '--count=[...'
    // gives "--count", while '--strict[...' gives nothing. The set must therefore equal the
    // options that take a value, and a flag written with "=" fails as well.
    for (const auto& match : QRegularExpression("'(--[a-z][a-z-]*)=\\[").globalMatch(zshScript))
      zshValues << match.captured(1);
    QCOMPARE(zshValues, TableOptions(true));
    const QString zsh = QStandardPaths::findExecutable("zsh");
    QVERIFY2(!zsh.isEmpty(), "zsh is not installed (dev.sh installs it)");
    QProcess zshCheck;
    // With -n zsh parses the script without executing it, so a syntax error shows in standard
    // error and the exit code while no completion function is needed.
    zshCheck.start(zsh, {"-n", QStringLiteral(RHYMELL_SOURCE_DIR "/packaging/completions/_rhymell-cli")});
    QVERIFY(zshCheck.waitForFinished(60000));
    QCOMPARE(zshCheck.readAllStandardError(), QByteArray());
    QCOMPARE(zshCheck.exitCode(), 0);

    // fish itself completes "rhymell-cli -": every long option and -h.
    const QString fish = QStandardPaths::findExecutable("fish");
    QVERIFY2(!fish.isEmpty(), "fish is not installed (dev.sh installs it)");
    QProcess fishRun;
    // --no-config keeps the user's own fish settings from adding to the answer. complete -C prints
    // the candidates for the given command line, so this tests what the script does and not how it
    // is written.
    fishRun.start(
        fish, {"--no-config", "-c",
               "source " RHYMELL_SOURCE_DIR "/packaging/completions/rhymell-cli.fish; complete -C 'rhymell-cli -'"});
    QVERIFY(fishRun.waitForFinished(60000));
    QSet<QString> fishOffered;
    // fish prints a candidate, a tab and its description on each line. Only the part before the
    // first tab is kept; a line without a tab is taken whole.
    for (const QString& line : QString::fromUtf8(fishRun.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
      fishOffered << line.section('\t', 0, 0);
    QCOMPARE(fishOffered, TableOptions() + QSet<QString>{"-h"});
  }

  void accepted_data() {
    QTest::addColumn<QStringList>("args");
    // Modes travel as int, so the enum needs no registration with Qt's meta-type system.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("title");
    QTest::addColumn<qint64>("count");
    // 64 bits wide, so that the largest seed, 4294967295, and the -1 for no seed both fit.
    QTest::addColumn<qint64>("seed");  // -1: none, from the clock
    QTest::addColumn<QString>("path");
    const auto run = int(TMode::Run);
    QTest::newRow("nothing: one version of title 0") << QStringList() << run << 0 << 1LL << -1LL << "";
    // A count may have leading blanks and a plus sign; a seed may not, as the refusal of "+7"
    // below shows. The row also mixes the two ways to give a value, after "=" and as the next
    // argument.
    QTest::newRow("the window's count forms, the largest values")
        << QStringList{"--count=  +2", "--seed", "4294967295", "--title", "20"} << run << 20 << 2LL << 4294967295LL
        << "";
    // $7FFFFFFF is 2147483647, the largest signed 32-bit number; "$" marks hex just as "0x" does
    // in the next row.
    QTest::newRow("the largest count in hex")
        << QStringList{"--count", "$7FFFFFFF", "--seed=0"} << run << 0 << 2147483647LL << 0LL << "";
    // A lone "-" is taken as the file although it starts with a dash, unlike "--count" after
    // --grammar in the refusals.
    QTest::newRow("a grammar from standard input")
        << QStringList{"--grammar", "-", "--count", "0x3", "--origin", "story", "--strict"} << int(TMode::Grammar) << 0
        << 3LL << -1LL << "-";
    // With --words the title is checked against the file's titles, later.
    QTest::newRow("title beyond the built-in ones with words")
        << QStringList{"--words", "w.json", "--title", "99"} << run << 0 << 1LL << -1LL << "w.json";
    QTest::newRow("a file name that starts with a dash, after =")
        << QStringList{"--verinfo=-prog", "--format", "json"} << int(TMode::VerInfo) << 0 << 1LL << -1LL << "-prog";
  }
  void accepted() {
    QFETCH(QStringList, args);
    QFETCH(int, mode);
    QFETCH(int, title);
    QFETCH(qint64, count);
    QFETCH(qint64, seed);
    QFETCH(QString, path);
    const TCliOptions options = ParseCliOptions(Args(args));
    QCOMPARE(int(options.Mode), mode);
    QCOMPARE(options.TitleIndex, title);
    QCOMPARE(qint64(options.Count), count);
    // No accepted seed is negative, so -1 keeps a missing seed apart from --seed=0, which must
    // arrive as a real 0.
    QCOMPARE(options.Seed ? qint64(*options.Seed) : -1LL, seed);
    // At most one of the three paths is expected in a row. Joining them also checks that the other
    // two stayed empty, since a stray one would lengthen the text.
    const std::string given = options.GrammarPath + options.WordsPath + options.VerInfoPath;
    QCOMPARE(QString::fromStdString(given), path);
  }

  void refused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // One rule for every number.
    QTest::newRow("count too large") << QStringList{"--count", "2147483648"}
                                     << "--count: '2147483648' is too large (the most is 2147483647)";
    // One more than 32 bits can hold, so it is too large and does not wrap round to 0. Compare the
    // next row, which still fits.
    QTest::newRow("count too large in hex")
        << QStringList{"--count", "0x100000000"} << "--count: '0x100000000' is too large (the most is 2147483647)";
    // $FFFFFFFF fills exactly 32 bits, and as a signed 32-bit number that is -1. Hence "negative"
    // here, where the decimal 2147483648 is "too large".
    QTest::newRow("count negative in hex")
        << QStringList{"--count", "$FFFFFFFF"} << "--count: '$FFFFFFFF' is negative (the least is 0)";
    QTest::newRow("count not a number") << QStringList{"--count", "12 apples"}
                                        << "--count: '12 apples' is not a number";
    QTest::newRow("seed too large") << QStringList{"--seed", "4294967296"}
                                    << "--seed: '4294967296' is too large (the most is 4294967295)";
    QTest::newRow("seed negative") << QStringList{"--seed=-1"} << "--seed: '-1' is negative (the least is 0)";
    QTest::newRow("seed with a sign") << QStringList{"--seed", "+7"} << "--seed: '+7' is not a number";
    // The budget rows give --grammar as well, since a budget without it is refused for that
    // reason, as a later row shows.
    QTest::newRow("budget too small") << QStringList{"--grammar", "g", "--max-memory", "0"}
                                      << "--max-memory: '0' is too small (the least is 1)";
    // 9223372036854775808 is 2 to the power 63, one past the largest signed 64-bit number.
    QTest::newRow("budget too large") << QStringList{"--grammar", "g", "--max-work", "9223372036854775808"}
                                      << "--max-work: '9223372036854775808' is too large (the most is "
                                         "9223372036854775807)";
    QTest::newRow("title too large") << QStringList{"--title", "21"} << "--title: '21' is too large (the most is 20)";
    QTest::newRow("title by name") << QStringList{"--title", "Newport"} << "--title: 'Newport' is not a number";
    // The message must show the escape character as the text \x1b, so that a terminal does not act
    // on it. The literal is split because C++ would otherwise read the following "c" as one more
    // hex digit.
    QTest::newRow("control character in a value") << QStringList{"--seed",
                                                                 "1\x1b"
                                                                 "c"}
                                                  << "--seed: '1\\x1bc' is not a number";
    // Missing values, named by their option rather than taken from the next one.
    QTest::newRow("empty value before another option")
        << QStringList{"--count=", "--seed", "1"} << "--count needs a value";
    QTest::newRow("option where a file belongs")
        << QStringList{"--grammar", "--count", "3"} << "--grammar needs a file";
    QTest::newRow("value missing at the end") << QStringList{"--title", "3", "--seed"} << "--seed needs a value";
    QTest::newRow("empty file name") << QStringList{"--words", ""} << "--words: empty file name";
    QTest::newRow("value given to a flag")
        << QStringList{"--list-titles=all"} << "--list-titles takes no value, got 'all'";
    // Given twice: refused, whichever would have won.
    QTest::newRow("the same value twice")
        << QStringList{"--count", "1", "--count=1"} << "--count may be given only once";
    QTest::newRow("a flag twice") << QStringList{"--grammar", "g", "--strict", "--strict"}
                                  << "--strict may be given only once";
    // Options that mean nothing together, or without the one they need.
    QTest::newRow("title with a grammar")
        << QStringList{"--title", "3", "--grammar", "g"} << "--title cannot be used with --grammar";
    // Of two modes the later one is named first in the message. The rows around it show that
    // another option is named before the mode, whichever was given first.
    QTest::newRow("two modes") << QStringList{"--dump-words", "--list-titles"}
                               << "--list-titles cannot be used with --dump-words";
    QTest::newRow("words with verinfo") << QStringList{"--verinfo", "f", "--words", "w"}
                                        << "--words cannot be used with --verinfo";
    QTest::newRow("origin without a grammar") << QStringList{"--origin", "story"} << "--origin needs --grammar";
    QTest::newRow("budget without a grammar") << QStringList{"--max-work", "5"} << "--max-work needs --grammar";
    QTest::newRow("unknown option") << QStringList{"--colour", "red"} << "unknown option '--colour' (see --help)";
    QTest::newRow("bad format") << QStringList{"--format", "xml"}
                                << "--format: 'xml' is not a format; use text or json (or dot with --trace)";
    QTest::newRow("a picture of no tree")
        << QStringList{"--grammar", "g", "--format", "dot"} << "--format dot needs --trace";
  }
  void refused() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    VERIFY_THROWS_WITH(TUsageError, ParseCliOptions(Args(args)), message);
  }

  // A words file's titles give the range, and the message names the file.
  void titleOfAWordsFile() {
    // Two titles allow the indexes 0 and 1, so "1" is the last one accepted and "2" the first one
    // refused.
    QCOMPARE(ParseTitleIndex("1", 2, "w.json"), 1);
    VERIFY_THROWS_WITH(TUsageError, ParseTitleIndex("2", 2, "w.json"),
                       "--title: '2' is too large (the most is 1 for the titles of w.json)");
  }
};

QTEST_GUILESS_MAIN(TestCliOptions)
#include "tst_CliOptions.moc"
