#include <QTest>
#include <optional>

#include "generator/CountConversion.h"
#include "tests/support/Throws.h"

using namespace rhymell;

class TestCountConversion : public QObject {
  Q_OBJECT

 private slots:
  void accepted_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << QByteArray("1") << 1;
    QTest::newRow("500") << QByteArray("500") << 500;
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("leading zeros") << QByteArray("007") << 7;
    QTest::newRow("leading spaces") << QByteArray("   42") << 42;
    QTest::newRow("plus") << QByteArray("+5") << 5;
    QTest::newRow("minus") << QByteArray("-3") << -3;
    QTest::newRow("spaces then minus") << QByteArray("  -12") << -12;
    QTest::newRow("int max") << QByteArray("2147483647") << 2147483647;
    QTest::newRow("int min") << QByteArray("-2147483648") << (-2147483647 - 1);
    QTest::newRow("dollar hex") << QByteArray("$1F") << 31;
    QTest::newRow("x hex") << QByteArray("x10") << 16;
    QTest::newRow("X hex") << QByteArray("Xff") << 255;
    QTest::newRow("0x hex") << QByteArray("0x1f4") << 500;
    QTest::newRow("0X hex") << QByteArray("0XaB") << 171;
    QTest::newRow("spaces then hex") << QByteArray(" $A") << 10;
    QTest::newRow("eight F is -1") << QByteArray("$FFFFFFFF") << -1;
    QTest::newRow("top bit") << QByteArray("0x80000000") << (-2147483647 - 1);
    QTest::newRow("leading hex zeros are not significant") << QByteArray("$000000001") << 1;
  }
  void accepted() {
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QCOMPARE(TryStrToCount(text.toStdString()), std::optional<std::int32_t>(value));
    QCOMPARE(StrToCount(text.toStdString()), value);
  }

  void refused_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("spaces only") << QByteArray("   ");
    QTest::newRow("trailing space") << QByteArray("12 ");
    QTest::newRow("letters") << QByteArray("abc");
    QTest::newRow("digits then letter") << QByteArray("12a");
    QTest::newRow("tab before") << QByteArray("\t12");
    QTest::newRow("sign alone") << QByteArray("-");
    QTest::newRow("two signs") << QByteArray("+-1");
    QTest::newRow("space after sign") << QByteArray("- 1");
    QTest::newRow("above int max") << QByteArray("2147483648");
    QTest::newRow("below int min") << QByteArray("-2147483649");
    QTest::newRow("huge") << QByteArray("99999999999999999999999");
    QTest::newRow("decimal point") << QByteArray("1.5");
    QTest::newRow("thousands separator") << QByteArray("1,000");
    QTest::newRow("hex without digits") << QByteArray("$");
    QTest::newRow("0x without digits") << QByteArray("0x");
    QTest::newRow("nine hex digits") << QByteArray("$100000000");
    QTest::newRow("signed hex") << QByteArray("-$1");
    QTest::newRow("bad hex digit") << QByteArray("0x1G");
    QTest::newRow("hex then space") << QByteArray("$1 ");
  }
  void refused() {
    QFETCH(QByteArray, text);
    QCOMPARE(TryStrToCount(text.toStdString()), std::nullopt);
    VERIFY_THROWS_WITH(TConversionError, StrToCount(text.toStdString()), "'" + text + "' is not a valid integer value");
  }
};

QTEST_GUILESS_MAIN(TestCountConversion)
#include "tst_CountConversion.moc"
