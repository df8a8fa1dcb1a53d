// The record's byte layout, its text description and the build time: the
// pure code shared by the build's writer, the reader and the fuzzer.
#include <QTest>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/Throws.h"
#include "tests/verinfo/FixtureFiles.h"
#include "verinfo/RecordDescription.h"
#include "verinfo/VersionRecord.h"

using namespace rhymell;

namespace {

using TBytes = std::vector<std::uint8_t>;

// Builds record bytes by hand, field by field, as docs/version-record.md lays
// them out, so that the tests pin the layout rather than echo the writer.
class TRawRecord {
 public:
  // Appends the characters alone, with neither a length nor a terminator. Because it takes a view,
  // a NUL inside the text is kept when the caller gives the length, as SmallRecord does for
  // "a\0b".
  TRawRecord& Text(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  // Low byte first, whatever the byte order of the machine: 1252 (0x04E4) is stored as E4 04. Bits
  // above the sixteenth are dropped silently, so callers must pass 65535 or less.
  TRawRecord& U16(std::uint32_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
    return *this;
  }
  // Four bytes, lowest first, so 0x11 becomes 11 00 00 00.
  TRawRecord& U32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
    return *this;
  }
  // A key is a 16-bit length followed by that many bytes. The length is taken from the text, so a
  // test that needs a false length writes U16 and Text separately, as the "key past the end" row
  // does.
  TRawRecord& Key(std::string_view key) { return U16(static_cast<std::uint32_t>(key.size())).Text(key); }
  // The two lengths differ in width: 16 bits for the key, 32 for the value. Entry("CompanyName",
  // "Quillworks") therefore takes 2 + 11 + 4 + 10 = 27 bytes.
  TRawRecord& Entry(std::string_view key, std::string_view value) {
    return Key(key).U32(static_cast<std::uint32_t>(value.size())).Text(value);
  }
  // Signature, layout 1, versions 1.2.3.4 and 5.6.7.8, flags 0x11, type 1.
  TRawRecord& Header() {
    // These fields take 4 + 2 + 16 + 4 + 4 = 30 bytes, so the translation count starts at offset
    // 30. The offsets expected in malformedRecordsAreRejected_data depend on this size.
    return Text("VREC").U16(1).U16(1).U16(2).U16(3).U16(4).U16(5).U16(6).U16(7).U16(8).U32(0x11).U32(1);
  }
  const TBytes& Bytes() const { return bytes_; }

 private:
  TBytes bytes_;
};

// One translation, and one block "000004E4" with two entries.
TBytes SmallRecord() {
  // Bytes() refers into the temporary builder, and returning by value copies the bytes out before
  // that builder is destroyed. The whole record is 94 bytes long.
  return TRawRecord()
      .Header()
      .U16(1)
      .U16(0)
      .U16(1252)
      .U16(1)
      .Key("000004E4")
      .U16(2)
      .Entry("CompanyName", "Quillworks")
      .Entry("Comments", std::string_view("a\0b", 3))
      .Bytes();
}

// The same content as SmallRecord, as a value instead of bytes. layoutIsAsDocumented compares the
// two in both directions, so a change to one needs the matching change to the other.
TVersionRecord SmallRecordValue() {
  TVersionRecord record;
  record.FileVersion = {1, 2, 3, 4};
  record.ProductVersion = {5, 6, 7, 8};
  record.Flags = VersionFlagDebug | VersionFlagSpecialBuild;
  record.FileType = FileTypeApplication;
  record.Translations = {{0, 1252}};
  // The explicit length 3 keeps the NUL and the "b" after it; built from the bare literal, the
  // string would end after "a". The record thus shows that values may hold a NUL, though keys may
  // not.
  record.Blocks = {{"000004E4", {{"CompanyName", "Quillworks"}, {"Comments", std::string("a\0b", 3)}}}};
  return record;
}

// The detail of the parse failure, or "parsed" when the bytes were accepted.
// Fails the calling test when the error's message is not the fixed text.
std::string ParseFailure(const TBytes& bytes) {
  const auto error = testing::Caught<TNoVersionInfoError>([&] { ParseVersionRecord(bytes); });
  if (!error) return "parsed";
  // A helper that returns a value cannot use QVERIFY, which returns from the enclosing function
  // without one. The wrong message is handed back as text instead, and the caller's own check has
  // to notice it.
  if (std::string(error->what()) != "File contains no version information")
    return "wrong message: " + std::string(error->what());
  return error->Detail();
}

// Takes the bytes by value, so the caller's record stays intact for the next row. at() throws on
// an offset past the end instead of writing there.
TBytes Changed(TBytes bytes, std::size_t at, std::uint8_t value) {
  bytes.at(at) = value;
  return bytes;
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name, which then runs once for each row.
class TestVersionRecord : public QObject {
  Q_OBJECT

 private slots:
  void layoutIsAsDocumented() {
    // Writing and parsing are each compared with independent data. A round trip alone would still
    // pass if the writer and the parser shared the same mistake about the layout.
    QVERIFY(SerializeVersionRecord(SmallRecordValue()) == SmallRecord());
    QVERIFY(ParseVersionRecord(SmallRecord()) == SmallRecordValue());
  }

  void programRecordHoldsTheProductValuesInStoredOrder() {
    const QByteArray text = fixtures::ReadAll(fixtures::ProgramDescription);
    QVERIFY2(!text.isEmpty(), qPrintable(fixtures::ProgramDescription));
    // The timestamp text is passed in, so the result does not depend on the clock. It has to come
    // back as the value of the BuildTimestamp entry below.
    const TVersionRecord record = ParseRecordDescription(text.toStdString(), "3/8/2026 8:00:00 PM");

    QVERIFY(record.FileVersion == TVersionNumber({1, 0, 0, 4}));
    QVERIFY(record.ProductVersion == TVersionNumber({1, 0, 0, 4}));
    QCOMPARE(record.Flags, 0u);
    QCOMPARE(record.FileType, FileTypeApplication);
    QVERIFY(record.Translations == std::vector<TTranslation>({{0, 1252}}));
    QCOMPARE(record.Blocks.size(), std::size_t(1));
    QCOMPARE(record.Blocks[0].Key, std::string("000004E4"));

    const std::string author = VERINFO_AUTHOR_NAME;
    // The order matters, since entries are compared by position. Adding an entry to the program's
    // description means adding it here at the same place, and one placed before Comments also
    // moves the index 9 used below.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"CompanyName", VERINFO_COMPANY_NAME},
        {"FileDescription", "Rhymell - Poetry Generator"},
        {"FileVersion", "1.0.0.4"},
        {"ProductVersion", "1.0.0.4"},
        {"InternalName", "Rhymell.exe"},
        {"OriginalFilename", "Rhymell"},
        {"LegalCopyright", "Copyright (C) " VERINFO_COPYRIGHT_YEAR " " + author},
        {"ProductName", "Rhymell - Poetry Generator"},
        {"LegalTrademarks", "All Rights Reserved"},
        {"Comments", ""},  // checked below
        {"Author", author},
        {"BuildType", "ReleaseBuild"},
        {"BuildTimestamp", "3/8/2026 8:00:00 PM"},
        {"InternalVersion", "1.0"},
        {"VersionControl", "git"},
    };
    const auto& entries = record.Blocks[0].Entries;
    QCOMPARE(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      QCOMPARE(entries[i].Key, expected[i].first);
      if (entries[i].Key != "Comments") QCOMPARE(entries[i].Value, expected[i].second);
    }
    // The freeware notice: one paragraph of about 394 characters.
    const std::string& notice = entries[9].Value;
    // A range of 381 to 409 characters leaves room for small changes of wording, while an empty or
    // badly cut notice still fails.
    QVERIFY2(notice.size() > 380 && notice.size() < 410, notice.c_str());
    QVERIFY(notice.find('\n') == std::string::npos);
    for (const char* part : {"freeware", "sold", "liability", "misuse", "documentation"})
      QVERIFY2(notice.find(part) != std::string::npos, part);

    // Unlike the small record, this one has real text of some length, so the round trip also
    // covers a value longer than 255 bytes, whose length needs more than one byte.
    QVERIFY(ParseVersionRecord(SerializeVersionRecord(record)) == record);
  }

  // The build's writer, run as the build runs it: same SOURCE_DATE_EPOCH,
  // same bytes.
  void packingIsReproducible() {
    fixtures::TFixtureFiles files;
    QVERIFY(files.IsValid());
    const QByteArray first = files.Pack(fixtures::ProgramDescription);
    QVERIFY2(!first.isEmpty(), qPrintable(files.LastError()));
    // The second run must give identical bytes. A time taken from the clock at each run could
    // differ between the two, and the check of BuildTimestamp below pins the time that was used.
    QCOMPARE(files.Pack(fixtures::ProgramDescription), first);
    const TVersionRecord record = ParseVersionRecord(TBytes(first.begin(), first.end()));
    QCOMPARE(FindValue(record.Blocks.at(0), "BuildTimestamp"), std::string_view("3/8/2026 8:00:00 PM"));
  }

  void everyTruncationIsRejected() {
    const TBytes whole = SmallRecord();
    // Sizes 0 to 93 of the 94 bytes are tried, so the cut falls inside each kind of field as well
    // as between fields. No shorter prefix may pass for a complete record.
    for (std::size_t size = 0; size < whole.size(); ++size) {
      const std::string failure = ParseFailure(TBytes(whole.begin(), whole.begin() + static_cast<long>(size)));
      // ParseFailure reports a wrong message as text too, so comparing with "parsed" alone would
      // let that case through. rfind with position 0 tests for the prefix.
      QVERIFY2(failure != "parsed" && failure.rfind("wrong message", 0) != 0,
               qPrintable(QString("cut to %1 bytes: %2").arg(size).arg(failure.c_str())));
    }
  }

  void malformedRecordsAreRejected_data() {
    QTest::addColumn<TBytes>("bytes");
    QTest::addColumn<QString>("detail");
    const TBytes small = SmallRecord();
    // The lambda's return type is deduced without the reference, so each call gives a fresh copy
    // of the builder. Returning the reference itself would leave it pointing at a destroyed
    // temporary.
    const auto header = [] { return TRawRecord().Header(); };
    QTest::newRow("empty") << TBytes() << "the record is empty";
    QTest::newRow("text") << TRawRecord().Text("CompanyName=Quillworks\n").Bytes() << "signature";
    QTest::newRow("signature") << Changed(small, 0, 'W') << "signature";
    // Offset 4 is the low byte of the layout number, right after the four signature characters, so
    // 1 becomes 2.
    QTest::newRow("layout version 2") << Changed(small, 4, 2) << "layout version 2";
    QTest::newRow("trailing byte") << TRawRecord().Header().U16(0).U16(0).U16(0).Bytes() << "2 bytes follow";
    // Two translations need 8 bytes, but only 6 follow the count, including the two meant for the
    // block count. The count itself must be reported, not a later read that runs out.
    QTest::newRow("translations past the end")
        << header().U16(2).U16(0).U16(1252).U16(0).Bytes() << "translation count 2";
    QTest::newRow("blocks past the end") << header().U16(0).U16(0xFFFF).Bytes() << "language block count 65535";
    QTest::newRow("entries past the end") << header().U16(0).U16(1).Key("0").U16(40).Bytes() << "entry count 40";
    // The key claims 50 bytes where 7 remain: the three of "Key" and a 32-bit length.
    QTest::newRow("key past the end") << header().U16(0).U16(1).Key("0").U16(1).U16(50).Text("Key").U32(0).Bytes()
                                      << "key at offset";
    QTest::newRow("value past the end") << header().U16(0).U16(1).Key("0").U16(1).Key("K").U32(4).Text("abc").Bytes()
                                        << "value at offset";
    // The largest 32-bit length, with nothing after it. Added to the offset in 32 bits it would
    // wrap round to a small number and seem to fit, so this row guards the bounds check against
    // overflow.
    QTest::newRow("value length near 4 GiB")
        << header().U16(0).U16(1).Key("0").U16(1).Key("K").U32(0xFFFFFFFF).Bytes() << "needs 4294967295 bytes";
    // The key starts at offset 34: 30 bytes of fixed fields, then two 16-bit counts. The offset
    // named is that of the key's length field, not of its text.
    QTest::newRow("empty block key") << header().U16(0).U16(1).Key("").U16(0).U16(0).Bytes()
                                     << "language block 1's key at offset 34 is empty";
    // Offset 39 is 34 plus 3 bytes for the block key "0" (length and one character) plus 2 for the
    // entry count.
    QTest::newRow("empty entry key") << header().U16(0).U16(1).Key("0").U16(1).Key("").U32(0).U16(0).Bytes()
                                     << "entry 1's key at offset 39 is empty";
    QTest::newRow("NUL in a key")
        << header().U16(0).U16(1).Key("0").U16(1).Key(std::string_view("K\0", 2)).U32(0).Bytes() << "holds a NUL";
  }
  void malformedRecordsAreRejected() {
    QFETCH(TBytes, bytes);
    QFETCH(QString, detail);
    const std::string failure = ParseFailure(bytes);
    // Only part of the detail is compared, so its wording may grow around the words and numbers in
    // the table.
    QVERIFY2(failure.find(detail.toStdString()) != std::string::npos, failure.c_str());
  }

  void recordWithoutBlocksIsARecord() {
    // The shortest valid record: 30 fixed bytes and two zero counts, 34 bytes in all. Both lists
    // may be empty.
    const TBytes bytes = TRawRecord().Header().U16(0).U16(0).Bytes();
    const TVersionRecord record = ParseVersionRecord(bytes);
    QVERIFY(record.Blocks.empty());
    QVERIFY(SerializeVersionRecord(record) == bytes);
  }

  void findValue_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("as stored") << "ProductName" << QByteArray("First");
    QTest::newRow("other case, first wins") << "PRODUCTNAME" << QByteArray("First");
    QTest::newRow("asked in another case") << "LegalTradeMarks" << QByteArray("TM");
    QTest::newRow("ends at NUL") << "Comments" << QByteArray("");
    QTest::newRow("empty value") << "CompanyName" << QByteArray("");
    QTest::newRow("absent") << "FileVersion" << QByteArray("");
    QTest::newRow("prefix of a key") << "Product" << QByteArray("");
    QTest::newRow("longer than a key") << "ProductNames" << QByteArray("");
  }
  void findValue() {
    QFETCH(QString, key);
    QFETCH(QByteArray, value);
    // The lower-case "productname" stands before "ProductName", so a request in either spelling
    // must find "First"; an exact match further on does not win. The part after the NUL is stored
    // but not returned. An absent key and an empty value give the same empty result, so FindValue
    // cannot tell them apart.
    const TLanguageBlock block{"000004E4",
                               {{"productname", std::string("First\0Hidden", 12)},
                                {"ProductName", "Second"},
                                {"LegalTrademarks", "TM"},
                                {"Comments", std::string("\0x", 2)},
                                {"CompanyName", ""}}};
    QCOMPARE(QByteArray::fromStdString(std::string(FindValue(block, key.toStdString()))), value);
  }

  void writerRefusesWhatCannotBeStored_data() {
    QTest::addColumn<TVersionRecord>("record");
    QTest::addColumn<QString>("message");
    TVersionRecord emptyBlockKey;
    emptyBlockKey.Blocks = {{"", {}}};
    TVersionRecord emptyKey;
    emptyKey.Blocks = {{"000004E4", {{"", "v"}}}};
    TVersionRecord nulKey;
    nulKey.Blocks = {{"000004E4", {{std::string("Ab\0c", 4), "v"}}}};
    TVersionRecord tooManyEntries;
    // One more than a 16-bit count can hold. Cut to 16 bits, 65536 would be written as 0 and the
    // entries lost without notice.
    tooManyEntries.Blocks = {{"000004E4", std::vector<TVersionEntry>(65536, {"K", ""})}};
    QTest::newRow("empty block key") << emptyBlockKey << "language block 1's key is empty";
    QTest::newRow("empty key") << emptyKey << "language block 1, entry 1's key is empty";
    QTest::newRow("NUL in key") << nulKey << "entry 1's key 'Ab\\0...' holds a NUL";
    QTest::newRow("too many entries") << tooManyEntries << "entry count 65536 does not fit in 16 bits";
  }
  void writerRefusesWhatCannotBeStored() {
    QFETCH(TVersionRecord, record);
    QFETCH(QString, message);
    VERIFY_THROWS_CONTAINING(std::invalid_argument, SerializeVersionRecord(record), message);
  }

  void descriptionWithEveryDirective() {
    // Mixes CRLF and LF line ends, a leading tab, a double space, and decimal and hexadecimal
    // numbers; none of these may change the result.
    const std::string text =
        "# a comment\r\n"
        "\n"
        "fileversion 1.2.3.65535\r\n"
        "productversion  0.0.0.0\n"
        "\tflags 0x1F\n"
        "filetype 2\n"
        "translation 0x0409 1252\n"
        "translation 0 0x4E4\n"
        "block \"000004E4\"\n"
        "value \"Esc\\\"apes\" \"\\\\ \\n\\t\\0\\x41\\xfF\"\n"
        "timestamp \"Built\"\n"
        "value \"Empty\" \"\"\n"
        "block \"040904E4\"\n";
    TVersionRecord expected;
    expected.FileVersion = {1, 2, 3, 65535};
    expected.ProductVersion = {0, 0, 0, 0};
    expected.Flags = 0x1F;
    expected.FileType = FileTypeSharedLibrary;
    expected.Translations = {{0x0409, 1252}, {0, 1252}};
    // The escapes give seven bytes: backslash, space, line feed, tab, NUL, "A" (0x41) and 0xFF,
    // hence the explicit length. The timestamp directive becomes an ordinary entry at its place
    // between the two values, and a block may end without entries.
    expected.Blocks = {
        {"000004E4", {{"Esc\"apes", std::string("\\ \n\t\0A\xff", 7)}, {"Built", "when"}, {"Empty", ""}}},
        {"040904E4", {}}};
    QVERIFY(ParseRecordDescription(text, "when") == expected);
  }

  void descriptionMistakes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("three-part version") << "fileversion 1.0.0"
                                        << "line 1: '1.0.0' is not a version";
    // Version parts are decimal only, although flags and translation accept 0x numbers in the test
    // above.
    QTest::newRow("hexadecimal version part") << "fileversion 0x1.0.0.4"
                                              << "line 1: '0x1.0.0.4' is not a version";
    QTest::newRow("hexadecimal version part, capital X") << "productversion 1.0X1.0.4"
                                                         << "line 1: '1.0X1.0.4' is not a version";
    QTest::newRow("signed version part") << "fileversion 1.+0.0.4"
                                         << "line 1: '1.+0.0.4' is not a version";
    QTest::newRow("version part too big") << "productversion 1.0.0.65536"
                                          << "line 1: '1.0.0.65536' is not a version";
    // The second line has the same value as the first and is still refused. Blank lines count in
    // the line numbers, as do comment lines in the next row.
    QTest::newRow("version given twice") << "fileversion 1.0.0.4\n\nfileversion 1.0.0.4"
                                         << "line 3: fileversion is given again (first on line 1)";
    QTest::newRow("value before block") << "# none yet\nvalue \"A\" \"B\""
                                        << "line 2: value comes before any block";
    // Columns count from 1: value takes 1 to 5, "A" with its quotes 7 to 9, and the open quote
    // stands at 11.
    QTest::newRow("unterminated text") << "block \"1\"\nvalue \"A\" \"open"
                                       << "line 2: the text starting at column 11";
    QTest::newRow("unknown escape") << "block \"1\"\nvalue \"A\" \"\\q\""
                                    << "line 2: unknown escape '\\q'";
    QTest::newRow("short \\x") << "block \"1\"\nvalue \"A\" \"\\x4\""
                               << "line 2: \\x needs two hexadecimal digits";
    QTest::newRow("unknown directive") << "frobnicate 1"
                                       << "line 1: unknown directive 'frobnicate'";
    QTest::newRow("missing code page") << "translation 0"
                                       << "line 1: translation takes two numbers";
    // 0x100000000 is 2 to the power of 32, the first number too large for the 32-bit flags field.
    QTest::newRow("flags over 32 bits") << "flags 0x100000000"
                                        << "line 1: '0x100000000' is not a flags value";
    QTest::newRow("unquoted key") << "block \"1\"\nvalue Key \"v\""
                                  << "line 2: value takes a quoted key";
    QTest::newRow("empty block key") << "block \"\""
                                     << "line 1: the block key is empty";
    QTest::newRow("NUL in key") << "block \"1\"\nvalue \"K\\0\" \"v\""
                                << "line 2: the key holds a NUL";
    QTest::newRow("text first") << "\"CompanyName\" \"Q\""
                                << "line 1: a line must start with a directive";
    QTest::newRow("text glued to a word") << "block \"1\"x"
                                          << "line 1: text directly after a closing";
  }
  void descriptionMistakes() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    VERIFY_THROWS_CONTAINING(TDescriptionError, ParseRecordDescription(text.toStdString(), ""), message);
  }

  void buildTimestamps_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    // The expected texts are in UTC, so the result must not follow the time zone of the machine.
    // On the 12-hour clock, hour 0 is written 12 AM and hour 12 is 12 PM; 46800 seconds is hour
    // 13, written 1.
    QTest::newRow("epoch is midnight, 12 AM") << qint64(0) << "1/1/1970 12:00:00 AM";
    QTest::newRow("one second before noon") << qint64(43199) << "1/1/1970 11:59:59 AM";
    QTest::newRow("noon is 12 PM") << qint64(43200) << "1/1/1970 12:00:00 PM";
    QTest::newRow("1 PM") << qint64(46800) << "1/1/1970 1:00:00 PM";
    QTest::newRow("evening, two-digit month") << qint64(1765838645) << "12/15/2025 10:44:05 PM";
    QTest::newRow("leap day") << qint64(1709164800) << "2/29/2024 12:00:00 AM";
    QTest::newRow("last of 9999") << qint64(253402300799) << "12/31/9999 11:59:59 PM";
  }
  void buildTimestamps() {
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatBuildTimestamp(seconds)), text);
  }

  void buildTimestampOutOfRange() {
    // These two values lie just outside the accepted range, whose ends, 0 and 253402300799, are
    // rows of the table above.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, FormatBuildTimestamp(-1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, FormatBuildTimestamp(253402300800));
  }

  void buildTimeFromSourceDateEpoch_data() {
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("value");
    // The mark -1 cannot be mistaken for a real result, since negative times are themselves
    // rejected.
    QTest::addColumn<qint64>("expected");  // -1: rejected
    QTest::newRow("unset: now") << false << "" << qint64(1234);
    QTest::newRow("empty: now") << true << "" << qint64(1234);
    QTest::newRow("zero") << true << "0" << qint64(0);
    // 1773000000 is 3/8/2026 8:00:00 PM in UTC, the timestamp that packingIsReproducible expects.
    QTest::newRow("seconds") << true << "1773000000" << qint64(1773000000);
    QTest::newRow("negative") << true << "-1" << qint64(-1);
    QTest::newRow("hexadecimal") << true << "0x10" << qint64(-1);
    QTest::newRow("space") << true << " 5" << qint64(-1);
    QTest::newRow("after 9999") << true << "253402300800" << qint64(-1);
    QTest::newRow("huge") << true << "99999999999999999999999" << qint64(-1);
  }
  void buildTimeFromSourceDateEpoch() {
    QFETCH(bool, set);
    QFETCH(QString, value);
    QFETCH(qint64, expected);
    const std::string text = value.toStdString();
    // The optional holds only a view of the text, so the string must be a named variable that
    // outlives the calls below. Unset and empty are separate inputs, but both fall back to the
    // second argument, 1234.
    const auto epoch = set ? std::optional<std::string_view>(text) : std::nullopt;
    if (expected < 0) {
      // The message must quote the rejected value exactly, including the leading space of " 5". A
      // number too large for 64 bits is refused with the same exception type as malformed text.
      VERIFY_THROWS_CONTAINING(std::invalid_argument, BuildTime(epoch, 1234), "'" + value + "'");
    } else {
      QCOMPARE(BuildTime(epoch, 1234), expected);
    }
  }
};

QTEST_GUILESS_MAIN(TestVersionRecord)
#include "tst_VersionRecord.moc"
