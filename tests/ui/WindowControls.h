// The window's controls and commands as the window tests and benchmarks reach
// them: looked up by their object names, the way an accessibility tool finds
// them, so that the window need not hand out its layout.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

#include "ui/LinkLabel.h"
#include "ui/UpDown.h"
#include "ui/WebBrowser.h"

class TWindowControls {
 public:
  explicit TWindowControls(const QWidget& form) : form_(form) {}

 private:
  const QWidget& form_;  // declared first: the lookups below use it

  // The window's one child of that type and name; a missing one is a broken
  // window, not a failed check, so the program stops there.
  template <class T>
  T* Find(const char* name) const {
    T* found = form_.findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("the window has no %s named %s", T::staticMetaObject.className(), name);
    return found;
  }

 public:
  QTabWidget* const PageControl = Find<QTabWidget>("PageControl");
  QWidget* const AboutTabSheet = Find<QWidget>("AboutTabSheet");
  QWidget* const GenerateTabSheet = Find<QWidget>("GenerateTabSheet");
  QWidget* const HelpTabSheet = Find<QWidget>("HelpTabSheet");
  QPushButton* const CancelButton = Find<QPushButton>("CancelButton");

  QLabel* const ProductNameLabel = Find<QLabel>("ProductNameLabel");
  QLabel* const ProductVersionLabel = Find<QLabel>("ProductVersionLabel");
  QLabel* const LegalCopyrightLabel = Find<QLabel>("LegalCopyrightLabel");
  QLabel* const CompanyNameLabel = Find<QLabel>("CompanyNameLabel");
  QPlainTextEdit* const CommentsMemo = Find<QPlainTextEdit>("CommentsMemo");
  rhymell::ui::TLinkLabel* const URLLabel = Find<rhymell::ui::TLinkLabel>("URLLabel");
  rhymell::ui::TLinkLabel* const EmailLabel = Find<rhymell::ui::TLinkLabel>("EmailLabel");

  QComboBox* const TitleComboBox = Find<QComboBox>("TitleComboBox");
  QToolButton* const NewToolButton = Find<QToolButton>("NewToolButton");
  QToolButton* const GenerateToolButton = Find<QToolButton>("GenerateToolButton");
  QToolButton* const CopyToolButton = Find<QToolButton>("CopyToolButton");
  QLineEdit* const NumEdit = Find<QLineEdit>("NumEdit");
  rhymell::ui::TUpDown* const NumUpDown = Find<rhymell::ui::TUpDown>("NumUpDown");
  QWidget* const PoemPanel = Find<QWidget>("PoemPanel");
  QPlainTextEdit* const PoemMemo = Find<QPlainTextEdit>("PoemMemo");
  QLabel* const StatusPanel = Find<QLabel>("StatusPanel");
  QProgressBar* const ProgressBar = Find<QProgressBar>("ProgressBar");

  rhymell::ui::TWebBrowser* const WebBrowser = Find<rhymell::ui::TWebBrowser>("WebBrowser");

  QAction* const GenerateAction = Find<QAction>("GenerateAction");
  QAction* const ExitAction = Find<QAction>("ExitAction");
  QAction* const EditCopy = Find<QAction>("EditCopy");
  QAction* const NewAction = Find<QAction>("NewAction");
  QAction* const EditSelectAll = Find<QAction>("EditSelectAll");
};
