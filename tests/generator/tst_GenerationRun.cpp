#include <QTest>
#include <stdexcept>

#include "generator/GenerationRun.h"
#include "tests/support/FixedClock.h"
#include "tests/support/RecordingObserver.h"

using namespace rhymell;
using testing::TFixedClock;

namespace {
const QString Closing4 = "AddLine:      Docks - yatches - luxuries or eras gone by";

TRecordingObserver Run(int title, int count, std::uint32_t seed = 45296789u) {
  TPoemRandom random{TFixedClock(seed)};
  TRecordingObserver observer;
  GenerationRun(title, count, observer, random);
  return observer;
}
}  // namespace

class TestGenerationRun : public QObject {
  Q_OBJECT

 private slots:
  void workedExampleCallOrder() {
    const QStringList expected = {
        "AddLine:\"Newport\"",
        "AddLine:======================================",
        "RunStarted:2",
        "AddLine:-1-",
        "AddLine:Pliant sails",
        "AddLine:Flow into mists",
        "AddLine:Windmills with fog glitter with fragrances",
        Closing4,
        "AddLine:",
        "VersionDone:1",
        "AddLine:-2-",
        "AddLine:Frozen sails",
        "AddLine:Glitter with breaths",
        "AddLine:Bombs through bombs evolve into seas",
        Closing4,
        "AddLine:",
        "VersionDone:2",
        "AddLine:[ 2 ] Poem Version(s) Generated",
        "RunFinished:2",
    };
    QCOMPARE(Run(4, 2).Calls, expected);
  }

  void longerRunSharesItsPrefix() {
    const auto two = Run(4, 2);
    const auto five = Run(4, 5);
    QCOMPARE(five.Lines.mid(0, 14), two.Lines.mid(0, 14));
    QCOMPARE(five.Lines.mid(14, 2), QStringList({"-3-", "Crimson sails"}));
    QCOMPARE(five.Lines.size(), 3 + 6 * 5);
  }

  void countsWithoutVersions_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("0") << 0;
    QTest::newRow("-3") << -3;
  }
  void countsWithoutVersions() {
    QFETCH(int, count);
    const QString n = QString::number(count);
    TPoemRandom random{TFixedClock(77)};
    TRecordingObserver observer;
    GenerationRun(11, count, observer, random);
    QCOMPARE(observer.Calls, QStringList({"AddLine:\"A Child's Microscope\"",
                                          "AddLine:======================================", "RunStarted:" + n,
                                          "AddLine:[ " + n + " ] Poem Version(s) Generated", "RunFinished:" + n}));
    QCOMPARE(random.Seed(), 77u);  // reseeded, never drawn
  }

  void countOneEndsWithEmptyLineThenTrailer() {
    const auto run = Run(0, 1);
    QCOMPARE(run.Lines.size(), 9);
    QCOMPARE(run.Lines.mid(7), QStringList({"", "[ 1 ] Poem Version(s) Generated"}));
  }

  void reseedsAtEveryRun() {
    TFixedClock clock(1000);
    TPoemRandom random{clock};
    TRecordingObserver first, second;
    GenerationRun(3, 3, first, random);
    GenerationRun(3, 3, second, random);  // same reading: same text
    QCOMPARE(second.Lines, first.Lines);
    clock.Set(1001);
    TRecordingObserver third;
    GenerationRun(3, 3, third, random);
    QVERIFY(third.Lines != first.Lines);
  }

  // The run catches nothing: the first throwing call is the last one made.
  void observerErrorStopsTheRunAtOnce_data() {
    QTest::addColumn<QString>("failingCall");
    QTest::newRow("header line") << "AddLine:\"Newport\"";
    QTest::newRow("RunStarted") << "RunStarted:2";
    QTest::newRow("second version's number") << "AddLine:-2-";
    QTest::newRow("VersionDone") << "VersionDone:1";
    QTest::newRow("trailer") << "AddLine:[ 2 ] Poem Version(s) Generated";
  }
  void observerErrorStopsTheRunAtOnce() {
    QFETCH(QString, failingCall);
    struct TObserverFailure : std::runtime_error {
      using std::runtime_error::runtime_error;
    };
    TPoemRandom random{TFixedClock(45296789)};
    TRecordingObserver observer;
    observer.OnCall = [&](const QString& call) {
      if (call == failingCall) throw TObserverFailure("observer gave up");
    };
    QVERIFY_THROWS_EXCEPTION(TObserverFailure, GenerationRun(4, 2, observer, random));
    QCOMPARE(observer.Calls.last(), failingCall);
    QVERIFY(!observer.Calls.contains("RunFinished:2"));
  }

  void refusesTitleBeforeAnything() {
    TPoemRandom random{TFixedClock(9)};
    random.SetSeed(123);
    TRecordingObserver observer;
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, GenerationRun(21, 2, observer, random));
    QVERIFY(observer.Calls.isEmpty());
    QCOMPARE(random.Seed(), 123u);
  }
};

QTEST_GUILESS_MAIN(TestGenerationRun)
#include "tst_GenerationRun.moc"
