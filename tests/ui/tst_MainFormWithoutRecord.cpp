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
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(form->ProductNameLabel->text(), QString());
    QCOMPARE(form->ProductVersionLabel->text(), "Version ");
    QCOMPARE(form->LegalCopyrightLabel->text(), QString());
    QCOMPARE(form->CompanyNameLabel->text(), QString());
    QCOMPARE(form->CommentsMemo->toPlainText(), QString());
    QCOMPARE(form->PoemMemo->toPlainText().split(u'\n'),
             QStringList({"", "Version: ", "", "", "All Rights Reserved", ""}));
    QCOMPARE(form->TitleComboBox->count(), 21);
  }

  void helpPageNamesTheMissingDocument() {
    auto form = ShowMainForm();
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("help/rhymell.html");
    QTRY_VERIFY(form->WebBrowser->toPlainText().contains(path));
    QVERIFY(form->WebBrowser->toPlainText().startsWith("Cannot open the help document"));
    // Everything else still works.
    form->PageControl->setCurrentWidget(form->GenerateTabSheet);
    form->TitleComboBox->setFocus();
    QTest::keyClick(form->TitleComboBox, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(form->PoemMemo->toPlainText().endsWith("[ 1 ] Poem Version(s) Generated"));
  }
};

QTEST_MAIN(TestMainFormWithoutRecord)
#include "tst_MainFormWithoutRecord.moc"
