// The program's own JSON string writer, checked against the JSON library:
// the same bytes as the library's serializer, read back by its parser as the
// same text, and the same texts refused.
#include <QTest>
#include <nlohmann/json.hpp>

#include "cli/JsonString.h"
#include "tests/support/Throws.h"

using namespace rhymell::cli;

class TestJsonString : public QObject {
  Q_OBJECT

 private slots:
  void sameAsTheLibrary_data() {
    QTest::addColumn<QByteArray>("text");
    QByteArray controls;
    // Starts at 0, so the text also holds a zero byte, and code that took it for the end of a
    // string would fail.
    for (char c = 0; c < 0x20; ++c) controls.append(c);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("every control character") << controls;
    QTest::newRow("quotes, backslashes, DEL and slash") << QByteArray("say \"\\\" \x7f /");
    QTest::newRow("two-, three- and four-byte UTF-8") << QByteArray("\xc3\xa9t\xc3\xa9 \xe2\x80\xa8 \xf0\x9f\x8c\x8a");
    QTest::newRow("the ends of the ranges") << QByteArray("\xc2\x80 \xed\x9f\xbf \xee\x80\x80 \xf4\x8f\xbf\xbf");
    QTest::newRow("a long plain run") << QByteArray(70000, 'a');
  }
  void sameAsTheLibrary() {
    QFETCH(QByteArray, text);
    const std::string input = text.toStdString();
    std::string written = "prefix:";
    // The prefix, seven characters long, shows that the writer appends and leaves earlier text
    // alone; substr(7) below skips it.
    AppendJsonString(written, input);
    QCOMPARE(written, "prefix:" + nlohmann::json(input).dump());
    QCOMPARE(nlohmann::json::parse(written.substr(7)).get<std::string>(), input);
  }

  void notUtf8_data() {
    QTest::addColumn<QByteArray>("text");
    // The offset where the first bad sequence starts, not where it is found out: "ab" followed by
    // a sequence cut short gives 2.
    QTest::addColumn<int>("byte");
    QTest::newRow("Latin-1") << QByteArray("caf\xe9") << 3;
    QTest::newRow("lone continuation byte") << QByteArray("a\x80") << 1;
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << 0;
    QTest::newRow("surrogate") << QByteArray("ok \xed\xa0\x80") << 3;
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << 0;
    QTest::newRow("cut short at the end") << QByteArray("ab\xe2\x82") << 2;
  }
  void notUtf8() {
    QFETCH(QByteArray, text);
    QFETCH(int, byte);
    const std::string input = text.toStdString();
    std::string out = "kept";
    VERIFY_THROWS_WITH(TJsonTextError, AppendJsonString(out, input), "not valid UTF-8 at byte " + std::to_string(byte));
    // A refusal must leave the output as it was, with no opening quote or valid beginning of the
    // text added.
    QCOMPARE(out, std::string("kept"));
    // The library refuses on dump(), not when the value is made, so the lambda has to include that
    // call.
    QVERIFY(rhymell::testing::Caught<nlohmann::json::type_error>([&] { (void)nlohmann::json(input).dump(); }));
    // These three bytes are U+FFFD, the replacement character, in UTF-8.
    QCOMPARE(WithValidUtf8(input).find("\xef\xbf\xbd") != std::string::npos, true);
    // Plain quotes are enough to make a JSON string here, because no row holds a quote, a
    // backslash or a control character.
    QVERIFY(nlohmann::json::accept("\"" + WithValidUtf8(input) + "\""));
  }
};

QTEST_GUILESS_MAIN(TestJsonString)
#include "tst_JsonString.moc"
