// TEXT entities on their tags: alignment codes and 72/73, where missing tags go (73
// after the second AcDbText marker from R13 on), moves that keep 10 and 11 together,
// string checks, and edited tags in the file's own style.

#include "dxf/dxfcodec.h"
#include "dxf/dxferror.h"
#include "dxf/dxffile.h"
#include "dxf/dxftext.h"
#include "dxf/entitytags.h"

#include <QtTest>

using namespace cad;

namespace {

using Lines = QList<QByteArray>;

// R2000 as ezdxf writes it: a left text, two markers, no 72/73/11.
const Lines kR2000Left = {"  0", "TEXT", "  5", "2E",       "330", "1F",   "100", "AcDbEntity",
                          "  8", "0",    "100", "AcDbText", " 10", "1.5",  " 20", "2.0",
                          " 30", "0.0",  " 40", "2.5",      "  1", "LEFT", "100", "AcDbText"};
// R2000 centred, top (7) with its alignment point, and extended data.
const Lines kR2000TopCenter = {"  0",      "TEXT", "  5",      "2F",  "100",  "AcDbEntity", "  8",   "0",    "100",
                               "AcDbText", " 10",  "0.0",      " 20", "-5.0", " 30",        "0.0",   " 40",  "2.5",
                               "  1",      "TOP",  " 72",      "1",   " 11",  "10.0",       " 21",   "-5.0", " 31",
                               "0.0",      "100",  "AcDbText", " 73", "3",    "1001",       "PELKO", "1000", "kept"};
// R12 from a minimal writer: no handle, no markers, flat points.
const Lines kR12Flat = {"0", "TEXT", "8", "0", "10", "0", "20", "10", "1", "flat", "40", "2.5"};
// AutoCAD: padded integers; a right-aligned text.
const Lines kAutoCadRight = {"  0", "TEXT",
                             "  5", "454",
                             "100", "AcDbEntity",
                             "  8", "0",
                             "100", "AcDbText",
                             " 10", "2119.039179846062",
                             " 20", "1686.084739531371",
                             " 30", "0.0",
                             " 40", "50.0",
                             "  1", "Top",
                             " 72", "     2",
                             " 11", "2235.705846512729",
                             " 21", "1686.084739531371",
                             " 31", "0.0",
                             "100", "AcDbText"};
// R13+ text that lacks the second marker.
const Lines kOneMarker = {"  0", "TEXT", "  5", "30",  "100", "AcDbEntity", "  8", "0",   "100", "AcDbText",
                          " 10", "1.0",  " 20", "1.0", " 30", "0.0",        " 40", "1.0", "  1", "x"};

// Everything a test needs to edit one text. The braces in drawing() fill these fields in order, so
// a new field has to be added in both places.
struct Drawing {
    DxfCodec codec;
    DxfStyle style;
    bool markers;
    int maxBytes;
    DxfTags tags;
    // Built anew on each call from the current fields. The name t.dxf is the one that the error
    // messages expected in reportsMalformedValues start with.
    TextFormat format() const { return {codec, style, QStringLiteral("t.dxf"), markers, maxBytes}; }
};

// The text of `lines` in a file of `version` whose lines end with `eol`.
Drawing drawing(const Lines& lines, QByteArrayView version = "AC1015", const QByteArray& eol = "\n")
{
    const QByteArray zero = lines.first();  // the section lines take the text's code style
    const QByteArray two = zero.startsWith(' ') ? "  2" : "2";
    const QByteArray bytes =
        (Lines{zero, "SECTION", two, "ENTITIES"} + lines + Lines{zero, "ENDSEC", zero, "EOF"}).join(eol) + eol;
    // The tags come from a parsed file and are not put together by hand, so the style handed to
    // the setters is the one found in these very lines: padding, line ends and so on.
    const DxfFile file = DxfFile::parse(bytes, QStringLiteral("t.dxf"));
    // Any version other than AC1009 counts as R13 or later: it gets subclass markers and the limit
    // of 2049 bytes for a string, where R12 has no markers and 255 bytes.
    const bool r13 = version != "AC1009";
    // The codec is told the version directly, as the built file has no HEADER section that could
    // state it. tags(1) is the text itself, which follows the SECTION record.
    return {DxfCodec(version, "ANSI_932"), file.style(), r13, r13 ? 2049 : 255, file.tags(1)};
}

// Turns tags back into lines so that a test can compare the whole entity, padding included, and so
// also notices changes to tags that an edit should have left alone.
Lines linesOf(const DxfTags& tags)
{
    QByteArray bytes;
    for (const DxfTag& tag : tags)
        bytes += tag.codeLine().toByteArray() + tag.valueLine().toByteArray();
    // Both parts of a tag carry their line end, so the bytes end with a line feed and split()
    // yields one empty piece too many, which is dropped below. With CRLF files the carriage
    // returns would stay in the lines.
    Lines lines = bytes.split('\n');
    lines.removeLast();
    return lines;
}

// Positions count lines, not tags: tag n has its code at 2n and its value at 2n + 1. An odd `from`
// with a count of 1 therefore changes just a value, and an empty `with` only removes. When calls
// are nested, the outer one counts in the list that the inner one has already changed.
Lines replaced(Lines lines, int from, int count, const Lines& with)
{
    lines.remove(from, count);
    for (qsizetype i = 0; i < with.size(); ++i)
        lines.insert(from + i, with[i]);
    return lines;
}

}  // namespace

// Lets Lines serve as a type of test data columns. It has to stand outside any namespace, as the
// macro specialises a Qt template.
Q_DECLARE_METATYPE(Lines)

class TestDxfText : public QObject {
    Q_OBJECT

private slots:
    // Alignments 0 to 5 are the values of 72 with 73 at 0. Where 73 is 1 to 3 and 72 is at most 2,
    // the rows follow 6 + 3 * (3 - vertical) + horizontal: middle center is 6 + 3 * 1 + 1 = 10,
    // bottom right 6 + 3 * 2 + 2 = 14.
    void mapsAlignmentCodes_data()
    {
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<int>("vertical");
        QTest::addColumn<int>("alignment");  // -1: unknown
        QTest::newRow("left") << 0 << 0 << 0;
        QTest::newRow("fit") << 5 << 0 << 5;
        // With 72 at 3 the vertical code has no say, so 3/2 gives the same alignment as 3/0.
        QTest::newRow("aligned ignores 73") << 3 << 2 << 3;
        QTest::newRow("top left") << 0 << 3 << 6;
        QTest::newRow("middle center") << 1 << 2 << 10;
        QTest::newRow("bottom right") << 2 << 1 << 14;
        // The codes end at 5 for 72 and at 3 for 73. One step past either end gives no alignment
        // at all rather than a nearby one.
        QTest::newRow("72 unknown") << 6 << 0 << -1;
        QTest::newRow("73 unknown") << 1 << 4 << -1;
    }
    void mapsAlignmentCodes()
    {
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        QFETCH(int, alignment);
        QCOMPARE(alignmentOf({horizontal, vertical}).value_or(-1), alignment);
        // The way back is checked only where it is unique. 3/2 and 3/0 both map to 3, so
        // justificationOf(3) cannot return the 2 that went in.
        if (alignment >= 0 && !(horizontal >= 3 && vertical != 0)) {
            QCOMPARE(justificationOf(alignment)->horizontal, horizontal);
            QCOMPARE(justificationOf(alignment)->vertical, vertical);
        }
    }

    // Each row gives the complete entity expected after the change, so the place and order of new
    // tags count as much as their values.
    void setsAlignment_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<Lines>("expected");
        QTest::newRow("R2000 left to top center")
            << kR2000Left << QByteArray("AC1015") << 7
            << replaced(kR2000Left, 22, 2,
                        {" 11", "1.5", " 21", "2.0", " 31", "0.0", " 72", "1", "100", "AcDbText", " 73", "3"});
        QTest::newRow("R2000 top center to left")
            << kR2000TopCenter << QByteArray("AC1015") << 0
            << replaced(replaced(kR2000TopCenter, 20, 8, {" 72", "0"}), 24, 2, {" 73", "0"});
        // Alignments 7 and 10 share 72 = 1, so only the value of 73 differs and the extended data
        // behind it stays put.
        QTest::newRow("R2000 top center to middle: only 73")
            << kR2000TopCenter << QByteArray("AC1015") << 10 << replaced(kR2000TopCenter, 30, 2, {" 73", "2"});
        // Fit has no vertical part, so the 3 left in 73 must be cleared. The alignment point is
        // kept, since fit uses it as well.
        QTest::newRow("R2000 top center to fit: 73 becomes 0")
            << kR2000TopCenter << QByteArray("AC1015") << 5
            << replaced(replaced(kR2000TopCenter, 20, 2, {" 72", "5"}), 30, 2, {" 73", "0"});
        // Top left has 72 = 0, which is what a missing 72 means, so none is written. The missing
        // marker has to come along, because 73 belongs after it.
        QTest::newRow("R13 without second marker gets it")
            << kOneMarker << QByteArray("AC1012") << 6
            << kOneMarker + Lines{" 11", "1.0", " 21", "1.0", " 31", "0.0", "100", "AcDbText", " 73", "3"};
        // The insertion point has no 30, so the new alignment point gets no 31. Without markers in
        // R12, 72 and 73 are simply appended, with unpadded codes like the rest.
        QTest::newRow("R12 flat text stays flat")
            << kR12Flat << QByteArray("AC1009") << 13 << kR12Flat + Lines{"11", "0", "21", "10", "72", "1", "73", "1"};
        // Going from right (2/0) to middle right (2/2) leaves 72 as it is. Index 29 is the last
        // line, so replacing it with itself and a new tag appends 73, whose value is padded like
        // that of 72.
        QTest::newRow("AutoCAD keeps integer width") << kAutoCadRight << QByteArray("AC1032") << 11
                                                     << replaced(kAutoCadRight, 29, 1, {"AcDbText", " 73", "     2"});
    }
    void setsAlignment()
    {
        QFETCH(Lines, lines);
        QFETCH(QByteArray, version);
        QFETCH(int, alignment);
        Drawing d = drawing(lines, version);
        QVERIFY(setTextAlignment(d.tags, alignment, d.format()));
        QTEST(linesOf(d.tags), "expected");
        QCOMPARE(readText(d.tags, d.format()).alignment, alignment);
        // Setting the same alignment again must report no change. The return value tells whether
        // the tags were edited, not whether the alignment is valid.
        QVERIFY(!setTextAlignment(d.tags, alignment, d.format()));
    }

    // Goes from left to middle center and back. The first step has to supply an alignment point,
    // the last one drops it, and neither may move the insertion point.
    void keepsTheTextInPlaceWhenAlignmentChanges()
    {
        Drawing d = drawing(kR2000Left);
        setTextAlignment(d.tags, 10, d.format());
        TextProperties text = readText(d.tags, d.format());
        QCOMPARE(text.alignmentPoint, (Point{1.5, 2, 0}));
        QCOMPARE(text.insertion, (Point{1.5, 2, 0}));
        // Both points are at (1.5, 2, 0) here, so moving one to (5, 5, 0) takes the other to the
        // same place.
        setTextAlignmentPoint(d.tags, {5, 5, 0}, d.format());
        setTextAlignment(d.tags, 0, d.format());
        text = readText(d.tags, d.format());
        QCOMPARE(text.insertion, (Point{5, 5, 0}));
        // The text is left-aligned again and has no 11, so the alignment point is read as the
        // insertion point.
        QCOMPARE(text.alignmentPoint, (Point{5, 5, 0}));
    }

    void writesNewTagsInTheFileStyle()
    {
        Drawing d = drawing(kAutoCadRight, "AC1032", "\r\n");
        setTextAlignment(d.tags, 13, d.format());
        // Alignment 13 is 72 = 1 and 73 = 1. The text already has a 72 but no 73, so the tag at
        // the end is the new one.
        const DxfTag& added = d.tags.back();
        QCOMPARE(added.codeLine(), QByteArrayView(" 73\r\n"));
        QCOMPARE(added.valueLine(), QByteArrayView("     1\r\n"));
    }

    // Moving either point shifts the other by the same distance, which keeps the offset between
    // them and with it the layout of the text.
    void movesBothPoints_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<bool>("byAlignmentPoint");
        QTest::addColumn<Point>("target");
        QTest::addColumn<Point>("insertion");
        QTest::addColumn<Point>("alignmentPoint");
        QTest::newRow("left by insertion")
            << kR2000Left << false << Point{10, 20, 0} << Point{10, 20, 0} << Point{10, 20, 0};
        // A left text is placed by its insertion point alone, so a move by the alignment point is
        // ignored rather than applied to 10.
        QTest::newRow("left by alignment point: no change")
            << kR2000Left << true << Point{10, 20, 0} << Point{1.5, 2, 0} << Point{1.5, 2, 0};
        // From (10, -5, 0) to (20, 5, 1) is a shift of (10, 10, 1), which takes the insertion
        // point from (0, -5, 0) to (10, 5, 1).
        QTest::newRow("centred by alignment point")
            << kR2000TopCenter << true << Point{20, 5, 1} << Point{10, 5, 1} << Point{20, 5, 1};
        // Here the shift is (1, 6, 0), so the alignment point goes from (10, -5, 0) to (11, 1, 0).
        QTest::newRow("centred by insertion")
            << kR2000TopCenter << false << Point{1, 1, 0} << Point{1, 1, 0} << Point{11, 1, 0};
        // Only y changes, by 10; both x values have to keep all their digits.
        QTest::newRow("AutoCAD right") << kAutoCadRight << true << Point{2235.705846512729, 1696.084739531371, 0}
                                       << Point{2119.039179846062, 1696.084739531371, 0}
                                       << Point{2235.705846512729, 1696.084739531371, 0};
    }
    void movesBothPoints()
    {
        QFETCH(Lines, lines);
        QFETCH(bool, byAlignmentPoint);
        QFETCH(Point, target);
        Drawing d = drawing(lines);
        if (byAlignmentPoint)
            setTextAlignmentPoint(d.tags, target, d.format());
        else
            setTextInsertionPoint(d.tags, target, d.format());
        const TextProperties text = readText(d.tags, d.format());
        QTEST(text.insertion, "insertion");
        QTEST(text.alignmentPoint, "alignmentPoint");
    }

    void keepsFlatPointsFlat()
    {
        Drawing d = drawing(kR12Flat, "AC1009");
        // With z = 0 a point that has no 30 gets none. Only a z other than 0, as in the second
        // move, adds the tag, and it goes right behind 20.
        setTextInsertionPoint(d.tags, {3, 4, 0}, d.format());
        QCOMPARE(linesOf(d.tags), replaced(kR12Flat, 4, 4, {"10", "3.0", "20", "4.0"}));
        setTextInsertionPoint(d.tags, {3, 4, 5}, d.format());
        QCOMPARE(linesOf(d.tags), replaced(kR12Flat, 4, 4, {"10", "3.0", "20", "4.0", "30", "5.0"}));
    }

    void convertsObjectCoordinates()
    {
        // With the extrusion (0, 0, -1) the object axes have x and z reversed against the world
        // and y unchanged. The stored (1.5, 2, 0) is therefore read as (-1.5, 2, 0).
        Drawing d = drawing(kR2000Left + Lines{"210", "0.0", "220", "0.0", "230", "-1.0"});
        QCOMPARE(readText(d.tags, d.format()).insertion, (Point{-1.5, 2, 0}));
        setTextInsertionPoint(d.tags, {-4, 3, -2}, d.format());
        QCOMPARE(readText(d.tags, d.format()).insertion, (Point{-4, 3, -2}));
        QCOMPARE(linesOf(d.tags).mid(12, 6), (Lines{" 10", "4.0", " 20", "3.0", " 30", "2.0"}));
    }

    void setsStrings_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("value");  // empty: refused
        // The second byte of 表 in Shift-JIS is 0x5c, the code of a backslash. Reading the string
        // back shows that it is not taken for the start of an escape.
        QTest::newRow("Shift-JIS") << QByteArray("AC1015") << QStringLiteral("表示") << QByteArray("\x95\x5c\x8e\xa6");
        // The euro sign has no place in code page 932, so it is written as an escape. The next row
        // has the same character in a UTF-8 version, where it needs none.
        QTest::newRow("escaped") << QByteArray("AC1015") << QStringLiteral("€") << QByteArray("\\U+20AC");
        QTest::newRow("UTF-8") << QByteArray("AC1032") << QStringLiteral("€") << QByteArray("\xe2\x82\xac");
        // Control characters in caret notation, so that the string stays on its line.
        QTest::newRow("line feed") << QByteArray("AC1015") << QStringLiteral("a\nb") << QByteArray("a^Jb");
        // A caret in the text itself becomes a caret and a space, so that it cannot be confused
        // with the caret that stands for a control character.
        QTest::newRow("carriage return and caret")
            << QByteArray("AC1032") << QStringLiteral("^a\r") << QByteArray("^ a^M");
        QTest::newRow("R12 255 bytes") << QByteArray("AC1009") << QString(255, u'x') << QByteArray(255, 'x');
        // The limit counts encoded bytes, not characters: 128 characters of two bytes each make
        // 256, one more than R12 allows.
        QTest::newRow("R12 256 bytes") << QByteArray("AC1009") << QString(128, u'表') << QByteArray();
        QTest::newRow("R2000 2049 bytes") << QByteArray("AC1015") << QString(2049, u'x') << QByteArray(2049, 'x');
        QTest::newRow("R2000 2050 bytes") << QByteArray("AC1015") << QString(2050, u'x') << QByteArray();
    }
    void setsStrings()
    {
        QFETCH(QByteArray, version);
        QFETCH(QString, text);
        QFETCH(QByteArray, value);
        Drawing d = drawing(kR2000Left, version);
        if (value.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(DxfError, setTextString(d.tags, text, d.format()));
            // A refused string must leave the entity untouched, so the check has to come before
            // any edit.
            QCOMPARE(linesOf(d.tags), kR2000Left);
            return;
        }
        QVERIFY(setTextString(d.tags, text, d.format()));
        QCOMPARE(d.tags[10].value(), QByteArrayView(value));
        QCOMPARE(readText(d.tags, d.format()).string, text);
    }

    void leavesAnEqualStringAlone()
    {
        // The escape spells 日, which code page 932 could hold directly. Writing the string again
        // would change the bytes, so the comparison has to be made on the decoded text.
        Drawing d = drawing(replaced(kR2000Left, 21, 1, {"\\U+65e5 x"}));
        QVERIFY(!setTextString(d.tags, QStringLiteral("日 x"), d.format()));
        QCOMPARE(d.tags[10].value(), QByteArrayView("\\U+65e5 x"));
        QVERIFY(!setTextInsertionPoint(d.tags, {1.5, 2, 0}, d.format()));
        // No string tag is an empty string: setting that adds no tag (found by fuzzing).
        Drawing bare = drawing(replaced(kR2000Left, 20, 2, {}));
        QVERIFY(!setTextString(bare.tags, QString(), bare.format()));
        QCOMPARE(linesOf(bare.tags), replaced(kR2000Left, 20, 2, {}));
    }

    void readsItsOwnTagsBesideApplicationGroups()
    {
        // A group's tags are not the text's; a 102 after the subclass marker is the text's own
        // data and opens no group (the string and the markers after it are found).
        Drawing d = drawing({"  0", "TEXT",    "  5", "31",       "102", "{ACAD_REACTORS",
                             "  1", "reactor", "102", "}",        "100", "AcDbEntity",
                             "  8", "0",       "102", "{DATA",    "100", "AcDbText",
                             " 10", "1.0",     " 20", "2.0",      " 30", "0.0",
                             " 40", "1.0",     "  1", "own",      "102", "DATA}",
                             " 72", "1",       " 11", "3.0",      " 21", "2.0",
                             " 31", "0.0",     "100", "AcDbText", " 73", "3"});
        // Alignment 7 needs both 72 = 1 and 73 = 3, so it also shows that the tags on either side
        // of the second marker were found.
        const TextProperties text = readText(d.tags, d.format());
        QCOMPARE(text.string, QStringLiteral("own"));
        QCOMPARE(text.alignment, 7);
        QVERIFY(setTextAlignment(d.tags, 0, d.format()));
        QCOMPARE(readText(d.tags, d.format()).alignment, 0);
    }

    void findsTheFirstOfEachCodeAmongItsOwnTags()
    {
        // Codes above 255 as well as below; extended data is not the entity's own.
        Drawing d = drawing(kR2000Left + Lines{"1001", "PELKO", "1000", "kept"});
        // The copy goes to index 11, just before the second marker. The indices 1, 2, 3 and 9
        // expected below are not shifted by it.
        d.tags.insert(d.tags.begin() + 11, d.tags[2]);  // a second 330: the first one counts
        static constexpr std::array kCodes{1000, 5, 100, 40, 330, 11};
        // Results come in the order of kCodes, which is deliberately unsorted, as positions in the
        // tag list, with -1 for a code not found. 1000 is present but lies in the extended data,
        // so it counts as missing.
        const std::array<int, kCodes.size()> expected{-1, 1, 3, 9, 2, -1};
        std::array<int, kCodes.size()> found{};
        findDataTags(d.tags, kCodes, found);
        QCOMPARE(found, expected);
        // The overload for views has to give the same positions as the one for tags.
        DxfTagViews views;
        for (const DxfTag& tag : d.tags)
            views.push_back(tag.view());
        findDataTags(views, kCodes, found);
        QCOMPARE(found, expected);
    }

    void reportsMalformedValues()
    {
        // Index 13 is the value of group 10. The message names the line of the value, not that of
        // its code: 13 + 5 = 18.
        Drawing d = drawing(replaced(kR2000Left, 13, 1, {"1,5"}));
        try {
            readText(d.tags, d.format());
            QFAIL("no error");
        } catch (const DxfError& error) {
            QCOMPARE(error.message(), QStringLiteral("t.dxf: 18 行目: グループ 10 の値「1,5」は数値ではありません。"));
        }
        // A value is shown in a short excerpt, its control characters escaped.
        d = drawing(replaced(kR2000Left, 13, 1, {"\x1b[2J" + QByteArray(5000, '9')}));
        try {
            readText(d.tags, d.format());
            QFAIL("no error");
        } catch (const DxfError& error) {
            QCOMPARE(error.message(),
                     QStringLiteral("t.dxf: 18 行目: グループ 10 の値「\\u001B[2J%1…」は数値ではありません。")
                         .arg(QString(36, u'9')));
        }
        // The setters refuse bad arguments with the same exception type: a coordinate that is not
        // a number, and 15, one past the last alignment.
        QVERIFY_THROWS_EXCEPTION(DxfError, setTextInsertionPoint(d.tags, {qQNaN(), 0, 0}, d.format()));
        QVERIFY_THROWS_EXCEPTION(DxfError, setTextAlignment(d.tags, 15, d.format()));
    }
};

// Runs without a GUI application object, so no display is needed. The moc file included below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestDxfText)
#include "tst_dxftext.moc"
