// Many full runs in one process: Generate 500 then New, a thousand times.
// Under the sanitizers any leak or bad access ends the test; in the everyday
// build the resident memory must stay flat after the first cycle.
#include <QFile>
#include <QRegularExpression>

#include "generator/PoemRandom.h"
#include "tests/ui/WindowTestSupport.h"

namespace {

qint64 ResidentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const auto match =
      QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+) kB")).match(QString::fromLatin1(status.readAll()));
  return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

}  // namespace

class TestSoak : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetUpApplicationLikeTheProgram(); }

  void generateAndNewStayFlat() {
    const int cycles = qEnvironmentVariableIntValue("RHYMELL_SOAK_CYCLES") > 0
                           ? qEnvironmentVariableIntValue("RHYMELL_SOAK_CYCLES")
                           : 1000;
    auto form = ShowMainForm();
    const TWindowControls controls(*form);
    controls.PageControl->setCurrentWidget(controls.GenerateTabSheet);
    controls.NumEdit->setText(QStringLiteral("500"));

    qint64 afterFirst = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
      form->UpdateActions();
      QVERIFY(controls.GenerateAction->isEnabled());
      controls.GenerateAction->trigger();
      QCOMPARE(controls.PoemMemo->document()->blockCount(), 6 + 3003);
      controls.NewAction->trigger();
      QCoreApplication::processEvents();
      QCOMPARE(controls.PoemMemo->document()->blockCount(), 6);
      if (cycle == 1) afterFirst = ResidentKiB();
    }
    const qint64 growth = ResidentKiB() - afterFirst;
    qInfo("%d cycles; resident memory after the first: %lld KiB, growth since: %lld KiB", cycles, afterFirst, growth);
    // The sanitizers' allocator keeps its own size-class pools, which go on
    // filling slowly for hundreds of cycles; there only the reports count.
    if (qEnvironmentVariable("RHYMELL_SOAK_CHECK_RSS") == QLatin1String("0")) return;
    QVERIFY2(growth < 2048, qPrintable(QStringLiteral("grew by %1 KiB").arg(growth)));
  }
};

QTEST_MAIN(TestSoak)
#include "tst_Soak.moc"
