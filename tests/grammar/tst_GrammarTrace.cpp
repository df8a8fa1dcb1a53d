// rhymell-cli --grammar --trace on the oracle's grammars: the trace makes
// the same choices as the plain run, and every tree adds up: each tag's
// children join to its text before its modifiers, and the root's text is
// the expansion. The DOT form is read by Graphviz's own dot, node for node.
#include <QProcess>
#include <QTest>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/cli/CliProcess.h"
#include "tests/grammar/GrammarFile.h"
#include "tests/grammar/OracleCases.h"

namespace {

using Json = nlohmann::json;

// The first node whose children do not join to its text, or empty.
// (Qt's JSON reader stops at 1024 levels; the deep grammar's trees are deeper.)
std::string FirstMismatch(const Json& tree) {
  std::vector<const Json*> pending{&tree};
  while (!pending.empty()) {
    const Json& node = *pending.back();
    pending.pop_back();
    if (!node.contains("children")) continue;
    for (const Json& child : node["children"]) pending.push_back(&child);
    if (!node.contains("symbol")) continue;  // an action: its values go elsewhere
    for (const Json& action : node["actions"]) pending.push_back(&action);
    std::string joined;
    for (const Json& child : node["children"])
      if (!child.contains("action")) joined += child["text"].get<std::string>();
    const Json& modifiers = node["modifiers"];
    const std::string expected = modifiers.empty() ? joined : modifiers.back()["text"].get<std::string>();
    if (expected != node["text"].get<std::string>())
      return node["symbol"].get<std::string>() + ": children give '" + joined + "', text is '" +
             node["text"].get<std::string>() + "'";
  }
  return {};
}

// The nodes of a JSON tree: tags, texts and actions.
std::size_t NodeCount(const Json& tree) {
  std::size_t count = 0;
  std::vector<const Json*> pending{&tree};
  while (!pending.empty()) {
    const Json& node = *pending.back();
    pending.pop_back();
    ++count;
    for (const char* list : {"actions", "children"})
      if (node.contains(list))
        for (const Json& child : node[list]) pending.push_back(&child);
  }
  return count;
}

// One of Graphviz's programs run on `input`: its exit code, output and errors.
TCliResult RunGraphviz(const QString& program, const QStringList& args, const QByteArray& input) {
  QProcess process;
  process.start(program, args);
  process.write(input);
  process.closeWriteChannel();
  TCliResult result;
  if (!process.waitForFinished(GenerousWaitMs)) return result;
  result.Out = process.readAllStandardOutput();
  result.Err = process.readAllStandardError();
  if (process.exitStatus() == QProcess::NormalExit) result.ExitCode = process.exitCode();
  return result;
}

// moc is kept out: it cannot read raw string literals.
#ifndef Q_MOC_RUN
const QByteArray PetGrammar = R"({"origin": "#[pet:#animal#]story#", "story": "#pet.capitalize#!",
                                  "animal": ["owl", "ox"]})";
#endif

}  // namespace

class TestGrammarTrace : public QObject {
  Q_OBJECT

 private slots:
  void traceMakesThePlainRunsChoices_data() { oracle_cases::AddRows(); }
  void traceMakesThePlainRunsChoices() {
    QFETCH(QByteArray, grammar);
    QFETCH(int, count);
    const auto file = GrammarFile(grammar);
    QVERIFY(file);
    const QStringList args = {"--grammar", file->fileName(),       "--seed",   "45296789",
                              "--count",   QString::number(count), "--format", "json"};
    const auto plain = RunCli(args);
    const auto traced = RunCli(args + QStringList{"--trace"});
    QCOMPARE(traced.ExitCode, 0);
    QCOMPARE(traced.Err, plain.Err);
    const Json expansions = Json::parse(plain.Out.toStdString())["expansions"];
    const Json document = Json::parse(traced.Out.toStdString());
    QCOMPARE(document["seed"].get<int>(), 45296789);
    QCOMPARE(document["expansions"].size(), expansions.size());
    for (std::size_t i = 0; i < expansions.size(); ++i) {
      const Json& entry = document["expansions"][i];
      const QByteArray expansion = QByteArray::fromStdString(expansions[i].get<std::string>());
      QCOMPARE(QByteArray::fromStdString(entry["text"].get<std::string>()), expansion);
      QCOMPARE(QByteArray::fromStdString(entry["tree"]["text"].get<std::string>()), expansion);
      QCOMPARE(QByteArray::fromStdString(entry["tree"]["symbol"].get<std::string>()), QByteArray("origin"));
      const std::string mismatch = FirstMismatch(entry["tree"]);
      QVERIFY2(mismatch.empty(), mismatch.c_str());
    }
  }

  // The text form: one tree an expansion, indented two spaces a level; each
  // tag names its rule, and its last line is the text it made.
  void textForm() {
    const auto file = GrammarFile(PetGrammar);
    QVERIFY(file);
    const auto result = RunCli({"--grammar", file->fileName(), "--seed", "1", "--trace"});
    QCOMPARE(result.ExitCode, 0);
    QCOMPARE(result.Out, QByteArray("#origin# rule 1 of 1: #[pet:#animal#]story#\n"
                                    "  #story# rule 1 of 1: #pet.capitalize#!\n"
                                    "    [pet:#animal#]\n"
                                    "      #animal# rule 2 of 2: ox\n"
                                    "        \"ox\"\n"
                                    "        = \"ox\"\n"
                                    "      sets pet: \"ox\"\n"
                                    "    #pet# value 1 set by an action\n"
                                    "      \"ox\"\n"
                                    "      .capitalize gives \"Ox\"\n"
                                    "      = \"Ox\"\n"
                                    "    \"!\"\n"
                                    "    = \"Ox!\"\n"
                                    "  = \"Ox!\"\n"
                                    "\n"));
  }

  // Graphviz reads every tree without a word, and the graph has one node
  // for each node of the JSON trees. gc (Graphviz's parser, as dot's) counts
  // them; dot draws the trees too, with its quickest layout (its drawing is
  // not what is tested), all of them where they are a few thousand nodes and
  // the first expansion's where they are tens of thousands (a minute of dot).
  void dotFormIsReadByGraphviz_data() { oracle_cases::AddRows(); }
  void dotFormIsReadByGraphviz() {
    QFETCH(QByteArray, grammar);
    QFETCH(int, count);
    const auto file = GrammarFile(grammar);
    QVERIFY(file);
    const QStringList args = {"--grammar", file->fileName(), "--seed", "45296789", "--trace", "--format"};
    const QStringList counted = {"--count", QString::number(count)};
    const auto json = RunCli(args + QStringList{"json"} + counted);
    const auto dot = RunCli(args + QStringList{"dot"} + counted);
    QCOMPARE(dot.ExitCode, 0);
    QCOMPARE(dot.Err, json.Err);
    const Json document = Json::parse(json.Out.toStdString());
    std::size_t nodes = 0;
    for (const Json& entry : document["expansions"]) nodes += NodeCount(entry["tree"]);
    const TCliResult parsed = RunGraphviz(RHYMELL_GC_PATH, {"-n"}, dot.Out);
    QCOMPARE(parsed.Err, QByteArray());
    QCOMPARE(parsed.ExitCode, 0);
    QCOMPARE(parsed.Out.simplified().split(' ').value(0).toULongLong(), static_cast<qulonglong>(nodes));
    const QByteArray drawn = nodes <= 3000 ? dot.Out : RunCli(args + QStringList{"dot", "--count", "1"}).Out;
    const TCliResult canonical = RunGraphviz(
        RHYMELL_DOT_PATH, {"-Tcanon", "-Gnslimit=0", "-Gnslimit1=0", "-Gmclimit=0", "-Gsplines=false"}, drawn);
    QCOMPARE(canonical.Err, QByteArray());
    QCOMPARE(canonical.ExitCode, 0);
  }

  // The picture's text: each node's lines as the text form writes them,
  // quotes and backslashes escaped for DOT, lines flush left.
  void dotForm() {
    const auto file = GrammarFile(PetGrammar);
    QVERIFY(file);
    const auto result = RunCli({"--grammar", file->fileName(), "--seed", "1", "--trace", "--format", "dot"});
    QCOMPARE(result.ExitCode, 0);
    QCOMPARE(result.Out,
             QByteArray("digraph derivation {\n"
                        "  graph [ordering=out];\n"
                        "  subgraph cluster_1 {\n"
                        "    label=\"expansion 1: \\\"Ox!\\\"\\l\";\n"
                        "    n1_0 [shape=box, label=\"#origin# rule 1 of 1: #[pet:#animal#]story#\\l= "
                        "\\\"Ox!\\\"\\l\"];\n"
                        "    n1_0 -> n1_1;\n"
                        "    n1_1 [shape=box, label=\"#story# rule 1 of 1: #pet.capitalize#!\\l= \\\"Ox!\\\"\\l\"];\n"
                        "    n1_1 -> n1_2 [style=dashed];\n"
                        "    n1_1 -> n1_5;\n"
                        "    n1_1 -> n1_7;\n"
                        "    n1_2 [shape=hexagon, label=\"[pet:#animal#]\\lsets pet: \\\"ox\\\"\\l\"];\n"
                        "    n1_2 -> n1_3;\n"
                        "    n1_3 [shape=box, label=\"#animal# rule 2 of 2: ox\\l= \\\"ox\\\"\\l\"];\n"
                        "    n1_3 -> n1_4;\n"
                        "    n1_4 [shape=plaintext, label=\"\\\"ox\\\"\\l\"];\n"
                        "    n1_5 [shape=box, label=\"#pet# value 1 set by an action\\l.capitalize gives "
                        "\\\"Ox\\\"\\l= \\\"Ox\\\"\\l\"];\n"
                        "    n1_5 -> n1_6;\n"
                        "    n1_6 [shape=plaintext, label=\"\\\"ox\\\"\\l\"];\n"
                        "    n1_7 [shape=plaintext, label=\"\\\"!\\\"\\l\"];\n"
                        "  }\n"
                        "}\n"));
  }
};

QTEST_GUILESS_MAIN(TestGrammarTrace)
#include "tst_GrammarTrace.moc"
