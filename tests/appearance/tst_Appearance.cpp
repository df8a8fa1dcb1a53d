// The window as people with other screens and themes see it. At every scale
// the test is run with (QT_SCALE_FACTOR 1, 1.5 and 2), every caption and the
// run's rule line fit their controls; under a dark palette every text stands
// out from its background by at least WCAG AA's 4.5:1, the help document
// included.
#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <cstdlib>
#include <memory>

#include "generator/WordTables.h"
#include "strings/BuildSettings.h"
#include "tests/appearance/Contrast.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/StringTable.h"
#include "ui/TitleBar.h"
#include "ui_MainLayout.h"

namespace {

constexpr double AA = 4.5;

// A dark desktop colour scheme after KDE's Breeze Dark, in every colour
// group, that itself meets AA: disabled texts stay legible, and the link
// colour is Breeze's lighter blue (its usual one reaches only 4:1 on the
// window colour, a fault of the scheme the program could not mend).
QPalette DarkPalette() {
  QPalette dark;
  const auto set = [&dark](QPalette::ColorRole role, const QColor& active, const QColor& disabled) {
    dark.setColor(QPalette::Active, role, active);
    dark.setColor(QPalette::Inactive, role, active);
    dark.setColor(QPalette::Disabled, role, disabled);
  };
  const QColor window(0x31, 0x36, 0x3b), base(0x23, 0x26, 0x29), text(0xfc, 0xfc, 0xfc), muted(0xa8, 0xab, 0xae);
  set(QPalette::Window, window, window);
  set(QPalette::WindowText, text, muted);
  set(QPalette::Base, base, window);
  set(QPalette::AlternateBase, window, window);
  set(QPalette::Text, text, muted);
  set(QPalette::Button, window, window);
  set(QPalette::ButtonText, text, muted);
  set(QPalette::BrightText, Qt::white, Qt::white);
  set(QPalette::Light, QColor(0x4d, 0x53, 0x59), QColor(0x4d, 0x53, 0x59));
  set(QPalette::Midlight, QColor(0x40, 0x45, 0x4a), QColor(0x40, 0x45, 0x4a));
  set(QPalette::Mid, QColor(0x6e, 0x71, 0x73), QColor(0x6e, 0x71, 0x73));
  set(QPalette::Dark, QColor(0x18, 0x1a, 0x1c), QColor(0x18, 0x1a, 0x1c));
  set(QPalette::Shadow, Qt::black, Qt::black);
  set(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9), QColor(0x3d, 0xae, 0xe9));
  set(QPalette::HighlightedText, text, text);
  set(QPalette::Link, QColor(0x3d, 0xae, 0xe9), QColor(0x3d, 0xae, 0xe9));
  set(QPalette::LinkVisited, QColor(0x9b, 0x59, 0xb6), QColor(0x9b, 0x59, 0xb6));
  set(QPalette::ToolTipBase, window, window);
  set(QPalette::ToolTipText, text, text);
  set(QPalette::PlaceholderText, muted, muted);
  return dark;
}

QString Describe(const QWidget* widget) {
  return widget->objectName() + " (" + widget->metaObject()->className() + ")";
}

}  // namespace

class TestAppearance : public QObject {
  Q_OBJECT

  std::unique_ptr<TMainForm> form;

  // The rule line under a run's title, as the poem area lays it out.
  QTextBlock RuleLine(QPlainTextEdit* memo) {
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
      if (block.text() == QString(38, u'=')) return block;
    return {};
  }

 private slots:
  void initTestCase() {
    SetUpApplicationLikeTheProgram();
    QVERIFY2(QFontInfo(QApplication::font()).family() == QStringLiteral("Liberation Sans"),
             qPrintable("the window's font is " + QFontInfo(QApplication::font()).family()));
  }

  // The layout alone, before any start-up step has run, shows the two
  // addresses and group box captions without padding: a start-up that
  // fails early leaves no design names on screen.
  void layoutAloneShowsTheAddresses() {
    QWidget bare;
    Ui::MainFormLayout layout;
    layout.setupUi(&bare);
    QCOMPARE(layout.URLLabel->text(), QStringLiteral(RHYMELL_WEBSITE_URL));
    QCOMPARE(layout.EmailLabel->text(), QStringLiteral(RHYMELL_AUTHOR_EMAIL));
    for (QGroupBox* box : bare.findChildren<QGroupBox*>()) QCOMPARE(box->title(), box->title().trimmed());
  }

  void init() { form = ShowMainForm(); }
  void cleanup() { form.reset(); }

  // Labels, group box captions, the Exit button, the status text and every
  // title of the list fit their controls as laid out.
  void captionsFit() {
    const TWindowControls controls(*form);
    for (QLabel* label : form->findChildren<QLabel*>()) {
      if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull()) continue;
      const QFontMetrics metrics = label->fontMetrics();
      QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->contentsRect().width(),
               qPrintable(Describe(label) + ": \"" + label->text() + "\" is cut off"));
      QVERIFY2(metrics.height() <= label->contentsRect().height() + 1,
               qPrintable(Describe(label) + " is too low for its font"));
    }
    for (QGroupBox* box : form->findChildren<QGroupBox*>()) {
      // The caption starts 6 pixels in and must leave the frame's far corner.
      const int needed = 6 + box->fontMetrics().horizontalAdvance(box->title()) + 6;
      QVERIFY2(needed <= box->width(), qPrintable(Describe(box) + ": its caption is too wide"));
    }
    QVERIFY(controls.CancelButton->fontMetrics().horizontalAdvance(controls.CancelButton->text()) + 8 <=
            controls.CancelButton->width());

    QStyleOptionComboBox option;
    option.initFrom(controls.TitleComboBox);
    const QRect field = controls.TitleComboBox->style()->subControlRect(
        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, controls.TitleComboBox);
    for (int i = 0; i < controls.TitleComboBox->count(); ++i)
      QVERIFY2(
          controls.TitleComboBox->fontMetrics().horizontalAdvance(controls.TitleComboBox->itemText(i)) <= field.width(),
          qPrintable("title \"" + controls.TitleComboBox->itemText(i) + "\" is cut off in the list"));

    const QString status = TrFormatForTest(500);
    QVERIFY2(controls.StatusPanel->fontMetrics().horizontalAdvance(status) <= controls.PoemPanel->width(),
             qPrintable("\"" + status + "\" is cut off"));
  }

  // The 38 equals signs under a run's title fit the poem area's width on one
  // line, beside the scroll bar that a long run brings.
  void ruleLineFits() {
    const TWindowControls controls(*form);
    controls.PageControl->setCurrentWidget(controls.GenerateTabSheet);
    controls.NumEdit->setText(QStringLiteral("20"));  // enough to need the scroll bar
    form->GenerateActionExecute(controls.GenerateAction);
    QCoreApplication::processEvents();
    QPlainTextEdit* memo = controls.PoemMemo;
    const QTextBlock rule = RuleLine(memo);
    QVERIFY(rule.isValid());
    QVERIFY(memo->verticalScrollBar()->isVisible());
    QCOMPARE(rule.layout()->lineCount(), 1);
    const double room = memo->viewport()->width() - 2 * memo->document()->documentMargin();
    QVERIFY2(rule.layout()->lineAt(0).naturalTextWidth() <= room,
             qPrintable(QStringLiteral("the rule line is %1 pixels wide, the poem area has room for %2")
                            .arg(rule.layout()->lineAt(0).naturalTextWidth())
                            .arg(room)));
  }

  // Under a dark palette, each text drawn in the window stands out from its
  // background: a fixed dark colour anywhere would fall below 4.5:1.
  void darkPaletteTextContrast() {
    form.reset();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(DarkPalette());
    form = ShowMainForm();
    const TWindowControls controls(*form);

    QList<QWidget*> texts = {controls.ProductNameLabel,
                             controls.ProductVersionLabel,
                             controls.LegalCopyrightLabel,
                             controls.CompanyNameLabel,
                             controls.URLLabel,
                             controls.EmailLabel,
                             controls.CommentsMemo->viewport()};
    for (QLabel* label : controls.AboutTabSheet->findChildren<QLabel*>())
      if (!label->text().isEmpty()) texts << label;
    CheckContrast(texts);

    controls.PageControl->setCurrentWidget(controls.GenerateTabSheet);
    QCoreApplication::processEvents();
    CheckContrast({controls.PoemMemo->viewport(), controls.NumEdit, controls.TitleComboBox,
                   controls.GenerateTabSheet->findChild<QLabel*>(QStringLiteral("Panel1"))});
    // Locked after a run: the disabled title list and count stay legible.
    form->GenerateActionExecute(controls.GenerateAction);
    QCoreApplication::processEvents();
    QVERIFY(!controls.NumEdit->isEnabled());
    CheckContrast({controls.PoemMemo->viewport(), controls.NumEdit, controls.TitleComboBox});

    controls.PageControl->setCurrentWidget(controls.HelpTabSheet);
    QTRY_VERIFY(controls.WebBrowser->toPlainText().contains(QStringLiteral("Rhymell Help")));
    QCoreApplication::processEvents();
    CheckContrast({controls.WebBrowser->viewport()});
    QCOMPARE(DominantColour(controls.WebBrowser->viewport()->grab().toImage()),
             QApplication::palette().color(QPalette::Base));
    CheckDocumentColours(controls.WebBrowser->document(), controls.WebBrowser->palette());
  }

  // The comments box shows whole lines only, wherever it is scrolled to: no
  // text is drawn in the top or bottom row of its text area, where a line
  // cut at the edge would show, and it shows five lines.
  void commentsBoxShowsWholeLines() {
    auto* memo = form->findChild<QPlainTextEdit*>(QStringLiteral("CommentsMemo"));
    QVERIFY(memo);
    QScrollBar* bar = memo->verticalScrollBar();
    QVERIFY2(bar->maximum() > 0, "the comments do not fill the box");
    for (int position = bar->minimum(); position <= bar->maximum(); ++position) {
      bar->setValue(position);
      const QImage picture = memo->viewport()->grab().toImage();
      const QRgb background = memo->viewport()->palette().color(memo->viewport()->backgroundRole()).rgb();
      const auto inked = [&](int y) {
        for (int x = 0; x < picture.width(); ++x)
          if (std::abs(qGray(picture.pixel(x, y)) - qGray(background)) > 40) return true;
        return false;
      };
      // The text's lines: runs of rows with ink, between rows without.
      int lines = 0;
      for (int y = 0; y < picture.height(); ++y)
        if (inked(y) && (y == 0 || !inked(y - 1))) ++lines;
      const QString where = QStringLiteral("scrolled to %1 of %2, %3 lines in %4 rows")
                                .arg(position)
                                .arg(bar->maximum())
                                .arg(lines)
                                .arg(picture.height());
      QVERIFY2(!inked(0), qPrintable("a line cut at the top, " + where));
      QVERIFY2(!inked(picture.height() - 1), qPrintable("a line cut at the bottom, " + where));
      QVERIFY2(lines == 5, qPrintable(where));
    }
  }

  // The title bar the window draws itself on Wayland (where Qt's own would
  // offer to maximise it): its title and its buttons' glyphs, drawn in the
  // palette's colours, stand out under a dark palette at every scale.
  void ownTitleBarDarkPaletteContrast() {
    form.reset();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(DarkPalette());
    form = ShowMainForm();
    QWidget* bar = rhymell::ui::AddTitleBar(form.get());
    bar->setGeometry(0, 0, form->width(), bar->height());
    bar->show();
    QList<QWidget*> parts{bar};
    for (QAbstractButton* button : bar->findChildren<QAbstractButton*>()) parts << button;
    QCOMPARE(parts.size(), 3);  // minimise and close
    CheckContrast(parts);
  }

 private:
  static QString TrFormatForTest(int number) { return rhymell::ui::TrFormat(rhymell::strings::SStatusText, {number}); }

  static void CheckContrast(const QList<QWidget*>& widgets) {
    for (QWidget* widget : widgets) {
      QVERIFY(widget);
      const double ratio = RenderedTextContrast(widget->grab().toImage());
      QVERIFY2(
          ratio >= AA,
          qPrintable(
              QStringLiteral("%1: text at %2:1 against its background").arg(Describe(widget)).arg(ratio, 0, 'f', 2)));
    }
  }

  // Every run of text in the document, in the colour it is drawn in (its own,
  // the link colour for a link, else the palette's), against the background
  // it lies on (its block's, else the palette's base).
  static void CheckDocumentColours(const QTextDocument* document, const QPalette& palette) {
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
      const QBrush blockBackground = block.blockFormat().background();
      const QColor background =
          blockBackground.style() == Qt::NoBrush ? palette.color(QPalette::Base) : blockBackground.color();
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid() || fragment.text().trimmed().isEmpty()) continue;
        const QTextCharFormat format = fragment.charFormat();
        QColor colour = palette.color(QPalette::Text);
        if (format.isAnchor()) colour = palette.color(QPalette::Link);
        if (format.foreground().style() != Qt::NoBrush) colour = format.foreground().color();
        const QColor behind = format.background().style() != Qt::NoBrush ? format.background().color() : background;
        const double ratio = ContrastRatio(colour, behind);
        QVERIFY2(ratio >= AA, qPrintable(QStringLiteral("help text \"%1\" at %2:1 (%3 on %4)")
                                             .arg(fragment.text().left(40))
                                             .arg(ratio, 0, 'f', 2)
                                             .arg(colour.name(), behind.name())));
      }
    }
  }
};

QTEST_MAIN(TestAppearance)
#include "tst_Appearance.moc"
