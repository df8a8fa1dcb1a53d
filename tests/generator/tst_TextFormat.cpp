#include <QTest>
#include <functional>
#include <stdexcept>
#include <string>

#include "generator/TextFormat.h"
#include "tests/support/Throws.h"

using namespace rhymell;

using TFormatCall = std::function<std::string()>;
Q_DECLARE_METATYPE(TFormatCall)

namespace {
using TText = std::string_view;

// A pattern split at run time, as one from a translation is, written after
// some text already in the buffer.
template <class... TArgs>
TFormatCall Split(std::string_view pattern, TArgs... args) {
  return [=] {
    const TPattern<TArgs...> split(pattern);
    std::string out = ">";
    split.AppendTo(out, args...);
    return out.substr(1);
  };
}
}  // namespace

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

  // The split form writes what Format writes: the same pieces, the same
  // slots, the inserted text never read again.
  void splitPatternWritesWhatFormatWrites_data() {
    QTest::addColumn<TFormatCall>("split");
    QTest::addColumn<TFormatCall>("scanned");
    QTest::addColumn<QString>("text");
    QTest::newRow("number between pieces")
        << Split("[ %d ] Poem Version(s) Generated", -2147483647 - 1)
        << TFormatCall([] { return Format("[ %d ] Poem Version(s) Generated", {-2147483647 - 1}); })
        << "[ -2147483648 ] Poem Version(s) Generated";
    QTest::newRow("slots at both ends, empty words")
        << Split("%s %s %s %s %s", TText("Bombs"), TText(""), TText("bombs"), TText(""), TText("seas"))
        << TFormatCall([] {
             return Format("%s %s %s %s %s", {"Bombs", "", "bombs", "", "seas"});
           })
        << "Bombs  bombs  seas";
    QTest::newRow("inserted text not re-read")
        << Split("\"%s\"", TText("100% %d")) << TFormatCall([] { return Format("\"%s\"", {"100% %d"}); })
        << "\"100% %d\"";
    QTest::newRow("lone percent signs") << Split("%%s off %d%", TText("50"), 3) << TFormatCall([] {
      return Format("%%s off %d%", {"50", 3});
    }) << "%50 off 3%";
    QTest::newRow("nothing but a slot") << Split("%s", TText("")) << TFormatCall([] { return Format("%s", {""}); })
                                        << "";
  }
  void splitPatternWritesWhatFormatWrites() {
    QFETCH(TFormatCall, split);
    QFETCH(TFormatCall, scanned);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(split()), text);
    QCOMPARE(QString::fromStdString(scanned()), text);
  }

  // Every size class of the short copy, and the sizes either side of its
  // bounds, copies exactly the bytes asked for and nothing after them.
  // Counting up writes what a conversion writes, across every carry: from
  // one to a million, and up to the largest int.
  void decimalCounterCountsAsConversion_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("steps");
    QTest::newRow("1 to 1,000,000") << 1 << 999999;
    QTest::newRow("to the largest int") << 2147483647 - 1001 << 1001;
  }
  void decimalCounterCountsAsConversion() {
    QFETCH(int, first);
    QFETCH(int, steps);
    TDecimalCounter counter(first);
    for (int number = first;; ++number) {
      if (counter.Text().Digits != std::to_string(number)) QFAIL(("counter at " + std::to_string(number)).c_str());
      if (number - first == steps) break;
      counter.Increment();
    }
  }

  void copyShortCopiesEachSizeExactly() {
    std::string source;
    for (int i = 0; i < 100; ++i) source += char('!' + i % 90);
    for (std::size_t size = 0; size <= source.size(); ++size) {
      std::string target(source.size() + 1, '.');
      char* end = CopyShort(target.data(), std::string_view(source).substr(0, size));
      QCOMPARE(std::size_t(end - target.data()), size);
      QCOMPARE(target, source.substr(0, size) + std::string(target.size() - size, '.'));
    }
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
    // A split pattern is checked against its argument types when it is made.
    QTest::newRow("split: missing argument")
        << Split("%s %s", TText("a")) << "format \"%s %s\": more placeholders than arguments";
    QTest::newRow("split: extra argument")
        << Split("-%d-", 1, 2) << "format \"-%d-\": more arguments than placeholders";
    QTest::newRow("split: number for %s") << Split("%s", 1) << "format \"%s\": %s given a number";
    QTest::newRow("split: text for %d") << Split("[ %d ]", TText("1")) << "format \"[ %d ]\": %d given a text";
  }
  void refusesArgumentsThatDoNotFit() {
    QFETCH(TFormatCall, call);
    QFETCH(QString, message);
    VERIFY_THROWS_WITH(std::invalid_argument, call(), message);
  }
};

QTEST_GUILESS_MAIN(TestTextFormat)
#include "tst_TextFormat.moc"
