// The grammar engine in process, without node: the modifiers (the
// reference's results, taken from it once), the loader's refusals and
// warnings as whole messages, the budgets, and what an expansion listener
// sees.
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "generator/PoemRandom.h"
#include "grammar/Analysis.h"
#include "grammar/Expander.h"
#include "grammar/GrammarLoader.h"
#include "tests/support/Throws.h"

using namespace rhymell::grammar;

#ifndef Q_MOC_RUN
namespace {

// The expansions of the grammar's origin, with seed 1.
std::string ExpandOrigin(const std::string& json, TBudgets budgets = {}, TExpansionListener* listener = nullptr) {
  const TGrammar grammar = LoadGrammar(json, budgets.MemoryBytes);
  rhymell::TPoemRandom random([] { return 1u; });
  random.SetSeed(1);
  TExpander expander(grammar, random, budgets);
  expander.SetListener(listener);
  std::string out;
  expander.Expand(grammar.FindSymbol("origin"), out);
  return out;
}

// Everything a loaded grammar holds, or the message that refused it.
std::string Described(const std::function<TGrammar()>& load) {
  try {
    const TGrammar grammar = load();
    std::string text = grammar.Text + "\n";
    for (const TSymbol& s : grammar.Symbols)
      text += std::string(grammar.TextOf(s.Name)) + " " + std::to_string(s.FirstRule) + " " +
              std::to_string(s.RuleCount) + " " + std::to_string(s.Order) + (s.Defined ? " defined" : "") +
              (s.Pushed ? " pushed" : "") + "\n";
    for (const TRule& rule : grammar.Rules) text += std::to_string(rule.OpCount) + " ";
    for (const int rule : grammar.SymbolRules) text += std::to_string(rule) + " ";
    for (const TOp& op : grammar.Ops) text += std::to_string(op.index());
    for (const TLoadWarning& warning : grammar.Warnings) text += "\n" + warning.Text;
    return text;
  } catch (const TGrammarError& error) {
    return std::string("refused: ") + error.what();
  }
}

std::string Joined(const std::vector<TLoadWarning>& warnings) {
  std::string text;
  for (const auto& warning : warnings) text += warning.Text + "\n";
  return text;
}

// Every call, as one line each; and the derivation rebuilt from the calls:
// each tag's text from what was written inside it (outside actions) and its
// modifiers' results, which must be the text the tag ends with.
class TRecordingListener : public TExpansionListener {
 public:
  explicit TRecordingListener(const TGrammar& grammar) : grammar_(grammar) {}
  std::string Calls;
  std::string Rebuilt;  // the start symbol's text, rebuilt
  int Mismatches = 0;

  void TagStarted(const TTagChoice& choice) override {
    Calls += "start " + std::string(grammar_.Name(choice.Symbol)) + " " + std::to_string(choice.Index) + " of " +
             std::to_string(choice.Of) + "\n";
    if (actions_ == 0) levels_.emplace_back();
  }
  void TextWritten(std::string_view text) override {
    Calls += "text " + std::string(text) + "\n";
    if (actions_ == 0) levels_.back() += text;
  }
  void ModifierApplied(const TModifier& modifier, std::string_view result) override {
    Calls += "modifier " + modifier.Name + " " + std::string(result) + "\n";
    if (actions_ == 0) levels_.back() = result;
  }
  void TagEnded(int symbol, std::string_view text) override {
    Calls += "end " + std::string(grammar_.Name(symbol)) + " " + std::string(text) + "\n";
    if (actions_ > 0) return;
    if (levels_.back() != text) ++Mismatches;
    levels_.pop_back();
    (levels_.empty() ? Rebuilt : levels_.back()) += text;
  }
  void ActionStarted(const TOp&) override { ++actions_; }
  void ActionEnded(const TOp&) override { --actions_; }
  void Pushed(int symbol, const std::vector<std::string>& values) override {
    Calls += "push " + std::string(grammar_.Name(symbol)) + " " + values.front() + "\n";
  }
  void Popped(int symbol) override { Calls += "pop " + std::string(grammar_.Name(symbol)) + "\n"; }

 private:
  const TGrammar& grammar_;
  int actions_ = 0;
  std::vector<std::string> levels_;
};

}  // namespace
#endif

class TestGrammarEngine : public QObject {
  Q_OBJECT

 private slots:
  void modifiers_data();
  void modifiers();
  void refused_data();
  void refused();
  void quickReaderAgrees_data();
  void quickReaderAgrees();
  void warnings_data();
  void warnings();
  void deepChains();
  void budgetsStop_data();
  void budgetsStop();
  void listenerSeesTheDerivation();
  void analysisStaysWithinItsBudgets();
};

// moc is kept out: it cannot read raw string literals.
#ifndef Q_MOC_RUN
// The reference's own results for each modifier, UTF-16 quirks included.
void TestGrammarEngine::modifiers_data() {
  QTest::addColumn<QString>("word");
  QTest::addColumn<QString>("modifier");
  QTest::addColumn<QString>("expected");
  const char* const rows[][3] = {
      {"ox", "s", "oxes"},
      {"sheep", "s", "sheeps"},
      {"fly", "s", "flies"},
      {"y", "s", "ies"},
      {"day", "s", "days"},
      {"", "s", "s"},
      {"unicorn", "a", "a unicorn"},
      {"umbrella", "a", "an umbrella"},
      {"Ox", "a", "an Ox"},
      {"hour", "a", "a hour"},
      {"u😀i", "a", "an u😀i"},
      {"ß", "capitalize", "SS"},
      {"élan", "capitalize", "Élan"},
      {"😀x", "capitalize", "😀x"},
      {"élan", "capitalizeAll", "éLan"},
      {"hello wide-world 2x", "capitalizeAll", "Hello Wide-World 2x"},
      {"day", "ed", "dayd"},
      {"fly", "ed", "flied"},
      {"y", "ed", "ied"},
      {"bake", "ed", "baked"},
      {"ox cart", "firstS", "oxes cart"},
      {"ox", "firstS", "oxes "},
      {"banana", "replace(a,$&$&)", "baanaanaa"},
      {"banana", "replace(n,$`)", "babaabanaa"},
      {"banana", "replace(n,$')", "baanaaaa"},
      {"banana", "replace(an,$$)", "b$$a"},
      {"banana", "replace(x,y)", "banana"},
      {"ox", "shout", "ox((.shout))"},
  };
  for (const auto& row : rows)
    QTest::addRow("%s.%s", row[0], row[1])
        << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]) << QString::fromUtf8(row[2]);
}

void TestGrammarEngine::modifiers() {
  QFETCH(QString, word);
  QFETCH(QString, modifier);
  QFETCH(QString, expected);
  // After a vowel of the rule's own: a modifier looks at its tag's text
  // alone, wherever that stands in the expansion.
  const std::string json =
      R"({"origin": "a#w.)" + modifier.toStdString() + R"(#", "w": ")" + word.toStdString() + "\"}";
  QCOMPARE(QString::fromStdString(ExpandOrigin(json)), "a" + expected);
}

// Whole messages: the place, the character and what to do.
void TestGrammarEngine::refused_data() {
  QTest::addColumn<QByteArray>("json");
  QTest::addColumn<QByteArray>("message");
  QTest::newRow("text after the object")
      << QByteArray("{\"origin\":\"ab\"}\0garbage", 23)
      << QByteArray("line 1, column 16: not valid JSON: a NUL byte, which JSON text cannot hold");
  QTest::newRow("an unclosed tag with an action")
      << QByteArray(R"({"origin": "ab #[x:y]c"})")
      << QByteArray("symbol 'origin', rule 1, character 4: '#' opens a tag that is never closed");
  QTest::newRow("a stray ] before a tag")
      << QByteArray(R"({"origin": "a] #b#"})")
      << QByteArray("symbol 'origin', rule 1, character 2: ']' without a '[' before it");
  QTest::newRow("replace with one parameter")
      << QByteArray(R"({"origin": "#)" + QByteArray(100, 'n') + R"(.replace(x)#"})")
      << QByteArray("symbol 'origin', rule 1, character 110: replace needs exactly two parameters: replace(a,b)");
  QTest::newRow("a long symbol shortened")
      << QByteArray(R"({")" + QByteArray(100, 'n') + R"(": "##"})")
      << QByteArray(
             "symbol 'nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn... (100 bytes)', rule 1, character 1: an empty tag");
  QTest::newRow("over the memory budget")
      << QByteArray(R"({"origin": ")" + QByteArray(2 << 20, 'a') + "\"}")
      << QByteArray("the grammar takes more than the memory budget of 4 MiB (--max-memory)");
  // 500 KB of one-letter rules would take several MiB as tables: refused
  // before they are built, ahead of the error at the end of the text.
  QByteArray tiny = "{";
  for (int i = 0; i < 50000; ++i) tiny += "\"" + QByteArray::number(i) + "\":\"b\",";
  QTest::newRow("tiny rules over the memory budget")
      << tiny + "\"end\": [}" << QByteArray("the grammar takes more than the memory budget of 4 MiB (--max-memory)");
}

void TestGrammarEngine::refused() {
  QFETCH(QByteArray, json);
  QFETCH(QByteArray, message);
  const auto load = [&] { LoadGrammar(std::string_view(json.data(), std::size_t(json.size())), 4 << 20); };
  const QByteArray failure =
      rhymell::testing::ThrowsWith<TGrammarError>(load, message.toStdString(), rhymell::testing::TMessageMatch::Whole);
  QVERIFY2(failure.isEmpty(), failure);
}

// The quick JSON reader gives what nlohmann-json's reader gives: the same
// grammar, or the same message, on what it reads itself and on everything it
// leaves to the library.
void TestGrammarEngine::quickReaderAgrees_data() {
  QTest::addColumn<QByteArray>("json");
  QTest::newRow("plain, arrays, repeated name")
      << QByteArray(R"( {"origin": ["#a# [x:y,z]#x#", ""], "a": [], "a" : "A.", "b":"#c.s#"} )");
  QTest::newRow("escapes") << QByteArray(R"({"o\"k": "\\# \/ \b\f\n\r\t \"q\""})");
  QTest::newRow("\\u escape, left to the library") << QByteArray(R"({"origin": "caf\u00e9 \ud83d\ude00"})");
  QTest::newRow("UTF-8") << QByteArray("{\"origin\": \"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"}");
  QTest::newRow("overlong UTF-8") << QByteArray("{\"origin\": \"a\xc0\x80\"}");
  QTest::newRow("a surrogate in UTF-8") << QByteArray("{\"origin\": \"a\xed\xa0\x80\"}");
  QTest::newRow("past U+10FFFF") << QByteArray("{\"origin\": \"a\xf4\x90\x80\x80\"}");
  QTest::newRow("a cut sequence") << QByteArray("{\"origin\": \"a\xe2\x82\"}");
  QTest::newRow("a control character") << QByteArray("{\"origin\": \"a\tb\"}");
  QTest::newRow("a line break in a string") << QByteArray("{\"origin\": \"a\nb\"}");
  QTest::newRow("an unknown escape") << QByteArray(R"({"origin": "\q"})");
  QTest::newRow("trailing comma in the object") << QByteArray(R"({"origin": "a",})");
  QTest::newRow("trailing comma in an array") << QByteArray(R"({"origin": ["a",]})");
  QTest::newRow("no colon") << QByteArray(R"({"origin" "a"})");
  QTest::newRow("no comma") << QByteArray(R"({"origin": "a" "b": "c"})");
  QTest::newRow("a number") << QByteArray(R"({"origin": ["a", 12]})");
  QTest::newRow("null") << QByteArray(R"({"origin": null})");
  QTest::newRow("an object in the grammar") << QByteArray(R"({"origin": {"a": "b"}})");
  QTest::newRow("an array in an array") << QByteArray(R"({"origin": [["a"]]})");
  QTest::newRow("an array") << QByteArray(R"(["origin"])");
  QTest::newRow("a string") << QByteArray(R"("origin")");
  QTest::newRow("nothing") << QByteArray("");
  QTest::newRow("spaces") << QByteArray(" \n\t ");
  QTest::newRow("a byte order mark") << QByteArray("\xef\xbb\xbf{\"origin\": \"a\"}");
  QTest::newRow("text after the object") << QByteArray(R"({"origin": "a"} x)");
  QTest::newRow("a second object") << QByteArray(R"({"origin": "a"}{})");
  QTest::newRow("an empty object") << QByteArray("{}");
  QTest::newRow("a string never closed") << QByteArray(R"({"origin": "a)");
  QTest::newRow("a name and the end") << QByteArray(R"({"origin")");
  QTest::newRow("single quotes") << QByteArray(R"({'origin': 'a'})");
  QTest::newRow("a rule refused before a syntax error") << QByteArray(R"({"origin": "a]#b#" x})");
  // \u escapes are read by the quick reader too: a character, a UTF-16
  // pair, NUL; half a pair and bad digits are the library's to word.
  QTest::newRow("a \\u escape") << QByteArray(R"({"origin": "caf\u00e9 \u00C9 \u0041"})");
  QTest::newRow("a \\u pair") << QByteArray(R"({"origin": "\ud83d\ude00 #x#", "x": "\u2603"})");
  QTest::newRow("a \\u escape of NUL") << QByteArray(R"({"origin": "a\u0000b"})");
  QTest::newRow("a \\u escape in a name") << QByteArray(R"({"origin": "#\u00e9#", "\u00e9": "x"})");
  QTest::newRow("a lone high half") << QByteArray(R"({"origin": "\ud800"})");
  QTest::newRow("a lone low half") << QByteArray(R"({"origin": "\udc00"})");
  QTest::newRow("a high half and no low one") << QByteArray(R"({"origin": "\ud800\u0041"})");
  QTest::newRow("bad hex digits") << QByteArray(R"({"origin": "\u12g4"})");
  QTest::newRow("a \\u escape cut short") << QByteArray(R"({"origin": "\u12)");
  QTest::newRow("a syntax error before a rule refused") << QByteArray(R"({"origin": "a" x "b": "a]#b#"})");
}

void TestGrammarEngine::quickReaderAgrees() {
  QFETCH(QByteArray, json);
  const std::string text = json.toStdString();
  const std::string library = Described([&] { return LoadGrammarByLibraryReader(text); });
  QCOMPARE(QString::fromStdString(Described([&] { return LoadGrammar(text); })), QString::fromStdString(library));
}

// What the reference runs its own way runs the same here, with one
// warning of each kind.
void TestGrammarEngine::warnings_data() {
  QTest::addColumn<QByteArray>("json");
  QTest::addColumn<QByteArray>("expansion");
  QTest::addColumn<QByteArray>("warnings");
  QTest::newRow("unclosed tags") << QByteArray(R"({"origin": "#x# #b \\# c", "x": "X", "y": ["a#b", "#c"]})")
                                 << QByteArray("X b # c")
                                 << QByteArray(
                                        "symbol 'origin', rule 1, character 5: '#' opens a tag that is never "
                                        "closed; as in the reference, the '#' is dropped and the rest is plain text "
                                        "(write \\\\# in the JSON for a literal '#') (and 2 more like it)\n");
  QTest::newRow("stray ]") << QByteArray(R"({"origin": "#x# ] b \\# ]"})") << QByteArray("((x)) ] b # ]")
                           << QByteArray(
                                  "symbol 'origin', rule 1, character 5: ']' without a '[' before it; as in the "
                                  "reference, it and the rest are plain text (write \\\\] in the JSON for a "
                                  "literal ']')\n");
  QTest::newRow("parameters on s and a, a name twice")
      << QByteArray(R"({"origin": "#x.s(1)# #x.a(q)#", "x": "ox", "x": "cow"})") << QByteArray("cows a cow")
      << QByteArray(
             "symbol 'origin', rule 1, character 4: the modifier 's' takes no parameters; as in the reference, they "
             "are ignored (write .s) (and 1 more like it)\n"
             "symbol 'x' is defined twice; as with JSON.parse, the last definition counts (keep one)\n");
}

void TestGrammarEngine::warnings() {
  QFETCH(QByteArray, json);
  QFETCH(QByteArray, expansion);
  QFETCH(QByteArray, warnings);
  QCOMPARE(QByteArray::fromStdString(Joined(LoadGrammar(json.toStdString()).Warnings)), warnings);
  QCOMPARE(QByteArray::fromStdString(ExpandOrigin(json.toStdString())), expansion);
}

// Depth is bounded by the budgets alone: a finite chain of 10,000 symbols
// runs; a loop stops on the memory budget and is named.
void TestGrammarEngine::deepChains() {
  std::string chain = R"({"origin": "#s0#")";
  for (int i = 0; i < 10000; ++i) chain += ", \"s" + std::to_string(i) + "\": \"#s" + std::to_string(i + 1) + "#\"";
  chain += ", \"s10000\": \"end\"}";
  QCOMPARE(QString::fromStdString(ExpandOrigin(chain)), QString("end"));

  TBudgets budgets;
  budgets.MemoryBytes = 1 << 20;
  const auto loop = [&] { ExpandOrigin(R"({"origin": "#a#", "a": "x#b#", "b": "#a#"})", budgets); };
  const QByteArray failure = rhymell::testing::ThrowsWith<TExpansionError>(
      loop, "endless recursion: the loop b > a > b repeats, 32769 symbols deep, until the memory budget of 1 MiB",
      rhymell::testing::TMessageMatch::Part);
  QVERIFY2(failure.isEmpty(), failure);
}

// Each budget stops what would take more: a modifier's cost is known before
// it allocates (replace that squares the text stops on memory, a long chain
// of .a on work), and deep chains stop where they are and say so.
void TestGrammarEngine::budgetsStop_data() {
  QTest::addColumn<QByteArray>("json");
  QTest::addColumn<QByteArray>("message");
  QTest::newRow("replace squaring") << QByteArray(R"({"origin": "#x)" + QByteArray(".replace(a,$`$'a)").repeated(6) +
                                                  R"(#", "x": "aa"})")
                                    << QByteArray("the memory budget of 4 MiB (--max-memory) ran out in");
  QTest::newRow("a chain of .a") << QByteArray(R"({"origin": "#x)" + QByteArray(".a").repeated(20000) +
                                               R"(#", "x": "a"})")
                                 << QByteArray("the work budget of 100000 steps (--max-work) ran out in");
  // A plain tag (no actions, no modifiers) holds no frame while its rule
  // ends in another tag, yet every stop still names the chain and the
  // innermost symbol: a loop of one plain tag runs in flat memory until the
  // work budget.
  QTest::newRow("a loop of one plain tag")
      << QByteArray(R"({"origin": "#a#", "a": "#a#"})")
      << QByteArray(
             "endless recursion: the loop a > a repeats, 100000 symbols deep, until the work budget of 100000 steps "
             "(--max-work) ran out, in symbol 'a', rule 1");
  QTest::newRow("a loop through a tag with a modifier")
      << QByteArray(R"({"origin": "#a#", "a": ["x#b.s#", "y#b.s#"], "b": "#a#"})")
      << QByteArray(
             "endless recursion: the loop a > b > a repeats, 100000 symbols deep, until the work budget of 100000 "
             "steps (--max-work) ran out, in symbol 'a', rule 2");
  QTest::newRow("text too long, in a plain tag at the end of plain tags")
      << QByteArray(R"({"origin": "#a#", "a": "#b#", "b": ")" + QByteArray("#c#").repeated(16) + R"(", "c": ")" +
                    QByteArray(300000, 'x') + R"("})")
      << QByteArray("the memory budget of 4 MiB (--max-memory) ran out in symbol 'c', rule 1");
}

void TestGrammarEngine::budgetsStop() {
  QFETCH(QByteArray, json);
  QFETCH(QByteArray, message);
  TBudgets budgets;
  budgets.MemoryBytes = 4 << 20;
  budgets.Work = 100000;
  const auto expand = [&] { ExpandOrigin(json.toStdString(), budgets); };
  const QByteArray failure = rhymell::testing::ThrowsWith<TExpansionError>(expand, message.toStdString(),
                                                                           rhymell::testing::TMessageMatch::Part);
  QVERIFY2(failure.isEmpty(), failure);
}

// The listener sees every tag with its choice (and how many it was drawn
// among: none for a symbol without rules), the modifiers and the actions;
// the text written outside actions is the expansion.
void TestGrammarEngine::listenerSeesTheDerivation() {
  const std::string json =
      R"({"origin": "#[hero:#name#]story#", "story": "#hero.capitalize# [x:y,z]met #x##none#.",
          "name": ["ada", "bo", "cy"]})";
  const TGrammar grammar = LoadGrammar(json);
  TRecordingListener listener(grammar);
  const std::string expansion = ExpandOrigin(json, {}, &listener);
  QCOMPARE(QString::fromStdString(listener.Rebuilt), QString::fromStdString(expansion));
  QCOMPARE(listener.Mismatches, 0);
  QCOMPARE(QString::fromStdString(listener.Calls), QString("start origin 0 of 1\n"
                                                           "start name 2 of 3\n"
                                                           "text cy\n"
                                                           "end name cy\n"
                                                           "push hero cy\n"
                                                           "start story 0 of 1\n"
                                                           "start hero 0 of 1\n"
                                                           "text cy\n"
                                                           "modifier capitalize Cy\n"
                                                           "end hero Cy\n"
                                                           "text  \n"
                                                           "text y\n"
                                                           "text z\n"
                                                           "push x y\n"
                                                           "text met \n"
                                                           "start x 1 of 2\n"
                                                           "text z\n"
                                                           "end x z\n"
                                                           "start none -1 of 0\n"
                                                           "text ((none))\n"
                                                           "end none ((none))\n"
                                                           "text .\n"
                                                           "pop hero\n"
                                                           "end story Cy met z((none)).\n"
                                                           "end origin Cy met z((none)).\n"));
}
#endif

QTEST_GUILESS_MAIN(TestGrammarEngine)
// The analysis in process: what it holds counts against the memory budget
// beside the grammar, the count's arithmetic against the work budget, and
// each stop names its budget (and the symbol being counted).
void TestGrammarEngine::analysisStaysWithinItsBudgets() {
  std::string json = R"({"d": ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9"], "origin": "#p9#", "p0": "#d##d#")";
  for (int k = 1; k < 10; ++k)
    json += ", \"p" + std::to_string(k) + "\": \"#p" + std::to_string(k - 1) + "##p" + std::to_string(k - 1) + "#\"";
  json += "}";
  const TGrammar grammar = LoadGrammar(json);

  TBudgets roomy;
  QCOMPARE(QString::fromStdString(TGrammarAnalysis(grammar, "origin", roomy).CountDerivations().Count.ToString()),
           "1" + QString(1024, '0'));

  TBudgets littleWork;
  littleWork.Work = 50;
  const TGrammarAnalysis counted(grammar, "origin", littleWork);
  VERIFY_THROWS_WITH(TBudgetError, counted.CountDerivations(),
                     "the work budget of 50 steps (--max-work) ran out in symbol 'p4'");

  TBudgets littleMemory;
  littleMemory.MemoryBytes = grammar.Bytes + 64;
  VERIFY_THROWS_WITH(TBudgetError, TGrammarAnalysis(grammar, "origin", littleMemory),
                     "the memory budget of " + std::to_string(grammar.Bytes + 64) + " bytes (--max-memory) ran out");
}

#include "tst_GrammarEngine.moc"
