// The program's own JSON writer, checked against the JSON library: the same
// bytes as the library's serializer for strings and numbers, read back by its
// parser as the same values, ill-formed UTF-8 replaced as the library's
// replacing serializer does, and the one layout.
#include <QTest>
#include <limits>
#include <nlohmann/json.hpp>

#include "cli/JsonWriter.h"

using namespace rhymell::cli;

// A slot whose name has a _data twin runs once for each row of that twin's table, so a new case is
// one more row. The expected strings and numbers come from the library at run time; only the
// layout test spells out its bytes.
class TestJsonWriter : public QObject {
  Q_OBJECT

 private slots:
  void stringsAsTheLibrary_data() {
    QTest::addColumn<QByteArray>("text");
    QByteArray controls;
    // The loop starts at 0, so NUL is among the bytes; a literal passed as const char* would end
    // there.
    for (char c = 0; c < 0x20; ++c) controls.append(c);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("every control character") << controls;
    QTest::newRow("quotes, backslashes, DEL and slash") << QByteArray("say \"\\\" \x7f /");
    QTest::newRow("two-, three- and four-byte UTF-8") << QByteArray("\xc3\xa9t\xc3\xa9 \xe2\x80\xa8 \xf0\x9f\x8c\x8a");
    // U+0080, U+D7FF, U+E000 and U+10FFFF: the first two-byte code point, the neighbours of the
    // surrogate range on either side, and the last code point.
    QTest::newRow("the ends of the ranges") << QByteArray("\xc2\x80 \xed\x9f\xbf \xee\x80\x80 \xf4\x8f\xbf\xbf");
    QTest::newRow("a long plain run") << QByteArray(70000, 'a');
    // Not UTF-8: each ill-formed sequence becomes one U+FFFD.
    QTest::newRow("Latin-1") << QByteArray("caf\xe9");
    QTest::newRow("lone continuation bytes") << QByteArray("a\x80\x80z");
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf");
    // ED A0 80 would decode to U+D800, and F4 90 80 80 in the next row to 0x110000, one past the
    // last code point.
    QTest::newRow("surrogate") << QByteArray("ok \xed\xa0\x80");
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80");
    QTest::newRow("cut short, then text") << QByteArray("ab\xe2\x82z");
    QTest::newRow("cut short at the end") << QByteArray("ab\xf0\x9f\x8c");
  }
  void stringsAsTheLibrary() {
    QFETCH(QByteArray, text);
    const std::string input = text.toStdString();
    // Text already in the string must survive the call; substr(7) below skips these seven
    // characters again.
    std::string written = "prefix:";
    AppendJsonString(written, input);
    const nlohmann::json value(input);
    QCOMPARE(written, "prefix:" + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    // Reading back can return the input only if nothing was replaced, so output holding EF BF BD
    // (U+FFFD) is left out.
    if (nlohmann::json::accept(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::ignore)) &&
        written.find("\xef\xbf\xbd") == std::string::npos)
      QCOMPARE(nlohmann::json::parse(written.substr(7)).get<std::string>(), input);
  }

  void numbersAsTheLibrary_data() {
    QTest::addColumn<double>("value");
    for (const double value :
         {0.0, -0.0, 1.0, 0.5, 12.5, 1.0 / 3, 100000.0, 1e15, 1e16, 123456789012345.6, 1e-3, 1.5e-4, 1e-5, 2.5e-7,
          1e300, -7.25, std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()})
      QTest::addRow("%.17g", value) << value;
  }
  void numbersAsTheLibrary() {
    QFETCH(double, value);
    std::string written;
    AppendJsonNumber(written, value);
    // Compared as text, so 0.0 and -0.0 stay distinct although they are equal as doubles.
    QCOMPARE(written, nlohmann::json(value).dump());
  }

  // Lines inside lines indent a level further, lines inside a one-line
  // container as deep as the lines around it; empty ones are [] and {}.
  void layout() {
    std::string text;
    TJsonWriter json(text);
    json.BeginObject(TJsonWriter::TLayout::Lines).Key("n").Integer(-3).Key("list");
    json.BeginArray(TJsonWriter::TLayout::Lines);
    json.BeginObject().Key("a").BeginArray().Bool(true).Null().EndArray();
    json.Key("b").Number(1.5).EndObject();
    json.BeginArray().EndArray();
    json.EndArray().Key("empty").BeginObject(TJsonWriter::TLayout::Lines).EndObject();
    // An empty string, a zero given to PositiveOrNull and an infinite number each come out as
    // null; JSON has no notation for infinity.
    json.Key("nothing").StringOrNull("").Key("place").PositiveOrNull(0).Key("inf");
    json.Number(std::numeric_limits<double>::infinity()).EndObject().Finish();
    QCOMPARE(QByteArray::fromStdString(text),
             QByteArray("{\n  \"n\": -3,\n  \"list\": [\n    {\"a\": [true, null], \"b\": 1.5},\n    []\n  ],\n"
                        "  \"empty\": {},\n  \"nothing\": null,\n  \"place\": null,\n  \"inf\": null\n}\n"));
    QVERIFY(nlohmann::json::accept(text));

    std::string head;
    TJsonWriter run(head);
    // The array is two containers deep, yet its entries indent by two spaces and its bracket
    // closes at column 0: the one-line object around it adds no indentation.
    run.BeginObject().Key("count").Integer(2).Key("expansions").BeginArray(TJsonWriter::TLayout::Lines);
    run.String("a").String("b").EndArray().EndObject().Finish();
    QCOMPARE(QByteArray::fromStdString(head), QByteArray("{\"count\": 2, \"expansions\": [\n  \"a\",\n  \"b\"\n]}\n"));
  }
};

QTEST_GUILESS_MAIN(TestJsonWriter)
#include "tst_JsonWriter.moc"
