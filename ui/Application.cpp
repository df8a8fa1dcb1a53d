#include "ui/Application.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "strings/BuildSettings.h"
#include "ui/ErrorBox.h"
#include "ui/Pixmaps.h"

namespace rhymell::ui {

namespace {

// Installs the translation `name` for the user's language from `folder`, if
// there is one; the application owns it.
void InstallTranslator(QApplication& app, const QString& name, const QString& folder) {
  auto* translator = new QTranslator(&app);
  if (translator->load(QLocale(), name, QStringLiteral("_"), folder))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
}

}  // namespace

void SetupApplication(QApplication& app) {
  QGuiApplication::setApplicationDisplayName(QString::fromUtf8(ApplicationTitle));
  QGuiApplication::setDesktopFileName(QStringLiteral(RHYMELL_APP_ID));

  // The window is laid out in pixels for an 8-point dialog font as wide as
  // Arial: Liberation Sans (a dependency of the package), whose widths fit
  // every caption and the run's rule line, before the desktop's own font.
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setFamilies({QStringLiteral("Liberation Sans"), font.family()});
  font.setPointSize(8);
  QApplication::setFont(font);

  QApplication::setWindowIcon(ApplicationIcon());

  // The window's texts, then Qt's own (the standard context menus, the OK
  // button), in the user's language where a translation exists.
  InstallTranslator(app, QStringLiteral("rhymell"), QStringLiteral(":/i18n"));
  InstallTranslator(app, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace rhymell::ui
