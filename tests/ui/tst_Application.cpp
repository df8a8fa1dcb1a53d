// The application's start-up as the program does it, in German: the
// translations embedded in the window's library, the title, the icon and the
// font; and the translation file itself, whose entries must keep the
// placeholders their sources have, in the same order.
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>
#include <cerrno>
#include <cstring>
#include <exception>
#include <string_view>
#include <system_error>

#include "strings/Strings.h"
#include "ui/Application.h"
#include "ui/ErrorBox.h"
#include "ui/StringTable.h"
#include "ui/WebBrowser.h"
#include "verinfo/VersionRecord.h"

using namespace rhymell;

Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

QStringList Placeholders(const QString& text) {
  static const QRegularExpression placeholder(QStringLiteral("%[sd]"));
  QStringList found;
  for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) found << match.captured();
  return found;
}

struct TMessage {
  QString source;
  QString translation;
  bool finished = true;
};

// The messages of a Qt Linguist file, in file order.
QList<TMessage> ReadMessages(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
  QXmlStreamReader xml(&file);
  QList<TMessage> messages;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"message") {
      messages.append(TMessage{});
    } else if (messages.isEmpty()) {
      continue;
    } else if (xml.name() == u"source") {
      messages.last().source = xml.readElementText();
    } else if (xml.name() == u"translation") {
      messages.last().finished = xml.attributes().value(QStringLiteral("type")).isEmpty();
      messages.last().translation = xml.readElementText();
    }
  }
  if (xml.hasError()) qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
  return messages;
}

}  // namespace

class TestApplication : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ui::SetupApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()));
  }

  void titleIconAndFont() {
    QCOMPARE(QGuiApplication::applicationDisplayName(), QString::fromUtf8(ui::ApplicationTitle));
    QVERIFY(!QGuiApplication::desktopFileName().isEmpty());
    QCOMPARE(QApplication::font().pointSize(), 8);
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));
  }

  // The translation is found in the program's resources, which a static
  // link of the window's library must keep.
  // The poem area's header is content that people copy: it is not translated.
  void theUsersLanguageIsLoaded() {
    QCOMPARE(ui::Tr(strings::SPoemName), "Gedicht");
    QCOMPARE(ui::TrFormat(strings::SStatusText, {3}), "Bisher 3 Gedichtfassung(en) erzeugt...");
    QCOMPARE(ui::Tr(strings::SHeaderRights), "All Rights Reserved");
  }

  // A view need not end where its text does: only the view is looked up.
  void trReadsOnlyTheView() {
    constexpr std::string_view longer = "Count up, and then some";
    QCOMPARE(ui::Tr(longer.substr(0, strings::SCountUpName.size())), "Zahl erhöhen");
    QCOMPARE(ui::Tr(longer), QString::fromLatin1(longer.data(), qsizetype(longer.size())));
  }

  // Every entry of the string table that the window shows has a finished
  // German translation: an entry added without one would reach German users
  // in English.
  void everyMarkedEntryIsTranslated() {
    QFile table(QStringLiteral(RHYMELL_STRINGS_FILE));
    QVERIFY(table.open(QIODevice::ReadOnly));
    static const QRegularExpression marked(QStringLiteral("QT_TRANSLATE_NOOP\\(\"Strings\",\\s*\"([^\"]*)\"\\)"));
    const QList<TMessage> messages = ReadMessages(QStringLiteral(RHYMELL_TS_FILE));
    QStringList untranslated;
    int entries = 0;
    for (const QRegularExpressionMatch& match : marked.globalMatch(QString::fromUtf8(table.readAll()))) {
      const QString source = match.captured(1);  // no entry holds an escape
      ++entries;
      bool found = false;
      for (const TMessage& message : messages)
        found = found || (message.source == source && message.finished && !message.translation.isEmpty());
      if (!found) untranslated << source;
    }
    QVERIFY(entries >= 10);  // the table was read
    QVERIFY2(untranslated.isEmpty(), qPrintable("not translated: " + untranslated.join(QStringLiteral(" | "))));
  }

  // What the window says about an error, in German: the program's own
  // through the string table, the system's reason through Qt's translations
  // where Qt has it, and after a German lead-in in every case.
  void errorsInTheUsersLanguage_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("shown");
    QTest::newRow("damaged record") << std::make_exception_ptr(TNoVersionInfoError("the record is empty"))
                                    << "Die Datei enthält keine Versionsinformationen";
    QTest::newRow("system error that Qt translates")
        << std::make_exception_ptr(std::system_error(EACCES, std::generic_category()))
        << "Systemfehler: Zugriff verweigert";
    QTest::newRow("system error that Qt does not translate")
        << std::make_exception_ptr(std::system_error(EIO, std::generic_category()))
        << "Systemfehler: " + QString::fromLocal8Bit(std::strerror(EIO));
  }
  void errorsInTheUsersLanguage() {
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, shown);
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& caught) {
      QCOMPARE(ui::ErrorMessage(caught), shown);
    }
  }

  void missingHelpDocumentInTheUsersLanguage() {
    ui::TWebBrowser browser;
    browser.show();
    browser.Navigate("/nonexistent/help/rhymell.html");
    QTRY_COMPARE(browser.toPlainText(),
                 "Das Hilfedokument /nonexistent/help/rhymell.html lässt sich nicht öffnen: "
                 "Die Datei oder das Verzeichnis konnte nicht gefunden werden");
  }

  void translationsKeepThePlaceholders_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("translation");
    int withPlaceholders = 0;
    for (const TMessage& message : ReadMessages(QStringLiteral(RHYMELL_TS_FILE))) {
      if (!message.finished || message.translation.isEmpty()) continue;
      QTest::newRow(qPrintable(message.source)) << message.source << message.translation;
      if (!Placeholders(message.source).isEmpty()) ++withPlaceholders;
    }
    // The file is read at all: several of its entries have placeholders.
    QVERIFY(withPlaceholders >= 3);
  }
  void translationsKeepThePlaceholders() {
    QFETCH(QString, source);
    QFETCH(QString, translation);
    QCOMPARE(Placeholders(translation), Placeholders(source));
  }
};

QTEST_MAIN(TestApplication)
#include "tst_Application.moc"
