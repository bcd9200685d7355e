// The tag level: reading ASCII DXF into records, writing back byte for byte, the
// errors for files that are no ASCII DXF or break its nesting, reading from a device
// that gives a few bytes at a time, and the style of tags an edit writes.

#include "common/trickledevice.h"
#include "dxf/dxfchanges.h"
#include "dxf/dxferror.h"
#include "dxf/dxffile.h"

#include <QtTest>

using namespace cad;

namespace {

// "0\nSECTION\n..." from tags given as code/value lines joined by `eol`.
QByteArray dxf(const QList<QByteArray>& lines, const QByteArray& eol = "\n")
{
    // The last line gets an ending too. Rows that need a file without one spell out the bytes or
    // chop them off.
    return lines.join(eol) + eol;
}

// Four records with the ids 0 to 3: SECTION, TEXT, ENDSEC and EOF. Several tests rely on TEXT
// being record 1, with the string as tag 5 and the padded integer as tag 6, so a line added here
// shifts their numbers.
const QList<QByteArray> kSmall = {"  0", "SECTION", "  2", "ENTITIES", "  0", "TEXT", "  5", "2A",
                                  "  8", "0",       " 10", "1.5",      " 20", "2",    "  1", "Hello",
                                  " 72", "     1",  "  0", "ENDSEC",   "  0", "EOF"};

}  // namespace

// Tests DxfFile below the level of entities, as records made of tags. Most slots parse bytes built
// by dxf() and compare what toBytes() returns, so that spacing and line endings count as well as
// values. Broken input is checked by its full message and line number. Edits are made on record
// ids, which stay valid while records are replaced, inserted, erased and brought back by swapping
// changes.
class TestDxfFile : public QObject {
    Q_OBJECT

private slots:
    void writesBackByteForByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("LF") << dxf(kSmall);
        QTest::newRow("CRLF") << dxf(kSmall, "\r\n");
        QTest::newRow("mixed endings") << QByteArray("0\r\nSECTION\n2\r\nENTITIES\n0\nENDSEC\r\n0\r\nEOF\n");
        QTest::newRow("no line ending after EOF") << QByteArray("  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF");
        // What follows 0/EOF is no longer read as tags but must still be written back.
        QTest::newRow("data after EOF") << dxf(kSmall) + "\x01 trailing junk\n\n";
        QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + dxf(kSmall);
        QTest::newRow("comment first") << dxf(
            {"999", "made by hand", "  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC", "  0", "EOF"});
        // An empty value line is a valid value, and spaces around a value are kept as part of it.
        QTest::newRow("blank values, spaces kept")
            << dxf({"0", "SECTION", "2", "ENTITIES", "0", "TEXT", "1", "", "7", "  two  ", "0", "ENDSEC", "0", "EOF"});
    }
    void writesBackByteForByte()
    {
        QFETCH(QByteArray, bytes);
        const DxfFile file = DxfFile::parse(bytes, QStringLiteral("t.dxf"));
        QCOMPARE(file.toBytes(), bytes);
        // Parsing alone must not mark the file as modified.
        QVERIFY(!file.isModified());
    }

    // Messages start with the file name and, where a place is known, a line number counted from 1.
    // For a tag this is the line of its group code, not of its value.
    void refusesWhatIsNoAsciiDxf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << "t.dxf: ファイルが空です。";
        QTest::newRow("blank") << QByteArray(" \n\r\n") << "t.dxf: ファイルが空です。";
        // The length is given because the bytes hold NULs: 20 for the signature line, 4 behind it
        // and 7 for SECTION make 31.
        QTest::newRow("binary DXF") << QByteArray(
            "AutoCAD Binary DXF\r\n\x1a\x00\x00\x00SECTION",
            31) << "t.dxf: バイナリ DXF には対応していません。図面を ASCII DXF で保存してください。";
        QTest::newRow("DWG") << QByteArray("AC1032\x00\x00\x00\x00\x00", 11)
                             << "t.dxf: DXF ファイルではなく DWG 図面です。";
        QTest::newRow("text file")
            << QByteArray("Hello world\n")
            << "t.dxf: 1 行目: 「Hello world」はグループコードではありません。DXF ファイルでないか、壊れています。";
        QTest::newRow("bad code at line 5")
            << dxf({"0", "SECTION", "2", "ENTITIES", "x1", "y"})
            << "t.dxf: 5 行目: 「x1」はグループコードではありません。DXF ファイルでないか、壊れています。";
        // 2000 is a number but lies outside the range of group codes, so it is refused just like
        // letters.
        QTest::newRow("code out of range")
            << dxf({"0", "SECTION", "2000", "y"})
            << "t.dxf: 3 行目: 「2000」はグループコードではありません。DXF ファイルでないか、壊れています。";
        QTest::newRow("code without value")
            << QByteArray("0\nSECTION\n2\nENTITIES\n0\n")
            << "t.dxf: 5 行目: グループコード 0 に値がありません。ファイルが途中で切れています。";
        QTest::newRow("no EOF") << dxf({"0", "SECTION", "2", "ENTITIES", "0", "TEXT", "1", "cut here"})
                                << "t.dxf: 9 行目: ファイルが 0/EOF で終わっていません。途中で切れています。";
        QTest::newRow("control characters and length of a bad line")
            << dxf({"0", "SECTION", "\x1b]0;title\x07" + QByteArray(100, 'x')})
            << "t.dxf: 3 行目: "
               "「\\u001B]0;title\\u0007xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…」はグループコードではありません。DXF "
               "ファイルでないか、壊れています。";
        QTest::newRow("section without ENDSEC")
            << dxf({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "0", "SECTION", "2", "ENTITIES", "0",
                    "ENDSEC", "0", "EOF"})
            << "t.dxf: 9 行目: 1 行目からのセクションが ENDSEC で閉じられないうちに、次の SECTION が始まっています。";
        QTest::newRow("nested section")
            << dxf({"0", "SECTION", "2", "ENTITIES", "0", "SECTION", "2", "BLOCKS", "0", "ENDSEC", "0", "ENDSEC", "0",
                    "EOF"})
            << "t.dxf: 5 行目: 1 行目からのセクションが ENDSEC で閉じられないうちに、次の SECTION が始まっています。";
        QTest::newRow("section open at EOF")
            << dxf({"0", "SECTION", "2", "ENTITIES", "0", "EOF"})
            << "t.dxf: 5 行目: 1 行目からのセクションが ENDSEC で閉じられないうちに、ファイルが終わっています。";
        QTest::newRow("ENDSEC without SECTION")
            << dxf({"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "ENDSEC", "0", "EOF"})
            << "t.dxf: 7 行目: ENDSEC の前に SECTION がありません。";
        QTest::newRow("block without ENDBLK")
            << dxf({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "A", "0", "BLOCK", "2", "B", "0", "ENDBLK", "0",
                    "ENDSEC", "0", "EOF"})
            << "t.dxf: 9 行目: 5 行目からのブロックが ENDBLK で閉じられないうちに、次の BLOCK が始まっています。";
        QTest::newRow("block open at ENDSEC")
            << dxf({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "A", "0", "ENDSEC", "0", "EOF"})
            << "t.dxf: 9 行目: 5 行目からのブロックが ENDBLK で閉じられないうちに、セクションが終わっています。";
        QTest::newRow("ENDBLK without BLOCK")
            << dxf({"0", "SECTION", "2", "BLOCKS", "0", "ENDBLK", "0", "ENDSEC", "0", "EOF"})
            << "t.dxf: 5 行目: ENDBLK の前に BLOCK がありません。";
        // Two strings in one TEXT would leave open which one an edit should change. Both lines are
        // named, 13 for the second and 9 for the first.
        QTest::newRow("TEXT with two strings")
            << dxf({"0", "SECTION", "2", "ENTITIES", "0", "TEXT", "8", "0", "1", "one", "10", "0", "1", "two", "0",
                    "ENDSEC", "0", "EOF"})
            << "t.dxf: 13 行目: TEXT に文字列（グループ 1）が 2 つあります。1 つ目は 9 行目です。";
        // The group is still open when the next record begins. The line reported is the one that
        // opened it, 7, and not the one where the record ends.
        QTest::newRow("unclosed group") << dxf(
            {"0", "SECTION", "2", "ENTITIES", "0", "TEXT", "102", "{ACAD_REACTORS", "330", "1F", "1", "inside?", "0",
             "ENDSEC", "0",
             "EOF"}) << "t.dxf: 7 行目: アプリケーション グループ「{ACAD_REACTORS」が 102「}」で閉じられていません。";
        // Groups do not nest. The second opening comes while the first is still open, so the first
        // is reported, although a closing brace follows later.
        QTest::newRow("group opened inside a group")
            << dxf({"0", "SECTION", "2", "OBJECTS", "0", "DICTIONARY", "102", "{ACAD_REACTORS", "102",
                    "{ACAD_XDICTIONARY", "360", "2", "102", "}", "0", "ENDSEC", "0", "EOF"})
            << "t.dxf: 7 行目: アプリケーション グループ「{ACAD_REACTORS」が 102「}」で閉じられていません。";
        QTest::newRow("group unclosed at the subclass marker")
            << dxf({"0",   "SECTION", "2",   "OBJECTS",     "0",   "XRECORD", "5", "1A",     "102", "{ACAD_REACTORS",
                    "330", "1F",      "100", "AcDbXrecord", "280", "1",       "0", "ENDSEC", "0",   "EOF"})
            << "t.dxf: 9 行目: アプリケーション グループ「{ACAD_REACTORS」が 102「}」で閉じられていません。";
    }
    void refusesWhatIsNoAsciiDxf()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        try {
            DxfFile::parse(bytes, QStringLiteral("t.dxf"));
            QFAIL("no error");
        } catch (const DxfError& error) {
            QCOMPARE(error.message(), message);
        }
    }

    void acceptsWhatTheNestingAllows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Group code 1 occurs three times, but inside an application group and after 1001 it is
        // not the entity's string. One real string remains, so the record is accepted.
        QTest::newRow("strings in a group and in extended data")
            << dxf({"0",        "SECTION", "2", "ENTITIES", "0",      "TEXT",   "102", "{APP", "1",
                    "in group", "102",     "}", "1",        "string", "1001",   "APP", "1000", "x",
                    "1002",     "{",       "1", "more",     "0",      "ENDSEC", "0",   "EOF"});
        // As AutoCAD writes them: after the subclass marker, 102 is the record's own data.
        QTest::newRow("102 as data of an XRECORD")
            << dxf({"0",       "SECTION",     "2",           "OBJECTS",     "0",
                    "XRECORD", "5",           "1A",          "102",         "{ACAD_REACTORS",
                    "330",     "1F",          "102",         "}",           "330",
                    "1F",      "100",         "AcDbXrecord", "280",         "1",
                    "102",     "{ATTRRECORD", "341",         "1B",          "2",
                    "TAG",     "102",         "ATTRRECORD}", "102",         "{ATTRRECORD",
                    "341",     "1C",          "102",         "ATTRRECORD}", "0",
                    "ENDSEC",  "0",           "EOF"});
        // A 100 inside a group does not end the part of the record where groups are checked. The
        // one after the closing brace does, and from there on 102 is plain data that needs no
        // closing partner.
        QTest::newRow("a subclass marker inside a group")
            << dxf({"0",   "SECTION", "2",   "OBJECTS",     "0",   "XRECORD",     "102", "{APP",   "100", "inside",
                    "102", "}",       "100", "AcDbXrecord", "102", "{ATTRRECORD", "0",   "ENDSEC", "0",   "EOF"});
    }
    void acceptsWhatTheNestingAllows()
    {
        QFETCH(QByteArray, bytes);
        // Acceptance means more than no exception: the bytes must come back unchanged as well.
        QCOMPARE(DxfFile::parse(bytes, QStringLiteral("t.dxf")).toBytes(), bytes);
    }

    void readsFromADeviceInPieces_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("chunk");
        // At one byte per read, CR and LF arrive separately, so the reader must join them again
        // across two pieces.
        QTest::newRow("CRLF a byte at a time") << dxf(kSmall, "\r\n") << qint64(1);
        QTest::newRow("CRLF three bytes at a time") << dxf(kSmall, "\r\n") << qint64(3);
        QTest::newRow("no line ending after EOF")
            << QByteArray("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF") << qint64(2);
        // Each piece once scanned: a line read again at every piece would take the square of
        // its length, and this one would not be read in hours.
        QTest::newRow("one long line in small pieces")
            << dxf({"0", "SECTION", "2", "ENTITIES", "999", QByteArray(16 << 20, 'x'), "0", "ENDSEC", "0", "EOF"})
            << qint64(16);
    }
    void readsFromADeviceInPieces()
    {
        QFETCH(QByteArray, bytes);
        // The long row has a line of 16 MiB in pieces of 16 bytes, which makes over a million
        // reads for a single line.
        QFETCH(qint64, chunk);
        TrickleDevice device(bytes, chunk);
        const DxfFile file = DxfFile::read(device, QStringLiteral("t.dxf"));
        QVERIFY(file.toBytes() == bytes);
        // The style must be found from pieces just as from a whole buffer.
        QCOMPARE(file.style().lineEnding, bytes.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n"));
    }

    void findsTheStyleOfTheFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("padCodes");
        QTest::addColumn<bool>("padIntegers");
        QTest::addColumn<QByteArray>("lineEnding");
        // The small drawing writes its codes three wide and its integer six wide, so both kinds of
        // padding are detected.
        QTest::newRow("AutoCAD") << dxf(kSmall, "\r\n") << true << true << QByteArray("\r\n");
        QTest::newRow("plain") << dxf(
            {"0", "SECTION", "2", "ENTITIES", "0", "TEXT", "72", "1", "0", "ENDSEC", "0", "EOF"})
                               << false << false << QByteArray("\n");
        // One line ends in CRLF and seven in LF. The more frequent ending sets the style, not the
        // first one met.
        QTest::newRow("mostly LF") << QByteArray("0\r\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n") << false << false
                                   << QByteArray("\n");
    }
    void findsTheStyleOfTheFile()
    {
        QFETCH(QByteArray, bytes);
        const DxfFile file = DxfFile::parse(bytes, QStringLiteral("t.dxf"));
        QTEST(file.style().padCodes, "padCodes");
        QTEST(file.style().padIntegers, "padIntegers");
        QTEST(file.style().lineEnding, "lineEnding");
    }

    void splitsIntoRecords()
    {
        const DxfFile file = DxfFile::parse(dxf(kSmall, "\r\n"), QStringLiteral("t.dxf"));
        QList<QByteArray> types;
        // Records form a chain that is followed with next() until a negative id marks its end.
        for (RecordId id = file.first(); id >= 0; id = file.next(id))
            types << file.type(id).toByteArray();
        QCOMPARE(types, (QList<QByteArray>{"SECTION", "TEXT", "ENDSEC", "EOF"}));
        const DxfTags tags = file.tags(1);
        QCOMPARE(tags.size(), size_t(7));
        QCOMPARE(tags[5].code, 1);
        QCOMPARE(tags[5].value(), QByteArrayView("Hello"));
        QCOMPARE(tags[5].line, 16);
        // value() keeps the padding of the file and trimmed() drops it, so a caller that compares
        // numbers or handles needs the latter.
        QCOMPARE(tags[6].value(), QByteArrayView("     1"));
        QCOMPARE(tags[6].trimmed(), QByteArrayView("1"));
        QCOMPARE(tags[6].lineEnding(), QByteArrayView("\r\n"));
        QCOMPARE(file.line(1), 5);
    }

    void editsTouchOnlyTheirRecords()
    {
        DxfFile file = DxfFile::parse(dxf(kSmall, "\r\n"), QStringLiteral("t.dxf"));
        DxfTags tags = file.tags(1);
        setTagValue(tags[5], "Bye");
        // The old tag is passed along as a pattern, so the new number fills the same width as the
        // one it replaces.
        setTagValue(tags[6], formatInteger(72, 2, file.style(), &tags[6]));
        // With no old tag to follow, code and value take the file's style: a space before 73 and
        // five before the 3.
        tags.push_back(makeTag(73, formatInteger(73, 3, file.style()), file.style()));
        file.replace(1, tags);
        // The copy takes the tags as edited above and is placed before its source is erased, so it
        // stands in the source's position afterwards.
        const RecordId copy = file.insertAfter(1, file.tags(1));
        file.erase(1);
        QVERIFY(file.isModified());
        // next() steps over the erased record 1 and goes from SECTION straight to the copy.
        QCOMPARE(file.next(0), copy);
        QCOMPARE(
            file.toBytes(),
            dxf({"  0", "SECTION", "  2", "ENTITIES", "  0", "TEXT",   "  5", "2A",     "  8", "0",      " 10", "1.5",
                 " 20", "2",       "  1", "Bye",      " 72", "     2", " 73", "     3", "  0", "ENDSEC", "  0", "EOF"},
                "\r\n"));
    }

    void undoesAndRedoesEdits_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("LF") << dxf(kSmall);
        // Chopping two bytes removes the last CRLF, so the value line of EOF has no ending.
        QTest::newRow("CRLF, no line ending after EOF") << dxf(kSmall, "\r\n").chopped(2);
    }
    void undoesAndRedoesEdits()
    {
        // Two rounds of edits of the same records, each kept apart: every record changed,
        // added or erased comes back as it was, edited ones included, and goes again.
        QFETCH(QByteArray, bytes);
        DxfFile file = DxfFile::parse(bytes, QStringLiteral("t.dxf"));
        const RecordId text = 1;
        const RecordId last = file.size() - 1;  // 0/EOF
        // One round changes the TEXT, replaces the EOF record by its own tags, and inserts a copy
        // behind the TEXT. It returns the id of the new record.
        const auto edit = [&](QByteArrayView string) {
            DxfTags tags = file.tags(text);
            setTagValue(tags[5], string);
            file.replace(text, tags);
            file.replace(last, file.tags(last));  // its value line may lack an ending
            return file.insertAfter(text, tags);
        };
        DxfChanges first;
        file.recordChanges(&first);
        edit("one");
        const RecordId copy = edit("two");
        const QByteArray afterFirst = file.toBytes();
        DxfChanges second;
        // From here on changes go to the second set, and the first keeps what was recorded until
        // now. Each set thus undoes its own round.
        file.recordChanges(&second);
        edit("three");
        file.erase(copy);
        file.erase(text);
        const QByteArray afterSecond = file.toBytes();
        file.recordChanges(nullptr);
        // The list has records in the order they were first touched. TEXT and EOF were replaced
        // twice but are named once, and the two copies have consecutive ids.
        QCOMPARE(first.records(), (std::vector<RecordId>{text, last, copy - 1, copy}));  // each once

        // Undoing goes backwards, the second set before the first, since each set holds the state
        // just before its own round.
        file.swapChanges(second);
        QCOMPARE(file.toBytes(), afterFirst);
        QVERIFY(!file.isErased(text) && !file.isErased(copy));
        file.swapChanges(first);
        QCOMPARE(file.toBytes(), bytes);
        // Undoing an insertion leaves the id in existence but marks the record erased, so that a
        // redo can bring it back under the same id.
        QVERIFY(file.isErased(copy));  // a record added no longer exists
        QCOMPARE(file.next(0), text);
        // After a swap the set holds the state that was replaced, so the same call now redoes.
        // Redoing runs forwards, the first set before the second.
        file.swapChanges(first);
        QCOMPARE(file.toBytes(), afterFirst);
        file.swapChanges(second);
        QCOMPARE(file.toBytes(), afterSecond);
    }

    void formatsValues_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("zero") << formatReal(0) << QByteArray("0.0");
        // Negative zero loses its sign, so it is written like an ordinary zero.
        QTest::newRow("negative zero") << formatReal(-0.0) << QByteArray("0.0");
        QTest::newRow("whole") << formatReal(-25) << QByteArray("-25.0");
        // The sum is not exactly 0.3. The fewest digits that read back as the same double are
        // written, here seventeen.
        QTest::newRow("shortest") << formatReal(0.1 + 0.2) << QByteArray("0.30000000000000004");
        QTest::newRow("long") << formatReal(2119.039179846062) << QByteArray("2119.039179846062");
        QTest::newRow("huge") << formatReal(1e20) << QByteArray("1e+20");
        QTest::newRow("integer plain") << formatInteger(72, 2, DxfStyle{}) << QByteArray("2");
        QTest::newRow("integer padded") << formatInteger(72, 2, DxfStyle{true, true, "\n"}) << QByteArray("     2");
        // The padded width depends on the group code: code 90 gets a wider field than the six
        // places of code 72.
        QTest::newRow("32-bit padded") << formatInteger(90, 4, DxfStyle{true, true, "\n"}) << QByteArray("        4");
        QTest::newRow("handle upper") << formatHandle(0x3a, "2F", false) << QByteArray("3A");
        QTest::newRow("handle lower") << formatHandle(0x3a, "2f", true) << QByteArray("3a");
        // The sample 20 has no letters to copy the case from, so the flag decides and 0x3A becomes
        // 3a.
        QTest::newRow("handle digits, file lower") << formatHandle(0x3a, "20", true) << QByteArray("3a");
        // The sample is seven digits wide, so 3A is filled with zeros to seven.
        QTest::newRow("handle zero-padded") << formatHandle(0x3a, "0000020", false) << QByteArray("000003A");
    }
    void formatsValues()
    {
        QFETCH(QByteArray, text);
        QTEST(text, "expected");
    }

    void readsNumbers()
    {
        // Outer spaces, a plus sign and an exponent are accepted; a decimal comma and nan give no
        // value instead of a partly read one.
        QCOMPARE(parseReal(" 1.5E+2 "), 150.0);
        QCOMPARE(parseReal("+2"), 2.0);
        QVERIFY(!parseReal("1,5"));
        QVERIFY(!parseReal("nan"));
        QCOMPARE(parseInteger("     2"), 2);
        // An integer must be written as one. 2.0 is refused, not rounded.
        QVERIFY(!parseInteger("2.0"));
        QCOMPARE(parseHandle("7c5"), 0x7c5u);
        // Sixteen F digits are the largest handle that fits 64 bits. One digit more must give no
        // value, because a wrapped result could equal the handle of another record.
        QCOMPARE(parseHandle("FFFFFFFFFFFFFFFF"), ~uint64_t(0));
        QVERIFY(!parseHandle("10000000000000000"));
        QVERIFY(!parseHandle("ARCHTICK"));
    }
};

QTEST_GUILESS_MAIN(TestDxfFile)
#include "tst_dxffile.moc"
