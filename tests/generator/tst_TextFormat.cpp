#include <QTest>
#include <functional>
#include <stdexcept>
#include <string>

#include "generator/TextFormat.h"
#include "tests/support/Throws.h"

using namespace rhymell;

using TFormatCall = std::function<std::string()>;
Q_DECLARE_METATYPE(TFormatCall)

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
    QTest::addColumn<TFormatCall>("call");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing argument") << TFormatCall([] { return Format("%s %s", {"a"}); })
                                      << "format \"%s %s\": more placeholders than arguments";
    QTest::newRow("extra argument") << TFormatCall([] {
      return Format("%s", {"a", "b"});
    }) << "format \"%s\": more arguments than placeholders";
    QTest::newRow("number for %s") << TFormatCall([] { return Format("%s", {1}); })
                                   << "format \"%s\": %s given a number";
    QTest::newRow("text for %d") << TFormatCall([] { return Format("[ %d ]", {"1"}); })
                                 << "format \"[ %d ]\": %d given a text";
  }
  void refusesArgumentsThatDoNotFit() {
    QFETCH(TFormatCall, call);
    QFETCH(QString, message);
    VERIFY_THROWS_WITH(std::invalid_argument, call(), message);
  }
};

QTEST_GUILESS_MAIN(TestTextFormat)
#include "tst_TextFormat.moc"
