/*
 * Checks the word lists of WordTables.h, first column by column and then at a few known positions.
 * Each data row turns one list into a vector of views, with the letter case and length it must
 * have, and one test body runs over all the rows. The spot checks then pin single entries, so a
 * list whose pinned entries move fails even when its shape is right.
 */
#include <QSet>
#include <QTest>
#include <algorithm>
#include <string_view>
#include <vector>

#include "generator/WordTables.h"

using namespace rhymell;

class TestWordTables : public QObject {
  Q_OBJECT

 private:
  using Column = std::vector<std::string_view>;
  // The member pointer picks the field, so one helper serves all three title columns; the views
  // still point into Titles.
  static Column TitleColumn(std::string_view TTitle::*field) {
    Column column;
    for (const auto& title : Titles) column.push_back(title.*field);
    return column;
  }

 private slots:
  void columns_data() {
    QTest::addColumn<Column>("texts");
    QTest::addColumn<bool>("capitalised");
    QTest::addColumn<int>("count");
    QTest::newRow("Title") << TitleColumn(&TTitle::Title) << true << 21;
    QTest::newRow("Noun") << TitleColumn(&TTitle::Noun) << false << 21;
    QTest::newRow("Closing") << TitleColumn(&TTitle::Closing) << true << 21;
    QTest::newRow("Adjectives") << Column(Adjectives.begin(), Adjectives.end()) << false << 10;
    QTest::newRow("Prepositions") << Column(Prepositions.begin(), Prepositions.end()) << false << 10;
    QTest::newRow("VerbPhrases") << Column(VerbPhrases.begin(), VerbPhrases.end()) << false << 15;
  }

  // Printable ASCII, 2 to 59 characters, no repeats, and the first letter's
  // case that the composer's capitalisation relies on.
  void columns() {
    QFETCH(Column, texts);
    QFETCH(bool, capitalised);
    QFETCH(int, count);
    QCOMPARE(int(texts.size()), count);
    // Starts empty for each data row, so a text may stand in two columns but not twice in one.
    QSet<QByteArray> seen;
    for (auto text : texts) {
      const QByteArray bytes(text.data(), qsizetype(text.size()));
      // A failed check returns here, which keeps an empty text from reaching front() below, where
      // it would be undefined.
      QVERIFY2(text.size() >= 2 && text.size() <= 59, bytes);
      QVERIFY2(std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; }), bytes);
      const char first = text.front();
      QVERIFY2(capitalised ? (first >= 'A' && first <= 'Z') : (first >= 'a' && first <= 'z'), bytes);
      QVERIFY2(!seen.contains(bytes), bytes);
      seen.insert(bytes);
    }
  }

  void landmarks() {
    const auto b = [](std::string_view s) { return QByteArray(s.data(), qsizetype(s.size())); };
    QCOMPARE(b(Titles.front().Title), "To Rembrandt");
    QCOMPARE(b(Titles.back().Title), "Terrorists");
    QCOMPARE(b(Titles[4].Closing), "Docks - yatches - luxuries or eras gone by");
    QCOMPARE(b(Titles[11].Title), "A Child's Microscope");
    // Exactly the longest length that the column check allows.
    QCOMPARE(Titles[19].Closing.size(), std::size_t(59));
    QCOMPARE(b(Titles[10].Noun), "fragrances");
    QCOMPARE(b(VerbPhrases[10]), "wander through");
  }
};

QTEST_GUILESS_MAIN(TestWordTables)
#include "tst_WordTables.moc"
