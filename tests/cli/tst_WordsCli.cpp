// rhymell-cli with its own words: --dump-words, --words FILE and the refusal
// of bad files, as a user runs them.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "generator/WordTables.h"
#include "tests/cli/CliProcess.h"

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString Str(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Keeps the order of the table, which matters: JSON arrays compare equal only entry by entry.
QJsonArray Column(std::span<const std::string_view> table) {
  QJsonArray column;
  for (const auto entry : table) column.append(Str(entry));
  return column;
}

// The built-in tables as the test itself writes them, independent of the
// program's writer.
QJsonObject BuiltIn() {
  QJsonArray titles;
  // The member names are written out here instead of being taken from the program, so a renamed
  // member in the dump makes the comparison fail.
  for (const auto& title : rhymell::Titles)
    titles.append(QJsonObject{{"title", Str(title.Title)}, {"noun", Str(title.Noun)}, {"closing", Str(title.Closing)}});
  return {{"titles", titles},
          {"adjectives", Column(rhymell::Adjectives)},
          {"prepositions", Column(rhymell::Prepositions)},
          {"verbs", Column(rhymell::VerbPhrases)}};
}

// The built-in document with one change.
QByteArray Edited(const std::function<void(QJsonObject&)>& edit) {
  // BuiltIn() makes a new document on each call, so an edit in one row cannot leak into another.
  QJsonObject document = BuiltIn();
  edit(document);
  return QJsonDocument(document).toJson();
}

// Replaces one value found by path ("titles", 2, "noun").
void SetEntry(QJsonObject& document, const QString& table, int index, const QJsonValue& value) {
  // toArray() returns a copy, so the changed array has to be stored back under its name. The index
  // must already exist; this replaces an entry and does not extend the table.
  QJsonArray entries = document[table].toArray();
  entries[index] = value;
  document[table] = entries;
}
void SetTitleField(QJsonObject& document, int index, const QString& field, const QJsonValue& value) {
  QJsonObject title = document["titles"].toArray()[index].toObject();
  // Undefined means "leave the member out", while a null value is stored as a JSON null. The rows
  // for titles[2].closing and titles[20].noun depend on the difference: one is reported as
  // missing, the other as a null.
  if (value.isUndefined())
    title.remove(field);
  else
    title[field] = value;
  SetEntry(document, "titles", index, title);
}

}  // namespace

// All slots write into one temporary directory, which is removed along with the test object. Each
// test uses its own file name there, and a file is written again where a table runs the same test
// for several rows.
class TestWordsCli : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  // Returns the full path, or an empty string if the file could not be opened or was written only
  // in part, which callers can check. The file is closed on return, so its content is on disk
  // before the program is started.
  QString Write(const QString& name, const QByteArray& content) {
    QFile file(dir_.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) return {};
    return file.fileName();
  }

 private slots:
  void dumpIsTheBuiltInTables() {
    const auto dump = RunCli({"--dump-words"});
    QCOMPARE(dump.ExitCode, 0);
    QCOMPARE(dump.Err, QByteArray());
    // Comparing parsed documents ignores spacing and the order of members, so the beginning and
    // end are checked as raw text: titles come first, and containers are spread over lines.
    QVERIFY(dump.Out.startsWith("{\n  \"titles\": [\n"));
    QVERIFY(dump.Out.endsWith("]\n}\n"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(dump.Out, &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QCOMPARE(document.object(), BuiltIn());
  }

  // Every title, text and JSON, at seeds from both ends: the dumped file
  // gives the built-in runs byte for byte.
  void dumpedFileReproducesEveryRun() {
    // The dump goes into the file unchanged, so this also shows that the program accepts what it
    // writes itself.
    const QString path = Write("dumped.json", RunCli({"--dump-words"}).Out);
    QVERIFY(!path.isEmpty());
    QCOMPARE(RunCli({"--list-titles", "--words", path}).Out, RunCli({"--list-titles"}).Out);
    const char* const seeds[] = {"0", "45296789", "4294967295"};
    for (int title = 0; title < int(rhymell::Titles.size()); ++title) {
      // The seeds take turns: title 0 gets "0", title 1 gets "45296789", title 2 the largest seed,
      // and title 3 starts again with "0".
      const QStringList args{"--title", QString::number(title), "--seed", seeds[title % 3], "--count", "40"};
      for (const QStringList& format : {QStringList(), QStringList{"--format", "json"}}) {
        const auto builtIn = RunCli(args + format);
        const auto own = RunCli(args + format + QStringList{"--words=" + path});
        QCOMPARE(own.ExitCode, 0);
        QCOMPARE(own.Err, QByteArray());
        // Equal output needs equal tables in equal order, since the same seed picks entries by the
        // same draws.
        QCOMPARE(own.Out, builtIn.Out);
      }
    }
  }

  // Tables of one entry leave no choice: the whole poem is known. Non-ASCII
  // words pass through as UTF-8; only a-z is capitalised.
  void ownTablesDecideThePoem() {
    const QByteArray words = R"({"titles": [{"title": "Fjord", "noun": "øyer", "closing": "Stille"},
                                             {"title": "Été", "noun": "étés", "closing": "Fin"}],
                                 "adjectives": ["ærlig"], "prepositions": ["über"], "verbs": ["glide past"]})";
    const QString path = Write("own.json", words);
    const auto run = RunCli({"--words", path, "--title", "1", "--seed", "9", "--count", "1"});
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.ExitCode, 0);
    // Nouns are drawn from both titles, so the drawn ones vary with the seed;
    // the lines' shapes and the selected title's words do not.
    const QList<QByteArray> lines = run.Out.split('\n');
    QCOMPARE(lines[0], QByteArray("\"Été\""));
    // Index 3 is the first line of verse, after the title, the rule and "-1-". The only adjective
    // meets the selected title's noun, and the "æ" stays small because it is outside a-z.
    QCOMPARE(lines[3], QByteArray("ærlig étés"));
    QVERIFY2(lines[4].startsWith("Glide past "), lines[4]);
    QCOMPARE(lines[6], QByteArray("      Fin"));
    QCOMPARE(RunCli({"--list-titles", "--words", path}).Out, QByteArray("Fjord\nÉté\n"));

    const auto json = RunCli({"--words", path, "--title", "1", "--seed", "9", "--format", "json"});
    QCOMPARE(json.ExitCode, 0);
    const QJsonObject document = QJsonDocument::fromJson(json.Out).object();
    QCOMPARE(document["title"].toString(), QString("Été"));
    QCOMPARE(document["versions"][0]["lines"][1].toString(), QString("ærlig étés"));

    // The limit comes from the file: two titles leave 1 as the largest index, although the
    // built-in table would accept 2. The message names the file, so that the user sees where the
    // limit comes from.
    const auto beyond = RunCli({"--words", path, "--title", "2"});
    QCOMPARE(beyond.ExitCode, 2);
    QCOMPARE(beyond.Out, QByteArray());
    QCOMPARE(beyond.Err,
             ("rhymell-cli: --title: '2' is too large (the most is 1 for the titles of " + path + ")\n").toUtf8());
  }

  // Every refusal: exit 2, nothing on stdout, one line on stderr: the file,
  // then the member or position and the problem (`message` is its start).
  void badFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty file") << QByteArray()
                                << "line 1, column 1: not valid JSON: the text ends before the document does";
    // Worded as for a grammar: the same slip gets the same message.
    QTest::newRow("trailing comma") << QByteArray("{\n  \"titles\": [\n    {\"title\": \"x\",}\n")
                                    << "line 3, column 18: not valid JSON: a comma after the last member, which JSON "
                                       "does not allow";
    // 1e400 is valid JSON grammar but beyond the largest double, about 1.8e308.
    QTest::newRow("number out of range") << QByteArray("{\"adjectives\": [1e400]}")
                                         << "not valid JSON: a number too large to hold";
    QTest::newRow("not an object") << QByteArray("[\"titles\"]") << "the document is an array, not an object";
    // Written as raw bytes, because a QString could not carry the stray E9 into the file. Twenty
    // bytes stand before it, hence column 21.
    QTest::newRow("invalid UTF-8") << QByteArray("{\"adjectives\": [\"caf\xe9\"]}")
                                   << "line 1, column 21: not valid UTF-8";
    QTest::newRow("missing table") << Edited([](QJsonObject& d) { d.remove("verbs"); }) << "verbs: missing";
    QTest::newRow("empty table") << Edited([](QJsonObject& d) { d["titles"] = QJsonArray(); })
                                 << "titles: is empty; give at least one entry";
    QTest::newRow("table not an array") << Edited([](QJsonObject& d) { d["adjectives"] = "fleeting"; })
                                        << "adjectives: is a string, not an array";
    QTest::newRow("entry not a string") << Edited([](QJsonObject& d) { SetEntry(d, "adjectives", 3, 5); })
                                        << "adjectives[3]: is a number, not a string";
    QTest::newRow("title not an object") << Edited([](QJsonObject& d) { SetEntry(d, "titles", 2, "The Prophet"); })
                                         << "titles[2]: is a string, not an object with title, noun and closing";
    QTest::newRow("title without closing")
        << Edited([](QJsonObject& d) { SetTitleField(d, 2, "closing", QJsonValue::Undefined); })
        << "titles[2].closing: missing";
    QTest::newRow("title noun not a string")
        << Edited([](QJsonObject& d) { SetTitleField(d, 20, "noun", QJsonValue()); })
        << "titles[20].noun: is a null, not a string";
    // Byte positions count from 0: "Then" fills 0 to 3, so the line break is at 4.
    QTest::newRow("line break") << Edited([](QJsonObject& d) { SetTitleField(d, 2, "closing", "Then\na word"); })
                                << "titles[2].closing: holds a line break or other control character at byte 4";
    QTest::newRow("tab") << Edited([](QJsonObject& d) { SetEntry(d, "verbs", 14, "sing\tto"); })
                         << "verbs[14]: holds a line break or other control character at byte 4";
    // U+2028 and, in the next row, U+0085 take several bytes in UTF-8 and lie outside ASCII; a
    // check for bytes below 0x20 alone would let both through.
    QTest::newRow("line separator") << Edited([](QJsonObject& d) { SetEntry(d, "prepositions", 0, "o\u2028f"); })
                                    << "prepositions[0]: holds a line break or other control character at byte 1";
    QTest::newRow("C1 control") << Edited([](QJsonObject& d) { SetEntry(d, "prepositions", 1, "o\u0085n"); })
                                << "prepositions[1]: holds a line break or other control character at byte 1";
    QTest::newRow("unknown member") << Edited([](QJsonObject& d) {
      d["nouns"] = QJsonArray{"x"};
    }) << "nouns: unknown member; a words file has titles, adjectives, prepositions and verbs";
    QTest::newRow("unknown title member") << Edited([](QJsonObject& d) { SetTitleField(d, 0, "colour", "red"); })
                                          << "titles[0].colour: unknown member; a title has title, noun and closing";
    // Spelled out as text, since a QJsonObject holds a name only once and could not express the
    // duplicate.
    QTest::newRow("member twice") << QByteArray("{\"verbs\": [\"a\"], \"verbs\": [\"b\"]}")
                                  << "verbs: appears twice in the same object";
    // One entry past the limit, as the next row is one byte past the limit for a string.
    QTest::newRow("too many entries") << Edited([](QJsonObject& d) {
      QJsonArray many;
      for (int i = 0; i < 10001; ++i) many.append("x");
      d["adjectives"] = many;
    }) << "adjectives: has 10001 entries; at most 10000";
    QTest::newRow("string too long") << Edited([](QJsonObject& d) { SetEntry(d, "verbs", 0, QString(1001, 'a')); })
                                     << "verbs[0]: is 1001 bytes long; at most 1000";
    // The document is valid and only padded with 1 MiB of spaces, so its size is the one thing
    // left to refuse.
    QTest::newRow("file too large") << Edited([](QJsonObject&) {}) + QByteArray(1024 * 1024, ' ')
                                    << "the file is larger than 1 MiB";
  }
  void badFiles() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = Write("bad.json", content);
    QVERIFY(!path.isEmpty());
    // Both modes that read the file must refuse it alike: the run that makes poems and the one
    // that only lists titles.
    for (const QStringList& args : {QStringList{"--words", path}, QStringList{"--list-titles", "--words", path}}) {
      const auto result = RunCli(args);
      QCOMPARE(result.ExitCode, 2);
      QCOMPARE(result.Out, QByteArray());
      // Only the start is compared, so a message may go on after the part given in the table; the
      // next check still holds it to a single line.
      QVERIFY2(result.Err.startsWith(("rhymell-cli: " + path + ": " + message).toUtf8()), result.Err.constData());
      QVERIFY2(result.Err.endsWith('\n') && result.Err.count('\n') == 1, result.Err.constData());
    }
  }

  void unreadableFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // No other test may write a file of this name, or the row would find one in the shared
    // directory.
    QTest::newRow("missing") << "missing.json"
                             << "No such file or directory";
    // "." resolves to the temporary directory itself, a path that exists but cannot be read as a
    // file.
    QTest::newRow("a folder") << "."
                              << "Is a directory";
  }
  void unreadableFiles() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QString path = dir_.filePath(name);
    const auto result = RunCli({"--words", path, "--seed", "1"});
    QCOMPARE(result.ExitCode, 2);
    QCOMPARE(result.Out, QByteArray());
    // Compared in full, unlike in badFiles: nothing may follow the system's text for the error.
    QCOMPARE(result.Err, ("rhymell-cli: " + path + ": " + message + "\n").toUtf8());
  }
};

// The slots run in the order of their declaration, but none relies on a file left by another, so a
// single one can be run by name.
QTEST_GUILESS_MAIN(TestWordsCli)
#include "tst_WordsCli.moc"
