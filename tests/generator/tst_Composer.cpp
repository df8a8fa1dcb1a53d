#include <QTest>
#include <array>

#include "generator/Composer.h"
#include "generator/WordTables.h"
#include "tests/support/FixedClock.h"
#include "tests/support/Throws.h"

using namespace rhymell;
using testing::SeededRandom;

namespace {
QStringList ToList(const TVersionLines& lines) {
  QStringList list;
  for (std::size_t i = 0; i < lines.size(); ++i) list << QString::fromUtf8(lines[i].data(), qsizetype(lines[i].size()));
  return list;
}
}  // namespace

class TestComposer : public QObject {
  Q_OBJECT

 private slots:
  void workedExample() {
    TPoemRandom random = SeededRandom(45296789u);
    QCOMPARE(ToList(ComposeVersion(4, 1, random)),
             QStringList({"-1-", "Pliant sails", "Flow into mists", "Windmills with fog glitter with fragrances",
                          "      Docks - yatches - luxuries or eras gone by"}));
    QCOMPARE(random.Seed(), 2158187885u);
  }

  // Titles only change the selected noun and the closing line; the eight
  // draws are the same.
  void titleChangesOnlyItsOwnWords() {
    TPoemRandom a = SeededRandom(45296789u);
    TPoemRandom b = SeededRandom(45296789u);
    const auto newport = ComposeVersion(4, 7, a);
    const auto einstein = ComposeVersion(19, 7, b);
    QCOMPARE(a.Seed(), b.Seed());
    QCOMPARE(einstein[1], std::string_view("Pliant thought"));
    QCOMPARE(einstein[2], newport[2]);
    QCOMPARE(einstein[3], newport[3]);
    QCOMPARE(einstein[4], std::string_view("      Somehow through this - an understanding of a superior order"));
  }

  void numberLine_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("line");
    QTest::newRow("9") << 9 << "-9-";
    QTest::newRow("10") << 10 << "-10-";
    QTest::newRow("500") << 500 << "-500-";
    QTest::newRow("negative") << -3 << "--3-";
  }
  void numberLine() {
    QFETCH(int, number);
    QFETCH(QString, line);
    TPoemRandom random = SeededRandom(1);
    QCOMPARE(ToList(ComposeVersion(0, number, random))[0], line);
  }

  // Over many seeds: body lines begin with a capital, words are separated
  // by single spaces, and lengths stay within what the tables allow.
  void lineShapesOverManySeeds() {
    TPoemRandom random = SeededRandom(0);
    TVersionLines lines;
    const std::size_t bounds[][2] = {{8, 19}, {11, 25}, {22, 55}};
    for (std::uint32_t seed = 0; seed < 20000; seed += 7) {
      random.SetSeed(seed * 2654435761u);
      const int title = int(seed % Titles.size());
      ComposeVersion(title, 1, random, lines);
      for (int body = 1; body <= 3; ++body) {
        const std::string line(lines[std::size_t(body)]);
        QVERIFY2(line[0] >= 'A' && line[0] <= 'Z', line.c_str());
        QVERIFY2(line.find("  ") == std::string::npos && line.back() != ' ', line.c_str());
        QVERIFY2(line.size() >= bounds[body - 1][0] && line.size() <= bounds[body - 1][1], line.c_str());
      }
      const std::string_view noun = Titles[std::size_t(title)].Noun;
      QVERIFY(lines[1].ends_with(noun) && lines[1][lines[1].size() - noun.size() - 1] == ' ');
      QCOMPARE(std::string(lines[4]), "      " + std::string(Titles[std::size_t(title)].Closing));
    }
  }

  void refusesTitleOutsideTable_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    QTest::newRow("21") << 21;
  }
  void refusesTitleOutsideTable() {
    QFETCH(int, index);
    TPoemRandom random = SeededRandom(5);
    VERIFY_THROWS_WITH(std::out_of_range, ComposeVersion(index, 1, random),
                       "title index " + std::to_string(index) + " is not in 0..20");
    QCOMPARE(random.Seed(), 5u);
  }

  // Tables of other lengths: every draw scales to its own table's length, in
  // the fixed order. The lengths differ from each other, so a draw taken
  // from the wrong table or out of turn shows in the words.
  void ownTablesDrawByTheirLengths() {
    static constexpr std::array<TTitle, 2> titles{{{"A", "ants", "End A"}, {"B", "bees", "End B"}}};
    static constexpr std::array<std::string_view, 3> adjectives{"red", "green", "blue"};
    static constexpr std::array<std::string_view, 5> prepositions{"p0", "p1", "p2", "p3", "p4"};
    static constexpr std::array<std::string_view, 7> verbs{"v0", "v1", "v2", "v3", "v4", "v5", "v6"};
    const TWordTables tables{titles, adjectives, prepositions, verbs};
    for (const std::uint32_t seed : {0u, 45296789u, 4294967295u}) {
      TPoemRandom random = SeededRandom(seed);
      TPoemRandom replay = SeededRandom(seed);
      const auto pick = [&](auto& table) {
        return QString::fromUtf8(table[replay.DrawIndex(int(table.size()))].data());
      };
      const auto noun = [&] { return QString::fromUtf8(titles[replay.DrawIndex(2)].Noun.data()); };
      const QString adjective = pick(adjectives), verb = pick(verbs), noun0 = noun();
      const QString noun1 = noun(), preposition = pick(prepositions), noun2 = noun(), verb2 = pick(verbs),
                    noun3 = noun();
      const QStringList expected{
          "-3-", adjective.left(1).toUpper() + adjective.mid(1) + " bees",
          verb.toUpper().left(1) + verb.mid(1) + " " + noun0,
          noun1.left(1).toUpper() + noun1.mid(1) + " " + preposition + " " + noun2 + " " + verb2 + " " + noun3,
          "      End B"};
      QCOMPARE(ToList(ComposeVersion(1, 3, random, tables)), expected);
      QCOMPARE(random.Seed(), replay.Seed());
    }
  }
};

QTEST_GUILESS_MAIN(TestComposer)
#include "tst_Composer.moc"
