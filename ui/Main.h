// The program's one window: an About page filled from the program's own
// version record, a Generate page with the title list, the count and the
// poem area, and a Help page with the help document.
#pragma once

#include <QList>
#include <QWidget>
#include <memory>

#include "component/Component.h"
#include "generator/PoemRandom.h"

class QAction;
class QMenu;
class QPoint;
class QStyle;

namespace rhymell {
class TKxFileVerInfo;
}  // namespace rhymell

namespace Ui {
class MainFormLayout;
}  // namespace Ui

// A top-level window with one owner, the code that creates it (the program's
// entry holds it in a std::unique_ptr). It owns its controls through Qt's
// parent tree and its non-visual components through a component owner of
// its own, so that every object has exactly one owner.
class TMainForm : public QWidget {
  Q_OBJECT

 public:
  // Runs draw from `random`, which must outlive the window: the program's
  // own source, seeded from the clock at every run, unless a test or a
  // benchmark hands in one with a clock of its own.
  explicit TMainForm(rhymell::TPoemRandom& random = rhymell::PoemRandom());
  ~TMainForm() override;

  // Reads the version record of the program's own file; owned by the
  // window's component owner and released with the window.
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
  void StyleTitleList();
  QStyle* MenuStyle();
  void ShowStandardMenu(QWidget* field, const QPoint& globalPos);
  void ExecuteAction(QAction* action);
  void UpdateEditActions();
  QWidget* EditTarget() const;  // the focused text field, if any
  void EditCopyExecute();
  void EditSelectAllExecute();
  QList<QWidget*> TabStops() const;

  // The owner of the window's non-visual components; they are released with
  // it, before the controls.
  rhymell::TComponent components_;
  std::unique_ptr<Ui::MainFormLayout> ui;
  rhymell::TPoemRandom& random_;
  bool generationLocked_ = false;
  bool shown_ = false;
  QStyle* menuStyle_ = nullptr;  // owned by the window
};
