// Shared set-up for the window tests: the application as the program sets it
// up, and a shown window with the keyboard focus where a user finds it.
#pragma once

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <memory>

#include "generator/PoemRandom.h"
#include "tests/ui/WindowControls.h"
#include "ui/Application.h"
#include "ui/ErrorBox.h"
#include "ui/Main.h"

// The program's own start-up, in English whatever the machine's language:
// the tests compare the window's English texts.
inline void SetUpApplicationLikeTheProgram() {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  rhymell::ui::SetupApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()));
}

inline std::unique_ptr<TMainForm> ShowMainForm(rhymell::TPoemRandom& random = rhymell::PoemRandom()) {
  auto form = std::make_unique<TMainForm>(random);
  form->show();
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form.get())) qWarning("the window did not become active");
  QCoreApplication::processEvents();  // the help document loads from the event loop
  return form;
}
