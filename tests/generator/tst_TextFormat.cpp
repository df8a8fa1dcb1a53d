#include <QTest>
#include <stdexcept>

#include "generator/TextFormat.h"

using namespace rhymell;

class TestTextFormat : public QObject {
  Q_OBJECT

 private slots:
  void substitutes() {
    QCOMPARE(Format("[ %d ] Poem Version(s) Generated", {-2147483647 - 1}),
             std::string("[ -2147483648 ] Poem Version(s) Generated"));
    QCOMPARE(Format("%s %s %s", {"a", std::string_view("b"), std::string("c")}), std::string("a b c"));
    QCOMPARE(Format("\"%s\"", {"100% %d"}), std::string("\"100% %d\""));  // inserted text is not re-read
    QCOMPARE(Format("50% off%", {}), std::string("50% off%"));
    QCOMPARE(Format("%s", {""}), std::string());
  }

  void appendsAfterExistingText() {
    std::string out = "x";
    AppendFormat(out, "-%d-", {7});
    QCOMPARE(out, std::string("x-7-"));
  }

  void refusesArgumentsThatDoNotFit_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("missing argument") << 0;
    QTest::newRow("extra argument") << 1;
    QTest::newRow("number for %s") << 2;
    QTest::newRow("text for %d") << 3;
  }
  void refusesArgumentsThatDoNotFit() {
    QFETCH(int, which);
    const auto call = [which] {
      switch (which) {
        case 0:
          return Format("%s %s", {"a"});
        case 1:
          return Format("%s", {"a", "b"});
        case 2:
          return Format("%s", {1});
        default:
          return Format("%d", {"1"});
      }
    };
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, call());
  }
};

QTEST_GUILESS_MAIN(TestTextFormat)
#include "tst_TextFormat.moc"
