// Undo and redo of whole commands in the embedded host: where a command begins and ends,
// what a step holds, exact undo and redo on the shared reference drawings, the saved
// state, and the host's objects and handles after an undo.

#include "ezdxfpeer.h"

#include "common/testfiles.h"
#include "drawing/drawinghost.h"
#include "dxf/dxfindex.h"

#include <QtTest>

using namespace cad;
using host::HostError;

namespace {

// An R2000 drawing of `count` left-aligned texts "T<i>", handles 100 on, and a line.
QByteArray textsDrawing(int count)
{
    // $HANDSEED is the next free handle, so the first copy made in this drawing gets 9000. Text
    // handles count up from hexadecimal 100 and stay below that seed for up to 36608 texts.
    QByteArray bytes = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$HANDSEED\n  5\n9000\n  0\nENDSEC\n"
                       "  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; i < count; ++i) {
        // Text i sits at x = i with the string "T<i>"; for i = 10 the handle is 10A.
        bytes += "  0\nTEXT\n  5\n" + QByteArray::number(0x100 + i, 16).toUpper()
            + "\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n 10\n" + QByteArray::number(i) + ".0\n 20\n0.0\n 30\n0.0\n"
            + " 40\n2.5\n  1\nT" + QByteArray::number(i) + "\n100\nAcDbText\n";
    }
    return bytes
        + "  0\nLINE\n  5\n99\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
          " 11\n1.0\n 21\n1.0\n 31\n0.0\n  0\nENDSEC\n  0\nEOF\n";
}

// Has to follow the same sum as textsDrawing(), as the tests find their texts by it: handleOf(10)
// is "10A".
std::u16string handleOf(int i)
{
    return QString::number(0x100 + i, 16).toUpper().toStdU16String();
}

// Records what the host tells the window.
class RecordingWindow final : public DrawingWindow {
public:
    int32_t windowState() const override { return host::acNormal; }
    void setWindowState(int32_t) override { }
    host::WindowId windowId() const override { return 0; }
    void entityChanged(EntityId) override { }
    void regenerate() override { }
    // Keeps each notice as an entry of its own, so tests can count them and compare the latest
    // with what undo() returned.
    void historyChanged(const std::vector<RecordId>& changed) override { told.push_back(changed); }

    std::vector<std::vector<RecordId>> told;
};

}  // namespace

class TestDrawingHistory : public QObject {
    Q_OBJECT

private:
    DrawingHostConnector connector_;
    RecordingWindow window_;
    // Holds the generated fixtures and the saved result, and is removed together with the test
    // object.
    QTemporaryDir folder_;
    QStringList fixtures_;

    void openTexts(int count)
    {
        // The drawing is parsed from memory; "t.dxf" is just the name it goes by. Opening replaces
        // the drawing of the previous test along with its history.
        connector_.open(
            std::make_shared<DxfDocument>(DxfDocument::fromBytes(textsDrawing(count), QStringLiteral("t.dxf"))));
    }
    QByteArray bytes() const { return connector_.document()->toBytes(); }
    // Each call makes a connection of its own, and the returned object keeps the command running
    // for as long as it is held. Used as a temporary, it ends the command with the statement.
    std::shared_ptr<host::AcadText> text(const std::u16string& handle)
    {
        return connector_.Connect()->ActiveDocument()->HandleToObject(handle)->AsText();
    }
    // Reading goes through a command as well, but one that changes nothing and so leaves no step.
    std::u16string stringOf(const std::u16string& handle) { return text(handle)->TextString(); }
    // One command: sets the string of text `i`.
    void setString(int i, const std::u16string& string) { text(handleOf(i))->SetTextString(string); }

private slots:
    void initTestCase()
    {
        connector_.setWindow(&window_);
        // The generated drawings are optional: without the peer the list stays empty and the other
        // rows still run.
        if (peer::available())
            fixtures_ = peer::makeFixtures(folder_.path());
    }
    void init()
    {
        openTexts(5);
        // Cleared after opening, so the tests count from zero whatever opening has reported.
        window_.told.clear();
    }

    void undoesAndRedoesExactly_data()
    {
        QTest::addColumn<QString>("path");
        for (const QString& path : peer::sharedDrawings() + fixtures_) {
            if (!contentOf(path).startsWith("AutoCAD Binary DXF"))
                QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
        }
        // This row depends on neither the shared drawings nor the peer, so the table is never
        // empty.
        QTest::newRow("sample") << QStringLiteral(PELKO_SOURCE_DIR "/samples/sample.dxf");
    }
    void undoesAndRedoesExactly()
    {
        // Every kind of edit the host makes, on every entity of the drawing, as one command:
        // strings, alignments, both points, copies (with their own handles) and erasures
        // (with extension dictionaries and group memberships).
        QFETCH(QString, path);
        connector_.open(path);
        const QByteArray original = contentOf(path);
        // The comparisons below rest on this: a drawing that is opened and left alone is written
        // back byte for byte.
        QVERIFY(bytes() == original);
        {
            // Held through the whole loop, so the edits form one command. The closing brace lets
            // it go, and that is when the step is complete.
            const auto document = connector_.Connect()->ActiveDocument();
            // Counts the entities the host could look up and picks the edit for each. It is raised
            // before the edit runs, so a refused edit still moves on to the next kind.
            int n = 0;
            for (EntityId id : connector_.document()->entities()) {
                try {
                    const auto entity = document->HandleToObject(connector_.document()->key(id).toStdU16String());
                    if (entity->EntityName() != u"AcDbText") {
                        if (n++ % 2)
                            entity->Copy();
                        else
                            entity->Delete();
                        continue;
                    }
                    const auto text = entity->AsText();
                    switch (n++ % 5) {
                    case 0:
                        // The text goes beyond ASCII, and its last character takes two UTF-16
                        // units, so undo and redo are tried on encoded strings as well.
                        text->SetTextString(text->TextString() + u" 改 😀");
                        break;
                    case 1:
                        text->SetAlignment(text->Alignment() == 0 ? 10 : 0);
                        break;
                    case 2:
                        text->SetInsertionPoint({-5, 7.25, 0});
                        break;
                    case 3:
                        text->Copy()->AsText()->SetTextString(u"copy");
                        break;
                    default:
                        text->Delete();
                        break;
                    }
                } catch (const HostError&) {
                    // What the host refuses (an unknown alignment, a copy of a polyline) stays.
                }
            }
            // Nothing was edited in that case, so the check for a difference below could not hold.
            if (n == 0)
                QSKIP("the drawing has no entities");
        }
        const QByteArray edited = bytes();
        QVERIFY(edited != original);
        QVERIFY(connector_.isModified());

        QVERIFY(connector_.undo());
        QVERIFY(bytes() == original);
        QVERIFY(!connector_.isModified());
        // A single undo took back the whole loop, and no smaller step may be left behind it.
        QVERIFY(!connector_.canUndo());
        QVERIFY(connector_.redo());
        QVERIFY(bytes() == edited);
        // Undone once more so that the file written to disk, and not just the bytes in memory, is
        // compared with the original.
        QVERIFY(connector_.undo());
        const QString saved = folder_.filePath(QStringLiteral("undone.dxf"));
        connector_.document()->save(saved);
        QVERIFY(contentOf(saved) == original);
    }

    void aCommandLastsWhileItsObjectsLive()
    {
        auto application = connector_.Connect();
        QVERIFY(connector_.inCommand());
        QCOMPARE(window_.told.size(), size_t(1));  // started
        auto first = application->ActiveDocument()->HandleToObject(handleOf(0))->AsText();
        first->SetTextString(u"one");
        {
            // A second connection while the command runs joins it.
            auto second = text(handleOf(1));
            // The inner object is released right after this, but the command goes on because the
            // outer connection is still held.
            second->SetTextString(u"two");
        }
        QVERIFY(connector_.inCommand());
        QVERIFY(!connector_.canUndo());
        // A refusal returns no list at all, which differs from the empty list returned when there
        // is nothing to undo.
        QVERIFY(!connector_.undo());  // refused: the command owns the drawing
        QCOMPARE(first->TextString(), std::u16string(u"one"));
        first.reset();
        QVERIFY(connector_.inCommand());  // the application is still held
        QCOMPARE(window_.told.size(), size_t(1));
        // The last holder is gone, and that alone ends the command; there is no explicit call to
        // close it.
        application.reset();
        QVERIFY(!connector_.inCommand());
        QCOMPARE(window_.told.size(), size_t(2));  // ended

        // Both edits are one step.
        const std::optional<std::vector<RecordId>> undone = connector_.undo();
        QVERIFY(undone);
        QCOMPARE(undone->size(), size_t(2));
        // The window is told the same records that the caller gets back.
        QCOMPARE(window_.told.back(), *undone);
        QCOMPARE(stringOf(handleOf(0)), std::u16string(u"T0"));
        QCOMPARE(stringOf(handleOf(1)), std::u16string(u"T1"));
        QVERIFY(!connector_.canUndo());
    }

    void commandsThatChangeNothingLeaveNoStep()
    {
        {
            // As a fetch: a temporary selection set, a pick, the set removed.
            const auto document = connector_.Connect()->ActiveDocument();
            const auto set = host::GetTempSelectionSet(*document);
            try {
                set->SelectOnScreen({0}, {u"TEXT"});
            } catch (const HostError&) {
                // no window to pick in
            }
            set->Delete();
            // Setting a string to the value it already has does not count as a change.
            text(handleOf(0))->SetTextString(u"T0");  // the string it has
            document->Regen(0);
        }
        QVERIFY(!connector_.canUndo());
        QVERIFY(!connector_.isModified());
        // A real change still makes a step, so the empty history above does not come from
        // recording being off.
        setString(2, u"changed");
        QVERIFY(connector_.canUndo());
    }

    void aStepHoldsOnlyWhatChanged()
    {
        // With a thousand texts, a step that kept the whole drawing would stand out clearly in the
        // count below.
        openTexts(1000);
        {
            const auto document = connector_.Connect()->ActiveDocument();
            const auto changed = document->HandleToObject(handleOf(500))->AsText();
            // Fifty changes to one text must end up as one record in the step.
            for (int i = 0; i < 50; ++i)
                changed->SetTextString(u"again " + QString::number(i).toStdU16String());
            const auto source = document->HandleToObject(handleOf(10));
            for (int i = 0; i < 10; ++i)
                source->Copy();
        }
        // The text, the copies, the source they follow and the header's $HANDSEED: each
        // record once, however often it changed.
        const std::optional<std::vector<RecordId>> undone = connector_.undo();
        QVERIFY(undone);
        // One text, ten copies, one source and one header make 13 records.
        QCOMPARE(undone->size(), size_t(1 + 10 + 1 + 1));
    }

    void stepsOverTheSameTexts()
    {
        // Each step changes what the one before changed, the header's $HANDSEED included.
        const QByteArray opened = bytes();
        std::vector<QByteArray> after;
        for (const char16_t* string : {u"A", u"B", u"C"}) {
            // Declared inside the loop, so each round is a command of its own and ends with the
            // round. The bytes are taken while it still runs.
            const auto changed = text(handleOf(0));
            changed->SetTextString(string);
            changed->SetInsertionPoint({1, 2, 3});
            changed->Copy();
            after.push_back(bytes());
        }
        QVERIFY(connector_.undo());
        // after[1] is the state after "B": undoing "C" has to stop exactly there.
        QVERIFY(bytes() == after[1]);
        QVERIFY(connector_.undo());
        QVERIFY(bytes() == after[0]);
        QVERIFY(connector_.undo());
        QVERIFY(bytes() == opened);
        // Redo goes forward through the same states, from "A" to "C".
        for (const QByteArray& expected : after) {
            QVERIFY(connector_.redo());
            QVERIFY(bytes() == expected);
        }
    }

    void aNewStepDropsWhatWasUndone()
    {
        setString(0, u"A");
        setString(1, u"B");
        QVERIFY(connector_.undo());
        QVERIFY(connector_.canRedo());
        setString(2, u"C");
        // "C" was made while "B" was undone, so "B" is lost for good and the history is now "A",
        // "C".
        QVERIFY(!connector_.canRedo());
        QVERIFY(connector_.undo());
        QCOMPARE(stringOf(handleOf(2)), std::u16string(u"T2"));
        QCOMPARE(stringOf(handleOf(1)), std::u16string(u"T1"));
        QCOMPARE(stringOf(handleOf(0)), std::u16string(u"A"));
        QVERIFY(connector_.undo());
        QVERIFY(!connector_.canUndo());
        QVERIFY(connector_.redo());
        QVERIFY(connector_.redo());
        QVERIFY(!connector_.canRedo());
        QCOMPARE(stringOf(handleOf(2)), std::u16string(u"C"));
        // With nothing to redo, the call returns a list that is empty, not a missing one, so it
        // can be read directly.
        QVERIFY(!connector_.redo()->size());  // nothing left to redo
    }

    void modifiedFollowsTheSavedState()
    {
        QVERIFY(!connector_.isModified());
        setString(0, u"A");
        setString(1, u"B");
        QVERIFY(connector_.isModified());
        connector_.markSaved();
        QVERIFY(!connector_.isModified());
        connector_.undo();
        // Going back past the saved state counts as a change, as the file on disk now holds more
        // than the drawing.
        QVERIFY(connector_.isModified());
        connector_.redo();
        QVERIFY(!connector_.isModified());
        connector_.undo();
        connector_.undo();
        QVERIFY(connector_.isModified());
        // Another step where the saved one was: the saved state is out of reach.
        setString(3, u"D");
        setString(4, u"E");
        // There are two steps again, as at the time of saving, but they are "D" and "E" and not
        // "A" and "B". Comparing the number of steps alone would wrongly report an unchanged
        // drawing.
        QVERIFY(connector_.isModified());
        connector_.undo();
        QVERIFY(connector_.isModified());
    }

    void editsOutsideACommandAreAStepOfTheirOwn()
    {
        // Changes the document without any connection, so no command surrounds the edit. The
        // command that follows must not take it into its own step.
        connector_.document()->setTextString(*connector_.document()->find(u"100"), QStringLiteral("direct"));
        setString(1, u"through the host");
        QVERIFY(connector_.undo());
        QCOMPARE(stringOf(handleOf(1)), std::u16string(u"T1"));
        QCOMPARE(stringOf(handleOf(0)), std::u16string(u"direct"));
        QVERIFY(connector_.undo());
        QCOMPARE(stringOf(handleOf(0)), std::u16string(u"T0"));
    }

    void handlesAfterAnUndoFailCleanly()
    {
        std::u16string copyHandle;
        {
            const auto document = connector_.Connect()->ActiveDocument();
            const auto copy = document->HandleToObject(handleOf(0))->Copy();
            copyHandle = copy->Handle();
            document->HandleToObject(handleOf(1))->Delete();
            // A named set outlives the command, holding the copy.
            document->SelectionSets()->Add(u"kept");
            // The new drawing had no sets, so the one just added is at index 0.
            const auto set = document->SelectionSets()->Item(0);
            QVERIFY(connector_.inCommand());
            QCOMPARE(set->Name(), std::u16string(u"kept"));
        }
        // The pick seam is the only way into a set: put the copy in through a picker.
        struct Picker : DrawingPicker {
            // Returns the prepared ids whatever the filter asks for, in place of a user picking on
            // screen.
            std::vector<EntityId> ids;
            std::optional<std::vector<EntityId>> pick(const DxfDocument&, const PickFilter&) override { return ids; }
        } picker;
        picker.ids = {*connector_.document()->find(QString::fromStdU16String(copyHandle))};
        connector_.setPicker(&picker);
        connector_.Connect()->ActiveDocument()->SelectionSets()->Item(0)->SelectOnScreen({0}, {u"TEXT"});
        // The picker is a local object, so the connector must not keep pointing to it.
        connector_.setPicker(nullptr);
        QCOMPARE(copyHandle, std::u16string(u"9000"));

        QVERIFY(connector_.undo());
        {
            const auto document = connector_.Connect()->ActiveDocument();
            // The copy is gone from the drawing, so looking up its handle fails, while the erased
            // text below is back.
            QVERIFY_THROWS_EXCEPTION(HostError, document->HandleToObject(copyHandle));
            QCOMPARE(document->HandleToObject(handleOf(1))->AsText()->TextString(), std::u16string(u"T1"));
            // The set keeps its entry after the undo. The entry itself can be fetched, but using
            // it throws because its text no longer exists.
            const auto item = document->SelectionSets()->Item(0)->Item(0);
            QVERIFY_THROWS_EXCEPTION(HostError, item->Handle());
            QVERIFY_THROWS_EXCEPTION(HostError, item->AsText());
        }
        QVERIFY(connector_.redo());
        {
            const auto document = connector_.Connect()->ActiveDocument();
            // Redo brings the copy back under the same handle, and the entry kept in the set works
            // again without a new pick.
            QCOMPARE(document->SelectionSets()->Item(0)->Item(0)->Handle(), copyHandle);
            QCOMPARE(document->HandleToObject(copyHandle)->AsText()->TextString(), std::u16string(u"T0"));
            QVERIFY_THROWS_EXCEPTION(HostError, document->HandleToObject(handleOf(1)));
        }
        // An undone copy's handle is never given again.
        QVERIFY(connector_.undo());
        const std::u16string next = text(handleOf(2))->Copy()->Handle();
        // Undo restores the original bytes, with 9000 in the header, yet the next copy gets 9001.
        // Giving out 9000 again could make an old reference point to a different text.
        QCOMPARE(next, std::u16string(u"9001"));
        DxfIndex index;
        DxfFile::parse(bytes(), QStringLiteral("t.dxf"), &index);
        // The seed written to the file is one past the last handle given out.
        QCOMPARE(index.handSeed, std::optional<uint64_t>(0x9002));
    }

    void openingAnotherDrawingClearsTheHistory()
    {
        setString(0, u"A");
        auto held = text(handleOf(1));  // a command running when the drawing goes
        openTexts(3);
        QVERIFY(!connector_.canUndo());
        // Opening ends the old drawing's command although one of its objects is still held.
        QVERIFY(!connector_.inCommand());
        QVERIFY(!connector_.isModified());
        // The held object belongs to the drawing that is gone, so using it throws and leaves the
        // new drawing alone.
        QVERIFY_THROWS_EXCEPTION(HostError, held->SetTextString(u"late"));
        held.reset();  // ends nothing in the new drawing
        setString(0, u"B");
        QVERIFY(connector_.undo());
        // The one step is "B"; neither "A" nor the late release has left anything in the new
        // history.
        QVERIFY(!connector_.canUndo());
        connector_.close();
        QVERIFY(!connector_.canUndo());
        // With no drawing open, undo still returns an empty list.
        QVERIFY(!connector_.undo()->size());
    }
};

// Starts without a GUI application: the drawing window is played by RecordingWindow, and the test
// creates no widgets.
QTEST_GUILESS_MAIN(TestDrawingHistory)
#include "tst_drawinghistory.moc"
