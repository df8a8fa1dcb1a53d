// Shared set-up for the window tests: the application as the program sets it
// up, and a shown window with the keyboard focus where a user finds it.
#pragma once

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTest>
#include <memory>

#include "ui/ErrorBox.h"
#include "ui/Main.h"

inline void SetUpApplicationLikeTheProgram() {
  QGuiApplication::setApplicationDisplayName(QString::fromUtf8(rhymell::ui::ApplicationTitle));
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(8);
  QApplication::setFont(font);
}

inline std::unique_ptr<TMainForm> ShowMainForm() {
  auto form = std::make_unique<TMainForm>();
  form->show();
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form.get())) qWarning("the window did not become active");
  QCoreApplication::processEvents();  // the help document loads from the event loop
  return form;
}
