// The program's one window: an About page filled from the program's own
// version record, a Generate page with the title list, the count and the
// poem area, and a Help page with the help document.
#pragma once

#include <QList>
#include <QWidget>
#include <memory>

#include "generator/PoemRandom.h"
#include "verinfo/Component.h"

class QAction;
class QMenu;

namespace rhymell {
class TKxFileVerInfo;
}  // namespace rhymell

namespace Ui {
class MainFormLayout;
}  // namespace Ui

class TMainForm : public QWidget, public rhymell::TComponent {
  Q_OBJECT

 public:
  // Runs draw from `random`, which must outlive the window: the program's
  // own source, seeded from the clock at every run, unless a test or a
  // benchmark hands in one with a clock of its own.
  explicit TMainForm(rhymell::TPoemRandom& random = rhymell::PoemRandom(), QWidget* parent = nullptr);
  ~TMainForm() override;

  // Reads the version record of the program's own file; owned by the window.
  rhymell::TKxFileVerInfo* KxFileVerInfo = nullptr;
  // The five commands, in order: Generate, Exit, Copy, New, Select All.
  QList<QAction*> ActionList;
  QMenu* PoemPopupMenu = nullptr;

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

  // A run locks the title list, the Generate button, the count field and
  // its spinner until New unlocks them; meanwhile Generate does nothing.
  void SetGenerationLocked(bool locked);
  bool IsGenerationLocked() const noexcept { return generationLocked_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void SetupForm();
  void SetupAccessibleNames();
  void SetupCommands();
  void SetupPopupMenu();
  void SetupPageKeys();
  void ExecuteAction(QAction* action);
  void UpdateEditActions();
  QWidget* EditTarget() const;  // the focused text field, if any
  void EditCopyExecute();
  void EditSelectAllExecute();
  QList<QWidget*> TabStops() const;

  std::unique_ptr<Ui::MainFormLayout> ui;
  rhymell::TPoemRandom& random_;
  bool generationLocked_ = false;
  bool shown_ = false;
};
