// The window built into a program file that carries no version record and
// has no help folder beside it: no error, empty product texts, and a Help
// page that says it cannot open the document.
#include <QDir>
#include <QTextBrowser>

#include "tests/ui/WindowTestSupport.h"

class TestMainFormWithoutRecord : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetUpApplicationLikeTheProgram(); }

  void emptyProductTexts() {
    auto form = ShowMainForm();
    const TWindowControls controls(*form);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(controls.ProductNameLabel->text(), QString());
    QCOMPARE(controls.ProductVersionLabel->text(), "Version ");
    QCOMPARE(controls.LegalCopyrightLabel->text(), QString());
    QCOMPARE(controls.CompanyNameLabel->text(), QString());
    QCOMPARE(controls.CommentsMemo->toPlainText(), QString());
    QCOMPARE(controls.PoemMemo->toPlainText().split(u'\n'),
             QStringList({"", "Version: ", "", "", "All Rights Reserved", ""}));
    QCOMPARE(controls.TitleComboBox->count(), 21);
  }

  void helpPageNamesTheMissingDocument() {
    auto form = ShowMainForm();
    const TWindowControls controls(*form);
    const QString path =
        QDir::toNativeSeparators(QDir(QCoreApplication::applicationDirPath()).filePath("help/rhymell.html"));
    QTRY_VERIFY(controls.WebBrowser->toPlainText().contains(path));
    QVERIFY(controls.WebBrowser->toPlainText().startsWith("Cannot open the help document"));
    // Everything else still works.
    controls.PageControl->setCurrentWidget(controls.GenerateTabSheet);
    controls.TitleComboBox->setFocus();
    QTest::keyClick(controls.TitleComboBox, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(controls.PoemMemo->toPlainText().endsWith("[ 1 ] Poem Version(s) Generated"));
  }
};

QTEST_MAIN(TestMainFormWithoutRecord)
#include "tst_MainFormWithoutRecord.moc"
