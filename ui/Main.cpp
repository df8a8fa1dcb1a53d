#include "ui/Main.h"

#include "ui_MainLayout.h"

#include <QAbstractItemView>
#include <QAction>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QTabBar>
#include <QUrl>
#include <algorithm>

#include "generator/CountConversion.h"
#include "generator/GenerationRun.h"
#include "generator/PoemRandom.h"
#include "generator/WordTables.h"
#include "strings/Addresses.h"
#include "ui/Accessibility.h"
#include "ui/ActionLink.h"
#include "ui/ErrorBox.h"
#include "ui/FixedFrame.h"
#include "ui/Pixmaps.h"
#include "ui/ProductHeader.h"
#include "ui/StringTable.h"
#include "ui/SystemCalls.h"
#include "ui/WindowRunObserver.h"
#include "ui/WindowStyle.h"
#include "verinfo/KxFileVerInfo.h"

using namespace rhymell;
using namespace rhymell::ui;

namespace {

QString FromRecord(const std::string& value) { return QString::fromStdString(value); }

// The help document's path: the folder of the program's file, then the
// document's place relative to it, joined with exactly one separator and
// written with the system's own separators (it is shown in a message). Paths
// stay bytes, as the system gave them: a folder name that is not valid UTF-8
// would not survive a trip through QString.
std::string BuildHelpPagePath(const std::string& programFile) {
  const auto last = std::find_if(programFile.rbegin(), programFile.rend(), IsPathSeparator);
  std::string folder(programFile.begin(), last.base());
  if (folder.empty() || !IsPathSeparator(folder.back())) folder += '/';
  return NativePath(folder + std::string(strings::SHelpRelativePath));
}

}  // namespace

TMainForm::TMainForm(TPoemRandom& random) : ui(std::make_unique<Ui::MainFormLayout>()), random_(random) {
  InstallAccessibleInterfaces();  // before any control is announced
  ui->setupUi(this);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(330, 353);
  KeepFixedFrame(this);

  // Created with the layout; reading the program's own record here may fail,
  // and then the window cannot be built at all.
  KxFileVerInfo = new TKxFileVerInfo(&components_);

  // A click on a tab puts the focus on the tabs, as the platform's page
  // control does, before the page changes: the focus never falls to the
  // first control of the page a click brings forward.
  ui->PageControl->tabBar()->setFocusPolicy(Qt::StrongFocus);

  ui->CommentsMemo->ShowWholeLines();
  ui->CommentsMemo->setBackgroundRole(QPalette::Window);
  ui->CommentsMemo->viewport()->setBackgroundRole(QPalette::Window);
  ui->PoemMemo->setUndoRedoEnabled(false);
  ui->CommentsMemo->setUndoRedoEnabled(false);
  // The program's icon, already read for the title bar where the program set
  // it up as the application's.
  QIcon programIcon = QApplication::windowIcon();
  if (programIcon.isNull()) programIcon = ResourceIcon(QStringLiteral(":/icons/rhymell.png"));
  ui->Image1->setPixmap(programIcon.pixmap(32, 32));
  for (QLabel* label : std::initializer_list<QLabel*>{ui->Label5, ui->Label1, ui->Label2, ui->URLLabel, ui->EmailLabel})
    label->adjustSize();
  ui->NumUpDown->SetRange(1, 500);
  ui->NumUpDown->SetPosition(1);
  ui->NumUpDown->SetAssociate(ui->NumEdit);

  SetupAccessibleNames();
  SetupCommands();
  SetupPopupMenu();
  SetupPageKeys();
  // Group boxes and the title list look the same whatever the style. The
  // title list takes it when it is first shown: a new style makes a combo box
  // build its drop-down list at once, work that the first frame, which
  // shows another page, need not wait for.
  auto* style = new TWindowStyle;
  style->setParent(this);
  for (QWidget* widget : std::initializer_list<QWidget*>{ui->GroupBox1, ui->GroupBox2, ui->GroupBox3, ui->GroupBox4})
    widget->setStyle(style);
  ui->TitleComboBox->installEventFilter(this);
  // Plain lines between the tool bar's groups: the platform's sunken line
  // ends in a hook at the top.
  for (QFrame* separator : {ui->ToolButton1, ui->ToolButton2}) separator->setForegroundRole(QPalette::Mid);

  connect(ui->CancelButton, &QPushButton::clicked, this,
          [this] { RunGuarded(this, [this] { ExitActionExecute(ui->CancelButton); }); });
  connect(ui->URLLabel, &TLinkLabel::clicked, this,
          [this] { RunGuarded(this, [this] { URLLabelClick(ui->URLLabel); }); });
  connect(ui->EmailLabel, &TLinkLabel::clicked, this,
          [this] { RunGuarded(this, [this] { EmailLabelClick(ui->EmailLabel); }); });

  // Command states follow everything their rules read.
  connect(qApp, &QApplication::focusChanged, this, &TMainForm::UpdateActions);
  connect(ui->PageControl, &QTabWidget::currentChanged, this, &TMainForm::UpdateActions);
  connect(ui->NumEdit, &QLineEdit::textChanged, this, &TMainForm::UpdateActions);
  connect(ui->NumEdit, &QLineEdit::selectionChanged, this, &TMainForm::UpdateActions);
  for (QPlainTextEdit* memo : {ui->PoemMemo, ui->CommentsMemo}) {
    connect(memo, &QPlainTextEdit::selectionChanged, this, &TMainForm::UpdateActions);
    connect(memo, &QPlainTextEdit::textChanged, this, &TMainForm::UpdateActions);
  }

  KxFileVerInfo->Loaded();  // the layout is complete
  RunGuarded(this, [this] { FormCreate(this); });
  UpdateActions();
}

TMainForm::~TMainForm() {
  // The controls outlive this destructor for a moment; their signals must
  // no longer reach a window that is half gone.
  for (QObject* sender : {static_cast<QObject*>(qApp), static_cast<QObject*>(ui->PageControl),
                          static_cast<QObject*>(ui->NumEdit), static_cast<QObject*>(ui->PoemMemo),
                          static_cast<QObject*>(ui->CommentsMemo), static_cast<QObject*>(PoemPopupMenu)})
    disconnect(sender, nullptr, this, nullptr);
}

// The names a screen reader gives the controls that show no caption of
// their own; the others take their captions.
void TMainForm::SetupAccessibleNames() {
  ui->NumEdit->setAccessibleName(Tr(strings::SCountName));
  ui->NumUpDown->SetArrowNames(Tr(strings::SCountUpName), Tr(strings::SCountDownName));
  ui->PoemMemo->setAccessibleName(Tr(strings::SPoemName));
  ui->ProgressBar->setAccessibleName(Tr(strings::SProgressName));
  ui->WebBrowser->setAccessibleName(Tr(strings::SHelpDocumentName));
  ui->Image1->setAccessibleName(Tr(strings::SProgramIconName));
}

void TMainForm::SetupCommands() {
  ActionList = {ui->GenerateAction, ui->ExitAction, ui->EditCopy, ui->NewAction, ui->EditSelectAll};
  for (QAction* action : ActionList) {
    addAction(action);  // shortcuts work wherever the focus is in the window
    connect(action, &QAction::triggered, this, [this, action] { ExecuteAction(action); });
  }
  // The tool bar is on the Generate page, which the first frame does not show.
  ui->GenerateAction->setIcon(
      DeferredResourceIcon(QStringLiteral(":/glyphs/generate.png"), QStringLiteral(":/glyphs/generate-hot.png")));
  ui->EditCopy->setIcon(
      DeferredResourceIcon(QStringLiteral(":/glyphs/copy.png"), QStringLiteral(":/glyphs/copy-hot.png")));
  ui->NewAction->setIcon(
      DeferredResourceIcon(QStringLiteral(":/glyphs/new.png"), QStringLiteral(":/glyphs/new-hot.png")));
  ui->EditCopy->setIconVisibleInMenu(false);
  new TActionLink(ui->NewAction, ui->NewToolButton);
  new TActionLink(ui->GenerateAction, ui->GenerateToolButton);
  new TActionLink(ui->EditCopy, ui->CopyToolButton);
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the pages from anywhere inside them,
// before a control such as the title list can take the key for itself.
void TMainForm::SetupPageKeys() {
  const auto turnPage = [this](int step) {
    QWidget* focused = focusWidget();
    if (!focused || !ui->PageControl->isAncestorOf(focused)) return;
    const int count = ui->PageControl->count();
    ui->PageControl->setCurrentIndex((ui->PageControl->currentIndex() + step + count) % count);
    // When the focus was on the page just hidden, it goes to the tabs.
    if (focusWidget() != focused) ui->PageControl->setFocus();
  };
  auto* nextPage = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
  auto* previousPage = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
  auto* previousPageAlt = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this);
  connect(nextPage, &QShortcut::activated, this, [turnPage] { turnPage(+1); });
  connect(previousPage, &QShortcut::activated, this, [turnPage] { turnPage(-1); });
  connect(previousPageAlt, &QShortcut::activated, this, [turnPage] { turnPage(-1); });
}

void TMainForm::SetupPopupMenu() {
  PoemPopupMenu = new QMenu(this);
  PoemPopupMenu->setObjectName(QStringLiteral("PoemPopupMenu"));
  PoemPopupMenu->addAction(ui->EditCopy);
  PoemPopupMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
  PoemPopupMenu->addAction(ui->EditSelectAll);
  connect(PoemPopupMenu, &QMenu::aboutToShow, this, &TMainForm::UpdateActions);
  // The menu is opened by hand so that one opened from the keyboard appears
  // at the poem area's top-left corner rather than at the text cursor.
  ui->PoemMemo->setContextMenuPolicy(Qt::DefaultContextMenu);
  for (QWidget* field : std::initializer_list<QWidget*>{ui->PoemMemo, ui->PoemMemo->viewport(), ui->NumEdit,
                                                        ui->CommentsMemo, ui->CommentsMemo->viewport()})
    field->installEventFilter(this);
}

// Made when a menu first opens: a style costs start-up time that the first
// frame need not pay.
QStyle* TMainForm::MenuStyle() {
  if (!menuStyle_) {
    menuStyle_ = new TPlainMenuStyle;
    menuStyle_->setParent(this);
  }
  return menuStyle_;
}

// The count field and the comments box keep the platform's standard menu.
// Qt leaves out the shortcut text of its Copy where the window already has a
// command on that key, as Copy's Ctrl+C is here; the key copies from the
// field all the same, so the menu says so, as it does beside Select All.
void TMainForm::ShowStandardMenu(QWidget* field, const QPoint& globalPos) {
  QMenu* menu =
      field == ui->NumEdit
          ? ui->NumEdit->createStandardContextMenu()
          : ui->CommentsMemo->createStandardContextMenu(ui->CommentsMemo->viewport()->mapFromGlobal(globalPos));
  const QString copyKey = ui->EditCopy->shortcut().toString(QKeySequence::NativeText);
  for (QAction* action : menu->actions())
    if (action->objectName() == QLatin1String("edit-copy") && !action->text().contains(u'\t'))
      action->setText(action->text() + u'\t' + copyKey);
  // A child of the window, so that it never outlives the style it borrows;
  // closing it deletes it.
  menu->setParent(this, menu->windowFlags());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setStyle(MenuStyle());
  menu->popup(globalPos);
}

void TMainForm::ExecuteAction(QAction* action) {
  RunGuarded(this, [this, action] {
    UpdateActions();  // a command runs only if its rule allows it right now
    if (!action->isEnabled()) return;
    if (action == ui->GenerateAction)
      GenerateActionExecute(action);
    else if (action == ui->NewAction)
      NewActionExecute(action);
    else if (action == ui->ExitAction)
      ExitActionExecute(action);
    else if (action == ui->EditCopy)
      EditCopyExecute();
    else if (action == ui->EditSelectAll)
      EditSelectAllExecute();
  });
}

void TMainForm::FormCreate(QObject*) { SetupForm(); }

void TMainForm::SetupForm() {
  setWindowTitle(QString::fromUtf8(ApplicationTitle));

  const std::string programFile = ProgramFilePath();
  const std::string HelpPagePath = BuildHelpPagePath(programFile);

  KxFileVerInfo->SetFileName(programFile);
  ui->ProductNameLabel->setText(FromRecord(KxFileVerInfo->ProductName()));
  ui->ProductVersionLabel->setText(Tr(strings::SVersionPrefix) + FromRecord(KxFileVerInfo->ProductVersion()));
  ui->LegalCopyrightLabel->setText(FromRecord(KxFileVerInfo->LegalCopyright()));
  ui->CompanyNameLabel->setText(FromRecord(KxFileVerInfo->CompanyName()));
  ui->CommentsMemo->appendPlainText(FromRecord(KxFileVerInfo->Comments()));
  ui->CommentsMemo->moveCursor(QTextCursor::Start);  // read from its first line

  for (const TTitle& title : Titles)
    ui->TitleComboBox->addItem(QString::fromLatin1(title.Title.data(), static_cast<qsizetype>(title.Title.size())));
  ui->TitleComboBox->setCurrentIndex(0);

  ui->WebBrowser->Navigate(HelpPagePath);
  ui->PageControl->setCurrentWidget(ui->AboutTabSheet);
  NewActionExecute(this);
}

void TMainForm::NewActionExecute(QObject*) {
  ui->PoemMemo->setPlainText(ProductHeader(*KxFileVerInfo).join(u'\n'));
  SetGenerationLocked(false);
}

void TMainForm::GenerateActionUpdate(QObject*) {
  // A text that is not a whole number keeps the command disabled until it
  // is one again: nothing to report while the user is still typing.
  const auto count = TryStrToCount(ui->NumEdit->text().toStdString());
  ui->GenerateAction->setEnabled(count.has_value() && *count <= ui->NumUpDown->Position());
}

void TMainForm::GenerateActionExecute(QObject*) {
  // Locked after a run: like its greyed button, the command waits for New.
  if (IsGenerationLocked()) return;
  const std::string countText = ui->NumEdit->text().toStdString();
  const std::optional<std::int32_t> count = TryStrToCount(countText);
  // Said in the user's language, as every text the window shows.
  if (!count) throw TConversionError(TrFormat(strings::SInvalidInteger, {countText}).toStdString());

  // Started from another page, the run brings its own page forward so that
  // the user sees it happen.
  ui->PageControl->setCurrentWidget(ui->GenerateTabSheet);
  SetGenerationLocked(true);
  ui->PoemMemo->setFocus();

  TWindowRunObserver observer(ui->PoemMemo, ui->ProgressBar, ui->StatusPanel);
  GenerationRun(ui->TitleComboBox->currentIndex(), *count, observer, random_);
}

void TMainForm::SetGenerationLocked(bool locked) {
  generationLocked_ = locked;
  for (QWidget* control :
       std::initializer_list<QWidget*>{ui->TitleComboBox, ui->GenerateToolButton, ui->NumEdit, ui->NumUpDown})
    control->setEnabled(!locked);
}

void TMainForm::ExitActionExecute(QObject*) { close(); }

void TMainForm::URLLabelClick(QObject*) { QDesktopServices::openUrl(QUrl(Tr(strings::SWebSiteUrl))); }

void TMainForm::EmailLabelClick(QObject*) { QDesktopServices::openUrl(QUrl(Tr(strings::SMailToUrl))); }

void TMainForm::UpdateActions() {
  GenerateActionUpdate(ui->GenerateAction);
  UpdateEditActions();
}

QWidget* TMainForm::EditTarget() const {
  QWidget* focused = focusWidget();
  if (focused == ui->PoemMemo || focused == ui->NumEdit || focused == ui->CommentsMemo) return focused;
  return nullptr;
}

void TMainForm::UpdateEditActions() {
  QWidget* target = EditTarget();
  bool hasSelection = false;
  bool hasText = false;
  if (auto* memo = qobject_cast<QPlainTextEdit*>(target)) {
    hasSelection = memo->textCursor().hasSelection();
    hasText = !memo->document()->isEmpty();
  } else if (auto* edit = qobject_cast<QLineEdit*>(target)) {
    hasSelection = edit->hasSelectedText();
    hasText = !edit->text().isEmpty();
  }
  ui->EditCopy->setEnabled(hasSelection);
  ui->EditSelectAll->setEnabled(hasText);
}

void TMainForm::EditCopyExecute() {
  if (auto* memo = qobject_cast<QPlainTextEdit*>(EditTarget()))
    memo->copy();
  else if (auto* edit = qobject_cast<QLineEdit*>(EditTarget()))
    edit->copy();
}

void TMainForm::EditSelectAllExecute() {
  if (auto* memo = qobject_cast<QPlainTextEdit*>(EditTarget()))
    memo->selectAll();
  else if (auto* edit = qobject_cast<QLineEdit*>(EditTarget()))
    edit->selectAll();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui->TitleComboBox && event->type() == QEvent::Show) {
    ui->TitleComboBox->removeEventFilter(this);
    StyleTitleList();
  }
  if (event->type() != QEvent::ContextMenu) return QWidget::eventFilter(watched, event);
  const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
  if (watched == ui->PoemMemo || watched == ui->PoemMemo->viewport()) {
    PoemPopupMenu->setStyle(MenuStyle());
    PoemPopupMenu->popup(menuEvent->reason() == QContextMenuEvent::Keyboard ? ui->PoemMemo->mapToGlobal(QPoint(0, 0))
                                                                            : menuEvent->globalPos());
    return true;
  }
  if (watched == ui->NumEdit || watched == ui->CommentsMemo || watched == ui->CommentsMemo->viewport()) {
    ShowStandardMenu(watched == ui->NumEdit ? static_cast<QWidget*>(ui->NumEdit) : ui->CommentsMemo,
                     menuEvent->globalPos());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// The title list takes the window's style when first shown (see the
// constructor). By then its drop-down list may already have been built under
// the platform's style, because an accessibility client read the window's
// tree: such a list was set up to open as a menu over the field, which has
// no scroll bar and would keep it hidden. It gets its scroll bar back here.
void TMainForm::StyleTitleList() {
  QComboBox* list = ui->TitleComboBox;
  const bool built = list->findChild<QAbstractItemView*>() != nullptr;
  list->setStyle(ui->GroupBox1->style());
  if (built) list->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QList<QWidget*> TMainForm::TabStops() const {
  return {ui->PageControl->tabBar(), ui->CommentsMemo, ui->TitleComboBox, ui->NumEdit, ui->PoemMemo, ui->WebBrowser,
          ui->CancelButton};
}

// Tab and Shift+Tab walk the tab stops of the page in front and the Exit
// button, in a fixed order, skipping what is disabled, and wrap around.
bool TMainForm::focusNextPrevChild(bool next) {
  QList<QWidget*> stops;
  for (QWidget* stop : TabStops())
    if (stop->isVisibleTo(this) && stop->isEnabled()) stops << stop;
  const qsizetype current = stops.indexOf(focusWidget());
  if (stops.isEmpty() || current < 0) return QWidget::focusNextPrevChild(next);
  const qsizetype step = next ? 1 : stops.size() - 1;
  stops[(current + step) % stops.size()]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  // Esc presses Exit, except in the multi-line fields, which keep it.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    QWidget* focused = focusWidget();
    if (focused != ui->PoemMemo && focused != ui->CommentsMemo) ui->CancelButton->click();
    event->accept();
    return;
  }
  // Enter (either key) presses the focused Exit button, as Space does; a
  // button outside a dialog leaves these keys to its window.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && focusWidget() == ui->CancelButton) {
    ui->CancelButton->click();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;  // placed on the screen by KeepFixedFrame
  ui->PageControl->setFocus(Qt::OtherFocusReason);
  // The focus cue shows from the start, as on the platform's page control,
  // not only after the first Tab.
  setAttribute(Qt::WA_KeyboardFocusChange);
}
