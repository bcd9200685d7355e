// The DXF document against ezdxf and the shared reference drawings: byte-identical round
// trips, texts read as ezdxf reads them, edits, copies and erasures that ezdxf reads back
// and audits cleanly, handles and their keys, and lines no edit touched.

#include "ezdxfpeer.h"

#include "common/testfiles.h"
#include "dxf/dxfchanges.h"
#include "dxf/dxfdocument.h"
#include "dxf/dxferror.h"
#include "dxf/dxfindex.h"
#include "dxf/entitytags.h"

#include <QJsonArray>
#include <QtTest>

using namespace cad;

namespace {

// Checks DxfDocument against a second reader and against the drawings' own bytes. The setup slot
// sorts the shared drawings into ASCII and binary ones and has the ezdxf peer make fixtures when
// it is present; the later slots share these lists and skip when what they need is absent. Edited
// documents are saved to a temporary folder, read back by ezdxf and by DxfDocument, and compared
// as sorted lines of text properties. Further slots work on single drawings or on bytes written in
// the test, to pin down handles, keys, undo and which lines an edit touches.
bool isBinary(const QString& path)
{
    return contentOf(path).startsWith("AutoCAD Binary DXF");
}

// The results must match the space strings in the peer's report letter for letter. A block carries
// its name, as in block:TBLOCK, so texts in different blocks stay apart.
QString spaceName(const EntityPlace& place)
{
    switch (place.space) {
    case Space::Model:
        return QStringLiteral("model");
    case Space::Paper:
        return QStringLiteral("paper");
    case Space::Block:
        return QStringLiteral("block:") + place.block;
    }
    return {};
}

// Fixed nine decimals give equal numbers equal text, whichever side they come from: 1.5 becomes
// 1.500000000 on both.
QString pointText(const QJsonArray& point)
{
    QStringList parts;
    for (const QJsonValue& value : point)
        parts << QString::number(value.toDouble() + 0.0, 'f', 9);  // + 0.0: no "-0"
    return parts.join(u',');
}

QJsonArray jsonPoint(const Point& point)
{
    return {point[0], point[1], point[2]};
}

// The texts of a document in read_back.py's shape.
QJsonArray ourTexts(const DxfDocument& document)
{
    QJsonArray texts;
    for (EntityId id : document.entities()) {
        if (document.type(id) != "TEXT")
            continue;
        // The type was tested first, so text() is asked for TEXT entities alone.
        const TextProperties text = document.text(id);
        // The keys must be those of the peer's report, because comparable() picks fields by name.
        // An absent alignment becomes -1, which keeps it apart from 0, a real alignment value.
        texts.append(QJsonObject{{"handle", document.key(id)},
                                 {"layer", text.layer},
                                 {"alignment", text.alignment.value_or(-1)},
                                 {"insert", jsonPoint(text.insertion)},
                                 {"align_point", jsonPoint(text.alignmentPoint)},
                                 {"string", text.string},
                                 {"space", spaceName(document.place(id))}});
    }
    return texts;
}

// One sortable line per text; handles only where the drawing has them (ezdxf invents some).
QStringList comparable(const QJsonArray& texts, bool withHandles)
{
    QStringList lines;
    for (const QJsonValue& value : texts) {
        const QJsonObject text = value.toObject();
        // Handles are raised to upper case because the two sides may write their letters
        // differently. Without handles the field stays empty but keeps its place in the line.
        lines << QStringList{withHandles ? text["handle"].toString().toUpper() : QString(),
                             text["space"].toString(),
                             text["layer"].toString(),
                             QString::number(text["alignment"].toInt()),
                             pointText(text["insert"].toArray()),
                             pointText(text["align_point"].toArray()),
                             text["string"].toString()}
                     .join(u'|');
    }
    // Sorting makes the order in which the two readers list the texts irrelevant. Repeated lines
    // stay in the list, so the number of equal texts still counts.
    lines.sort();
    return lines;
}

// Returns the first match in document order. After a copy two texts may share a string, so callers
// keep the id instead of searching again.
EntityId textWith(const DxfDocument& document, const QString& string)
{
    for (EntityId id : document.entities()) {
        if (document.type(id) == "TEXT" && document.text(id).string == string)
            return id;
    }
    // qFatal ends the whole test program, not just the running slot, so a string may be looked up
    // only where the drawing is sure to hold it.
    qFatal("no text %s", qPrintable(string));
}

// A set drops repeats, which lets the caller subtract the codes of one report from those of
// another.
QSet<QString> auditCodes(const QJsonObject& report)
{
    QSet<QString> codes;
    for (const QJsonValue& code : report["audit"].toArray())
        codes.insert(code.toString());
    return codes;
}

// Lines of `before` and `after` that differ, for files of equal line count.
int changedLines(const QByteArray& before, const QByteArray& after)
{
    const QList<QByteArray> a = before.split('\n');
    const QList<QByteArray> b = after.split('\n');
    // With a different number of lines a comparison by position would mean nothing. The -1 makes a
    // caller that expects one changed line fail.
    if (a.size() != b.size())
        return -1;
    int changed = 0;
    // A differing pair adds 1. The split is at the line feed alone, so a carriage return stays in
    // its line and a changed line ending counts as a difference too.
    for (qsizetype i = 0; i < a.size(); ++i)
        changed += a[i] != b[i];
    return changed;
}

}  // namespace

class TestDxfDocument : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once before the other slots and their _data functions, so the tables can
    // build their rows from the lists filled here.
    void initTestCase()
    {
        for (const QString& path : peer::sharedDrawings())
            (isBinary(path) ? binaryShared_ : asciiShared_) << path;
        hasPeer_ = peer::available();
        // Without ezdxf fixtures_ stays empty. Slots that take a fixture by name therefore test
        // hasPeer_ first, as first() on an empty list is not allowed.
        if (hasPeer_)
            fixtures_ = peer::makeFixtures(folder_.path());
    }

    void roundTripsByteIdentical_data()
    {
        QTest::addColumn<QString>("path");
        for (const QString& path : asciiShared_ + fixtures_)
            QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
        // With both lists empty the table has no rows, so the test is skipped with a reason.
        if (asciiShared_.isEmpty() && fixtures_.isEmpty())
            QSKIP("neither the shared drawings nor ezdxf are present");
    }
    void roundTripsByteIdentical()
    {
        QFETCH(QString, path);
        DxfDocument document = DxfDocument::open(path);
        // Two ways out are checked, the bytes built in memory and the file written by save(),
        // because either could go wrong alone.
        QVERIFY(document.toBytes() == contentOf(path));
        const QString copy = folder_.filePath(QStringLiteral("roundtrip.dxf"));
        document.save(copy);
        QVERIFY(contentOf(copy) == contentOf(path));
    }

    void refusesBinaryDrawings_data()
    {
        QTest::addColumn<QString>("path");
        for (const QString& path : binaryShared_)
            QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
        if (binaryShared_.isEmpty())
            QSKIP("the shared drawings are not present");
    }
    void refusesBinaryDrawings()
    {
        QFETCH(QString, path);
        try {
            DxfDocument::open(path);
            QFAIL("no error");
        } catch (const DxfError& error) {
            // The whole message is compared, including the path in front, so a change of its
            // wording has to be made here as well.
            QCOMPARE(
                error.message(),
                path + QStringLiteral(": バイナリ DXF には対応していません。図面を ASCII DXF で保存してください。"));
        }
    }

    void readsTextsAsEzdxfDoes()
    {
        if (!hasPeer_)
            QSKIP("ezdxf is not installed");
        // ezdxf cannot load ASCII_R12.dxf (an escaped layer name) and drops duplicated handles.
        QStringList files = fixtures_;
        for (const QString& path : asciiShared_) {
            if (!path.endsWith(QLatin1String("ASCII_R12.dxf"))
                && !path.endsWith(QLatin1String("duplicate_handles.dxf")))
                files << path;
        }
        // One call reads the whole list, and the report is an object with the file paths as its
        // keys.
        const QJsonObject report = peer::readBack(files);
        for (const QString& path : files) {
            const DxfDocument document = DxfDocument::open(path);
            // hasHandles() is passed for both sides. In a drawing without handles the document
            // gives #id keys and ezdxf its own handles, which could not match.
            QCOMPARE(comparable(ourTexts(document), document.hasHandles()),
                     comparable(report[path].toObject()["texts"].toArray(), document.hasHandles()));
        }
    }

    // Applies one series of edits to each fixture, then compares three views of the result: the
    // edited document in memory, the saved file read by ezdxf, and the same file opened again by
    // DxfDocument. Handles, the seed and the audit are checked after that.
    void editsReadBackByEzdxf()
    {
        if (!hasPeer_)
            QSKIP("ezdxf is not installed");
        // The fixtures are audited before the edits, so that codes they already had are not blamed
        // on the edits.
        const QJsonObject before = peer::readBack(fixtures_);
        QStringList outputs;
        std::vector<DxfDocument> edited;
        for (const QString& path : fixtures_) {
            DxfDocument document = DxfDocument::open(path);
            const bool r12 = document.version() == "AC1009";
            // The id is kept because the next call replaces the string by which the text was
            // found.
            const EntityId left = textWith(document, QStringLiteral("LEFT text"));
            // The string is hard for the code pages: cp932 lacks € and 😀 and has a backslash as
            // second byte in 表 and ソ, while cp1252 lacks the Japanese characters.
            document.setTextString(left, QStringLiteral("日本語 € 😀 表ソ"));
            document.setTextAlignment(left, 10);
            document.setTextAlignment(textWith(document, QStringLiteral("CENTER text")), 0);
            document.setTextAlignmentPoint(textWith(document, QStringLiteral("RIGHT text")), {100, 100, 0});
            document.setTextInsertionPoint(textWith(document, QStringLiteral("TOP_LEFT text")), {-10, -10, 0});
            document.setTextAlignment(textWith(document, QStringLiteral("FIT text")), 8);
            document.setTextAlignmentPoint(textWith(document, QStringLiteral("mirrored")), {1, 2, 3});
            // For the moment two texts read MIDDLE_CENTER text. Renaming the copy and then copying
            // it again also shows that a copy is a full entity that can itself be edited and
            // copied.
            const EntityId first = document.copy(textWith(document, QStringLiteral("MIDDLE_CENTER text")));
            document.setTextString(first, QStringLiteral("copy one"));
            document.setTextInsertionPoint(document.copy(first), {0, -100, 0});
            document.setTextString(document.copy(textWith(document, QStringLiteral("block text"))),
                                   QStringLiteral("block copy"));
            document.copy(textWith(document, QStringLiteral("paper space text")));
            document.erase(textWith(document, QStringLiteral("BOTTOM_RIGHT text")));
            // These strings are looked up outside R12 drawings alone, since textWith() aborts on a
            // text it cannot find. The copy is taken before its source is erased and has to stand
            // on its own afterwards.
            if (!r12) {
                const EntityId grouped = textWith(document, QStringLiteral("grouped with xdata"));
                document.setTextString(document.copy(grouped), QStringLiteral("copied with xdata"));
                document.erase(grouped);
                document.erase(textWith(document, QStringLiteral("group mate")));
            }
            const QString output = folder_.filePath(QStringLiteral("edited_") + QFileInfo(path).fileName());
            document.save(output);
            outputs << output;
            // The edited document is moved into the vector and serves later as the expected state.
            // The local variable is not used after this.
            edited.push_back(std::move(document));
        }
        const QJsonObject after = peer::readBack(outputs);
        for (qsizetype i = 0; i < outputs.size(); ++i) {
            const QJsonObject report = after[outputs[i]].toObject();
            const DxfDocument reopened = DxfDocument::open(outputs[i]);
            // The expectation comes from memory, not from a file. Handles are included for all
            // outputs, R12 too, so the handles given to copies must be written and read back
            // unchanged.
            const QStringList expected = comparable(ourTexts(edited[size_t(i)]), true);
            QCOMPARE(comparable(report["texts"].toArray(), true), expected);
            QCOMPARE(comparable(ourTexts(reopened), true), expected);
            QStringList handles;
            for (const QJsonValue& handle : report["handles"].toArray())
                handles << handle.toString();
            // The set has as many members as the list only when no handle occurs twice in the
            // file.
            QCOMPARE(QSet<QString>(handles.begin(), handles.end()).size(), handles.size());
            // ezdxf invents handles for what R12 lacks; the file's own handles are checked here.
            DxfIndex index;
            // The parsed file itself is dropped; the call is made for the index it fills.
            DxfFile::parse(contentOf(outputs[i]), outputs[i], &index);
            // The seed is the next handle to give out, so it must lie strictly above the largest
            // one in use. If the two were equal, the next new entity would repeat a handle.
            QVERIFY2(index.handSeed > index.maxHandle, qPrintable(outputs[i]));
            // A record that carries a handle must also be marked primary; records without a handle
            // are exempt.
            QVERIFY(std::all_of(index.records.begin(), index.records.end(),
                                [](const RecordInfo& record) { return record.primary || !record.hasHandle; }));
            // Codes that were already in the fixture's report are taken out, which leaves those
            // that appeared with the edits.
            const QSet<QString> newErrors = auditCodes(report) - auditCodes(before[fixtures_[i]].toObject());
            QVERIFY2(newErrors.isEmpty(), qPrintable(outputs[i] + u' ' + QStringList(newErrors.values()).join(u',')));
        }
    }

    void copiesWithANewHandle()
    {
        const QString path = QStringLiteral(PELKO_SHARED_DIR "/dxf/corpus/ezdxf__duplicate_handles.dxf");
        if (!QFile::exists(path))
            QSKIP("the shared drawings are not present");
        DxfDocument document = DxfDocument::open(path);
        // The optional result is dereferenced without a test, since this drawing is known to hold
        // the key.
        const EntityId source = *document.find(u"125");
        const EntityId copy = document.copy(source);
        // The seed lags behind the handles here, so the new handle comes from the largest one:
        // 0x139 + 1 = 0x13A. Taking 26 from the seed could collide with a handle in use.
        QCOMPARE(document.key(copy), QStringLiteral("13A"));  // $HANDSEED is 26, the largest handle 139
        QCOMPARE(document.key(document.copy(copy)), QStringLiteral("13B"));
        const std::vector<EntityId> order = document.entities();
        const auto at = std::find(order.begin(), order.end(), source);
        // A copy goes directly behind its source. The copy of the copy made above follows in turn
        // and does not push in between.
        QCOMPARE(at[1], copy);
        // Two handles were given out, 13A and 13B, so the seed must now name the next one, 13C,
        // with the group code still padded as the file has it.
        QVERIFY(document.toBytes().contains("$HANDSEED\n  5\n13C\n"));
        // A text without a handle gets one in a drawing that has handles.
        const EntityId bare = document.copy(*document.find(u"#186"));
        QCOMPARE(document.key(bare), QStringLiteral("13C"));
        // The handle tag is put right after the 0/TEXT tag that opens the record.
        QCOMPARE(document.tags(bare)[1].code, 5);
        QCOMPARE(document.tags(bare)[1].trimmed(), QByteArrayView("13C"));
    }

    void advancesTheHandSeedInItsOwnStyle()
    {
        // Lower-case handles, a seed beyond them, and a second HEADER section to ignore.
        const QByteArray bytes =
            "0\nSECTION\n2\nHEADER\n9\n$HANDSEED\n5\n07c5\n0\nENDSEC\n"
            "0\nSECTION\n2\nHEADER\n9\n$HANDSEED\n5\n99\n0\nENDSEC\n"
            "0\nSECTION\n2\nENTITIES\n0\nTEXT\n5\n7a\n8\n0\n10\n0\n20\n0\n1\nx\n0\nENDSEC\n0\nEOF\n";
        DxfDocument document = DxfDocument::fromBytes(bytes, QStringLiteral("t.dxf"));
        const EntityId copy = document.copy(*document.find(u"7A"));
        // The seed 07c5 is larger than the one handle 7a, so this time it supplies the new handle,
        // in the file's small letters and without the leading zero.
        QCOMPARE(document.key(copy), QStringLiteral("7c5"));
        QCOMPARE(document.tags(copy)[1].trimmed(), QByteArrayView("7c5"));
        // The seed grows by one and keeps its four digits and small letters. The line below checks
        // that the second HEADER section keeps its 99.
        QVERIFY(document.toBytes().contains("$HANDSEED\n5\n07c6\n"));
        QVERIFY(document.toBytes().contains("$HANDSEED\n5\n99\n"));
    }

    void keysAreHandlesAsTheFileWritesThem()
    {
        // Small letters, leading zeros, mixed case, the same handle twice, and none.
        const QByteArray bytes = "0\nSECTION\n2\nENTITIES\n"
                                 "0\nTEXT\n5\n7a\n1\na\n0\nTEXT\n5\n  00B1 \n1\nb\n0\nTEXT\n5\n2aB\n1\nc\n"
                                 "0\nTEXT\n5\n07A\n1\nd\n0\nTEXT\n1\ne\n0\nENDSEC\n0\nEOF\n";
        const DxfDocument document = DxfDocument::fromBytes(bytes, QStringLiteral("t.dxf"));
        const std::vector<EntityId> texts = document.entities();
        QStringList keys;
        for (EntityId id : texts)
            keys << document.key(id);
        const QString d = QString::number(texts[3]);
        const QString e = QString::number(texts[4]);
        // A key is the handle as written, without outer spaces. 07A has the same value as the
        // earlier 7a, so it gets its entity id as a suffix, and a text without a handle has # and
        // the id alone.
        QCOMPARE(keys, (QStringList{"7a", "00B1", "2aB", "07A#" + d, "#" + e}));
        // A lookup compares handles by value: letter case and leading zeros make no difference, so
        // 007a finds 7a.
        const QList<std::pair<QString, EntityId>> lookups = {{"7A", texts[0]},      {"007a", texts[0]},
                                                             {"b1", texts[1]},      {"2AB", texts[2]},
                                                             {"7a#" + d, texts[3]}, {"#" + e, texts[4]}};
        for (const auto& [key, id] : lookups)
            QCOMPARE(document.find(key), id);
        // A suffix must fit exactly. Refused are the id of another entity, a bare #id for an
        // entity that has a handle, a suffix on the first holder of a handle, and text that is not
        // hexadecimal.
        for (const QString& key : QStringList{"7a#" + e, "#" + d, "7a#" + QString::number(texts[0]), "7ag", "x#" + d})
            QVERIFY2(!document.find(key), qPrintable(key));
    }

    void copiesWithoutReactorsAndDictionary()
    {
        const QString path = QStringLiteral(PELKO_SHARED_DIR "/dxf/samples/ezdxf_copy_R2000.dxf");
        if (!QFile::exists(path))
            QSKIP("the shared drawings are not present");
        DxfDocument document = DxfDocument::open(path);
        const EntityId source = *document.find(u"2F");
        // First makes sure the source has reactors; otherwise their absence from the copy would
        // prove nothing.
        QVERIFY(!appGroupValues(document.tags(source), "{ACAD_REACTORS", 330).empty());
        const DxfTags copy = document.tags(document.copy(source));
        QVERIFY(appGroupValues(copy, "{ACAD_REACTORS", 330).empty());
        QVERIFY(appGroupValues(copy, "{ACAD_XDICTIONARY", 360).empty());
        // An index below the size means the copy still has extended data. Only the links to
        // reactors and the extension dictionary are left out.
        QVERIFY(xdataBegin(copy) < int(copy.size()));
        const DxfTags original = document.tags(source);
        // The 330 tags in the reactor group are gone from the copy, but the entity's own 330 must
        // be kept with the same value.
        QCOMPARE(copy[findDataTag(copy, 330)].trimmed(), original[findDataTag(original, 330)].trimmed());
    }

    void keepsADrawingWithoutHandlesWithout()
    {
        const QString path = QStringLiteral(PELKO_SHARED_DIR "/dxf/samples/ezdxf_r12writer_nohandles.dxf");
        if (!QFile::exists(path))
            QSKIP("the shared drawings are not present");
        DxfDocument document = DxfDocument::open(path);
        QVERIFY(!document.hasHandles());
        const EntityId text = document.entities().front();
        const EntityId copy = document.copy(text);
        // No handle is invented for a drawing that has none: the key is built from the id, the
        // record gets no group 5, and no $HANDSEED appears.
        QCOMPARE(document.key(copy), QStringLiteral("#") + QString::number(copy));
        QCOMPARE(document.find(document.key(copy)), copy);
        QVERIFY(findDataTag(document.tags(copy), 5) < 0);
        QVERIFY(!document.toBytes().contains("HANDSEED"));
    }

    void keysFindTheirOwnEntityDespiteDuplicates()
    {
        const QString path = QStringLiteral(PELKO_SHARED_DIR "/dxf/corpus/ezdxf__duplicate_handles.dxf");
        if (!QFile::exists(path))
            QSKIP("the shared drawings are not present");
        DxfDocument document = DxfDocument::open(path);
        QSet<QString> keys;
        for (EntityId id : document.entities()) {
            const QString key = document.key(id);
            // Keys must be unique even where the file repeats a handle, because callers name an
            // entity by its key alone.
            QVERIFY2(!keys.contains(key), qPrintable(key));
            keys.insert(key);
            QCOMPARE(document.find(key), id);
            QCOMPARE(document.find(key.toLower()), id);
        }
        // 125#172 names the later holder of handle 125. The edit must reach this one, while the
        // plain key 125 still gives the first holder with its old string.
        const EntityId second = *document.find(u"125#172");
        QCOMPARE(document.text(second).string, QStringLiteral("0.99056"));
        document.setTextString(second, QStringLiteral("edited"));
        QCOMPARE(document.text(*document.find(u"125")).string, QStringLiteral("* [89.15] *"));
        QCOMPARE(changedLines(contentOf(path), document.toBytes()), 1);
        QVERIFY(!document.find(u"125#171"));
        QVERIFY(!document.find(u"zz"));
    }

    void editsChangeOnlyTheirLines()
    {
        const QString path = QStringLiteral(PELKO_SHARED_DIR "/dxf/corpus/ezdxf__text.dxf");
        if (!QFile::exists(path))
            QSKIP("the shared drawings are not present");
        const QByteArray original = contentOf(path);
        DxfDocument document = DxfDocument::open(path);
        const EntityId top = *document.find(u"454");
        document.setTextString(top, QStringLiteral("Top 変更"));
        QByteArray bytes = document.toBytes();
        QCOMPARE(changedLines(original, bytes), 1);
        // The edited line keeps the padded code and the CRLF ending, and the two Japanese
        // characters are written as UTF-8.
        QVERIFY(bytes.contains("  1\r\nTop \xe5\xa4\x89\xe6\x9b\xb4\r\n"));
        document.setTextAlignment(top, 14);  // right -> bottom right: 73 arrives, padded, CRLF
        bytes = document.toBytes();
        QVERIFY(bytes.contains("100\r\nAcDbText\r\n 73\r\n     1\r\n  0\r\n"));
        // Equal counts mean that each line feed follows a carriage return, so the inserted tag
        // brought no bare LF into the file.
        QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
    }

    // Reads between edits, an erase and undo see the text as it stands, not as read before.
    void readsEachTextAsItStands()
    {
        const QString path = QStringLiteral(PELKO_SHARED_DIR "/dxf/corpus/ezdxf__text.dxf");
        if (!QFile::exists(path))
            QSKIP("the shared drawings are not present");
        DxfDocument document = DxfDocument::open(path);
        const EntityId top = *document.find(u"454");
        const TextProperties original = document.text(top);
        DxfChanges changes;
        // Recording has to begin before the first edit; a change made earlier would not be undone
        // by the swap below.
        document.recordChanges(&changes);
        document.setTextString(top, QStringLiteral("一"));
        QCOMPARE(document.text(top).string, QStringLiteral("一"));
        document.setTextAlignmentPoint(top, {1, 2, 0});  // edits what the last read kept
        document.setTextString(top, QStringLiteral("二"));
        QCOMPARE(document.text(top).string, QStringLiteral("二"));
        QCOMPARE(document.text(top).alignmentPoint, (Point{1, 2, 0}));
        QCOMPARE(document.layer(top), original.layer);
        document.erase(top);
        QVERIFY_THROWS_EXCEPTION(DxfError, document.text(top));
        // Recording is switched off before the swap, so that undoing is not itself recorded into
        // the set being swapped.
        document.recordChanges(nullptr);
        // The swap brings back the erased text together with its first string and alignment point,
        // and the document equals the file byte for byte again.
        document.swapChanges(changes);
        QCOMPARE(document.text(top).string, original.string);
        QCOMPARE(document.text(top).alignmentPoint, original.alignmentPoint);
        QVERIFY(document.toBytes() == contentOf(path));
    }

    void erasesWithWhatTheEntityOwns()
    {
        if (!hasPeer_)
            QSKIP("ezdxf is not installed");
        const QString path = fixtures_.filter(QStringLiteral("R2000_cp1252")).first();
        DxfDocument document = DxfDocument::open(path);
        const EntityId grouped = textWith(document, QStringLiteral("grouped with xdata"));
        // The tags are read before the erasure, as the handle and the dictionary are needed
        // afterwards to search the output. toByteArray() makes an own copy of what is only a view.
        const DxfTags tags = document.tags(grouped);
        const QByteArray handle = tags[findDataTag(tags, 5)].trimmed().toByteArray();
        const QByteArray dictionary = appGroupValues(tags, "{ACAD_XDICTIONARY", 360).front();
        document.erase(grouped);
        QVERIFY(!document.contains(grouped));
        const QByteArray bytes = document.toBytes();
        // Erasing has to remove more than the entity: the 340 references to its handle, its
        // extension dictionary, and the record checked by name below must be gone as well.
        QVERIFY(!bytes.contains("340\n" + handle + "\n"));
        QVERIFY(!bytes.contains("  5\n" + dictionary + "\n"));
        QVERIFY(!bytes.contains("PELKO_RECORD"));
        QVERIFY(!document.find(QString::fromLatin1(handle)));
        QVERIFY_THROWS_EXCEPTION(DxfError, document.text(grouped));
    }

    void placesEntities()
    {
        if (!hasPeer_)
            QSKIP("ezdxf is not installed");
        // One R12 and one R2018 fixture are checked, since both versions must lead to the same
        // three kinds of place.
        for (const QString& name : {QStringLiteral("R12_cp1252"), QStringLiteral("R2018_cp932")}) {
            const DxfDocument document = DxfDocument::open(fixtures_.filter(name).first());
            QCOMPARE(spaceName(document.place(textWith(document, QStringLiteral("block text")))),
                     QStringLiteral("block:TBLOCK"));
            QCOMPARE(spaceName(document.place(textWith(document, QStringLiteral("paper space text")))),
                     QStringLiteral("paper"));
            QCOMPARE(spaceName(document.place(textWith(document, QStringLiteral("LEFT text")))),
                     QStringLiteral("model"));
        }
    }

private:
    // The folder and its files are deleted with the test object, so fixtures and saved outputs
    // last exactly as long as the slots that use them.
    QTemporaryDir folder_;
    QStringList asciiShared_;
    QStringList binaryShared_;
    QStringList fixtures_;
    bool hasPeer_ = false;
};

QTEST_GUILESS_MAIN(TestDxfDocument)
#include "tst_dxfdocument.moc"
