// rhymell-cli --grammar on grammars it must refuse or stop: input errors exit
// 2 with nothing on standard output; an expansion that cannot finish exits 1
// after the whole expansions before it. Each message names the place.
#include <QTest>

#include "tests/cli/CliProcess.h"
#include "tests/grammar/GrammarFile.h"

// The data rows; moc is kept out, as it cannot read raw string literals.
#ifndef Q_MOC_RUN
namespace {

// Fills the table that refused() reads: the grammar's bytes, the arguments added after --seed 1,
// and a piece of text that standard error must contain. A message that ends in \n also pins the
// end of its line; one without leaves the rest of the wording open.
void RefusedRows() {
  QTest::addColumn<QByteArray>("grammar");
  QTest::addColumn<QStringList>("extraArgs");
  QTest::addColumn<QByteArray>("message");
  // Each cell must have exactly the type of its column, or Qt Test aborts on the row. That is why
  // an empty list has a typed name here and the texts are wrapped in QByteArray: a bare literal
  // would be stored as a QString.
  const QStringList none;
  // The usual slips of a hand-written file are named, at the slip itself.
  QTest::newRow("trailing comma") << QByteArray("{\"origin\": \n [\"a\",\n]}") << none
                                  << QByteArray(
                                         "line 2, column 6: not valid JSON: a comma after the last item, "
                                         "which JSON does not allow\n");
  // Columns count from 1: the opening quote of "a" is column 12, the closing one 14, the space 15,
  // so the first slash is 16.
  QTest::newRow("comment") << QByteArray("{\"origin\": \"a\" // the start\n}") << none
                           << QByteArray("line 1, column 16: not valid JSON: a comment, which JSON does not allow\n");
  QTest::newRow("line break in a string")
      << QByteArray("{\"origin\": \"two\nlines\"}") << none
      << QByteArray("line 1, column 16: not valid JSON: a line break inside a string; write it as \\n\n");
  QTest::newRow("single quotes") << QByteArray("{'origin': 'a'}") << none
                                 << QByteArray(
                                        "line 1, column 2: not valid JSON: a string in single quotes; JSON "
                                        "strings take double quotes\n");
  // The error points at the quote that opens the string, not at the end of the input where the
  // fault shows.
  QTest::newRow("unclosed string") << QByteArray("{\"origin\":\n \"a}") << none
                                   << QByteArray("line 2, column 2: not valid JSON: a string that is never closed\n");
  QTest::newRow("something else") << QByteArray("{\"origin\": \"a\"} and more") << none
                                  << QByteArray("line 1, column 17: not valid JSON: unexpected 'a'\n");
  // The byte E9 opens a three-byte sequence in UTF-8, but a quote follows it. The row fixes the
  // wording too: bad encoding is reported as such, not as bad JSON.
  QTest::newRow("invalid UTF-8") << QByteArray("{\"origin\":\n \"caf\xe9\"}") << none
                                 << QByteArray("line 2, column 6: not valid UTF-8\n");
  // The text is well-formed JSON, but the value lies beyond the range of a double, which ends near
  // 1.8e308.
  QTest::newRow("number out of range") << QByteArray(R"({"origin": [1e999]})") << none
                                       << QByteArray("not valid JSON: a number too large to hold\n");
  // Names quoted from the grammar cannot reach the terminal as control characters.
  QTest::newRow("control characters in a name")
      << QByteArray(R"({"origin": "x"})")
      << QStringList{"--origin",
                     "\x1b"
                     "c\r"}
      << QByteArray("the start symbol '\\x1bc\\r' is not in the grammar; add it, or name another with --origin\n");
  QTest::newRow("not an object") << QByteArray(R"(["a"])") << none << QByteArray("not an object");
  // Rules count from 1, so the 5 at array index 1 is called rule 2.
  QTest::newRow("rule not a string") << QByteArray(R"({"origin": ["a", 5]})") << none
                                     << QByteArray("symbol 'origin', rule 2: a number where a rule text belongs");
  QTest::newRow("symbol value an object")
      << QByteArray(R"({"origin": {"a": "b"}})") << none << QByteArray("symbol 'origin': an object where");
  QTest::newRow("rule an array") << QByteArray(R"({"origin": [["a"]]})") << none
                                 << QByteArray("symbol 'origin', rule 1: an array where a rule text belongs");
  // The fault is the '#' that nothing closes, not the '[' after it.
  QTest::newRow("unclosed tag before an action")
      << QByteArray(R"({"origin": "Song #4 [b]"})") << none
      << QByteArray("symbol 'origin', rule 1, character 6: '#' opens a tag that is never closed\n");
  // A valid escape of a character that cannot stand alone.
  QTest::newRow("a lone surrogate") << QByteArray(R"({"origin": "a\ud800"})") << none
                                    << QByteArray(
                                           "line 1, column 14: not valid JSON: a \\u escape of half a UTF-16 "
                                           "surrogate pair without its other half, which stands for no character\n");
  // The second escape is valid on its own, but 0041 is not in the low surrogate range DC00 to
  // DFFF, so it cannot complete the pair. The place is the first escape, at column 13.
  QTest::newRow("a high surrogate with no low one")
      << QByteArray(R"({"origin": "\ud800\u0041"})") << none
      << QByteArray("line 1, column 13: not valid JSON: a \\u escape of half");
  // U+009B is the two bytes C2 9B in UTF-8, and both are written out. The literal is split before
  // the last b because b is a hexadecimal digit and would otherwise be taken into the \x escape.
  QTest::newRow("C1 control in a name (a terminal's CSI)")
      << QByteArray(R"({"origin": "x"})")
      << QStringList{"--origin",
                     "a\xc2\x9b"
                     "b"}
      << QByteArray("the start symbol 'a\\xc2\\x9bb' is not in the grammar; add it, or name another with --origin\n");
  // The start symbol never refers to 's', so this also shows that rules out of reach are parsed
  // and refused.
  QTest::newRow("unclosed tag") << QByteArray(R"({"origin": "x", "s": ["ok", "ab #[c:d]e"]})") << none
                                << QByteArray("symbol 's', rule 2, character 4: '#' opens a tag that is never closed");
  // Places in a rule count characters, not bytes: é takes two bytes, yet the '#' after it is
  // character 2.
  QTest::newRow("empty tag") << QByteArray(R"({"origin": "é##"})") << none
                             << QByteArray("symbol 'origin', rule 1, character 2: an empty tag");
  QTest::newRow("tag of actions only") << QByteArray(R"({"origin": "#[a:b]#"})") << none
                                       << QByteArray("a tag without a symbol name");
  QTest::newRow("unclosed action") << QByteArray(R"({"origin": "a [b:c"})") << none
                                   << QByteArray("character 3: '[' opens an action that is never closed");
  // The tag after the bracket is complete, so the bracket alone is the reason to refuse.
  QTest::newRow("stray ] before a tag") << QByteArray(R"({"origin": "a]#b#"})") << none
                                        << QByteArray("character 2: ']' without a '['");
  QTest::newRow("nested action") << QByteArray(R"({"origin": "[a:[b:c]]"})") << none
                                 << QByteArray("actions do not nest");
  // The same modifier call has a form that is accepted outside an action: two parameters with a
  // comma between them. Only its place inside the brackets makes the comma an error.
  QTest::newRow("comma inside a tag of an action")
      << QByteArray(R"({"origin": "[a:#b.replace(x,y)#]"})") << none << QByteArray("',' inside a tag of an action");
  QTest::newRow("second colon") << QByteArray(R"({"origin": "[a:b:c]"})") << none << QByteArray("a second ':'");
  QTest::newRow("backslash in a tag") << QByteArray(R"({"origin": "#a\\.b#"})") << none
                                      << QByteArray("a backslash inside a tag");
  // After JSON decoding the rule is a\\b \# and the place counts in that text: a is 1, the
  // backslashes 2 and 3, b 4, the space 5, the refused escape 6.
  QTest::newRow("escape after an escaped backslash") << QByteArray(R"({"origin": "a\\\\b \\#"})") << none
                                                     << QByteArray("character 6: an escape after an escaped backslash");
  QTest::newRow("trailing backslash") << QByteArray(R"({"origin": "a\\"})") << none
                                      << QByteArray("a backslash at the end of the rule");
  QTest::newRow("action after the symbol")
      << QByteArray(R"({"origin": "#a[b:c]#"})") << none << QByteArray("actions come first");
  QTest::newRow("replace with a pattern")
      << QByteArray(R"({"origin": "#a.replace(x*,y)#"})") << none << QByteArray("replace looks for plain text");
  QTest::newRow("replace with one parameter")
      << QByteArray(R"({"origin": "#a.replace(x)#"})") << none << QByteArray("exactly two parameters");
  // Here --strict turns a tolerated reading into an error. The \\\\# of this literal prints as
  // \\#, which is what an author has to type in JSON to get the rule text \#.
  QTest::newRow("strict: text the reference reads its own way")
      << QByteArray("{\"origin\": \"Song #4\"}") << QStringList{"--strict"}
      << QByteArray(
             "character 6: '#' opens a tag that is never closed; as in the reference, the '#' is dropped and "
             "the rest is plain text (write \\\\# in the JSON for a literal '#') (--strict)\n");
  // The long text is 3 MiB and would fit in 4 MiB by itself, so the row holds only while loading
  // counts more than the bytes of that one text. It fails during loading, hence exit 2 and not 1.
  QTest::newRow("memory budget while loading")
      << QByteArray("{\"origin\": [\"a\"], \"b\": \"" + QByteArray(3 << 20, 'b') + "\"}")
      << QStringList{"--max-memory", "4"}
      << QByteArray("the grammar takes more than the memory budget of 4 MiB (--max-memory)\n");
  QTest::newRow("missing start symbol") << QByteArray(R"({"start": "x"})") << none
                                        << QByteArray("the start symbol 'origin' is not in the grammar");
  QTest::newRow("other start symbol missing")
      << QByteArray(R"({"origin": "x"})") << QStringList{"--origin", "main"} << QByteArray("the start symbol 'main'");
  // Without --strict the same fault is only a warning and the run exits 0, as
  // missingSymbolWarnsOnce() shows.
  QTest::newRow("strict: symbol without rules") << QByteArray(R"({"origin": "#nobody#"})") << QStringList{"--strict"}
                                                << QByteArray("the symbol 'nobody' is used but has no rules");
  QTest::newRow("strict: unknown modifier") << QByteArray(R"({"origin": "#origin.shout#"})") << QStringList{"--strict"}
                                            << QByteArray("unknown modifier 'shout'");
}

// Fills the table for stoppedWhileExpanding(), which runs with seed 3. Where a grammar has several
// rules for its start symbol, the number of whole expansions depends on what that seed draws, so a
// change in how random numbers are used can change these rows.
void StoppedWhileExpandingRows() {
  QTest::addColumn<QByteArray>("grammar");
  QTest::addColumn<QStringList>("extraArgs");
  QTest::addColumn<int>("wholeExpansions");
  QTest::addColumn<QByteArray>("message");
  const QStringList none;
  // Each level opens one more symbol and writes little, so depth uses up the memory. Counting
  // origin as depth 1, 'again' stands at the odd depths from 3 on, which fits 524289. The exact
  // figure moves if the memory counted for an open symbol changes.
  QTest::newRow("endless recursion") << QByteArray(
                                            R"({"origin": "#story#", "story": "once #again#", "again": "#story#"})")
                                     << QStringList{"--max-memory", "16"} << 0
                                     << QByteArray(
                                            "expansion 1: endless recursion: the loop again > story > again repeats, "
                                            "524289 symbols deep, until the memory budget of 16 MiB (--max-memory) "
                                            "ran out, in symbol 'again', rule 1\n");
  // There is no loop here, only doubling: 29 symbols, a0 to c8, each name the next one twice, so
  // c9 would be written 2^29 times, about 14 GB of letters. The nesting stays shallow, so work
  // runs out first. The message stops at 'c, which lets any of c0 to c9 be the symbol reached.
  QTest::newRow("growth without bound")
      << QByteArray(R"({"origin": "#a0#", "a0": "#a1##a1#", "a1": "#a2##a2#", "a2": "#a3##a3#",
      "a3": "#a4##a4#", "a4": "#a5##a5#", "a5": "#a6##a6#", "a6": "#a7##a7#", "a7": "#a8##a8#", "a8": "#a9##a9#",
      "a9": "#b0##b0#", "b0": "#b1##b1#", "b1": "#b2##b2#", "b2": "#b3##b3#", "b3": "#b4##b4#", "b4": "#b5##b5#",
      "b5": "#b6##b6#", "b6": "#b7##b7#", "b7": "#b8##b8#", "b8": "#b9##b9#", "b9": "#c0##c0#", "c0": "#c1##c1#",
      "c1": "#c2##c2#", "c2": "#c3##c3#", "c3": "#c4##c4#", "c4": "#c5##c5#", "c5": "#c6##c6#", "c6": "#c7##c7#",
      "c7": "#c8##c8#", "c8": "#c9##c9#", "c9": "abcdefghijklmnopqrstuvwxyz"})")
      << none << 0 << QByteArray("expansion 1: the work budget of 10000000 steps (--max-work) ran out in symbol 'c");
  // Hostile grammars: each stops on the limit it meets first, with small
  // budgets so that the test stays quick (bench_Grammar measures them at
  // the defaults).
  const QStringList small = {"--max-memory", "16", "--max-work", "1000000"};
  // Each replace turns every a into sixteen, so the sixth one alone would make 16^6 bytes, which
  // is the whole 16 MiB, and the seventh 256 MiB.
  QTest::newRow("replace that multiplies the text")
      << QByteArray("{\"origin\": \"#x" + QByteArray(".replace(a,aaaaaaaaaaaaaaaa)").repeated(7) + "#\", \"x\": \"a\"}")
      << small << 0 << QByteArray("expansion 1: the memory budget of 16 MiB (--max-memory) ran out in symbol 'x'");
  // For each match, $` stands for the text before it and $' for the text after it, so with the
  // added a every one of n letters becomes n letters. The length goes 2, 4, 16, 256, 65536, and
  // the fifth replace would need 4 GiB.
  QTest::newRow("replace that squares the text")
      << QByteArray("{\"origin\": \"#x" + QByteArray(".replace(a,$`$'a)").repeated(6) + "#\", \"x\": \"aa\"}") << small
      << 0 << QByteArray("expansion 1: the memory budget of 16 MiB (--max-memory) ran out in symbol 'x'");
  // The final text is small enough for the memory budget, so only work can stop this. 100000
  // modifiers run through 1000000 steps only if one costs more than ten steps on average, so
  // charging a single step for each would break the row.
  QTest::newRow("a long chain of .a")
      << QByteArray("{\"origin\": \"#x" + QByteArray(".a").repeated(100000) + "#\", \"x\": \"a\"}") << small << 0
      << QByteArray("expansion 1: the work budget of 1000000 steps (--max-work) ran out in symbol 'x'");
  QTest::newRow("a long chain of .firstS")
      << QByteArray("{\"origin\": \"#x" + QByteArray(".firstS").repeated(100000) + "#\", \"x\": \"a\"}") << small << 0
      << QByteArray("expansion 1: the work budget of 1000000 steps (--max-work) ran out in symbol 'x'");
  // The name is quoted by its beginning and its size, 1 << 20 = 1048576 bytes. Quoted whole, it
  // would break the limit on the message size that the test checks.
  QTest::newRow("a loop through a 1 MiB name")
      << QByteArray("{\"origin\": \"#" + QByteArray(1 << 20, 'n') + "#\", \"" + QByteArray(1 << 20, 'n') + "\": \"#" +
                    QByteArray(1 << 20, 'n') + "#\"}")
      << small << 0
      << QByteArray(
             "expansion 1: endless recursion: the loop nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn... (1048576 bytes) > "
             "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn... (1048576 bytes) repeats");
  // Pushes last from one expansion to the next, and each doubles the text of x: after 18 it is 16
  // * 2^18 bytes, or 4 MiB, and all those kept add up to almost 8 MiB. The nineteenth adds 8 MiB
  // more and passes the budget. An action writes nothing, so the 18 whole expansions are empty
  // lines.
  QTest::newRow("pushes that grow across expansions")
      << QByteArray("{\"origin\": \"[x:#x##x#]\", \"x\": \"0123456789abcdef\"}")
      << QStringList{"--count", "100", "--max-memory", "16"} << 18
      << QByteArray("expansion 19: the memory budget of 16 MiB (--max-memory) ran out in symbol 'origin', rule 1\n");
  // The first expansion sets k and leaves it set, so the second rule can pop k and fails only at
  // q. The other order would fail at k with nothing written.
  QTest::newRow("POP of a symbol never set")
      << QByteArray(R"({"origin": ["[k:v]#k#", "[k:POP][q:POP]"]})") << QStringList{"--count", "9"} << 1
      << QByteArray("[q:POP] on a symbol that was never set");
  // The action pops the grammar's own rules of x after they were used once, so the first expansion
  // is whole and the second finds none.
  QTest::newRow("strict: a popped symbol")
      << QByteArray(R"({"origin": "#x# [x:POP]", "x": "X"})") << QStringList{"--strict", "--count", "3"} << 1
      << QByteArray("expansion 2: the symbol 'x' has no rules here (--strict)");
  // The rule of h is an escaped '#', so its expansion is a bare one. Pushed text becomes a rule of
  // k, where that character would be syntax again, so it is refused.
  QTest::newRow("pushed text that holds a '#'")
      << QByteArray(R"({"origin": ["ok", "[k:#h#]#k#"], "h": "\\#"})") << QStringList{"--count", "9"} << 1
      << QByteArray("holds one of # [ ] \\");
}

// Symbol 'a' is met twice in each expansion, once with a modifier. Symbol 'c' is set once and
// popped twice: popping past the bottom is accepted for a symbol that was set before, unlike the
// [q:POP] row above.
const QByteArray MissingSymbolsGrammar = R"({"origin": "#a# #b# #a.s#", "b": "[c:x][c:POP][c:POP]#c#"})";
const QByteArray ControlCharactersGrammar = R"({"origin": "#\u001bc\r#.#x.sh\u001bout#", "x": "y"})";
// One rule in four leads back to the symbol, and it names it only once, so an expansion can nest
// but never branch.
const QByteArray RecursiveGrammar = R"({"origin": ["a", "b", "c", "#origin#"]})";

}  // namespace
#endif

// Each test writes a grammar to a file, runs the tool on it with RunCli and compares the exit
// code, standard output and standard error. Qt Test calls every private slot as a test, except
// that a slot ending in _data runs first and supplies the rows to the slot of the same name.
class TestGrammarErrors : public QObject {
  Q_OBJECT

 private slots:
  // The slot has to stand where moc sees it, while the rows stay in a function that moc skips.
  void refused_data() { RefusedRows(); }
  void refused() {
    QFETCH(QByteArray, grammar);
    QFETCH(QStringList, extraArgs);
    QFETCH(QByteArray, message);
    const auto file = GrammarFile(grammar);
    // A file that could not be made ends the test here, before the pointer is used.
    QVERIFY(file);
    // The fixed seed matters for more than repeatable draws: without --seed, standard error begins
    // with a seed line, and the check that it starts with the tool and file names would fail.
    const auto result = RunCli(QStringList{"--grammar", file->fileName(), "--seed", "1"} + extraArgs);
    QCOMPARE(result.ExitCode, 2);
    QCOMPARE(result.Out, QByteArray());
    QVERIFY2(result.Err.contains(message), result.Err);
    QVERIFY2(result.Err.startsWith("rhymell-cli: " + file->fileName().toUtf8() + ": "), result.Err);
  }

  // The run stops with exit 1; the expansions before the failing one are
  // written whole (the grammar's state makes only a later one fail).
  void stoppedWhileExpanding_data() { StoppedWhileExpandingRows(); }
  void stoppedWhileExpanding() {
    QFETCH(QByteArray, grammar);
    QFETCH(QStringList, extraArgs);
    QFETCH(int, wholeExpansions);
    QFETCH(QByteArray, message);
    const auto file = GrammarFile(grammar);
    QVERIFY(file);
    const auto result = RunCli(QStringList{"--grammar", file->fileName(), "--seed", "3"} + extraArgs);
    QCOMPARE(result.ExitCode, 1);
    // Each expansion ends in one line break, so this counts empty expansions as well. It relies on
    // no grammar in the table writing a line break of its own.
    QCOMPARE(result.Out.count('\n'), wholeExpansions);
    // The output shown on failure is cut, as a message that quotes a name of 1 MiB would flood the
    // log.
    QVERIFY2(result.Err.contains(message), result.Err.left(2000));
    QVERIFY2(result.Err.size() < 1000, "very long names and texts are shortened in messages");
  }

  // A missing symbol stays "((name))" as in the reference, with one warning
  // per name however often it is met, worded as --check words the fault.
  void missingSymbolWarnsOnce() {
    const auto file = GrammarFile(MissingSymbolsGrammar);
    QVERIFY(file);
    const auto result = RunCli({"--grammar", file->fileName(), "--seed", "1", "--count", "3"});
    QCOMPARE(result.ExitCode, 0);
    // The placeholder is treated as the tag's text, so the modifier in #a.s# adds its s after the
    // brackets. The actions in 'b' write nothing, which leaves only ((c)) from that rule.
    QCOMPARE(result.Out, QByteArray("((a)) ((c)) ((a))s\n((a)) ((c)) ((a))s\n((a)) ((c)) ((a))s\n"));
    const QByteArray prefix = "rhymell-cli: " + file->fileName().toUtf8() + ": warning: the symbol ";
    // Worded as --check words it; 'c' is set by an action, but popped before it is read.
    QCOMPARE(result.Err, prefix + "'a' has no rules and no action sets it, so it is written as ((a)); define it\n" +
                             prefix +
                             "'c' has no rules at this point of the run, so it is written as ((c)); set it before it "
                             "is used\n");
  }

  // A name holding ESC and CR (ESC c resets a terminal) is written out in
  // the warnings; the expansion itself is output and stays as it is.
  void warningsEscapeControlCharacters() {
    const auto file = GrammarFile(ControlCharactersGrammar);
    QVERIFY(file);
    const auto result = RunCli({"--grammar", file->fileName(), "--seed", "1"});
    QCOMPARE(result.ExitCode, 0);
    // The literal is split after \x1b because the c that follows is a hexadecimal digit. The
    // second escape needs no split, since o is not one.
    QCOMPARE(result.Out, QByteArray("((\x1b"
                                    "c\r)).y((.sh\x1bout))\n"));
    const QByteArray prefix = "rhymell-cli: " + file->fileName().toUtf8() + ": warning: ";
    // The order is part of the check: the modifier's warning comes first, although the tag with
    // the missing symbol stands earlier in the rule.
    QCOMPARE(result.Err, prefix +
                             "unknown modifier 'sh\\x1bout' is written as ((.sh\\x1bout)); the modifiers are "
                             "capitalize, capitalizeAll, s, a, ed, firstS, replace\n" +
                             prefix +
                             "the symbol '\\x1bc\\r' has no rules and no action sets it, so it is written as "
                             "((\\x1bc\\r)); define it\n");
  }

  // --count 0 writes no expansion, as a poem run of --count 0 writes no
  // version: nothing, an empty list, an empty graph; never a poem.
  void countZero_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("text") << QStringList{} << QByteArray();
    // The header repeats the symbol, the seed passed by the test and the count asked for, so the 5
    // here must match the --seed in countZero().
    QTest::newRow("json") << QStringList{"--format", "json"}
                          << QByteArray("{\"origin\": \"origin\", \"seed\": 5, \"count\": 0, \"expansions\": []}\n");
    QTest::newRow("trace") << QStringList{"--trace"} << QByteArray();
    QTest::newRow("trace as dot") << QStringList{"--trace", "--format", "dot"}
                                  << QByteArray("digraph derivation {\n  graph [ordering=out];\n}\n");
  }
  void countZero() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, out);
    const auto file = GrammarFile(R"({"origin": "hello"})");
    QVERIFY(file);
    const auto result = RunCli(QStringList{"--grammar", file->fileName(), "--seed", "5", "--count", "0"} + args);
    QCOMPARE(result.Out, out);
    // An empty run gives no warning either, and with --seed given there is no seed line.
    QCOMPARE(result.Err, QByteArray());
    QCOMPARE(result.ExitCode, 0);
  }

  // Without --seed the seed comes from the clock and is reported, and the
  // JSON document stays whole when an expansion stops.
  void clockSeedAndJsonOnError() {
    const auto file = GrammarFile(RecursiveGrammar);
    QVERIFY(file);
    // With no --seed the draws differ from run to run, so the checks below cover only the reported
    // seed and the frame of the document, not its expansions.
    const auto result =
        RunCli({"--grammar", file->fileName(), "--count", "50", "--format", "json", "--origin", "origin"});
    QVERIFY(result.Err.startsWith("seed: "));
    // Takes the digits between the 6 characters of "seed: " and the line break: for "seed: 42" the
    // break is at index 8, so 8 - 6 = 2 characters are read.
    const QByteArray seed = result.Err.mid(6, result.Err.indexOf('\n') - 6);
    // The seed on standard error must be the one in the document, as a user needs it to repeat the
    // run. The count is the number asked for.
    QVERIFY(result.Out.startsWith("{\"origin\": \"origin\", \"seed\": " + seed + ", \"count\": 50, \"expansions\": ["));
    QVERIFY(result.Out.endsWith("]}\n"));
  }
};

// The guiless form creates no GUI application, so the test runs without a display. The moc output
// is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestGrammarErrors)
#include "tst_GrammarErrors.moc"
