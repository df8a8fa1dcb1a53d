// The grammars that tst_GrammarOracle runs through both implementations, as
// Qt Test data rows.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTest>

// moc is kept out: it cannot read raw string literals.
#ifndef Q_MOC_RUN
namespace oracle_cases {
// 300 symbols in a tree, each rule reaching its children through tags with
// modifiers and actions, so that the whole engine is crossed many times.
inline QByteArray LargeGrammar() {
  constexpr int Symbols = 300;
  const QStringList words = {"ox", "sheep", "day", "fly", "umbrella", "unicorn", "box", "church", "lady", "élan"};
  const QStringList modifiers = {"", ".s", ".a", ".ed", ".capitalize", ".capitalizeAll", ".firstS", ".a.capitalize"};
  QJsonObject grammar;
  for (int i = 0; i < Symbols; ++i) {
    QJsonArray rules;
    for (int r = 0; r < 1 + i % 4; ++r) {
      QString rule = words[(i * 7 + r) % words.size()] + " " + words[(i + r * 3) % words.size()];
      // Children are numbered as in a binary heap, 2i+1 and 2i+2, and the bound makes s150 and
      // later leaves. Each s symbol refers to higher-numbered ones, so expansion ends. The one
      // rule of s0 comes out as: ox ox #s1.s# #s2.a# [v0:#s3#]#v0#.
      for (int k = 1; k <= 2 && 2 * i + k < Symbols; ++k)
        rule += QString(" #s%1%2#").arg(2 * i + k).arg(modifiers[(i + k + r) % modifiers.size()]);
      if (i % 5 == 0 && 2 * i + 3 < Symbols) rule += QString(" [v%1:#s%2#]#v%1#").arg(i).arg(2 * i + 3);
      // arg() fills both %1 with the same number, so s1 gets #[v:#s6.s#,x]s6# and then #v#. The
      // push belongs to the tag and is popped when the tag ends, so the #v# after it reads the
      // value v had before.
      if (i % 6 == 1 && 2 * i + 4 < Symbols) rule += QString(" #[v:#s%1.s#,x]s%1# #v#").arg(2 * i + 4);
      rules.append(rule);
    }
    grammar.insert(QString("s%1").arg(i), rules);
  }
  grammar.insert("origin", QJsonArray{"#s0#", "#s1.capitalize#", "#s2# [v:POP]"});
  grammar.insert("v", "base");
  return QJsonDocument(grammar).toJson(QJsonDocument::Compact);
}

// A chain of `depth` symbols, each holding the next.
inline QByteArray DeepGrammar(int depth) {
  QJsonObject grammar{{"origin", "<#d0#>"}};
  // Writes d0 to d(depth-1), each naming the next, so the last tag needs the d(depth) added below.
  // With depth 0 the loop adds nothing and d0 is itself the end.
  for (int i = 0; i < depth; ++i) grammar.insert(QString("d%1").arg(i), QString("#d%1.capitalize#").arg(i + 1));
  grammar.insert(QString("d%1").arg(depth), QJsonArray{"deep end", "ocean floor"});
  return QJsonDocument(grammar).toJson(QJsonDocument::Compact);
}

inline void AddRows() {
  // Values streamed into a row must match these two columns in order and type, or Qt Test asserts.
  QTest::addColumn<QByteArray>("grammar");
  QTest::addColumn<int>("count");
  QTest::newRow("plain rules, one rule and many") << QByteArray(R"({"origin": ["Hello, world.", "Good night", "x"],
      "unused": "never"})") << 6;
  QTest::newRow("symbols nested") << QByteArray(R"({"origin": "#greeting#, #name#! #sentence#",
      "greeting": ["Hello", "Hi", "Good day"], "name": ["Ann", "Bo #surname#"], "surname": ["Li", "Ode"],
      "sentence": ["The #animal# sleeps.", "#animal# and #animal#"], "animal": ["cat", "dog", "owl", "ox"]})")
                                  << 8;
  QTest::newRow("English modifiers on edge words")
      << QByteArray(
             R"({"origin": "#w#: #w.s# | #w.a# | #w.ed# | #w.firstS# | #w.capitalize# | #w.capitalizeAll# | #w.s.a.capitalize#",
      "w": ["ox", "sheep", "day", "fly", "umbrella", "unicorn", "", "box", "church", "wish", "try", "key",
            "like", "Umbrella", "UNICORN", "u", "y", "hour", "one", "apple pie", "walk home", "9 lives",
            "mr. o'neil-smith", "a  b", " lead"]})")
      << 40;
  // In cabana, replacing b with <$`|$'> gives ca<ca|ana>ana: the text before the match and the
  // text after it, as in JavaScript's replace.
  QTest::newRow("replace, literal and with $ patterns")
      << QByteArray(
             R"({"origin": "#w.replace(a,o)# #w.replace(an,<$&>)# #w.replace(n,$$)# #w.replace(b,<$`|$'>)# #w.replace(na,$1)# #w.replace(A,x).capitalize#",
      "w": ["banana", "cabana", "", "Anna", "bandana band"]})")
      << 10;
  QTest::newRow("modifier chains and unknown modifiers")
      << QByteArray(
             R"({"origin": ["#w.s.capitalizeAll#", "#w.foo#", "#w.capitalize.bar(1,2).s#", "#w..s#", "#nothing.s.a#"],
      "w": ["fox", "hen"]})")
      << 12;
  QTest::newRow("actions outside and inside tags")
      << QByteArray(
             R"({"origin": ["[hero:#name#][pet:#animal#]#hero# and #pet#; #[hero:#name#]story# #hero#", "#[pet:dog,cat,#animal.s#]story#|#pet#"],
      "story": ["#hero.capitalize# walks #pet.a#.", "#pet# meets #hero#"],
      "name": ["ada", "umar", "ivy"], "animal": ["owl", "fly", "ox"], "hero": "nobody", "pet": "none"})")
      << 10;
  // A pushed value is expanded when its action runs, so [x:#x#!] does not recurse: with x drawn as
  // a it pushes a!, and the next time a!!, until [x:POP] takes a push away. It takes several
  // expansions to see this.
  QTest::newRow("bare actions carry over to the next expansion")
      << QByteArray(R"({"origin": ["[x:#x#!]#x#", "#x#", "[x:POP]#x#", "[y:#x#,z]#y#"],
      "x": ["a", "b"], "y": "base"})")
      << 20;
  // In the first expansion the three POPs undo four, then the list of three, then reach the base
  // rules of k. A comma list is a single push, so one POP removes it whole.
  QTest::newRow("POP, pushes with commas, stacked pushes")
      << QByteArray(
             R"({"origin": "[k:one,two,three]#k##k# [k:four][k:POP]#k# [k:POP]#k# [k:POP]#k# [k:again]#k# #[k:in,tag]k#|#k#",
      "k": ["base"]})")
      << 6;
  QTest::newRow("function actions set symbols") << QByteArray(R"({"origin": "#[#setPronouns#][hero:#name#]story#",
      "setPronouns": ["[they:she][them:her]", "[they:he][them:him]", "[they:they][them:them]"],
      "story": "#hero.capitalize# said #they# would come; we met #them#.", "name": ["kim", "lou"]})")
                                                << 9;
  // The raw string leaves both backslashes to JSON, which turns \\# into \#, the escape that the
  // grammar itself reads.
  QTest::newRow("escapes and literal brackets")
      << QByteArray(R"({"origin": "\\#not a tag\\# \\[not an action\\] \\q \\é back\\\\slash #a#",
      "a": ["50\\% \\#1", "x"]})")
      << 4;
  QTest::newRow("line breaks and tabs") << QByteArray(
                                               R"({"origin": ["line one\nline two #w#\n", "\ttab\r\n#w.capitalizeAll#"],
      "w": ["x\ny", "multi\n\nline"]})") << 8;
  QTest::newRow("non-ASCII words")
      << QByteArray(R"({"origin": "#w.capitalize# #w.capitalizeAll# #w.a# #w.s# #w.ed# #w.firstS#",
      "w": ["élan vital", "ßtraße", "ﬁsh ﬂy", "ǆungla", "ωmega", "ıi", "𐐨deseret 𐐨", "ñu ñu", "über alles",
            "ŉa", "ᾳb", "中文 字", "emoji 😀 face", "ꞔ", "ǰx"]})")
      << 30;
  // Here e has no rules, f has one empty rule, and missing has no definition. The first two give
  // no text and the last gives its name in brackets, so the result is <||((missing))|((missing))>.
  QTest::newRow("empty rules and missing symbols")
      << QByteArray(R"({"origin": "<#e#|#f#|#missing#|#missing.capitalize#>",
      "e": [], "f": ""})")
      << 3;
  QTest::newRow("unicode escapes in the JSON")
      << QByteArray(R"({"origin": "caf\u00e9 \u00ff #w.capitalize#", "w": "\u00e0 la"})") << 2;
  QTest::newRow("deep nesting (2,000 levels)") << DeepGrammar(2000) << 3;
  // The json delimiter is needed because the text holds )" after starblur, which would end a plain
  // raw literal. The second x replaces the first, so its words are cow and hen.
  QTest::newRow("what the reference reads its own way")
      << QByteArray(
             R"json({"origin": ["Standard Bitter Love Song #4", "#x# #strange# #knick \\# c", "url(\\##starblur)",
      "{char3.img#}", "#x.s(1)# #x.a(q,r)# a ] b \\] c"], "x": ["ox", "owl"], "strange": "odd", "x": ["cow", "hen"]})json")
      << 12;
  QTest::newRow("large generated grammar (300 symbols)") << LargeGrammar() << 25;
  QTest::newRow("count 0") << QByteArray(R"({"origin": "x"})") << 0;
}

}  // namespace oracle_cases
#endif
