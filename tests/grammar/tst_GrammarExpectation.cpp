// The expected size of a grammar's expansions (grammar/Expectation.h):
// figures worked out by hand for small grammars, the same figures against
// the engine's own mean over many seeded expansions, cycles too large to
// eliminate (iterated) and a work budget that runs out, and the corpus of
// published grammars analysed whole.
#include <QDir>
#include <QFile>
#include <QTest>
#include <cmath>
#include <string>

#include "generator/PoemRandom.h"
#include "grammar/Expander.h"
#include "grammar/Expectation.h"
#include "grammar/GrammarLoader.h"

using namespace rhymell::grammar;
using TKind = TExpected::TKind;

Q_DECLARE_METATYPE(TKind)

#ifndef Q_MOC_RUN
namespace {

std::size_t CodePoints(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The meter a tool gives the figures: the default budget, beside the grammar.
TMemoryMeter DefaultMeter(const TGrammar& grammar) { return TMemoryMeter(TBudgets{}.MemoryBytes, grammar.Bytes); }

// Counts the tags an expansion starts: its symbol expansions.
class TTagCounter : public TExpansionListener {
 public:
  std::size_t Tags = 0;
  void TagStarted(const TTagChoice&) override { ++Tags; }
  void TextWritten(std::string_view) override {}
  void ModifierApplied(const TModifier&, std::string_view) override {}
  void TagEnded(int, std::string_view) override {}
  void ActionStarted(const TOp&) override {}
  void ActionEnded(const TOp&) override {}
  void Pushed(int, const std::vector<std::string>&) override {}
  void Popped(int) override {}
};

// A ring of `size` symbols, each rule of each naming the next `copies`
// times, with one rule "x" that ends it; `more` adds members.
std::string Ring(int size, int copies, const std::string& more = {}) {
  std::string json = "{\"origin\": \"#s0#\"";
  for (int i = 0; i < size; ++i) {
    std::string tags;
    for (int c = 0; c < copies; ++c) tags += "#s" + std::to_string((i + 1) % size) + "#";
    json += ",\"s" + std::to_string(i) + "\": [\"" + tags + "\", \"x\"]";
  }
  return json + more + "}";
}

const double GoldenRatioLess1 = (std::sqrt(5.0) - 1) / 2;

// Each row worked by hand: E = 1 + sum of the children's E weighted by
// their mean copies, L = the rules' own text on average + the output
// children's L likewise; q the least root of q = mean of the rules'
// products.
void HandWorkedRows() {
  QTest::addColumn<QByteArray>("grammar");
  QTest::addColumn<QByteArray>("symbol");
  QTest::addColumn<TKind>("kind");
  QTest::addColumn<double>("expansions");
  QTest::addColumn<double>("length");
  QTest::addColumn<bool>("estimated");
  QTest::addColumn<double>("finishes");
  QTest::newRow("plain rules: the mean of their lengths")
      << QByteArray(R"({"origin": ["ab", "cdef"]})") << QByteArray("origin") << TKind::Finite << 1.0 << 3.0 << false
      << 1.0;
  QTest::newRow("two tags of one symbol") << QByteArray(R"({"origin": "#a# #a#", "a": ["x", "yy"]})")
                                          << QByteArray("origin") << TKind::Finite << 3.0 << 4.0 << false << 1.0;
  QTest::newRow("a symbol that holds itself half the time: E = 1 + E/2")
      << QByteArray(R"({"origin": ["#origin#x", "y"]})") << QByteArray("origin") << TKind::Finite << 2.0 << 2.0 << false
      << 1.0;
  // a = 1 + b/2, b = 1 + a: a = 3; length a = 1/2 + b/2, b = 3/2 + a: a = 5/2.
  QTest::newRow("a cycle of two, solved together")
      << QByteArray(R"({"origin": "#a#", "a": ["#b#", "x"], "b": ["#a# #a#", "yy"]})") << QByteArray("a")
      << TKind::Finite << 3.0 << 2.5 << false << 1.0;
  QTest::newRow("characters, not bytes") << QByteArray(R"({"origin": "é😀"})") << QByteArray("origin") << TKind::Finite
                                         << 1.0 << 2.0 << false << 1.0;
  QTest::newRow("a missing symbol writes ((name)), an empty array nothing")
      << QByteArray(R"({"origin": "#missing# #e#", "e": []})") << QByteArray("origin") << TKind::Finite << 3.0 << 12.0
      << false << 1.0;
  QTest::newRow("an unknown modifier adds ((.name)) exactly")
      << QByteArray(R"({"origin": "#a.foo.capitalize#", "a": "x"})") << QByteArray("origin") << TKind::Finite << 2.0
      << 9.0 << false << 1.0;
  QTest::newRow("endings counted at their usual effect")
      << QByteArray(R"({"origin": "#a.s# #a.a#", "a": "ox"})") << QByteArray("origin") << TKind::Finite << 3.0 << 8.0
      << true << 1.0;
  QTest::newRow("an action's expansions count, its text does not")
      << QByteArray(R"({"origin": "[k:#a#]x", "a": "yy"})") << QByteArray("origin") << TKind::Finite << 2.0 << 1.0
      << false << 1.0;
  QTest::newRow("a tag of a key that actions set depends on the run")
      << QByteArray(R"({"origin": "#[hero:#name#]story#", "story": "#hero#!", "name": "a"})") << QByteArray("origin")
      << TKind::DependsOnRun << 1.0 << 0.0 << false << 1.0;
  // 4/3 copies; q = (2q^2 + 1)/3 has the roots 1/2 and 1.
  QTest::newRow("the issue's thing: runaway, finishes half the time")
      << QByteArray(R"({"origin": "#thing#", "thing": ["#thing# with #thing#", "#thing# in #thing#", "the dog"]})")
      << QByteArray("origin") << TKind::Infinite << 1.0 << 0.0 << false << 0.5;
  QTest::newRow("critical: a mean of exactly 1 is runaway, yet finishes surely")
      << QByteArray(R"({"origin": ["#origin##origin#", "x"]})") << QByteArray("origin") << TKind::Infinite << 1.0 << 0.0
      << false << 1.0;
  // q = (q^3 + 1)/2: (q - 1)(q^2 + q - 1) = 0.
  QTest::newRow("three copies half the time")
      << QByteArray(R"({"origin": ["#origin##origin##origin#", "x"]})") << QByteArray("origin") << TKind::Infinite
      << 1.0 << 0.0 << false << GoldenRatioLess1;
  QTest::newRow("never finishes") << QByteArray(R"({"origin": "#origin#"})") << QByteArray("origin") << TKind::Infinite
                                  << 1.0 << 0.0 << false << 0.0;
  // Rings past the size that is eliminated are iterated, to the same figures.
  for (const int size : {2, 100, 3000}) {
    const QByteArray name = QByteArray("a ring of ") + QByteArray::number(size);
    QTest::newRow(name + ", half the time on")
        << QByteArray::fromStdString(Ring(size, 1)) << QByteArray("s1") << TKind::Finite << 2.0 << 1.0 << false << 1.0;
    QTest::newRow(name + ", three copies half the time") << QByteArray::fromStdString(Ring(size, 3)) << QByteArray("s1")
                                                         << TKind::Infinite << 1.0 << 0.0 << false << GoldenRatioLess1;
  }
}

void EngineRows() {
  QTest::addColumn<QByteArray>("grammar");
  QTest::newRow("a symbol that holds itself") << QByteArray(R"({"origin": ["#origin#x", "yz", "w"]})");
  QTest::newRow("a cycle of two") << QByteArray(R"({"origin": "#a#", "a": ["#b#", "x"], "b": ["#a# #a#", "yy"]})");
  QTest::newRow("close to runaway: 3/4 copies, long tails")
      << QByteArray(R"({"origin": ["#origin# #origin#", "#origin#!", "a", "bb"]})");
  QTest::newRow("missing symbols, empty arrays, non-ASCII, capitals")
      << QByteArray(R"({"origin": ["#m# é #e#", "#w.capitalize##origin#"], "e": [], "w": ["ñu", "😀 ox", ""]})");
}

// M = [[0, 1], [2/3, 1/3]] (b, then a): the largest root of x^2 - x/3 - 2/3 is 1.
const char* const CriticalPair = R"({"origin": "#b#", "b": ["#a# #a#", "x"], "a": ["#b##b#", "#a#", "y"]})";

}  // namespace
#endif

class TestGrammarExpectation : public QObject {
  Q_OBJECT

 private slots:
  void handWorkedFigures_data() { HandWorkedRows(); }

  void handWorkedFigures() {
    QFETCH(QByteArray, grammar);
    QFETCH(QByteArray, symbol);
    QFETCH(TKind, kind);
    QFETCH(double, expansions);
    QFETCH(double, length);
    QFETCH(bool, estimated);
    QFETCH(double, finishes);
    const TGrammar loaded = LoadGrammar(grammar.toStdString());
    TMemoryMeter memory = DefaultMeter(loaded);
    const TExpectation expectation(loaded, memory);
    const TExpected& e = expectation.Of(loaded.FindSymbol(symbol.toStdString()));
    QCOMPARE(e.Kind, kind);
    QVERIFY2(std::abs(e.FinishProbability - finishes) < 1e-9, std::to_string(e.FinishProbability).c_str());
    if (kind != TKind::Finite) return;
    QVERIFY2(std::abs(e.Expansions - expansions) < 1e-9, std::to_string(e.Expansions).c_str());
    QVERIFY2(std::abs(e.Length - length) < 1e-9, std::to_string(e.Length).c_str());
    QCOMPARE(e.LengthEstimated, estimated);
  }

  // The cycle's own figures: its symbols in file order and its mean copies.
  void runawayCycles() {
    const TGrammar grammar = LoadGrammar(CriticalPair);
    TMemoryMeter memory = DefaultMeter(grammar);
    const TExpectation expectation(grammar, memory);
    QCOMPARE(expectation.RunawayCycles().size(), std::size_t{1});
    const TRunawayCycle& cycle = expectation.RunawayCycles()[0];
    QCOMPARE(cycle.Symbols, (std::vector<int>{grammar.FindSymbol("b"), grammar.FindSymbol("a")}));
    QVERIFY2(std::abs(cycle.MeanCopies - 1) < 1e-9, std::to_string(cycle.MeanCopies).c_str());
    QCOMPARE(expectation.Of(grammar.FindSymbol("origin")).Kind, TKind::Infinite);
    QCOMPARE(expectation.Of(grammar.FindSymbol("origin")).Cycle, 0);
  }

  // The figures against the engine: the mean over 20,000 expansions from a
  // fixed seed lies within five standard errors of the expected value (for
  // a sound analysis a miss has a chance below one in a million, and the
  // fixed seed makes the outcome the same on every run).
  void engineAgrees_data() { EngineRows(); }

  void engineAgrees() {
    QFETCH(QByteArray, grammar);
    const TGrammar loaded = LoadGrammar(grammar.toStdString());
    const int origin = loaded.FindSymbol("origin");
    TMemoryMeter memory = DefaultMeter(loaded);
    const TExpectation expectation(loaded, memory);
    const TExpected& expected = expectation.Of(origin);
    QCOMPARE(expected.Kind, TKind::Finite);
    QCOMPARE(expected.LengthEstimated, false);
    rhymell::TPoemRandom random([] { return 45296789u; });
    random.SetSeed(45296789);
    TExpander expander(loaded, random);
    TTagCounter counter;
    expander.SetListener(&counter);
    constexpr int Runs = 20000;
    double lengthSum = 0, lengthSquares = 0, tagSum = 0, tagSquares = 0;
    std::string out;
    for (int i = 0; i < Runs; ++i) {
      counter.Tags = 0;
      expander.Expand(origin, out);
      const auto length = static_cast<double>(CodePoints(out)), tags = static_cast<double>(counter.Tags);
      lengthSum += length;
      lengthSquares += length * length;
      tagSum += tags;
      tagSquares += tags * tags;
    }
    const auto within = [&](double sum, double squares, double mean) {
      const double sample = sum / Runs;
      const double error = std::sqrt((squares / Runs - sample * sample) / Runs);
      const std::string what = "sample mean " + std::to_string(sample) + ", expected " + std::to_string(mean) +
                               ", standard error " + std::to_string(error);
      return std::make_pair(std::abs(sample - mean) <= 5 * error, what);
    };
    const auto [lengthOk, lengthWhat] = within(lengthSum, lengthSquares, expected.Length);
    QVERIFY2(lengthOk, lengthWhat.c_str());
    const auto [tagsOk, tagsWhat] = within(tagSum, tagSquares, expected.Expansions);
    QVERIFY2(tagsOk, tagsWhat.c_str());
  }

  // A cycle too large for the work allowed is said to be not worked out,
  // and so is all that reaches it; the rest still has its figures.
  void workBudgetRunsOut() {
    const TGrammar grammar = LoadGrammar(Ring(3000, 1, R"(, "other": "abc")"));
    TMemoryMeter memory = DefaultMeter(grammar);
    const TExpectation expectation(grammar, memory, 1000);
    QCOMPARE(expectation.Of(grammar.FindSymbol("s5")).Kind, TKind::NotWorkedOut);
    QCOMPARE(expectation.Of(grammar.FindSymbol("origin")).Kind, TKind::NotWorkedOut);
    QCOMPARE(expectation.Of(grammar.FindSymbol("other")).Kind, TKind::Finite);
    QCOMPARE(expectation.Of(grammar.FindSymbol("other")).Length, 3.0);
  }

  // Every grammar of the corpus in the repository: each symbol has figures
  // or a reason, and a chance of finishing that is a probability.
  void corpusAnalysedWhole() {
    const QDir corpus(RHYMELL_GRAMMAR_CORPUS_DIR);
    const QStringList files = corpus.entryList({"*.json"}, QDir::Files);
    QVERIFY(!files.isEmpty());
    for (const QString& name : files) {
      QFile file(corpus.filePath(name));
      QVERIFY(file.open(QIODevice::ReadOnly));
      const TGrammar grammar = LoadGrammar(file.readAll().toStdString());
      TMemoryMeter memory = DefaultMeter(grammar);
      const TExpectation expectation(grammar, memory);
      for (std::size_t s = 0; s < grammar.Symbols.size(); ++s) {
        const TExpected& e = expectation.Of(static_cast<int>(s));
        const std::string where = name.toStdString() + ": " + std::string(grammar.Name(static_cast<int>(s)));
        QVERIFY2(e.Kind != TKind::NotWorkedOut, where.c_str());
        QVERIFY2(e.FinishProbability >= 0 && e.FinishProbability <= 1, where.c_str());
        if (e.Kind == TKind::Finite) QVERIFY2(e.Expansions >= 1 && e.Length >= 0, where.c_str());
      }
    }
  }
};

QTEST_GUILESS_MAIN(TestGrammarExpectation)
#include "tst_GrammarExpectation.moc"
