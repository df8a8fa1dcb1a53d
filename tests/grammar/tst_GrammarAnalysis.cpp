// The grammar analysis in process: which findings each fault gives and where
// (the wording is checked through rhymell-cli in tst_GrammarTools), the
// facts of each symbol, and the three kinds of derivation count.
#include <QTest>
#include <string>
#include <vector>

#include "grammar/Analysis.h"
#include "grammar/GrammarLoader.h"

using namespace rhymell::grammar;

namespace {

// "kind symbol rule character subject" for each finding, in order.
QStringList FindingsOf(const std::string& json, const std::string& origin = "origin") {
  const TGrammar grammar = LoadGrammar(json);
  QStringList list;
  for (const TFinding& f : TGrammarAnalysis(grammar, origin).Findings()) {
    // A start symbol that does not exist has no place in the grammar, so its finding carries a
    // negative index.
    const std::string symbol = f.Place.Symbol < 0 ? "-" : std::string(grammar.Name(f.Place.Symbol));
    // One string per finding, such as: undefined-symbol origin 1 1 nmae ~name. Rules and
    // characters count from 1, and 0 0 means that no single rule is to blame.
    list << QString::fromStdString(std::string(KindName(f.Kind)) + " " + symbol + " " + std::to_string(f.Place.Rule) +
                                   " " + std::to_string(f.Place.Character) + " " + f.Subject +
                                   (f.Suggestion.empty() ? "" : " ~" + f.Suggestion) +
                                   (f.Severity == TSeverity::Error ? " (error)" : ""));
  }
  return list;
}

void FindingRows() {
  QTest::addColumn<QByteArray>("grammar");
  QTest::addColumn<QByteArray>("origin");
  // Compared as a whole list, so the order of the findings counts and an extra one fails the row.
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("a sound grammar") << QByteArray(R"({"origin": "#a# and #b#", "a": "x", "b": ["y", "#a#"]})")
                                   << QByteArray("origin") << QStringList{};
  // #nmae# takes characters 1 to 6 and the space is 7, so #q# starts at 8. The misspelling also
  // leaves name unreachable, hence the third finding.
  QTest::newRow("undefined, with and without a guess")
      << QByteArray(R"({"origin": "#nmae# #q#", "name": "x"})") << QByteArray("origin")
      << QStringList{"undefined-symbol origin 1 1 nmae ~name", "undefined-symbol origin 1 8 q",
                     "unreachable-symbol name 0 0 name"};
  QTest::newRow("missing start: an error, and nothing unreachable")
      << QByteArray(R"({"start": "#x#"})") << QByteArray("origin")
      << QStringList{"missing-start - 0 0 origin (error)", "undefined-symbol start 1 1 x"};
  // a and b lead only to each other, so neither ends. origin is not listed, because its second
  // rule ends through e, whose empty array counts as an empty text.
  QTest::newRow("never finishes, empty rules")
      << QByteArray(R"({"origin": ["#a#", "#e#"], "a": "#b#", "b": "#a#", "e": []})") << QByteArray("origin")
      << QStringList{"never-finishes a 0 0 a", "never-finishes b 0 0 b", "empty-rules e 0 0 e"};
  QTest::newRow("actions: a POP without a push, a key nobody reads")
      << QByteArray(R"({"origin": "[k:POP][w:x]y"})") << QByteArray("origin")
      << QStringList{"pop-without-push origin 1 1 k", "unread-key origin 1 8 w"};
  QTest::newRow("a set key is not undefined")
      << QByteArray(R"({"origin": "[hero:ann]#hero#"})") << QByteArray("origin") << QStringList{};
  // The place is that of the modifier's name, after the #, the a and the dot, hence character 4.
  QTest::newRow("unknown modifier, with a guess")
      << QByteArray(R"({"origin": "#a.capitalise#", "a": "x"})") << QByteArray("origin")
      << QStringList{"unknown-modifier origin 1 4 capitalise ~capitalize"};
  QTest::newRow("another start symbol") << QByteArray(R"({"main": "#a#", "a": "x", "origin": "y"})")
                                        << QByteArray("main") << QStringList{"unreachable-symbol origin 0 0 origin"};
}

void DerivationRows() {
  QTest::addColumn<QByteArray>("grammar");
  // Held as an int, which Qt's metatypes know without registering the enum. The count is compared
  // for Exact alone, so rows of the other kinds leave it empty.
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("count");
  // Two independent tags give 3 * 3 = 9 texts and #b# adds 2, so 11.
  QTest::newRow("choices multiply, rules add")
      << QByteArray(R"({"origin": ["#a##a#", "#b#"], "a": ["x", "y", "z"], "b": ["p", "q"]})")
      << int(TDerivations::TKind::Exact) << "11";
  QTest::newRow("an empty array is one empty text")
      << QByteArray(R"({"origin": "#e#", "e": []})") << int(TDerivations::TKind::Exact) << "1";
  QTest::newRow("a start that never finishes has none")
      << QByteArray(R"({"origin": "#origin#"})") << int(TDerivations::TKind::Exact) << "0";
  // The rule x is the way out; without it the count would be an exact 0, as in the row above.
  QTest::newRow("recursion that can finish is unbounded")
      << QByteArray(R"({"origin": ["x", "#origin#"]})") << int(TDerivations::TKind::Unbounded) << "";
  QTest::newRow("actions make it depend on the run")
      << QByteArray(R"({"origin": "[k:a,b]#k#"})") << int(TDerivations::TKind::DependsOnRun) << "";
}

}  // namespace

class TestGrammarAnalysis : public QObject {
  Q_OBJECT

 private slots:
  void findings_data() { FindingRows(); }
  void findings() {
    QFETCH(QByteArray, grammar);
    QFETCH(QByteArray, origin);
    QFETCH(QStringList, expected);
    QCOMPARE(FindingsOf(grammar.toStdString(), origin.toStdString()), expected);
  }

  void facts() {
    const TGrammar grammar =
        LoadGrammar("{\"origin\": \"[k:#a#]#k# #b#\", \"a\": \"x\", \"b\": \"#b#\", \"c\": \"z\"}");
    const TGrammarAnalysis analysis(grammar, "origin");
    const auto facts = [&](const char* name) { return analysis.Facts(grammar.FindSymbol(name)); };
    // a stands only inside the action's value, so it is reachable only if the search looks into
    // actions.
    QVERIFY(facts("origin").Reachable && facts("a").Reachable && facts("k").Reachable);
    QVERIFY(!facts("c").Reachable);
    QVERIFY(facts("k").SetByActions && !facts("a").SetByActions);
    // b calls itself without end, and the one rule of origin needs b, so neither can finish.
    QVERIFY(!facts("b").CanFinish && !facts("origin").CanFinish && facts("a").CanFinish);
    QCOMPARE(facts("origin").Sets, std::vector<int>{grammar.FindSymbol("k")});
  }

  void derivations_data() { DerivationRows(); }
  void derivations() {
    QFETCH(QByteArray, grammar);
    QFETCH(int, kind);
    QFETCH(QString, count);
    const TGrammar loaded = LoadGrammar(grammar.toStdString());
    const TDerivations derivations = TGrammarAnalysis(loaded, "origin").CountDerivations();
    QCOMPARE(int(derivations.Kind), kind);
    // Compared as text, since a count can outgrow the built-in integer types.
    if (derivations.Kind == TDerivations::TKind::Exact)
      QCOMPARE(QString::fromStdString(derivations.Count.ToString()), count);
  }
};

// moc's output for a Q_OBJECT class defined in a .cpp file has to be included after that class, as
// below.
QTEST_GUILESS_MAIN(TestGrammarAnalysis)
#include "tst_GrammarAnalysis.moc"
