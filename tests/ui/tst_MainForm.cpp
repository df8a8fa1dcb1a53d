// The window on Qt's offscreen platform: its controls, start-up state,
// commands, keyboard, Generate and its run, the Help page and the links.
// This test program carries the program's version record and has the help
// document beside it, as the installed program does.
#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <optional>

#include "generator/GenerationRun.h"
#include "generator/PoemRandom.h"
#include "tests/support/FixedClock.h"
#include "tests/support/RecordingObserver.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/TitleBar.h"
#include "verinfo/KxFileVerInfo.h"

using namespace rhymell;

namespace {

const QStringList OwnHeader = {
    "Rhymell - Poetry Generator", "Version: 1.0.0.4", "", "Quillworks", "All Rights Reserved", ""};

// The text a run hands over, as the poem area should hold it after the header.
QStringList RunLines(int title, int count, std::uint32_t seed) {
  // The expected text comes from a second, independent run of the same generator, so the tests
  // prove that the window passes on what a run produces, not that the poems themselves are right.
  // The title is the zero-based index in the title list, and the seed must equal the number that
  // fixedRandom's function returns, or the two texts differ.
  TRecordingObserver observer;
  TPoemRandom random{testing::TFixedClock(seed)};
  GenerationRun(title, count, observer, random);
  return observer.Lines;
}

// Splitting keeps empty parts, so blank lines count and positions such as mid(6) stay exact. An
// empty memo gives a list of one empty string, not an empty list.
QStringList MemoLines(const QPlainTextEdit* memo) { return memo->toPlainText().split(u'\n'); }

// Records the status text each time the status line is painted.
class TPaintRecorder : public QObject {
 public:
  // One entry for each paint event, in order, so repeated texts stay visible as repeats and the
  // size is the number of paints.
  QStringList painted;
  // The text is read as the event arrives, before the label handles it. Returning false lets the
  // label go on and paint itself. The cast is unchecked, so the filter may be installed on a
  // QLabel and nothing else.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted << static_cast<QLabel*>(watched)->text();
    return false;
  }
};

// Captures what the window hands to the desktop instead of launching it.
class TUrlCatcher : public QObject {
  Q_OBJECT
 public:
  // Addresses in the order they were opened, duplicates kept, so that a second click on the same
  // link can be counted.
  QList<QUrl> opened;
 public slots:
  // QDesktopServices finds this slot by the name "open" at run time. Renaming it, or moving it out
  // of the slots, still compiles but the links would no longer arrive here.
  void open(const QUrl& url) { opened << url; }
};

}  // namespace

// Qt Test runs the private slots in the order they are declared, and calls init and cleanup around
// each test function and each row of its _data function. Every row therefore starts from a new
// window on the About page, with the count at 1 and nothing generated, and no test may count on
// what an earlier one left behind.
class TestMainForm : public QObject {
  Q_OBJECT

  std::unique_ptr<TMainForm> form;
  // Optional because it is built from an existing window: init fills it after the window is shown,
  // and cleanup empties it before the window goes.
  std::optional<TWindowControls> controls;
  // The window goes on using this very object after it is built: lockedAfterARunUntilNew assigns a
  // new generator here and expects the next run to follow it. It must therefore outlive the window
  // and stay at the same address.
  TPoemRandom fixedRandom{[] { return 45296789u; }};

  // Replaces the count by real key events, so the field reacts as it does to a user. Delete clears
  // the old text separately because an empty text sends no keys at all; without it the "empty" row
  // would leave the old count selected but in place. The Generate page must be in front for the
  // field to take the focus, and the focus stays in the field afterwards.
  void TypeCount(const QString& text) {
    controls->NumEdit->setFocus();
    controls->NumEdit->selectAll();
    QTest::keyClick(controls->NumEdit, Qt::Key_Delete);
    QTest::keyClicks(controls->NumEdit, text);
  }
  // The key goes to whatever has the focus, so the shortcut is tested from any page, but some
  // widget must have the focus. Callers read the poem area straight after this returns, which
  // works because the whole run happens inside the key event.
  void PressGenerate() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier); }
  void ShowPage(QWidget* page) { controls->PageControl->setCurrentWidget(page); }
  // Closing hides the window but does not delete it, since the test owns it through form. Its
  // controls can still be read until cleanup.
  bool Closed() const { return !form->isVisible(); }

 private slots:
  // Runs once, before the first window exists, so that each window is built with the English texts
  // the tests compare. The clipboard is shared by all tests and is emptied here alone, so a test
  // that reads it must copy something first.
  void initTestCase() {
    SetUpApplicationLikeTheProgram();
    QApplication::clipboard()->clear();
  }
  void init() {
    // Assigned again for each test because a run draws from the generator and one test replaces
    // it. Without this the poem lines would depend on which tests ran before. It has to happen
    // before the window is shown with it.
    fixedRandom = TPoemRandom([] { return 45296789u; });
    form = ShowMainForm(fixedRandom);
    controls.emplace(*form);
  }
  // The reverse of init: the controls go first, since they belong to the window. Qt Test calls
  // this after a failed test as well, so a failure does not leave its window to the next test.
  void cleanup() {
    controls.reset();
    form.reset();
  }

  // ---- layout ----

  void controlsInPlace_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    // The C strings become QString values in the test data, which is why the first two columns are
    // declared as QString. The name serves as the row's name too, so a failure names the control.
    const auto row = [](const char* name, const char* parent, QRect geometry) {
      QTest::newRow(name) << name << parent << geometry;
    };
    // Each rectangle is relative to the parent named beside it, not to the window. CancelButton
    // ends at 248 + 75 = 323 and 320 + 25 = 345, inside the window's 330 by 353 that windowFrame
    // checks.
    row("PageControl", "MainForm", {8, 8, 313, 305});
    row("CancelButton", "MainForm", {248, 320, 75, 25});
    row("GroupBox3", "AboutTabSheet", {8, 8, 289, 153});
    row("Image1", "GroupBox3", {8, 24, 32, 32});
    row("ProductNameLabel", "GroupBox3", {48, 24, 233, 13});
    row("ProductVersionLabel", "GroupBox3", {48, 40, 233, 13});
    row("LegalCopyrightLabel", "GroupBox3", {48, 56, 233, 13});
    row("CompanyNameLabel", "GroupBox3", {48, 72, 233, 13});
    row("GroupBox4", "AboutTabSheet", {8, 168, 289, 105});
    row("CommentsMemo", "GroupBox4", {8, 16, 273, 81});
    row("GroupBox1", "GenerateTabSheet", {8, 8, 289, 49});
    row("TitleComboBox", "GroupBox1", {8, 16, 273, 21});
    row("GroupBox2", "GenerateTabSheet", {8, 64, 289, 209});
    row("PoemToolBar", "GroupBox2", {2, 15, 285, 22});
    row("PoemPanel", "GroupBox2", {8, 40, 273, 161});
    // The tool bar's items adjoin without gaps: 5 + 31 = 36, 36 + 31 = 67, 67 + 8 = 75, 75 + 31 =
    // 106, 106 + 8 = 114, 114 + 46 = 160 and 160 + 41 = 201. A change to one width therefore moves
    // every row after it.
    row("NewToolButton", "PoemToolBar", {5, 0, 31, 22});
    row("GenerateToolButton", "PoemToolBar", {36, 0, 31, 22});
    row("ToolButton1", "PoemToolBar", {67, 0, 8, 22});
    row("CopyToolButton", "PoemToolBar", {75, 0, 31, 22});
    row("ToolButton2", "PoemToolBar", {106, 0, 8, 22});
    row("Panel1", "PoemToolBar", {114, 0, 46, 22});
    row("NumEdit", "PoemToolBar", {160, 0, 41, 22});
    row("NumUpDown", "PoemToolBar", {201, 0, 16, 22});
    row("Panel2", "HelpTabSheet", {8, 8, 289, 265});
    // One pixel smaller than Panel2 on each side: 289 - 2 = 287 wide and 265 - 2 = 263 high.
    row("WebBrowser", "Panel2", {1, 1, 287, 263});
  }
  void controlsInPlace() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    // Lay out every page, including the ones not in front.
    for (int page = 0; page < controls->PageControl->count(); ++page)
      controls->PageControl->widget(page)->ensurePolished();
    auto* widget = form->findChild<QWidget*>(name);
    QVERIFY(widget);
    // findChild searches the whole tree by object name, so it would find a control that had moved
    // to another group. The parent's name pins the nesting, without which the relative geometry
    // would mean little.
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), geometry);
  }

  void windowFrame() {
    QCOMPARE(form->size(), QSize(330, 353));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(controls->PageControl->count(), 3);
    QCOMPARE(controls->PageControl->tabText(0), "About");
    QCOMPARE(controls->PageControl->tabText(1), "Generate");
    QCOMPARE(controls->PageControl->tabText(2), "Help");
  }

  // The poem area gives up the bottom 33 pixels to the status line and the
  // bar while a run shows them.
  void poemPanelDocking() {
    // Showing or hiding a widget merely marks the layout as out of date, and Qt works it out later
    // from the event loop. Activating it computes the geometry now, so the next line reads current
    // numbers.
    controls->PoemPanel->layout()->activate();
    QCOMPARE(controls->PoemMemo->geometry(), QRect(0, 0, 273, 161));
    controls->StatusPanel->show();
    controls->ProgressBar->show();
    controls->PoemPanel->layout()->activate();
    QCOMPARE(controls->PoemMemo->geometry(), QRect(0, 0, 273, 128));
    // The status line's 16 pixels and the bar's 17 leave 161 - 33 = 128 for the poem. The status
    // line then starts at 128, the bar at 128 + 16 = 144, and the bar ends at 161, the panel's
    // bottom.
    QCOMPARE(controls->StatusPanel->geometry(), QRect(0, 128, 273, 16));
    QCOMPARE(controls->ProgressBar->geometry(), QRect(0, 144, 273, 17));
  }

  void commandsAndTooltips() {
    const QList<QAction*> actions = form->ActionList;
    QStringList captions, shortcuts;
    for (QAction* action : actions) {
      captions << action->text();
      shortcuts << action->shortcut().toString();
    }
    // Both lists follow the order of ActionList, so reordering the actions fails here even if none
    // is missing. An empty shortcut means that the action has none. The shortcuts are in Qt's
    // portable form, which reads the same on each platform.
    QCOMPARE(captions, QStringList({"Generate", "Exit", "&Copy", "New", "Select &All"}));
    QCOMPARE(shortcuts, QStringList({"Ctrl+G", "", "Ctrl+C", "Ctrl+N", ""}));
    QCOMPARE(controls->NewToolButton->toolTip(), "New");
    QCOMPARE(controls->GenerateToolButton->toolTip(), "Generate");
    QCOMPARE(controls->CopyToolButton->toolTip(), "Copy");
    for (QWidget* widget : form->findChildren<QWidget*>()) {
      if (widget == controls->NewToolButton || widget == controls->GenerateToolButton ||
          widget == controls->CopyToolButton)
        continue;
      QVERIFY2(widget->toolTip().isEmpty(), qPrintable(widget->objectName()));
    }
    // Each glyph has a picture of its own under the mouse.
    for (QToolButton* button : {controls->NewToolButton, controls->GenerateToolButton, controls->CopyToolButton}) {
      const QImage normal = button->icon().pixmap(16, QIcon::Normal).toImage();
      QVERIFY2(!normal.isNull(), qPrintable(button->objectName()));
      // An icon without an Active picture hands out its Normal one instead, so equal images mean
      // that the second picture is missing.
      QVERIFY2(button->icon().pixmap(16, QIcon::Active).toImage() != normal, qPrintable(button->objectName()));
    }
    QCOMPARE(form->findChild<QLabel*>("Image1")->pixmap().size(), QSize(32, 32));
  }

  // The title bar the window draws on Wayland: its buttons are named for
  // screen readers and show no tool tips (the window shows tool tips on its
  // tool bar's buttons alone).
  void ownTitleBarButtonsNamedWithoutToolTips() {
    // A bare window stands in for the main form, so the title bar can be tested on a platform
    // where the form need not draw one. The flags ask for Minimise and Close but not Maximise,
    // which is why two names are expected below.
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                                Qt::WindowCloseButtonHint);
    QWidget* bar = rhymell::ui::AddTitleBar(&window);
    QStringList names;
    for (QAbstractButton* button : bar->findChildren<QAbstractButton*>()) {
      names << button->accessibleName();
      QVERIFY2(button->toolTip().isEmpty(), qPrintable(button->accessibleName() + ": " + button->toolTip()));
    }
    QCOMPARE(names, QStringList({"Minimise", "Close"}));
  }

  // The tool bar's separators and the Help page's panel are drawing, not
  // controls: a screen reader meets separators and a filler, not nameless
  // windows ("frame" on AT-SPI, the role of the main window).
  void plainFramesAnnouncedByWhatTheyAre_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::newRow("first separator") << "ToolButton1" << int(QAccessible::Separator);
    QTest::newRow("second separator") << "ToolButton2" << int(QAccessible::Separator);
    QTest::newRow("help panel") << "Panel2" << int(QAccessible::Client);
  }
  void plainFramesAnnouncedByWhatTheyAre() {
    QFETCH(QString, name);
    QFETCH(int, role);
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(form->findChild<QWidget*>(name));
    // Checked before the role is read, because the query gives null when the widget was not found
    // or has no accessible interface. In the loop below a null interface is accepted instead: what
    // is not announced cannot be announced as a window.
    QVERIFY(frame);
    QCOMPARE(int(frame->role()), role);
    // Nothing else in the window is announced as a window.
    for (QWidget* widget : form->findChildren<QWidget*>()) {
      if (widget->isWindow()) continue;  // menus and the title list's drop-down
      QAccessibleInterface* other = QAccessible::queryAccessibleInterface(widget);
      QVERIFY2(!other || (other->role() != QAccessible::Window && other->role() != QAccessible::Border),
               qPrintable(widget->objectName()));
    }
  }

  void popupMenu() {
    const QList<QAction*> items = form->PoemPopupMenu->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0], controls->EditCopy);
    QVERIFY(items[1]->isSeparator());
    QCOMPARE(items[2], controls->EditSelectAll);
    // Copy has a picture for the tool bar, so it is the flag that must keep it out of the menu.
    // Select All has no picture at all.
    QVERIFY(!controls->EditCopy->isIconVisibleInMenu());
    QVERIFY(controls->EditSelectAll->icon().isNull());
  }

  // The poem area's menu and the standard menus of the count field and the
  // comments box: Copy says Ctrl+C in each, and no menu keeps an empty
  // column for pictures before its texts.
  void menus_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("selectAll");
    QTest::newRow("poem area") << "PoemMemo"
                               << "Select &All";
    QTest::newRow("count field") << "NumEdit"
                                 << "Select All\tCtrl+A";
    QTest::newRow("comments box") << "CommentsMemo"
                                  << "Select All\tCtrl+A";
  }
  void menus() {
    QFETCH(QString, field);
    QFETCH(QString, selectAll);
    auto* target = form->findChild<QWidget*>(field);
    if (target != controls->NumEdit)
      ShowPage(target == controls->PoemMemo ? controls->GenerateTabSheet : controls->AboutTabSheet);
    target->setFocus();
    // Marked as coming from the keyboard, as with the menu key, so no mouse press is needed. The
    // event carries both the local and the global position, and the two must describe the same
    // point.
    QContextMenuEvent open(QContextMenuEvent::Keyboard, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(target, &open);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    // Each item as the menu shows it: its text, then its shortcut's.
    QStringList labels;
    // A menu item can carry its key in two ways: within the text after a tab, as "Select
    // All\tCtrl+A", or as the action's shortcut. Appending the shortcut after a tab brings both to
    // one form, so the poem area's "&Copy" with Ctrl+C becomes "&Copy\tCtrl+C".
    for (QAction* action : menu->actions()) {
      const QString key = action->shortcut().toString(QKeySequence::NativeText);
      labels << action->text() + (key.isEmpty() ? QString() : u'\t' + key);
    }
    QVERIFY2(labels.contains("&Copy\tCtrl+C"), qPrintable(labels.join(" | ")));
    QVERIFY2(labels.contains(selectAll), qPrintable(labels.join(" | ")));

    // The first item's text starts near the menu's left edge.
    const QImage picture = menu->grab().toImage();
    const qreal scale = picture.devicePixelRatio();
    // Widget geometry is in logical pixels but the grabbed image is in device pixels. At a scale
    // of 2 the logical point (10, 5) is read at (20, 10).
    const auto at = [&](int x, int y) { return picture.pixel(int(x * scale), int(y * scale)); };
    const QRect first = menu->actionGeometry(menu->actions().first());
    const QRgb background = at(first.right() - 2, first.top() + 1);
    // Starts at the far right, so a first item with nothing drawn in its left half gives a large
    // distance and fails the limit below, where a start at 0 would pass unnoticed. The scan stops
    // at the centre to leave out the shortcut text on the right, and keeps the smallest x that
    // differs from the background.
    int textLeft = first.right();
    for (int y = first.top(); y <= first.bottom(); ++y)
      for (int x = first.left(); x < first.center().x(); ++x)
        if (at(x, y) != background) textLeft = std::min(textLeft, x);
    // Under Fusion the empty column is left out; Windows' own style keeps its
    // menus' gutter, as every menu of that system does.
    if (QApplication::style()->name() == QLatin1String("fusion"))
      QVERIFY2(textLeft - first.left() < 12,
               qPrintable(QString("the text starts %1 pixels in").arg(textLeft - first.left())));
    // An open popup would stay the active one and could be taken for the menu of a later row.
    menu->close();
  }

  // The separators between the tool bar's groups are plain vertical lines.
  void toolBarSeparatorsArePlainLines() {
    ShowPage(controls->GenerateTabSheet);
    for (const char* name : {"ToolButton1", "ToolButton2"}) {
      auto* separator = form->findChild<QWidget*>(name);
      const QImage picture = separator->grab().toImage();
      // The leftmost pixel at half height stands for the background, so the line itself must not
      // touch the left edge.
      const QRgb background = picture.pixel(0, picture.height() / 2);
      QSet<int> columns;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
          if (picture.pixel(x, y) != background) columns << x;
      // Without a drawn line the set is empty and the two checks below would pass with nothing to
      // look at.
      QVERIFY2(!columns.isEmpty(), name);
      // One line at 100%, as many pixels wide as the scale elsewhere, and
      // the same from top to bottom.
      const int width = std::max(1, int(picture.devicePixelRatio()));
      QVERIFY2(columns.size() <= width, name);
      // A column enters the set if just one of its pixels differs, so a dot or a broken line gets
      // this far. Comparing each pixel with the one at half height rejects both.
      for (int x : columns)
        for (int y = 0; y < picture.height(); ++y)
          QVERIFY2(picture.pixel(x, y) == picture.pixel(x, picture.height() / 2),
                   qPrintable(QString("%1 at %2,%3").arg(name).arg(x).arg(y)));
    }
  }

  // ---- start-up ----

  void startUpState() {
    QCOMPARE(form->windowTitle(), "Rhymell - Poetry Generator");
    QCOMPARE(controls->PageControl->currentWidget(), controls->AboutTabSheet);
    QCOMPARE(QApplication::focusWidget(), controls->PageControl->tabBar());
    QCOMPARE(controls->ProductNameLabel->text(), "Rhymell - Poetry Generator");
    QVERIFY(controls->ProductNameLabel->font().bold());
    // The label has no colon after "Version" while the poem's header has one, so the two texts
    // cannot share one constant.
    QCOMPARE(controls->ProductVersionLabel->text(), "Version 1.0.0.4");
    QVERIFY(controls->LegalCopyrightLabel->text().contains("Quillworks"));
    QCOMPARE(controls->CompanyNameLabel->text(), "Quillworks");
    QCOMPARE(controls->CommentsMemo->toPlainText(), QString::fromStdString(form->KxFileVerInfo->Comments()));
    // The comparison above would also hold if both texts were empty. The length shows that the
    // version record was really read.
    QVERIFY(controls->CommentsMemo->toPlainText().size() > 300);

    QCOMPARE(controls->TitleComboBox->count(), 21);
    QCOMPARE(controls->TitleComboBox->itemText(0), "To Rembrandt");
    QCOMPARE(controls->TitleComboBox->itemText(20), "Terrorists");
    QCOMPARE(controls->TitleComboBox->currentIndex(), 0);

    QStringList header = OwnHeader;
    header[2] = controls->LegalCopyrightLabel->text();
    QCOMPARE(MemoLines(controls->PoemMemo), header);
    for (QWidget* control :
         {static_cast<QWidget*>(controls->TitleComboBox), static_cast<QWidget*>(controls->NumEdit),
          static_cast<QWidget*>(controls->NumUpDown), static_cast<QWidget*>(controls->GenerateToolButton)})
      QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
    QVERIFY(controls->GenerateAction->isEnabled());
    // isHidden tells whether the widget itself was hidden. isVisible would be false here in any
    // case, because the About page is in front and all of the Generate page is out of sight.
    QVERIFY(controls->ProgressBar->isHidden());
    QVERIFY(controls->StatusPanel->isHidden());
    QCOMPARE(controls->NumEdit->text(), "1");
    // No text field has the focus, so the edit commands have no target.
    QVERIFY(!controls->EditCopy->isEnabled());
    QVERIFY(!controls->EditSelectAll->isEnabled());
    ShowPage(controls->GenerateTabSheet);
    QVERIFY(!controls->CopyToolButton->isEnabled());
  }

  void newRestoresTheHeaderOnly() {
    ShowPage(controls->GenerateTabSheet);
    controls->TitleComboBox->setCurrentIndex(5);
    TypeCount("3");
    PressGenerate();
    // Shows that the run added lines, without which the return to six below would prove nothing.
    QVERIFY(MemoLines(controls->PoemMemo).size() > 6);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    // The second Ctrl+N meets an area that holds the header alone, and must not add another
    // header.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(MemoLines(controls->PoemMemo).size(), 6);
    QCOMPARE(MemoLines(controls->PoemMemo).first(), OwnHeader.first());
    QVERIFY(controls->TitleComboBox->isEnabled() && controls->NumEdit->isEnabled() &&
            controls->NumUpDown->isEnabled() && controls->GenerateToolButton->isEnabled());
    QVERIFY(!form->IsGenerationLocked());
    QCOMPARE(controls->TitleComboBox->currentIndex(), 5);
    QCOMPARE(controls->NumEdit->text(), "3");
  }

  void newFromTheAboutPageStaysThere() {
    ShowPage(controls->GenerateTabSheet);
    PressGenerate();
    ShowPage(controls->AboutTabSheet);
    // The page control passes the focus to its tabs, so the shortcut is sent from the page in
    // front and not from the poem area, where the run had put the focus.
    controls->PageControl->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(MemoLines(controls->PoemMemo).size(), 6);
    QCOMPARE(controls->PageControl->currentWidget(), controls->AboutTabSheet);
  }

  // ---- Copy and Select All ----

  void copyFollowsTheFocusedField() {
    ShowPage(controls->GenerateTabSheet);
    controls->PoemMemo->setFocus();
    QVERIFY(!controls->EditCopy->isEnabled());
    QVERIFY(controls->EditSelectAll->isEnabled());

    // textCursor returns a copy, so the selection takes effect with setTextCursor. Moving from 0
    // to 7 with the anchor kept selects the seven letters of "Rhymell", the first word of the
    // header.
    QTextCursor cursor = controls->PoemMemo->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    controls->PoemMemo->setTextCursor(cursor);
    QVERIFY(controls->EditCopy->isEnabled());
    QVERIFY(controls->CopyToolButton->isEnabled());
    QTest::keyClick(controls->PoemMemo, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), "Rhymell");
    QCOMPARE(controls->PoemMemo->textCursor().selectedText(), "Rhymell");  // the selection stays

    // The same tool button copies the count when the count has the focus.
    TypeCount("42");
    controls->NumEdit->selectAll();
    // The click must leave the focus in the count field. If the button took it, Copy would have no
    // field to copy from.
    QTest::mouseClick(controls->CopyToolButton, Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), "42");

    controls->NumEdit->setText(QString());
    QVERIFY(!controls->EditSelectAll->isEnabled());
  }

  void selectAllFromThePopupMenuThenCopy() {
    ShowPage(controls->GenerateTabSheet);
    TypeCount("4");
    PressGenerate();  // the focus moves to the poem area
    QCOMPARE(QApplication::focusWidget(), controls->PoemMemo);
    // Queued before the menu is opened, so it works whether opening the menu blocks in a loop of
    // its own or returns at once. In the first case that loop runs the timer, in the second the
    // wait for the menu to disappear does.
    QTimer::singleShot(0, this, [this] {
      QMenu* menu = form->PoemPopupMenu;
      QTRY_VERIFY(menu->isVisible());
      QVERIFY(controls->EditSelectAll->isEnabled());
      menu->setActiveAction(controls->EditSelectAll);
      QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent keyboardMenu(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                   controls->PoemMemo->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(controls->PoemMemo, &keyboardMenu);
    QTRY_VERIFY(!form->PoemPopupMenu->isVisible());
    // The event named the point (5, 5), but a menu opened from the keyboard appears at the poem
    // area's top left corner.
    QCOMPARE(form->PoemPopupMenu->pos(), controls->PoemMemo->mapToGlobal(QPoint(0, 0)));
    // Qt separates paragraphs in a selection with U+2029 and in the plain text with a line feed,
    // so one must be replaced before the two can be equal.
    QCOMPARE(controls->PoemMemo->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'),
             controls->PoemMemo->toPlainText());
    QTest::keyClick(controls->PoemMemo, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), controls->PoemMemo->toPlainText());
    QVERIFY(QApplication::clipboard()->text().endsWith("[ 4 ] Poem Version(s) Generated"));
  }

  // ---- keyboard ----

  void escape_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("closes");
    QTest::newRow("page tabs") << "PageControl" << true;
    QTest::newRow("count field") << "NumEdit" << true;
    QTest::newRow("Exit button") << "CancelButton" << true;
    QTest::newRow("closed title list") << "TitleComboBox" << true;
    QTest::newRow("poem area") << "PoemMemo" << false;
    QTest::newRow("comments box") << "CommentsMemo" << false;
  }
  void escape() {
    QFETCH(QString, focus);
    QFETCH(bool, closes);
    auto* target = form->findChild<QWidget*>(focus);
    // A widget on a page that is not in front cannot take the focus, so its page is turned to
    // first. The Exit button and the page control lie on no page, and for them the About page
    // stays.
    for (int page = 0; page < 3; ++page)
      if (controls->PageControl->widget(page)->isAncestorOf(target)) controls->PageControl->setCurrentIndex(page);
    target->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(Closed(), closes);
  }

  void escapeInAnOpenTitleListOnlyClosesIt() {
    ShowPage(controls->GenerateTabSheet);
    controls->TitleComboBox->setFocus();
    controls->TitleComboBox->showPopup();
    QTRY_VERIFY(controls->TitleComboBox->view()->isVisible());
    QTest::keyClick(controls->TitleComboBox->view(), Qt::Key_Escape);
    QTRY_VERIFY(!controls->TitleComboBox->view()->isVisible());
    QVERIFY(!Closed());
  }

  // The open title list shows eight titles at a time and scrolls, however
  // the window was first touched: also when a screen reader read the
  // window's tree, which builds the list, before the Generate page was shown.
  void openTitleListScrolls_data() {
    QTest::addColumn<bool>("treeReadFirst");
    QTest::newRow("Generate page shown first") << false;
    QTest::newRow("accessible tree read first") << true;
  }
  void openTitleListScrolls() {
    QFETCH(bool, treeReadFirst);
    if (treeReadFirst) {
      QAccessibleInterface* list = QAccessible::queryAccessibleInterface(controls->TitleComboBox);
      QVERIFY(list && list->childCount() > 0 && list->child(0));
    }
    ShowPage(controls->GenerateTabSheet);
    controls->TitleComboBox->setFocus();
    controls->TitleComboBox->showPopup();
    QAbstractItemView* view = controls->TitleComboBox->view();
    QTRY_VERIFY(view->isVisible());
    QVERIFY(view->verticalScrollBar()->isVisible());
    // The lowest pixel row of the list falls on the last title in sight. Rows count from zero, so
    // row 7 is the eighth of the 21 titles.
    const QModelIndex lastShown = view->indexAt(QPoint(1, view->viewport()->height() - 1));
    QCOMPARE(lastShown.row(), 7);
    controls->TitleComboBox->hidePopup();
  }

  void tabOrder_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("About") << 0 << QStringList({"qt_tabwidget_tabbar", "CommentsMemo", "CancelButton"});
    QTest::newRow("Generate") << 1
                              << QStringList(
                                     {"qt_tabwidget_tabbar", "TitleComboBox", "NumEdit", "PoemMemo", "CancelButton"});
    QTest::newRow("Help") << 2 << QStringList({"qt_tabwidget_tabbar", "WebBrowser", "CancelButton"});
  }
  // The browser keeps Tab to step through the document's links before it
  // lets the focus go on, so repeated visits count once.
  void tabOrder() {
    QFETCH(int, page);
    QFETCH(QStringList, order);
    controls->PageControl->setCurrentIndex(page);
    controls->PageControl->setFocus();
    QStringList visited = {QApplication::focusWidget()->objectName()};
    // The limit ends the loop if some control keeps the focus for good. In that case the last
    // check fails, since the focus has not come back to the tabs.
    for (int presses = 0; presses < 200; ++presses) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      const QString name = QApplication::focusWidget()->objectName();
      if (name == order.first()) break;
      if (name != visited.last()) visited << name;
    }
    QCOMPARE(visited, order);
    QCOMPARE(QApplication::focusWidget()->objectName(), order.first());  // and round again
  }

  // A click on a tab puts the focus on the tabs, wherever it was, before
  // the page changes: Esc then presses Exit and Copy is greyed. (The same
  // with the X server's own clicks and keys: tst_EndToEnd.)
  void clickOnATabFocusesTheTabs_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("tab");
    QTest::newRow("poem area, About") << "PoemMemo" << 0;
    QTest::newRow("poem area, Help") << "PoemMemo" << 2;
    QTest::newRow("comments box, Generate") << "CommentsMemo" << 1;
    QTest::newRow("count field, About") << "NumEdit" << 0;
  }
  void clickOnATabFocusesTheTabs() {
    QFETCH(QString, focus);
    QFETCH(int, tab);
    auto* target = form->findChild<QWidget*>(focus);
    for (int page = 0; page < 3; ++page)
      if (controls->PageControl->widget(page)->isAncestorOf(target)) controls->PageControl->setCurrentIndex(page);
    target->setFocus(Qt::MouseFocusReason);
    // The text boxes need a selection for Copy to be enabled before the click, otherwise finding
    // it disabled afterwards would show nothing. The count field gets no selection here, hence its
    // exception in the next line.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(target)) memo->selectAll();
    QVERIFY(controls->EditCopy->isEnabled() || target == controls->NumEdit);
    QTabBar* tabs = controls->PageControl->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
    QCOMPARE(controls->PageControl->currentIndex(), tab);
    QCOMPARE(QApplication::focusWidget(), tabs);
    QVERIFY(!controls->EditCopy->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(Closed());
  }

  // The page tabs show their focus cue from the start, as they do after
  // Tab and Shift+Tab brought the focus back to them.
  void focusCueOnTheTabsFromTheStart() {
    QTabBar* tabs = controls->PageControl->tabBar();
    QCOMPARE(QApplication::focusWidget(), tabs);
    const QImage atStart = tabs->grab().toImage();
    QTest::keyClick(tabs, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), controls->CommentsMemo);
    const QImage elsewhere = tabs->grab().toImage();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), tabs);
    const QImage back = tabs->grab().toImage();
    // Must hold before the last comparison means anything: if the tabs drew no cue at all, the
    // three pictures would be alike and the start would look right.
    QVERIFY2(back != elsewhere, "the tabs show no focus cue after Shift+Tab");
    QVERIFY2(atStart == back, "the tabs' focus cue is missing at the start");
  }

  void ctrlTabWrapsAroundThePages() {
    // Help is the last page, so one step forward has to wrap to About, and one step back from
    // there has to wrap to Help again.
    ShowPage(controls->HelpTabSheet);
    controls->WebBrowser->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(controls->PageControl->currentWidget(), controls->AboutTabSheet);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(controls->PageControl->currentWidget(), controls->HelpTabSheet);
  }

  // The title list would take Ctrl+Tab as a search key; the pages win.
  void ctrlTabFromTheTitleListTurnsThePage() {
    ShowPage(controls->GenerateTabSheet);
    controls->TitleComboBox->setFocus();
    QTest::keyClick(controls->TitleComboBox, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(controls->PageControl->currentWidget(), controls->HelpTabSheet);
    QCOMPARE(QApplication::focusWidget(), controls->PageControl->tabBar());
    QCOMPARE(controls->TitleComboBox->currentIndex(), 0);
  }

  void upDownStepsTheCountWithinRange() {
    ShowPage(controls->GenerateTabSheet);
    TypeCount("499");
    QTest::keyClick(controls->NumEdit, Qt::Key_Up);
    QTest::keyClick(controls->NumEdit, Qt::Key_Up);
    // The first Up goes from 499 to 500 and the second has no effect. Below, Down likewise goes
    // from 2 to 1 and stays there.
    QCOMPARE(controls->NumEdit->text(), "500");
    TypeCount("2");
    QTest::keyClick(controls->NumEdit, Qt::Key_Down);
    QTest::keyClick(controls->NumEdit, Qt::Key_Down);
    QCOMPARE(controls->NumEdit->text(), "1");
    // A text the arrows cannot read keeps the last position they knew.
    TypeCount("abc");
    QTest::keyClick(controls->NumEdit, Qt::Key_Up);
    // The arrows last stood at 1, reached by the Down keys above, so Up from the unreadable text
    // gives 1 + 1 = 2.
    QCOMPARE(controls->NumEdit->text(), "2");
  }

  // ---- Generate ----

  void generateOneVersion() {
    ShowPage(controls->GenerateTabSheet);
    controls->TitleComboBox->setCurrentIndex(4);
    controls->TitleComboBox->setFocus();
    PressGenerate();
    QCOMPARE(MemoLines(controls->PoemMemo).mid(6), RunLines(4, 1, 45296789u));
    QCOMPARE(QApplication::focusWidget(), controls->PoemMemo);
    for (QWidget* control :
         {static_cast<QWidget*>(controls->TitleComboBox), static_cast<QWidget*>(controls->NumEdit),
          static_cast<QWidget*>(controls->NumUpDown), static_cast<QWidget*>(controls->GenerateToolButton)})
      QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    // The four controls and the lock belong together: a finished run leaves them off until New,
    // which newRestoresTheHeaderOnly checks from the other side.
    QVERIFY(form->IsGenerationLocked());
    QVERIFY(controls->ProgressBar->isHidden());
    QVERIFY(controls->StatusPanel->isHidden());
    QCOMPARE(controls->StatusPanel->text(), QString());
  }

  // During the run the status line is painted once per version, counting
  // up, with the bar one step fuller each time.
  void fullRunShowsItsProgress() {
    ShowPage(controls->GenerateTabSheet);
    TypeCount("500");
    TPaintRecorder recorder;
    controls->StatusPanel->installEventFilter(&recorder);
    QList<int> barValues;
    connect(controls->ProgressBar, &QProgressBar::valueChanged, this, [&](int value) { barValues << value; });
    PressGenerate();
    // Paint requests that wait for the event loop are merged, so 500 paints for 500 versions mean
    // that each version has its text painted at once. Dropping that forced paint would show up
    // here as a smaller number.
    QCOMPARE(recorder.painted.size(), 500);
    QCOMPARE(recorder.painted.first(), "1 poem version(s) generated so far...");
    QCOMPARE(recorder.painted.last(), "500 poem version(s) generated so far...");
    // The bar signals changes of value alone, so 500 signals from 1 to 500 also mean that it is
    // not set back during or after the run, which would add an entry.
    QCOMPARE(barValues.size(), 500);  // one step per version
    QCOMPARE(barValues.first(), 1);
    QCOMPARE(barValues.last(), 500);
    QCOMPARE(controls->ProgressBar->maximum(), 500);
    QCOMPARE(MemoLines(controls->PoemMemo).mid(6), RunLines(0, 500, 45296789u));
  }

  void countsOutsideOneToFiveHundred_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trailer");
    QTest::newRow("0") << "0"
                       << "[ 0 ] Poem Version(s) Generated";
    QTest::newRow("-3") << "-3"
                        << "[ -3 ] Poem Version(s) Generated";
  }
  void countsOutsideOneToFiveHundred() {
    QFETCH(QString, text);
    QFETCH(QString, trailer);
    ShowPage(controls->GenerateTabSheet);
    TypeCount(text);
    QVERIFY(controls->GenerateAction->isEnabled());
    PressGenerate();
    // A count below 1 is still a run: it writes the title, the rule of 38 signs and the closing
    // line with the number as typed, but no poem between them. It also locks the controls, as the
    // last check shows.
    QCOMPARE(MemoLines(controls->PoemMemo).mid(6), QStringList({"\"To Rembrandt\"", QString(38, u'='), trailer}));
    QVERIFY(controls->ProgressBar->minimum() < controls->ProgressBar->maximum());  // never the busy animation
    QVERIFY(controls->ProgressBar->isHidden());
    QVERIFY(!controls->NumEdit->isEnabled());
  }

  void enablingRule_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("500") << "500" << true;
    QTest::newRow("501") << "501" << false;
    QTest::newRow("1000") << "1000" << false;
    QTest::newRow("spaces before") << "  12" << true;
    QTest::newRow("space after") << "12 " << false;
    QTest::newRow("not a number") << "abc" << false;
    QTest::newRow("empty") << "" << false;
    // The spinner reads only decimal numbers, so it stays at 1 below 31.
    QTest::newRow("hex above the spinner") << "$1F" << false;
    QTest::newRow("hex within the spinner") << "$1" << true;
  }
  void enablingRule() {
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    ShowPage(controls->GenerateTabSheet);
    TypeCount(text);
    QCOMPARE(controls->GenerateAction->isEnabled(), enabled);
    QCOMPARE(controls->GenerateToolButton->isEnabled(), enabled);
    const QString before = controls->PoemMemo->toPlainText();
    PressGenerate();
    // One comparison covers both cases: an enabled action must change the poem area, and a
    // disabled one must leave it exactly as it was although the shortcut was pressed.
    QCOMPARE(controls->PoemMemo->toPlainText() != before, enabled);
    QVERIFY(!QApplication::activeModalWidget());  // never an error box
  }

  void greyedAgainAfterAnEnabledTextReturns() {
    ShowPage(controls->GenerateTabSheet);
    TypeCount("501");
    QVERIFY(!controls->GenerateToolButton->isEnabled());
    TypeCount("7");
    QVERIFY(controls->GenerateToolButton->isEnabled());
  }

  void lockedAfterARunUntilNew() {
    ShowPage(controls->GenerateTabSheet);
    PressGenerate();
    const QString afterRun = controls->PoemMemo->toPlainText();
    PressGenerate();
    QTest::mouseClick(controls->GenerateToolButton, Qt::LeftButton);
    QCOMPARE(controls->PoemMemo->toPlainText(), afterRun);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    // Replaced while the window is open, so the next run follows the new seed. The different text
    // also proves that the last lines come from a second run and are not left over from the first.
    fixedRandom = TPoemRandom([] { return 7u; });
    QTest::mouseClick(controls->GenerateToolButton, Qt::LeftButton);
    QCOMPARE(MemoLines(controls->PoemMemo).mid(6), RunLines(0, 1, 7u));
  }

  void generateFromAnotherPageShowsTheRun_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("About") << 0;
    QTest::newRow("Help") << 2;
  }
  void generateFromAnotherPageShowsTheRun() {
    QFETCH(int, page);
    controls->PageControl->setCurrentIndex(page);
    controls->PageControl->setFocus();
    PressGenerate();
    QCOMPARE(controls->PageControl->currentWidget(), controls->GenerateTabSheet);
    QCOMPARE(QApplication::focusWidget(), controls->PoemMemo);
    QCOMPARE(MemoLines(controls->PoemMemo).mid(6), RunLines(0, 1, 45296789u));
    QVERIFY(!QApplication::activeModalWidget());
  }

  // ---- Help page and links ----

  void helpPageShowsTheDocumentBesideTheProgram() {
    // Read by its bytes, so the view has no source; its base is the file.
    const QString expected = QDir(QCoreApplication::applicationDirPath()).filePath("help/rhymell.html");
    // The document loads from the event loop, so the text may not be there yet. The check is
    // repeated until it is, or until the time limit fails the test.
    QTRY_VERIFY(controls->WebBrowser->toPlainText().startsWith("Rhymell Help"));
    QCOMPARE(controls->WebBrowser->document()->baseUrl(), QUrl::fromLocalFile(expected));
  }

  void linksOpenTheirAddressesEveryClick() {
    TUrlCatcher catcher;
    for (const char* scheme : {"http", "https", "mailto"}) QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    QTest::mouseClick(controls->URLLabel, Qt::LeftButton);
    QTest::mouseClick(controls->URLLabel, Qt::LeftButton);
    QTest::mouseClick(controls->EmailLabel, Qt::LeftButton);
    // Removed before the first check, because a failed check returns from the function at once.
    // The handlers would then still point to the catcher, which is destroyed on return.
    for (const char* scheme : {"http", "https", "mailto"}) QDesktopServices::unsetUrlHandler(scheme);

    QCOMPARE(catcher.opened.size(), 3);
    QCOMPARE(catcher.opened[0], catcher.opened[1]);
    QCOMPARE(catcher.opened[0].toString(), controls->URLLabel->text());
    QVERIFY(catcher.opened[0].scheme().startsWith("http"));
    QCOMPARE(catcher.opened[2].toString(), "mailto:" + controls->EmailLabel->text());
    QCOMPARE(controls->URLLabel->focusPolicy(), Qt::NoFocus);
    QCOMPARE(controls->EmailLabel->focusPolicy(), Qt::NoFocus);
  }

  // ---- the error box ----

  void errorBoxText_data() {
    // The rows describe a comparison of the last character with the full stop by character code:
    // "!" is 33 and "." is 46, so neither gets another stop, while "2" is 50 and a letter is
    // higher still, so both do. An empty message has no last character and stays empty.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "'x' is not a valid integer value"
                            << "'x' is not a valid integer value.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation sorts before .") << "Stop!"
                                                << "Stop!";
    QTest::newRow("digit sorts after .") << "Error 42"
                                         << "Error 42.";
    QTest::newRow("empty") << ""
                           << "";
  }
  void errorBoxText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(rhymell::ui::ErrorBoxText(message), shown);
  }

  void errorEscapingAHandlerShowsTheBoxAndGoesOn() {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    // The box is modal and holds RunGuarded until it is answered, so the answer has to be queued
    // beforehand and runs in the box's own event loop. The box's properties are copied to the
    // locals before the click, since the box is not there to be asked once RunGuarded has
    // returned.
    QTimer::singleShot(0, this, [&] {
      QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = int(box->buttons().size());
      box->button(QMessageBox::Ok)->click();
    });
    rhymell::ui::RunGuarded(form.get(), [] { throw std::runtime_error("File contains no version information"); });
    QCOMPARE(caption, "Rhymell - Poetry Generator");
    QCOMPARE(text, "File contains no version information.");
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, 1);
    QVERIFY(!Closed());
  }
};

// Creates the QApplication that initTestCase then sets up, and runs the tests. The include after
// it brings in the meta-object code for the Q_OBJECT classes declared in this source, so it has to
// follow them.
QTEST_MAIN(TestMainForm)
#include "tst_MainForm.moc"
