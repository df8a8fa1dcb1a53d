// The program's one window: an About page filled from the program's own
// version record, a Generate page with the title list, the count and the
// poem area, and a Help page with the help document.
#pragma once

#include <QList>
#include <QWidget>

#include "ui_Main.h"
#include "verinfo/Component.h"

class QAction;
class QMenu;

namespace rhymell {
class TKxFileVerInfo;
class TPoemRandom;
}  // namespace rhymell

class TMainForm : public QWidget, public rhymell::TComponent, public Ui::MainFormLayout {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Reads the version record of the program's own file; owned by the window.
  rhymell::TKxFileVerInfo* KxFileVerInfo = nullptr;
  // The five commands, in order: Generate, Exit, Copy, New, Select All.
  QList<QAction*> ActionList;
  QMenu* PoemPopupMenu = nullptr;
  // The random source runs draw from: the program's own, seeded from the
  // clock at every run. Tests put one with a clock of their own here.
  rhymell::TPoemRandom* Random;

  // Event handlers; each takes the control or command that fired.
  void FormCreate(QObject* Sender);
  void NewActionExecute(QObject* Sender);
  void GenerateActionExecute(QObject* Sender);
  void GenerateActionUpdate(QObject* Sender);
  void ExitActionExecute(QObject* Sender);
  void URLLabelClick(QObject* Sender);
  void EmailLabelClick(QObject* Sender);

  // Brings every command's enabled state up to date with the window.
  void UpdateActions();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void SetupForm();
  void SetupCommands();
  void SetupPopupMenu();
  void SetupPageKeys();
  void ExecuteAction(QAction* action);
  void UpdateEditActions();
  QWidget* EditTarget() const;  // the focused text field, if any
  void EditCopyExecute();
  void EditSelectAllExecute();
  QList<QWidget*> TabStops() const;

  bool shown_ = false;
};
