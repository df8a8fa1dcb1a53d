// TKxFileVerInfo and its component base. This test program carries the
// program's own version record (rhymell_embed_version_record), so a component
// that is never pointed elsewhere holds the product's values.
#include <unistd.h>

#include <QFile>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "tests/support/Throws.h"
#include "tests/verinfo/FixtureFiles.h"
#include "verinfo/KxFileVerInfo.h"
#include "verinfo/VersionRecord.h"

using namespace rhymell;

namespace {

using TValues = QMap<QString, QString>;

// The ten text properties, by name; FileName is checked apart.
TValues TextValues(const TKxFileVerInfo& info) {
  // Filled from PropertyNames() rather than a fixed list, so a property added to the component
  // joins every comparison by itself. The map sorts by name, so assignment order does not matter
  // when two results are compared.
  TValues values;
  for (const auto name : TKxFileVerInfo::PropertyNames())
    if (name != "FileName") values.insert(QString::fromUtf8(name), QString::fromStdString(info.Property(name)));
  return values;
}

// The ten text properties, all empty except those given.
TValues Expected(const TValues& filled) {
  TValues values;
  // A name missing from filled yields a null QString, which QCOMPARE treats as equal to an empty
  // one. A name in filled that is not a property name is dropped without a warning, so spell the
  // keys exactly.
  for (const auto name : TKxFileVerInfo::PropertyNames())
    if (name != "FileName") values.insert(QString::fromUtf8(name), filled.value(QString::fromUtf8(name)));
  return values;
}

// Records the order in which owned components go.
class TRecordingComponent : public TComponent {
 public:
  // The base constructor gets the owner, which from then on deletes this object. The log is held
  // by reference and must outlive the whole tree of components.
  TRecordingComponent(TComponent* owner, QStringList& log, QString name)
      : TComponent(owner), log_(log), name_(std::move(name)) {}
  // This body runs before the TComponent destructor, so the name is logged ahead of those of the
  // components this one still owns.
  ~TRecordingComponent() override { log_ << name_; }

 private:
  QStringList& log_;
  QString name_;
};

}  // namespace

class TestKxFileVerInfo : public QObject {
  Q_OBJECT

  fixtures::TFixtureFiles files_;

  // Numbers the copies so that no two tests share a file: "duplicate-key" is copied by two tests,
  // and each gets a path of its own. A test may therefore change its copy's permissions or section
  // without disturbing the others.
  int fixtureCopies_ = 0;

  // A new copy of the tiny program with the record of fixtures/<name>.verinfo.
  QString Fixture(const QString& name) {
    const QString path =
        files_.WithRecord(QString("%1-%2").arg(name).arg(++fixtureCopies_), fixtures::Description(name));
    // QVERIFY cannot be used in a function that returns a value, so a failure is only logged here
    // and an empty path goes back. Callers check it with VERIFY_FIXTURE before using it.
    if (path.isEmpty()) qWarning("%s", qPrintable(files_.LastError()));
    return path;
  }

 private slots:
  // When this check fails, Qt Test skips the remaining test functions, so none runs without a
  // working place for its files.
  void initTestCase() { QVERIFY(files_.IsValid()); }

  void newComponentHoldsTheProgramsOwnValues() {
    TKxFileVerInfo info(nullptr);
    // On Linux this link leads to the absolute path of the running executable, which gives an
    // expected value that does not come from the component's own code.
    QCOMPARE(QString::fromStdString(info.FileName()), QFile::symLinkTarget("/proc/self/exe"));
    QCOMPARE(info.ProductName(), std::string("Rhymell - Poetry Generator"));
    QCOMPARE(info.ProductVersion(), std::string("1.0.0.4"));
    QCOMPARE(info.CompanyName(), std::string(VERINFO_COMPANY_NAME));
    QCOMPARE(info.LegalTrademarks(), std::string("All Rights Reserved"));
    // The VERINFO_ macros must expand to string literals, since they are joined to their
    // neighbours at compile time.
    QCOMPARE(info.LegalCopyright(), std::string("Copyright (C) " VERINFO_COPYRIGHT_YEAR " " VERINFO_AUTHOR_NAME));
    QCOMPARE(info.FileDescription(), std::string("Rhymell - Poetry Generator"));
    QCOMPARE(info.FileVersion(), std::string("1.0.0.4"));
    QCOMPARE(info.InternalName(), std::string("Rhymell.exe"));
    QCOMPARE(info.OriginalFileName(), std::string("Rhymell"));
    // Just one word is looked for, so the rest of the comment text can be reworded without
    // touching this test.
    QVERIFY(info.Comments().find("freeware") != std::string::npos);
  }

  void recordsRead_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<TValues>("values");
    // The second block must not fill gaps left by the first: two values are given and the other
    // eight have to be empty.
    QTest::newRow("two blocks: the first only")
        << "two-blocks" << Expected({{"CompanyName", "First Block Company"}, {"ProductName", "First Block Product"}});
    // Keys in the record are matched without regard to letter case, while the values appear under
    // the component's own spelling of the property names.
    QTest::newRow("keys in other letter cases") << "lower-case-key"
                                                << Expected({{"LegalCopyright", "Copyright (C) 1999 Lower Case"},
                                                             {"ProductName", "Upper Case Product"},
                                                             {"LegalTrademarks", "Asked for as LegalTradeMarks"},
                                                             {"OriginalFileName", "Asked for as OriginalFilename"}});
    QTest::newRow("key stored three times: the first wins")
        << "duplicate-key" << Expected({{"ProductName", "First Product"}, {"CompanyName", "Only Company"}});
    // Nine of the ten values are present. The missing Comments must read as empty, not raise an
    // error or keep the program's own text.
    QTest::newRow("block without Comments") << "no-comments"
                                            << Expected({{"CompanyName", "No Comments Inc"},
                                                         {"FileDescription", "A record without comments"},
                                                         {"FileVersion", "3.0.0.1"},
                                                         {"ProductVersion", "3.0.0.1"},
                                                         {"InternalName", "quiet"},
                                                         {"OriginalFileName", "quiet.bin"},
                                                         {"LegalCopyright", "Copyright (C) 2001 Nobody"},
                                                         {"ProductName", "Quiet"},
                                                         {"LegalTrademarks", "None"}});
    QTest::newRow("values end at their first NUL")
        << "nul-in-value" << Expected({{"ProductName", "Cut"}, {"FileVersion", "1.0"}});
    // Here a record exists but holds no texts. That counts as valid and gives empty values, unlike
    // the damaged records further down, which raise.
    QTest::newRow("record without blocks") << "no-blocks" << Expected({});
  }
  void recordsRead() {
    QFETCH(QString, fixture);
    QFETCH(TValues, values);
    const QString path = Fixture(fixture);
    VERIFY_FIXTURE(files_, path);
    // The component starts with the program's own values, so the comparison below also fails if
    // anything from the previous file is left over.
    TKxFileVerInfo info(nullptr);
    info.SetFileName(path.toStdString());
    QCOMPARE(TextValues(info), values);
    QCOMPARE(QString::fromStdString(info.FileName()), path);
  }

  void filesWithoutARecordLeaveEveryValueEmpty_data() {
    using namespace fixtures::recipes;
    QTest::addColumn<fixtures::TRecipe>("recipe");
    QTest::newRow("missing file") << MissingFile();
    QTest::newRow("empty path") << Path("");
    QTest::newRow("text file") << TextFile("ProductName=Rhymell\n");
    QTest::newRow("ELF without the section") << ElfWithoutSection();
    QTest::newRow("ELF with an empty section") << ElfWithSection("");
  }
  void filesWithoutARecordLeaveEveryValueEmpty() {
    QFETCH(fixtures::TRecipe, recipe);
    const QString path = files_.Make(recipe, fixtures::TagAsFileName());
    VERIFY_MADE(files_);
    TKxFileVerInfo info(nullptr);  // starts with the program's own values
    info.SetFileName(path.toStdString());
    // None of these files raises an error: having no record is an ordinary result, and FileName
    // still takes the path it was given.
    QCOMPARE(TextValues(info), Expected({}));
    QCOMPARE(QString::fromStdString(info.FileName()), path);
  }

  void damagedRecordsRaiseWithEveryValueEmpty_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::newRow("truncated record") << QByteArray("VREC\x01");
    QTest::newRow("garbage") << QByteArray("\xff garbage");
  }
  void damagedRecordsRaiseWithEveryValueEmpty() {
    QFETCH(QByteArray, section);
    const QString path = files_.WithSection(fixtures::TagAsFileName(), section);
    VERIFY_FIXTURE(files_, path);
    TKxFileVerInfo info(nullptr);
    // The old values are cleared and the new path is kept even though the assignment throws. A
    // caller that catches the error therefore finds an empty component naming the damaged file,
    // not the previous file's values under a new name.
    VERIFY_THROWS_WITH(TNoVersionInfoError, info.SetFileName(path.toStdString()),
                       "File contains no version information");
    QCOMPARE(TextValues(info), Expected({}));
    QCOMPARE(QString::fromStdString(info.FileName()), path);
  }

  // A record that cannot be delivered is no record: no error, empty values.
  void unreadableFileHasNoRecord() {
    if (::geteuid() == 0) QSKIP("root reads every file; rhymell-cli's test covers this as another user");
    const QString path = Fixture("no-comments");
    VERIFY_FIXTURE(files_, path);
    // Removing every permission bit makes opening the file fail for an ordinary user. The fixture
    // holds nine filled values, so the empty result below shows that nothing was read.
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    TKxFileVerInfo info(nullptr);
    info.SetFileName(path.toStdString());
    QCOMPARE(TextValues(info), Expected({}));
  }

  // Every assignment reads the file again, also of the same path: a record
  // replaced in between shows.
  void samePathAssignedTwiceIsReadTwice() {
    const QString path = Fixture("duplicate-key");
    VERIFY_FIXTURE(files_, path);
    TKxFileVerInfo info(nullptr);
    info.SetFileName(path.toStdString());
    info.SetFileName(path.toStdString());
    QCOMPARE(info.ProductName(), std::string("First Product"));

    // The path stays the same while the record behind it changes. A shortcut that skipped the
    // reading when the name is unchanged would still report "First Product" below.
    QVERIFY2(files_.ReplaceSection(path, files_.Pack(fixtures::Description("two-blocks"))),
             qPrintable(files_.LastError()));
    info.SetFileName(path.toStdString());
    QCOMPARE(info.ProductName(), std::string("First Block Product"));
  }

  void writtenValuesGoWhenFileNameIsAssigned() {
    TKxFileVerInfo info(nullptr);
    info.SetProductName("Written");
    info.SetComments("Written");
    QCOMPARE(info.ProductName(), std::string("Written"));
    // Values set by hand live only until the next FileName assignment, which replaces them all,
    // here with nothing because this file yields no values.
    info.SetFileName(fixtures::BlankElf.toStdString());
    QCOMPARE(TextValues(info), Expected({}));

    info.SetProperty("ProductName", "Written by name");
    // Assigning FileName by name has the same effect as SetFileName, even with the value it
    // already has: the file is read again and the written ProductName is lost.
    info.SetProperty("FileName", info.FileName());
    QCOMPARE(info.ProductName(), std::string());
  }

  void propertiesByName() {
    const std::vector<std::string_view> declared = {
        "Comments",       "CompanyName",     "FileDescription",  "FileName",    "FileVersion",   "InternalName",
        "LegalCopyright", "LegalTrademarks", "OriginalFileName", "ProductName", "ProductVersion"};
    // The order is compared as well as the names, because vectors are equal only element by
    // element.
    QVERIFY(TKxFileVerInfo::PropertyNames() == declared);

    TKxFileVerInfo info(nullptr);
    for (const auto name : declared) {
      // Assigning FileName here would reread a file and wipe Comments, CompanyName and
      // FileDescription, which come before it in the list.
      if (name == "FileName") continue;
      info.SetProperty(name, "value of " + std::string(name));
    }
    // Each value carries its own property's name, so a name wired to the wrong getter or setter
    // shows up as a mismatch.
    QCOMPARE(info.Comments(), std::string("value of Comments"));
    QCOMPARE(info.CompanyName(), std::string("value of CompanyName"));
    QCOMPARE(info.FileDescription(), std::string("value of FileDescription"));
    QCOMPARE(info.FileVersion(), std::string("value of FileVersion"));
    QCOMPARE(info.InternalName(), std::string("value of InternalName"));
    QCOMPARE(info.LegalCopyright(), std::string("value of LegalCopyright"));
    QCOMPARE(info.LegalTrademarks(), std::string("value of LegalTrademarks"));
    QCOMPARE(info.OriginalFileName(), std::string("value of OriginalFileName"));
    QCOMPARE(info.ProductName(), std::string("value of ProductName"));
    QCOMPARE(info.ProductVersion(), std::string("value of ProductVersion"));
    QCOMPARE(info.Property("FileName"), info.FileName());

    // Property names must match exactly, so "productname" is refused although a record's keys may
    // be in any letter case. Reading and writing give the same message.
    for (const char* unknown : {"Version", "productname", ""}) {
      const QString message = QString("unknown property '%1'").arg(unknown);
      VERIFY_THROWS_WITH(std::invalid_argument, info.SetProperty(unknown, "x"), message);
      VERIFY_THROWS_WITH(std::invalid_argument, info.Property(unknown), message);
    }
  }

  // What the window's stored layout does: values assigned in declared order,
  // a design machine's FileName among them, then Loaded, then start-up points
  // the component at the program again.
  void storedLayoutThenStartUp() {
    TComponent window;
    // The window owns the component and deletes it at the end of the test, so there is no delete
    // here.
    auto* info = new TKxFileVerInfo(&window);
    const std::vector<std::pair<std::string_view, std::string>> stored = {
        {"CompanyName", "Design Co"},
        {"FileDescription", "Design description"},
        {"FileName", "/home/designer/projects/Rhymell.exe"},
        {"FileVersion", "0.9"},
        {"InternalName", "Design"},
        {"LegalCopyright", "Design copyright"},
        {"OriginalFileName", "Design.exe"},
        {"ProductName", "Design product"},
        {"ProductVersion", "0.9.0.0"},
    };
    for (const auto& [name, value] : stored) info->SetProperty(name, value);
    // CompanyName and FileDescription were assigned before FileName, whose assignment emptied
    // them. The six values stored after it survive. Comments and LegalTrademarks are not in the
    // stored list and stay empty.
    QCOMPARE(TextValues(*info), Expected({{"FileVersion", "0.9"},
                                          {"InternalName", "Design"},
                                          {"LegalCopyright", "Design copyright"},
                                          {"OriginalFileName", "Design.exe"},
                                          {"ProductName", "Design product"},
                                          {"ProductVersion", "0.9.0.0"}}));
    // Loaded must not read the file again, or the stored values would be lost at this point.
    info->Loaded();
    QCOMPARE(info->ProductName(), std::string("Design product"));

    info->SetFileName(ProgramFilePath());
    QCOMPARE(info->ProductName(), std::string("Rhymell - Poetry Generator"));
    QCOMPARE(info->FileVersion(), std::string("1.0.0.4"));
    QCOMPARE(info->Owner(), &window);
    QCOMPARE(window.ComponentCount(), std::size_t(1));
  }

  void ownerReleasesItsComponentsNewestFirst() {
    // Declared outside the block because the destructors still write to it while the owner goes
    // out of scope.
    QStringList log;
    {
      TComponent owner;
      new TRecordingComponent(&owner, log, "first");
      auto* second = new TRecordingComponent(&owner, log, "second");
      // Owned by second and not by owner, so it is left out of the count of three below and is
      // released through second.
      new TRecordingComponent(second, log, "inner");
      new TRecordingComponent(&owner, log, "third");
      auto* early = new TRecordingComponent(&owner, log, "early");
      delete early;  // leaves its owner, which must not release it again
      QCOMPARE(owner.ComponentCount(), std::size_t(3));
      // Components are indexed in order of creation, counting from zero, and removing early leaves
      // the positions before it unchanged.
      QCOMPARE(owner.Component(1), static_cast<TComponent*>(second));
    }
    // An owned component's own destructor runs before it releases what it owns.
    QCOMPARE(log, QStringList({"early", "third", "second", "inner", "first"}));
  }
};

// The guiless main creates a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestKxFileVerInfo)
#include "tst_KxFileVerInfo.moc"
