#include <QTest>
#include <chrono>

#include "generator/PoemRandom.h"
#include "tests/support/FixedClock.h"

using namespace rhymell;
using testing::SeededRandom;
using testing::TFixedClock;
using namespace std::chrono;

namespace {
system_clock::time_point Utc(int year, int month, int day, int h, int m, int s, int ms) {
  const sys_days date =
      year_month_day(std::chrono::year(year), std::chrono::month(unsigned(month)), std::chrono::day(unsigned(day)));
  return date + hours(h) + minutes(m) + seconds(s) + milliseconds(ms);
}
}  // namespace

class TestPoemRandom : public QObject {
  Q_OBJECT

 private slots:
  void timeOfDay_data() {
    QTest::addColumn<qint64>("msSinceEpoch");
    QTest::addColumn<quint32>("seed");
    const auto since = [](system_clock::time_point t) {
      return qint64(duration_cast<milliseconds>(t.time_since_epoch()).count());
    };
    QTest::newRow("12:34:56.789") << since(Utc(2026, 12, 15, 12, 34, 56, 789)) << 45296789u;
    QTest::newRow("same instant, other date") << since(Utc(1999, 7, 1, 12, 34, 56, 789)) << 45296789u;
    QTest::newRow("midnight") << since(Utc(2026, 3, 29, 0, 0, 0, 0)) << 0u;
    QTest::newRow("last millisecond of the day") << since(Utc(2026, 10, 25, 23, 59, 59, 999)) << 86399999u;
    QTest::newRow("before 1970") << since(Utc(1969, 12, 31, 23, 0, 0, 1)) << 82800001u;
  }

  void timeOfDay() {
    QFETCH(qint64, msSinceEpoch);
    QFETCH(quint32, seed);
    QCOMPARE(MillisecondsSinceMidnightUtc(system_clock::time_point(milliseconds(msSinceEpoch))), seed);
  }

  void drawsFromSeedZero() {
    TPoemRandom random = SeededRandom(0);
    const int expected[][2] = {{0, 1}, {0, 134775814}, {18, int(3698175007u)}};
    for (const auto& [index, seed] : expected) {
      QCOMPARE(random.DrawIndex(21), index);
      QCOMPARE(random.Seed(), quint32(seed));
    }
  }

  void drawsOfOneVersion() {
    TPoemRandom random = SeededRandom(45296789u);
    QCOMPARE(random.Seed(), 45296789u);
    const int ranges[] = {10, 15, 21, 21, 10, 21, 15, 21};
    QList<int> drawn;
    for (int n : ranges) drawn << random.DrawIndex(n);
    QCOMPARE(drawn, QList<int>({4, 4, 7, 0, 6, 9, 1, 10}));
    QCOMPARE(random.Seed(), 2158187885u);
  }

  // The scaled index uses the whole state, so it stays below n even for the
  // largest states, and each draw advances exactly one step whatever n is.
  void everyDrawIsOneStep() {
    TPoemRandom a = SeededRandom(0);
    TPoemRandom b = SeededRandom(0);
    for (int i = 0; i < 1000; ++i) {
      const int n = 1 + i % 31;
      const int index = a.DrawIndex(n);
      QVERIFY(index >= 0 && index < n);
      b.DrawIndex(21);
      QCOMPARE(a.Seed(), b.Seed());
    }
    a.SetSeed(1298181734u);  // the next state is 0xFFFFFFFF, the largest
    QCOMPARE(a.DrawIndex(21), 20);
    QCOMPARE(a.Seed(), 0xFFFFFFFFu);
  }

  void midnightStartsWithFirstEntries() {
    TPoemRandom random{TFixedClock(0)};
    for (int n = 1; n <= 31; ++n) {
      random.SeedFromClock();
      QCOMPARE(random.DrawIndex(n), 0);
      QCOMPARE(random.DrawIndex(n), 0);
    }
  }
};

QTEST_GUILESS_MAIN(TestPoemRandom)
#include "tst_PoemRandom.moc"
