// The program entry: sets up the application, builds the one window and
// runs until it is closed.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>
#include <memory>

#include "strings/BuildSettings.h"
#include "ui/ErrorBox.h"
#include "ui/Main.h"

namespace {

void SetupApplication(QApplication& app) {
  QGuiApplication::setApplicationDisplayName(QString::fromUtf8(rhymell::ui::ApplicationTitle));
  QGuiApplication::setDesktopFileName(QStringLiteral(RHYMELL_APP_ID));

  // The window is laid out in pixels for an 8-point dialog font.
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(8);
  QApplication::setFont(font);

  QIcon icon;
  icon.addFile(QStringLiteral(":/icons/rhymell-16.png"), QSize(16, 16));
  icon.addFile(QStringLiteral(":/icons/rhymell.png"), QSize(32, 32));
  QApplication::setWindowIcon(icon);

  // The window's texts in the user's language, where a translation exists.
  auto* translator = new QTranslator(&app);
  if (translator->load(QLocale(), QStringLiteral("rhymell"), QStringLiteral("_"), QStringLiteral(":/i18n")))
    QCoreApplication::installTranslator(translator);

  // Qt's own texts (the standard context menus, the OK button) in the
  // user's language.
  auto* qtTranslator = new QTranslator(&app);
  if (qtTranslator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qtTranslator);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Q_INIT_RESOURCE(i18n);  // the translations, from the window's library
  SetupApplication(app);

  std::unique_ptr<TMainForm> MainForm;
  try {
    MainForm = std::make_unique<TMainForm>();
  } catch (const std::exception& error) {
    // The window could not be built: say why, and end with a failure code.
    rhymell::ui::ShowErrorBox(nullptr, QString::fromUtf8(error.what()));
    return 1;
  }
  MainForm->show();
  return QApplication::exec();
}
