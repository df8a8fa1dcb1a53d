// rhymell-cli --grammar --trace on the oracle's grammars: the trace makes
// the same choices as the plain run, and every tree adds up: each tag's
// children join to its text before its modifiers, and the root's text is
// the expansion.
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
};

QTEST_GUILESS_MAIN(TestGrammarTrace)
#include "tst_GrammarTrace.moc"
