// rhymell-cli's tools for grammar authors as a user runs them: --check on
// grammars with planted faults (whole lines expected), --symbols, and
// --count-outputs against a brute-force enumeration of the derivations.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "tests/cli/CliProcess.h"
#include "tests/grammar/GrammarFile.h"
#include "tests/support/HostileGrammars.h"

// The data rows; moc is kept out, as it cannot read raw string literals.
#ifndef Q_MOC_RUN
namespace {

// The lines of --check's text output, each without the "FILE: " in front.
QStringList FindingLines(const QByteArray& out, const QString& path) {
  QStringList lines;
  for (const QByteArray& line : out.split('\n')) {
    // Splitting at the newlines leaves an empty piece after the last one, which is no finding.
    if (line.isEmpty()) continue;
    QString text = QString::fromUtf8(line);
    // The 2 is the length of ": ". A line without the prefix is kept whole, so it shows up as a
    // difference in the comparison instead of vanishing.
    if (text.startsWith(path + ": ")) text = text.mid(path.size() + 2);
    lines << text;
  }
  return lines;
}

// Fills the table for check(). The findings are written without the file's path, which is known
// only once the grammar is on disk, and an empty list also stands for exit code 0.
void CheckRows() {
  QTest::addColumn<QByteArray>("grammar");
  QTest::addColumn<QStringList>("extraArgs");
  QTest::addColumn<QStringList>("findings");
  const QStringList none;
  // Places count from 1 and point at the '#' that opens the tag: "#hero#" takes characters 1 to 6
  // and " met " 7 to 11, so "#nmae#" starts at 12. The one typing error gives two findings, as the
  // real 'name' is then used by nobody.
  QTest::newRow("misspelt symbol: did you mean, and the real one unreached")
      << QByteArray(R"({"origin": "#hero# met #nmae#", "hero": "ann", "name": "bo"})") << none
      << QStringList{
             "symbol 'origin', rule 1, character 12: the symbol 'nmae' has no rules and no action sets it, "
             "so it is written as ((nmae)); did you mean 'name'?",
             "symbol 'name': the symbol 'name' is never reached from 'origin'; use it in a rule or remove it"};
  // Characters are counted, not bytes: 'é' is one character but two bytes in UTF-8, so the tag is
  // at 3 where a byte count would say 4.
  QTest::newRow("a name nothing is close to")
      << QByteArray(R"({"origin": "é #zebra#", "ant": "x"})") << none
      << QStringList{
             "symbol 'origin', rule 1, character 3: the symbol 'zebra' has no rules and no action sets it, so "
             "it is written as ((zebra)); define it",
             "symbol 'ant': the symbol 'ant' is never reached from 'origin'; use it in a rule or remove it"};
  // No rule defines 'hero', only the action does, yet it is neither reported nor left out of the
  // suggestions. "[hero:ann]" takes 10 characters, "#hero#" 11 to 16 and the space 17, which puts
  // "#heor#" at 18.
  QTest::newRow("a key an action sets is defined, and suggested")
      << QByteArray(R"({"origin": "[hero:ann]#hero# #heor#"})") << none
      << QStringList{
             "symbol 'origin', rule 1, character 18: the symbol 'heor' has no rules and no action sets it, "
             "so it is written as ((heor)); did you mean 'hero'?"};
  // Each finding lists the unfinishable symbols that the rules need, so 'b', whose two rules need
  // different ones, names both, and the wording turns to the plural.
  QTest::newRow("recursion with no way out, and what needs it")
      << QByteArray(R"({"origin": ["#a#"], "a": ["x #b#"], "b": ["#a#", "#b#b"]})") << none
      << QStringList{
             "symbol 'origin': the symbol 'origin' can never finish: every rule of it needs 'a', which never "
             "finishes either; add a rule that ends without it",
             "symbol 'a': the symbol 'a' can never finish: every rule of it needs 'b', which never finishes "
             "either; add a rule that ends without it",
             "symbol 'b': the symbol 'b' can never finish: every rule of it needs 'a', 'b', which never finish "
             "either; add a rule that ends without them"};
  // Recursion alone is no finding. One 'a' makes another directly in a third of its choices and
  // through 'b' in another third, 2/3 on average, which is below 1 and so dies out.
  QTest::newRow("recursion with a way out")
      << QByteArray(R"({"origin": ["#a#"], "a": ["x #a#", "#b#", "end"], "b": "#a#."})") << none << QStringList();
  const QString tame =
      "; add or weight the rules that end the recursion (repeating a finishing rule raises its chance)";
  // The four copies in the first two rules, shared over three rules, give 4/3 = 1.33. The chance p
  // of finishing solves p = (2p^2 + 1) / 3, whose roots are 0.5 and 1, and the smaller root is the
  // answer.
  QTest::newRow("runaway recursion, and how often it finishes")
      << QByteArray(R"({"origin": "#thing#", "thing": ["#thing# with #thing#", "#thing# in #thing#", "the dog"]})")
      << none
      << QStringList{
             "symbol 'thing': each 'thing' makes 1.33 'thing' on average, so the expected size of its "
             "expansion is infinite, and one expansion of 'thing' finishes with probability 0.5" +
             tame};
  // Each symbol makes three of the other in half of its choices, so 1.5 on average. The chance
  // solves p = (p^3 + 1) / 2, whose smallest positive root is 0.618. The finding is placed at 'b',
  // which stands first in the file, although 'origin' reaches 'a' first.
  QTest::newRow("a runaway cycle of two, named at its first symbol")
      << QByteArray(R"({"origin": "#a#", "b": ["#a##a##a#", "y"], "a": ["#b##b##b#", "x"]})") << none
      << QStringList{
             "symbol 'b': the symbols 'b', 'a' expand into one another, and one expansion of them makes 1.5 "
             "more of them on average, so the expected size of their expansion is infinite, and one "
             "expansion of 'b' finishes with probability 0.618" +
             tame};
  // 'a' makes one 'a' and one 'b', while 'b' makes half an 'a' on average. The growth g then
  // solves g^2 = g + 1/2, so g = (1 + sqrt 3) / 2 = 1.37. 'a' finishes with probability 0, which
  // leaves 'b' only its rule "x", hence 0.5.
  QTest::newRow("a runaway cycle with a symbol that never finishes: the chance of the one that can")
      << QByteArray(R"({"origin": "#b#", "a": ["#a# #b#"], "b": ["x", "#a#"]})") << none
      << QStringList{
             "symbol 'a': the symbol 'a' can never finish: every rule of it needs 'a', which never finishes "
             "either; add a rule that ends without it",
             "symbol 'a': the symbols 'a', 'b' expand into one another, and one expansion of them makes 1.37 "
             "more of them on average, so the expected size of their expansion is infinite, and one "
             "expansion of 'b' finishes with probability 0.5" +
                 tame};
  // Two copies in one of two rules make a mean of 1. Here p = (p^2 + 1) / 2 has the single root 1,
  // so the message leaves out the probability but still calls the size infinite.
  QTest::newRow("a mean of exactly one copy: runaway, though every expansion finishes")
      << QByteArray(R"({"origin": ["#origin# #origin#", "end"]})") << none
      << QStringList{
             "symbol 'origin': each 'origin' makes 1 'origin' on average, so the expected size of its "
             "expansion is infinite" +
             tame};
  // For a modifier the place is the first letter of its name, after the dot: '#', 'x' and '.' come
  // before character 4. The second tag opens at 16, so 'shout' is at 19. With no similar name to
  // suggest, the message lists the modifiers there are.
  QTest::newRow("unknown modifiers")
      << QByteArray(R"({"origin": "#x.capitalise# #x.shout#", "x": "a"})") << none
      << QStringList{
             "symbol 'origin', rule 1, character 4: unknown modifier 'capitalise' is written as "
             "((.capitalise)); did you mean 'capitalize'?",
             "symbol 'origin', rule 1, character 19: unknown modifier 'shout' is written as ((.shout)); the "
             "modifiers are capitalize, capitalizeAll, s, a, ed, firstS, replace"};
  // The findings sit in the second rule, so the rule number is tested as well as the character:
  // "[k:POP]" is 7 characters long, which puts "[m:x]" at 8.
  QTest::newRow("POP without a push, a key nobody reads, an empty array")
      << QByteArray(R"({"origin": ["ok", "[k:POP][m:x]#e#"], "e": []})") << none
      << QStringList{
             "symbol 'origin', rule 2, character 1: [k:POP] pops 'k', which no action pushes; the expansion "
             "stops there; push it first or remove the POP",
             "symbol 'origin', rule 2, character 8: the action sets 'm', which no tag reads; read it as #m# or "
             "remove the action",
             "symbol 'e': the symbol 'e' has an empty array of rules, so it writes nothing; give it a rule (\"\" "
             "if nothing is meant)"};
  // These grammars still load, so the faults come out as findings with exit code 1, not as a
  // refusal with 2. In "Song #4" the '#' is character 6. The four backslashes in the C++ text are
  // two in the output, which is what a JSON string needs for one.
  QTest::newRow("the loader's warnings, at their places")
      << QByteArray(R"({"origin": ["#x.s(1)#", "Song #4"], "x": "a", "x": "b"})") << none
      << QStringList{
             "symbol 'origin', rule 1, character 4: the modifier 's' takes no parameters; as in the reference, "
             "they are ignored (write .s)",
             "symbol 'origin', rule 2, character 6: '#' opens a tag that is never closed; as in the reference, "
             "the '#' is dropped and the rest is plain text (write \\\\# in the JSON for a literal '#')",
             "symbol 'x': the symbol 'x' is defined twice; as with JSON.parse, the last definition counts "
             "(keep one)"};
  // The names read inside an action count as uses: 'name' is reached only through the two actions,
  // and 'hero' is read in another symbol's rule than the one that sets it.
  QTest::newRow("actions that set what their tags read")
      << QByteArray(R"({"origin": "#[hero:#name#]story# [p:#name#]#p#", "story": "#hero# ok", "name": "ann"})") << none
      << QStringList();
  // 'y' is used nowhere, but without a start there is nothing to be reached from, so only the
  // absent start and the undefined 'x' are reported.
  QTest::newRow("no start symbol: nothing is called unreachable")
      << QByteArray(R"({"start": "#x#", "y": "z"})") << none
      << QStringList{"the start symbol 'origin' is not in the grammar; add it, or name another with --origin",
                     "symbol 'start', rule 1, character 1: the symbol 'x' has no rules and no action sets it, so it is "
                     "written as ((x)); define it"};
  // The name is built once and spliced between raw string pieces, so its use in 'origin', its
  // definition and its own rule are the same 100 bytes.
  const QByteArray longName(100, 'n');
  const QString shown = "'nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn... (100 bytes)'";
  QTest::newRow("a long name shortened")
      << QByteArray(R"({"origin": "#)" + longName + R"(#", ")" + longName + R"(": "#)" + longName + R"(#"})") << none
      << QStringList{"symbol 'origin': the symbol 'origin' can never finish: every rule of it needs " + shown +
                         ", which never finishes either; add a rule that ends without it",
                     "symbol " + shown + ": the symbol " + shown + " can never finish: every rule of it needs " +
                         shown + ", which never finishes either; add a rule that ends without it"};
  // The place counts within the rule, so neither the length of the symbol's name nor its
  // shortening in the message moves the '#' from character 6.
  QTest::newRow("a loader's warning in a long name's rule, at its place")
      << QByteArray(R"({"origin": "#)" + longName + R"(#", ")" + longName + R"(": "Song #4"})") << none
      << QStringList{"symbol " + shown +
                     ", rule 1, character 6: '#' opens a tag that is never closed; as in the reference, the '#' is "
                     "dropped and the rest is plain text (write \\\\# in the JSON for a literal '#')"};
  // With --origin the search for unreached symbols begins at 'main'; under the default start this
  // grammar would give a finding for the absent 'origin'.
  QTest::newRow("another start symbol") << QByteArray(R"({"main": "#a#", "a": "x"})") << QStringList{"--origin", "main"}
                                        << QStringList();
}

// Grammars of plain text and tags, small enough to enumerate.
void CountRows() {
  QTest::addColumn<QByteArray>("grammar");
  QTest::newRow("one rule") << QByteArray(R"({"origin": "x"})");
  // 'a' has 3 derivations and 'b' has 3 + 1 = 4, so 'origin' has 3 x 3 + 4 = 13.
  QTest::newRow("tags multiply, rules add")
      << QByteArray(R"({"origin": ["#a# #a#", "#b#"], "a": ["x", "y", "z"], "b": ["#a#", "q"]})");
  // The "#loop#" rule contributes 0, which leaves the 2 of 'a'.
  QTest::newRow("a rule that cannot finish adds nothing")
      << QByteArray(R"({"origin": ["#a#", "#loop#"], "a": ["1", "2"], "loop": "#loop#"})");
  // 1 x 1 x 2 = 2. Were either of the first two tags counted as 0, the whole product would be
  // lost.
  QTest::newRow("missing symbols and empty arrays are one choice")
      << QByteArray(R"({"origin": "#m# #e# #a#", "e": [], "a": ["1", "2"]})");
  // 1 + 2 + 1 = 4 derivations, though the only text is "x".
  QTest::newRow("the same words by different choices")
      << QByteArray(R"({"origin": ["#a#", "#b#", "x"], "a": "x", "b": ["x", "#a#"]})");
  // 'adj' has 3, 'n' 3 + 1 = 4 and 'v' 1 + 4 = 5, so 'origin' has 4 x 5 + 5 = 25.
  QTest::newRow("shared symbols, three levels")
      << QByteArray(R"({"origin": ["#n# and #v#", "#v#"], "n": ["#adj# cat", "dog"], "v": ["runs", "#n# sleeps"],
      "adj": ["red", "big", "old"]})");
  QTest::newRow("a start symbol that never finishes") << QByteArray(R"({"origin": "#origin#"})");
}

// Every derivation of `symbol` (one text each, repeats kept), by trying
// every choice: the slow way that --count-outputs must agree with.
QStringList Enumerate(const QJsonObject& grammar, const QString& symbol, int depth = 0) {
  // The empty list makes every product it enters empty, so a rule that loops adds nothing to its
  // symbol's total.
  if (depth > 20) return {};  // a derivation this deep never ends in these grammars
  // An undefined symbol is written as its name in double brackets, which is one text and so a
  // factor of 1.
  if (!grammar.contains(symbol)) return {"((" + symbol + "))"};
  const QJsonValue value = grammar[symbol];
  // A symbol may hold a single string instead of an array; wrapping it lets one loop serve both
  // forms.
  const QJsonArray rules = value.isArray() ? value.toArray() : QJsonArray{value};
  // One empty text, not an empty list: an empty list would multiply the surrounding rule down to
  // 0.
  if (rules.isEmpty()) return {""};
  QStringList all;
  for (const QJsonValue& rule : rules) {
    // With paired '#' the pieces alternate, plain text at even indexes and symbol names at odd
    // ones: "#a# #a#" gives "", "a", " ", "a", "".
    const QStringList pieces = rule.toString().split('#');
    // Starts from one empty text, the neutral value of the product; from an empty list nothing
    // could ever be built.
    QStringList texts{""};
    for (int i = 0; i < pieces.size(); ++i) {
      const QStringList parts = i % 2 ? Enumerate(grammar, pieces[i], depth + 1) : QStringList{pieces[i]};
      QStringList longer;
      // Joins each text so far with each continuation, so the sizes multiply: 3 texts and 3 parts
      // make 9.
      for (const QString& text : texts)
        for (const QString& part : parts) longer << text + part;
      texts = longer;
    }
    // Rules are alternatives, so their lists are joined, and equal texts stay in as separate
    // derivations.
    all << texts;
  }
  return all;
}

// Each row holds the complete standard output, newline included, for grammars whose count has no
// finite or fixed value.
void NoNumberRows() {
  QTest::addColumn<QByteArray>("grammar");
  QTest::addColumn<QByteArray>("line");
  // 'a' comes back to itself by way of 'b', and the message names the step between; the next row,
  // with a direct loop, has no such step to name.
  QTest::newRow("recursion with a way out")
      << QByteArray(R"({"origin": ["#a#"], "a": ["x", "y #b#"], "b": "#a#"})")
      << QByteArray("unbounded: the symbol 'a' can expand into itself, through 'b'\n");
  QTest::newRow("a symbol that holds itself") << QByteArray(R"({"origin": ["#a#"], "a": ["x", "y #a#"]})")
                                              << QByteArray("unbounded: the symbol 'a' can expand into itself\n");
  // An action replaces the rules of 'hero' during the run, so no count taken from the file alone
  // would hold.
  QTest::newRow("actions") << QByteArray(R"({"origin": "#[hero:#name#]story#", "story": "#hero#", "name": ["a", "b"]})")
                           << QByteArray(
                                  "depends on the run: actions set 'hero' (in a rule of 'origin'), so its rules change "
                                  "as the run goes on\n");
}

// "#hero#" and the space take 7 characters, so the misspelt tag is at 8, the place checkAsJson()
// expects.
const QByteArray JsonCheckGrammar = R"({"origin": "#hero# #nmae#", "hero": "x", "name": "y"})";
const QByteArray CleanGrammar = R"({"origin": "x"})";
const QByteArray UnreadableGrammar = R"({"origin": "#unclosed [a"})";
// Chosen so that --symbols shows its different cases at once: a symbol with one way to finish, a
// loop of two that never does, a finite one, an empty one, one set only by an action and one not
// defined.
const QByteArray SymbolsGrammar =
    R"({"origin": ["#[hero:#name#]story#", "#nmae#"], "story": "#hero# #again#", "again": "#story#",
            "name": ["ann", "bo"], "spare": []})";
// Each title brings its own noun, and the lists differ in length, so a wrong factor in the count
// changes the result.
const QByteArray WordsFile = R"({"titles": [{"title": "One", "noun": "moons", "closing": "End"},
                                {"title": "Two", "noun": "suns", "closing": "Fin"}],
                    "adjectives": ["red", "old", "new"], "prepositions": ["of"], "verbs": ["see", "hear"]})";

// The hostile grammars the tools' benchmark runs at full size, as bytes.
QByteArray HugeCountGrammar(int products) {
  return QByteArray::fromStdString(rhymell::testing::HugeCountGrammar(products));
}
QByteArray DeepTreeGrammar() { return QByteArray::fromStdString(rhymell::testing::DeepTreeGrammar()); }
QByteArray CycleGrammar(int n) { return QByteArray::fromStdString(rhymell::testing::CycleGrammar(n)); }
QByteArray KeptPushesGrammar() { return QByteArray::fromStdString(rhymell::testing::KeptPushesGrammar()); }
QByteArray ManyFindingsGrammar() { return QByteArray::fromStdString(rhymell::testing::ManyFindingsGrammar(20000)); }

const QByteArray EscapeInAName = R"({"origin": "#a\u001bb#"})";
// JavaScript objects inherit these names, so a plain lookup in an object would find something for
// them; two are used as symbols and two as modifiers.
const QByteArray JavaScriptNames =
    R"({"origin": "#toString# #x.constructor# #__proto__# #x.hasOwnProperty#", "x": "a"})";

const QByteArray StrictRefusedGrammar = R"({"origin": "#a.nope#", "a": "x"})";

}  // namespace
#endif

// The tests give rhymell-cli an input, run it as a separate process and compare its output and
// exit code. Qt Test calls a slot ending in _data before its namesake, which then runs once for
// each row. The slots share no state. Where grammars need raw strings, the data sits in the
// functions and constants above and the slots only refer to it.
class TestGrammarTools : public QObject {
  Q_OBJECT

 private slots:
  // Whole lines, in the order of the file; exit 1 with findings, 0 without.
  void check_data() { CheckRows(); }
  void check() {
    QFETCH(QByteArray, grammar);
    QFETCH(QStringList, extraArgs);
    QFETCH(QStringList, findings);
    const auto file = GrammarFile(grammar);
    QVERIFY(file);
    const auto result = RunCli(QStringList{"--check", file->fileName()} + extraArgs);
    // Compared first, so that a run that fails shows its own message instead of an unexplained
    // difference in the findings.
    QCOMPARE(result.Err, QByteArray());
    QCOMPARE(FindingLines(result.Out, file->fileName()), findings);
    QCOMPARE(result.ExitCode, findings.isEmpty() ? 0 : 1);
  }

  // The JSON form: one object a finding, with the place as numbers and
  // null where a finding is about a whole symbol.
  void checkAsJson() {
    const auto file = GrammarFile(JsonCheckGrammar);
    QVERIFY(file);
    const auto result = RunCli({"--check", file->fileName(), "--format", "json"});
    QCOMPARE(result.ExitCode, 1);
    const QJsonArray findings = QJsonDocument::fromJson(result.Out).array();
    QCOMPARE(findings.size(), 2);
    const QJsonObject misspelt = findings[0].toObject();
    QCOMPARE(misspelt["kind"].toString(), QString("undefined-symbol"));
    QCOMPARE(misspelt["symbol"].toString(), QString("origin"));
    QCOMPARE(misspelt["rule"].toInt(), 1);
    // The second finding, about 'name', belongs to a symbol and not to a rule, so below only its
    // null is looked at.
    QCOMPARE(misspelt["character"].toInt(), 8);
    QCOMPARE(misspelt["subject"].toString(), QString("nmae"));
    QCOMPARE(misspelt["suggestion"].toString(), QString("name"));
    QVERIFY(findings[1].toObject()["rule"].isNull());

    const auto clean = GrammarFile(CleanGrammar);
    QVERIFY(clean);
    // No findings is still a valid JSON document, an empty array and a newline, not empty output.
    QCOMPARE(RunCli({"--check", clean->fileName(), "--format", "json"}).Out, QByteArray("[]\n"));
  }

  // A file that is no grammar: exit 2, nothing on standard output, as for --grammar.
  void unreadableGrammar() {
    const auto file = GrammarFile(UnreadableGrammar);
    QVERIFY(file);
    for (const char* tool : {"--check", "--symbols"}) {
      const auto result = RunCli({tool, file->fileName()});
      QCOMPARE(result.ExitCode, 2);
      QCOMPARE(result.Out, QByteArray());
      // Only the start is fixed: program, file and the symbol at fault. The rest of the wording
      // may change without breaking this test.
      QVERIFY2(result.Err.startsWith("rhymell-cli: " + file->fileName().toUtf8() + ": symbol 'origin'"), result.Err);
    }
  }

  // The list has the defined symbols in file order, then the one that only an action sets, then
  // the undefined one; the JSON indexes below (1 story, 3 name, 5 hero) rely on it. 'origin'
  // finishes in one of its two rules, hence 0.5; "ann" and "bo" average 2.5 characters; "((nmae))"
  // is 8 long.
  void symbols() {
    const auto file = GrammarFile(SymbolsGrammar);
    QVERIFY(file);
    const auto text = RunCli({"--symbols", file->fileName()});
    QCOMPARE(text.ExitCode, 0);
    QCOMPARE(text.Out,
             QByteArray("origin: 2 rules, reachable, finishes; uses story, name, nmae; sets hero; expected "
                        "size infinite (runaway recursion through 'story'); finishes with probability 0.5\n"
                        "story: 1 rule, reachable, never finishes; uses hero, again; expected size infinite "
                        "(runaway recursion through 'story')\n"
                        "again: 1 rule, reachable, never finishes; uses story; expected size infinite "
                        "(runaway recursion through 'story')\n"
                        "name: 2 rules, reachable, finishes; expected expansions 1, length 2.5 characters\n"
                        "spare: 0 rules, unreachable, finishes; expected expansions 1, length 0 characters\n"
                        "hero: set by actions only, reachable, finishes; expected size depends on the run "
                        "(actions set 'hero')\n"
                        "nmae: not defined, reachable, finishes; expected expansions 1, length 8 characters\n"));
    const auto json = RunCli({"--symbols", file->fileName(), "--format", "json"});
    const QJsonObject story = QJsonDocument::fromJson(json.Out).array()[1].toObject();
    QCOMPARE(story["symbol"].toString(), QString("story"));
    QCOMPARE(story["can_finish"].toBool(), false);
    QCOMPARE(story["uses"].toArray(), (QJsonArray{"hero", "again"}));
    QCOMPARE(story["expected_size"].toString(), QString("infinite"));
    // The object is const, so an absent key would read as undefined and not as null: the key has
    // to be there.
    QVERIFY(story["expected_length"].isNull());
    QCOMPARE(story["finish_probability"].toDouble(), 0.0);
    QCOMPARE(story["runaway_cycle"].toArray(), (QJsonArray{"story", "again"}));
    const QJsonObject name = QJsonDocument::fromJson(json.Out).array()[3].toObject();
    QCOMPARE(name["expected_size"].toString(), QString("finite"));
    QCOMPARE(name["expected_expansions"].toDouble(), 1.0);
    QCOMPARE(name["expected_length"].toDouble(), 2.5);
    QCOMPARE(name["length_is_estimate"].toBool(), false);
    const QJsonObject hero = QJsonDocument::fromJson(json.Out).array()[5].toObject();
    QCOMPARE(hero["expected_size"].toString(), QString("depends on the run"));
    QCOMPARE(hero["depends_on_key"].toString(), QString("hero"));
  }

  // Every mode that reads a grammar works within the budgets and, with
  // --strict, refuses what a strict run refuses: the same message and exit
  // 2, nothing on standard output.
  void everyModeHonoursBudgetsAndStrict_data() {
    // The option that takes the file comes last in each list, because the test appends the path
    // directly behind it.
    QTest::addColumn<QStringList>("mode");
    QTest::newRow("a run") << QStringList{"--grammar"};
    QTest::newRow("a trace") << QStringList{"--trace", "--grammar"};
    QTest::newRow("the count") << QStringList{"--count-outputs", "--grammar"};
    QTest::newRow("the check") << QStringList{"--check"};
    QTest::newRow("the symbols") << QStringList{"--symbols"};
  }
  void everyModeHonoursBudgetsAndStrict() {
    QFETCH(QStringList, mode);
    const auto strict = GrammarFile(StrictRefusedGrammar);
    // 2 << 20 bytes are 2 MiB of plain text, so the grammar exceeds the budget of 1 MiB by its
    // size alone.
    const auto large = GrammarFile("{\"origin\": \"" + QByteArray(2 << 20, 'x') + "\"}");
    QVERIFY(strict && large);
    const auto refused = RunCli(mode + QStringList{strict->fileName(), "--strict"});
    QCOMPARE(refused.Err, "rhymell-cli: " + strict->fileName().toUtf8() + ": unknown modifier 'nope' (--strict)\n");
    QCOMPARE(refused.Out, QByteArray());
    QCOMPARE(refused.ExitCode, 2);
    // The work budget of 5 steps is tiny as well, yet the message has to be the one about memory,
    // which pins down which budget is reported for an oversized grammar.
    const auto tooLarge = RunCli(mode + QStringList{large->fileName(), "--max-memory", "1", "--max-work", "5"});
    QCOMPARE(tooLarge.Err, "rhymell-cli: " + large->fileName().toUtf8() +
                               ": the grammar takes more than the memory budget of 1 MiB (--max-memory)\n");
    QCOMPARE(tooLarge.Out, QByteArray());
    QCOMPARE(tooLarge.ExitCode, 2);
  }

  // The tools work on what the grammar makes of them, not only on its
  // size: their arithmetic and what they hold count against the budgets,
  // and they stop with a message that names the budget, before writing.
  void toolsStopAtTheirBudgets_data() {
    // "G" in the arguments is a placeholder for the grammar's path, which does not exist yet when
    // the rows are built.
    QTest::addColumn<QByteArray>("grammar");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("exitCode");
    // No budget is passed here, so the 10000000 in the message is the program's own default.
    QTest::newRow("count: big-number arithmetic is work")
        << HugeCountGrammar(500) << QStringList{"--grammar", "G", "--count-outputs"}
        << QByteArray("counting the outputs: the work budget of 10000000 steps (--max-work) ran out in symbol 'c2'")
        << 2;
    QTest::newRow("count: a small work budget")
        << HugeCountGrammar(1) << QStringList{"--grammar", "G", "--count-outputs", "--max-work", "1000"}
        << QByteArray("counting the outputs: the work budget of 1000 steps (--max-work) ran out in symbol 's9'") << 2;
    // The work budget is raised to 10^12 steps so that memory is what runs out first.
    QTest::newRow("count: the counts' memory")
        << HugeCountGrammar(200)
        << QStringList{"--grammar", "G", "--count-outputs", "--max-work", "1000000000000", "--max-memory", "1"}
        << QByteArray("counting the outputs: the memory budget of 1 MiB (--max-memory) ran out in symbol 'c64'") << 2;
    QTest::newRow("check: the findings' memory")
        << ManyFindingsGrammar() << QStringList{"--check", "G", "--max-memory", "4"}
        << QByteArray("checking the grammar: the memory budget of 4 MiB (--max-memory) ran out") << 2;
    QTest::newRow("symbols: the analysis' memory")
        << ManyFindingsGrammar() << QStringList{"--symbols", "G", "--max-memory", "3"}
        << QByteArray("listing the symbols: the memory budget of 3 MiB (--max-memory) ran out") << 2;
    // 380^2 numbers take 1.1 MiB: the matrix counts with the rest.
    QTest::newRow("check: the expected sizes' matrix")
        << CycleGrammar(380) << QStringList{"--check", "G", "--max-memory", "1"}
        << QByteArray("checking the grammar: the memory budget of 1 MiB (--max-memory) ran out") << 2;
    // The same matrix as in the row before, 380 x 380 = 144400 numbers, reached through the other
    // tool; the message opens with that tool's task.
    QTest::newRow("symbols: the expected sizes' matrix")
        << CycleGrammar(380) << QStringList{"--symbols", "G", "--max-memory", "1"}
        << QByteArray("listing the symbols: the memory budget of 1 MiB (--max-memory) ran out") << 2;
    // The only row with exit code 1: the budget runs out inside an expansion, after the run has
    // begun, and the message says in which one.
    QTest::newRow("trace: the nodes and their text")
        << DeepTreeGrammar() << QStringList{"--grammar", "G", "--trace", "--max-memory", "8", "--seed", "1"}
        << QByteArray(
               "expansion 1: the memory budget of 8 MiB (--max-memory) ran out in the trace; trace a part of "
               "the grammar (--origin) instead")
        << 1;
  }
  void toolsStopAtTheirBudgets() {
    QFETCH(QByteArray, grammar);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);
    QFETCH(int, exitCode);
    const auto file = GrammarFile(grammar);
    QVERIFY(file);
    // The anchors limit the replacement to an argument that is exactly "G", whatever letters the
    // other arguments contain.
    args.replaceInStrings(QRegularExpression("^G$"), file->fileName());
    const auto result = RunCli(args);
    QCOMPARE(result.Err, "rhymell-cli: " + file->fileName().toUtf8() + ": " + message + "\n");
    // Nothing may have been written before the budget ran out, so that a reader of the output
    // never takes half a result for a whole one.
    QCOMPARE(result.Out, QByteArray());
    QCOMPARE(result.ExitCode, exitCode);
  }

  // The trace and the run share one memory budget: what the run keeps from
  // earlier expansions leaves the trace less, so the traced run stops before
  // the plain one, in the trace.
  void traceSharesTheRunsBudget() {
    const auto file = GrammarFile(KeptPushesGrammar());
    QVERIFY(file);
    const QStringList args{"--grammar", file->fileName(), "--seed", "1", "--count", "40", "--max-memory", "4"};
    const auto plain = RunCli(args);
    // The same arguments and seed with only --trace added, so the trace is the one cause of an
    // earlier stop.
    const auto traced = RunCli(args + QStringList{"--trace"});
    QCOMPARE(plain.ExitCode, 1);
    QCOMPARE(traced.ExitCode, 1);
    QVERIFY2(traced.Err.contains("ran out in the trace"), traced.Err.constData());
    const auto stoppedAt = [](const QByteArray& err) {
      // The 10 is the length of "expansion ", and the number runs to the next colon: "expansion
      // 12: the memory" gives 12.
      const qsizetype at = err.indexOf("expansion ") + 10;
      return err.mid(at, err.indexOf(':', at) - at).toInt();
    };
    // Strictly smaller: stopping in the same expansion would not show that the trace draws on what
    // the run has left.
    QVERIFY2(stoppedAt(traced.Err) < stoppedAt(plain.Err), (traced.Err + plain.Err).constData());
  }

  // A name's control characters reach no terminal from standard output
  // either, and "-" is named as everywhere else.
  void toolsWriteNamesEscaped() {
    // The name is three characters, so with its double brackets the text is 7 long, although the
    // escape is shown as four. The 2 expansions of 'origin' are itself and the one tag.
    for (const auto& [tool, expected] :
         {std::pair{"--check", QByteArray("standard input: symbol 'origin', rule 1, character 1: the symbol 'a\\x1bb' "
                                          "has no rules and no action sets it, so it is written as ((a\\x1bb)); "
                                          "define it\n")},
          std::pair{
              "--symbols",
              QByteArray("origin: 1 rule, reachable, finishes; uses a\\x1bb; expected expansions 2, length 7 "
                         "characters\n"
                         "a\\x1bb: not defined, reachable, finishes; expected expansions 1, length 7 characters\n")}}) {
      QProcess cli;
      // Started by hand, since the grammar has to be written to the process's standard input while
      // it runs.
      StartCli(cli, {tool, "-"});
      cli.write(EscapeInAName);
      // Closing the channel marks the end of the grammar; a program that reads its input to the
      // end would otherwise wait until the timeout.
      cli.closeWriteChannel();
      QVERIFY(cli.waitForFinished(GenerousWaitMs));
      QCOMPARE(cli.readAllStandardOutput(), expected);
    }
  }

  // --symbols with a start symbol the grammar lacks still lists the names
  // to choose from, with the missing start worded as a run words it.
  void symbolsWithoutTheStart() {
    const auto file = GrammarFile(CleanGrammar);
    QVERIFY(file);
    // Reachability is measured from the absent 'nope', so even 'origin' is listed as unreachable.
    // The warning goes to standard error and the exit code stays 0, as the list itself is
    // complete.
    const auto result = RunCli({"--symbols", file->fileName(), "--origin", "nope"});
    QCOMPARE(result.Err,
             "rhymell-cli: " + file->fileName().toUtf8() +
                 ": warning: the start symbol 'nope' is not in the grammar; add it, or name another with --origin\n");
    QCOMPARE(result.Out,
             QByteArray("origin: 1 rule, unreachable, finishes; expected expansions 1, length 1 character\n"));
    QCOMPARE(result.ExitCode, 0);
  }

  // JavaScript's own names are missing names like any other (docs/grammar.md
  // says why): a warning and ((name)), refused with --strict.
  void javaScriptNamesAreMissingNames() {
    const auto file = GrammarFile(JavaScriptNames);
    QVERIFY(file);
    const auto run = RunCli({"--grammar", file->fileName(), "--seed", "1"});
    // An unknown modifier leaves the text it was applied to and adds its own name: 'x' gives "a",
    // followed by "((.constructor))".
    QCOMPARE(run.Out, QByteArray("((toString)) a((.constructor)) ((__proto__)) a((.hasOwnProperty))\n"));
    // One warning for each of the two missing symbols and the two unknown modifiers.
    QCOMPARE(run.Err.count("warning:"), 4);
    QCOMPARE(run.ExitCode, 0);
    const auto strict = RunCli({"--grammar", file->fileName(), "--strict"});
    QCOMPARE(strict.ExitCode, 2);
    QCOMPARE(strict.Out, QByteArray());
  }

  // Derivations, not texts: two choices that give the same words count
  // twice, so the distinct texts are never more.
  void countMatchesEnumeration_data() { CountRows(); }
  void countMatchesEnumeration() {
    QFETCH(QByteArray, grammar);
    const auto file = GrammarFile(grammar);
    QVERIFY(file);
    // Reads the very bytes that went into the file, so both sides count the same grammar.
    const QStringList derivations = Enumerate(QJsonDocument::fromJson(grammar).object(), "origin");
    const auto result = RunCli({"--grammar", file->fileName(), "--count-outputs"});
    QCOMPARE(result.ExitCode, 0);
    QCOMPARE(result.Out, QByteArray::number(derivations.size()) + "\n");
    const auto json = RunCli({"--grammar", file->fileName(), "--count-outputs", "--format", "json"});
    // The JSON form carries the number as a string, because many readers hold JSON numbers as
    // doubles, which are exact only up to 2^53.
    QCOMPARE(QJsonDocument::fromJson(json.Out).object()["derivations"].toString(), QString::number(derivations.size()));
  }

  // 3^50 is past 64 bits.
  void countPastSixtyFourBits() {
    // Fifty tags with three choices each. 2^64 is about 1.8 x 10^19 and the result about 7.2 x
    // 10^23, so a 64-bit counter would have wrapped around.
    const auto file =
        GrammarFile("{\"origin\": \"" + QByteArray("#d#").repeated(50) + "\", \"d\": [\"a\", \"b\", \"c\"]}");
    QVERIFY(file);
    QCOMPARE(RunCli({"--grammar", file->fileName(), "--count-outputs"}).Out, QByteArray("717897987691852588770249\n"));
  }

  void countThatIsNoNumber_data() { NoNumberRows(); }
  void countThatIsNoNumber() {
    QFETCH(QByteArray, grammar);
    QFETCH(QByteArray, line);
    const auto file = GrammarFile(grammar);
    QVERIFY(file);
    const auto result = RunCli({"--grammar", file->fileName(), "--count-outputs"});
    // Having no number to give is an answer and not a failure, so the exit code is 0.
    QCOMPARE(result.ExitCode, 0);
    QCOMPARE(result.Out, line);
  }

  // With tables whose words are all different, every draw sequence makes a
  // different version: a long run shows exactly as many as the count says.
  void poemCountIsWhatARunShows() {
    QTemporaryDir dir;
    const QString path = dir.filePath("words.json");
    QFile words(path);
    QVERIFY(words.open(QIODevice::WriteOnly));
    words.write(WordsFile);
    // Closing flushes the buffered text to disk; without it the program could find an empty or
    // partial file.
    words.close();
    const auto count = RunCli({"--words", path, "--title", "1", "--count-outputs"});
    QCOMPARE(count.ExitCode, 0);
    QCOMPARE(count.Out, QByteArray("192\n"));  // 3 adjectives x 2^2 verbs x 2^4 nouns x 1 preposition

    // If the 192 versions are equally likely, 4000 draws miss one with a chance far below one in a
    // million, and the fixed seed makes the result repeatable.
    const auto run = RunCli({"--words", path, "--title", "1", "--count", "4000", "--seed", "7"});
    QCOMPARE(run.ExitCode, 0);
    const QList<QByteArray> lines = run.Out.split('\n');
    QSet<QByteArray> versions;
    // The output is read in blocks of six lines after the first two. Three lines of each block
    // make up the version, and the bound keeps the indexes i + 1 to i + 3 inside the list. The set
    // drops the repeats.
    for (qsizetype i = 2; i + 4 < lines.size(); i += 6) versions.insert(lines[i + 1] + lines[i + 2] + lines[i + 3]);
    QCOMPARE(versions.size(), 192);

    // Without --words the program's own tables are used. The count is above 2^32 = 4294967296, so
    // it also shows that 32 bits are not enough.
    const auto json = RunCli({"--count-outputs", "--format", "json", "--title", "3"});
    QCOMPARE(QJsonDocument::fromJson(json.Out).object()["versions"].toString(), QString("4375822500"));
  }
};

// No window is needed, so the application object is the one without a GUI. The moc output is
// included below because the class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestGrammarTools)
#include "tst_GrammarTools.moc"
