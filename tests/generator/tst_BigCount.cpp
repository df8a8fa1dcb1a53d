// TBigCount directly: carries across limbs, zeros, and the saturation past
// 10^36864 that keeps a hostile count cheap.
#include <QTest>

#include "generator/BigCount.h"

using rhymell::TBigCount;

namespace {

// 10^digits, by squaring (the sanitizer build multiplies slowly).
TBigCount PowerOfTen(int digits) {
  TBigCount value = 1, square = 10;
  for (; digits > 0; digits >>= 1) {
    if (digits & 1) value *= square;
    if (digits > 1) square *= square;
  }
  return value;
}

}  // namespace

class TestBigCount : public QObject {
  Q_OBJECT

 private slots:
  void arithmetic_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char* name, const TBigCount& value, const char* expected) {
      QTest::newRow(name) << QString::fromStdString(value.ToString()) << QString(expected);
    };
    row("zero", TBigCount(), "0");
    row("zero times a large one", TBigCount(0) * PowerOfTen(50), "0");
    row("a large one times zero", PowerOfTen(50) * TBigCount(0), "0");
    row("one limb", TBigCount(999'999'999), "999999999");
    row("a carry into a new limb", TBigCount(999'999'999) + TBigCount(1), "1000000000");
    row("a limb of zeros between", PowerOfTen(27) + TBigCount(1), "1000000000000000000000000001");
    const TBigCount nines =
        TBigCount(999'999'999) * PowerOfTen(18) + TBigCount(999'999'999) * PowerOfTen(9) + TBigCount(999'999'999);
    row("a carry through every limb", nines + TBigCount(1), "1000000000000000000000000000");
    row("nines plus one", TBigCount(999'999'999'999'999'999ull) + TBigCount(1), "1000000000000000000");
    row("past 64 bits", TBigCount(18'446'744'073'709'551'615ull) * TBigCount(18'446'744'073'709'551'615ull),
        "340282366920938463426481119284349108225");
    row("zeros inside a limb kept", TBigCount(1'000'000'000ull * 7 + 5), "7000000005");
    row("the largest worked out", PowerOfTen(36863) * TBigCount(9) + TBigCount(0), "");  // checked by length below
    row("saturated by a product", PowerOfTen(20000) * PowerOfTen(20000), "at least 10^36864");
    row("saturated stays saturated", PowerOfTen(20000) * PowerOfTen(20000) + TBigCount(1), "at least 10^36864");
    row("saturated times zero is zero", (PowerOfTen(20000) * PowerOfTen(20000)) * TBigCount(0), "0");
  }
  void arithmetic() {
    QFETCH(QString, value);
    QFETCH(QString, expected);
    if (expected.isEmpty()) {
      QCOMPARE(value.size(), 36864);
      QVERIFY(value.startsWith("9") && value.count('0') == 36863);
      return;
    }
    QCOMPARE(value, expected);
  }

  void limbsAreWhatArithmeticCosts() {
    QCOMPARE(TBigCount().Limbs(), std::size_t{0});
    QCOMPARE(TBigCount(999'999'999).Limbs(), std::size_t{1});
    QCOMPARE(TBigCount(1'000'000'000).Limbs(), std::size_t{2});
    QCOMPARE(PowerOfTen(36).Limbs(), std::size_t{5});
    QVERIFY((PowerOfTen(20000) * PowerOfTen(20000)).Saturated());
  }
};

QTEST_GUILESS_MAIN(TestBigCount)
#include "tst_BigCount.moc"
