// The embedded drawing host served over a small drawing: connector, application,
// selection sets and picks through the window seams, entities and the text members.

#include "drawing/drawinghost.h"
#include "dxf/dxferror.h"

#include <QtTest>

using namespace cad;
using host::HostError;

namespace {

// The handles are hex. Text 20 has no group 72, so it is left-aligned, and stands at (1, 2, 0).
// Text 21 has 72 = 1 and the alignment point (10, 20, 0) beside its insertion point (5, 5, 0).
// $HANDSEED 30 lies above them all, so the first copy made in a test gets handle 30. The tests
// below check these values, so change both together.
const QByteArray kDrawing =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$HANDSEED\n  5\n30\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nTEXT\n  5\n20\n100\nAcDbEntity\n  8\nWORDS\n100\nAcDbText\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 40\n2.5\n"
    "  1\nleft\n100\nAcDbText\n"
    "  0\nTEXT\n  5\n21\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n 10\n5.0\n 20\n5.0\n 30\n0.0\n 40\n2.5\n"
    "  1\ncentred\n 72\n1\n 11\n10.0\n 21\n20.0\n 31\n0.0\n100\nAcDbText\n"
    "  0\nLINE\n  5\n22\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
    " 11\n1.0\n 21\n1.0\n 31\n0.0\n"
    "  0\nENDSEC\n  0\nEOF\n";

// Stands in for the drawing window: answers picks from a list, records redraws.
class FakeWindow : public DrawingWindow, public DrawingPicker {
public:
    int32_t windowState() const override { return state; }
    void setWindowState(int32_t value) override { state = value; }
    host::WindowId windowId() const override { return 4711; }
    void entityChanged(EntityId id) override { changed.push_back(id); }
    void regenerate() override { ++regenerations; }
    void historyChanged(const std::vector<RecordId>& records) override { told.push_back(records); }
    // Counts the entities the filter accepts but returns the scripted answer unfiltered, which
    // shows whether the host filters the picks itself. An empty optional stands for a cancelled
    // pick.
    std::optional<std::vector<EntityId>> pick(const DxfDocument& document, const PickFilter& filter) override
    {
        for (EntityId id : document.entities())
            offered += filter.accepts(document, id);
        return answer;
    }

    int32_t state = host::acMax;
    std::vector<EntityId> changed;
    int regenerations = 0;
    std::vector<std::vector<RecordId>> told;  ///< every historyChanged
    // Adds up over all calls to pick, cancelled ones included.
    int offered = 0;
    std::optional<std::vector<EntityId>> answer;
};

}  // namespace

class TestDrawingHost : public QObject {
    Q_OBJECT

private:
    DrawingHostConnector connector_;
    std::shared_ptr<host::AcadDocument> document_;

    std::shared_ptr<host::AcadText> text(const char16_t* handle) { return document_->HandleToObject(handle)->AsText(); }

private slots:
    // Qt Test runs this before each test function on the same test object. The drawing is parsed
    // afresh, so edits, erasures and selection sets of one test do not reach the next. The name
    // t.dxf turns up again in the error message checked in changesAlignment.
    void init()
    {
        connector_.open(std::make_shared<DxfDocument>(DxfDocument::fromBytes(kDrawing, QStringLiteral("t.dxf"))));
        document_ = connector_.Connect()->ActiveDocument();
    }

    // The application, entity and document objects outlive the close here; they must throw rather
    // than reach into a drawing that is gone.
    void runsWhileADrawingIsOpen()
    {
        QVERIFY(connector_.IsHostRunning());
        auto application = connector_.Connect();
        auto entity = document_->HandleToObject(u"20");
        connector_.close();
        QVERIFY(!connector_.IsHostRunning());
        QVERIFY(!connector_.document());
        QVERIFY_THROWS_EXCEPTION(HostError, connector_.Connect());
        QVERIFY_THROWS_EXCEPTION(HostError, application->ActiveDocument());
        QVERIFY_THROWS_EXCEPTION(HostError, entity->Handle());
        QVERIFY_THROWS_EXCEPTION(HostError, document_->SelectionSets());
        QVERIFY_THROWS_EXCEPTION(DxfError, connector_.open(QStringLiteral("/nonexistent/t.dxf")));
        QVERIFY(!connector_.IsHostRunning());
    }

    void reportsTheWindow()
    {
        auto application = connector_.Connect();
        QCOMPARE(application->WindowState(), int32_t(host::acNormal));  // headless
        // With no window attached the host keeps the state itself, so acMin reads back.
        application->SetWindowState(host::acMin);
        QCOMPARE(application->WindowState(), int32_t(host::acMin));
        QCOMPARE(application->HWND(), host::WindowId(0));
        QVERIFY_THROWS_EXCEPTION(HostError, application->SetWindowState(4));
        FakeWindow window;
        connector_.setWindow(&window);
        // Once a window is attached its own state counts, not the acMin set before.
        QCOMPARE(application->WindowState(), int32_t(host::acMax));
        application->SetWindowState(host::acNormal);
        QCOMPARE(window.state, int32_t(host::acNormal));
        QCOMPARE(application->HWND(), host::WindowId(4711));
        // Update reaches the window as one entityChanged and Regen(0) as one regenerate; the
        // refused Regen(2) must not raise that count above 1.
        text(u"21")->Update();
        document_->Regen(0);
        QVERIFY_THROWS_EXCEPTION(HostError, document_->Regen(2));
        QCOMPARE(window.changed.size(), size_t(1));
        QCOMPARE(window.regenerations, 1);
        // The window is a local while the connector lives on for the next test, so it is detached
        // before it goes out of scope.
        connector_.setWindow(nullptr);
    }

    void keepsSelectionSetsByNameAndIndex()
    {
        auto sets = document_->SelectionSets();
        QCOMPARE(sets->Count(), 0);
        auto first = sets->Add(u"one");
        sets->Add(u"two");
        QVERIFY_THROWS_EXCEPTION(HostError, sets->Add(u"one"));
        QCOMPARE(sets->Count(), 2);
        QCOMPARE(sets->Item(1)->Name(), std::u16string(u"two"));
        QVERIFY_THROWS_EXCEPTION(HostError, sets->Item(2));
        // Deleting closes the gap: "two" moves from index 1 to 0, and the object still held for
        // "one" throws from then on.
        first->Delete();
        QCOMPARE(sets->Count(), 1);
        QCOMPARE(sets->Item(0)->Name(), std::u16string(u"two"));
        QVERIFY_THROWS_EXCEPTION(HostError, first->Count());
        auto temp = host::GetTempSelectionSet(*document_);
        QCOMPARE(temp->Name(), std::u16string(u"ssTemp"));
        // "two" and the new "ssTemp" make 2. The second call below must leave it at 2 as well,
        // rather than fail on the name already taken.
        QCOMPARE(document_->SelectionSets()->Count(), 2);
        QCOMPARE(host::GetTempSelectionSet(*document_)->Name(), std::u16string(u"ssTemp"));
        QCOMPARE(document_->SelectionSets()->Count(), 2);
    }

    void picksTextsThroughTheWindow()
    {
        FakeWindow window;
        auto set = document_->SelectionSets()->Add(u"ssTemp");
        const std::vector<int16_t> codes{0};
        const std::vector<std::u16string> values{u"TEXT"};
        QVERIFY_THROWS_EXCEPTION(HostError, set->SelectOnScreen(codes, values));  // no window
        connector_.setPicker(&window);
        QVERIFY_THROWS_EXCEPTION(HostError, set->SelectOnScreen(codes, values));  // cancelled
        const std::vector<EntityId> all = connector_.document()->entities();
        // The line, 21, 20, then 21 again: the host drops the line by the filter and the repeat as
        // a duplicate, and keeps the order of picking, which leaves 21 at index 0 and 20 at index
        // 1.
        window.answer = std::vector<EntityId>{all[2], all[1], all[0], all[1]};
        set->SelectOnScreen(codes, values);
        QCOMPARE(window.offered, 2 * 2);  // the two texts, twice
        QCOMPARE(set->Count(), 2);
        QCOMPARE(set->Item(0)->Handle(), std::u16string(u"21"));
        QCOMPARE(set->Item(1)->EntityName(), std::u16string(u"AcDbText"));
        QVERIFY_THROWS_EXCEPTION(HostError, set->SelectOnScreen({8}, {u"0"}));
        QVERIFY_THROWS_EXCEPTION(HostError, set->SelectOnScreen({0, 0}, {u"TEXT"}));
        set->Clear();
        QCOMPARE(set->Count(), 0);
        connector_.setPicker(nullptr);
    }

    void namesEntities()
    {
        auto line = document_->HandleToObject(u"22");
        QCOMPARE(line->EntityName(), std::u16string(u"AcDbLine"));
        QVERIFY_THROWS_EXCEPTION(HostError, line->AsText());
        QCOMPARE(text(u"20")->Layer(), std::u16string(u"WORDS"));
        // An unknown handle and an empty one both throw instead of giving a null object.
        QVERIFY_THROWS_EXCEPTION(HostError, document_->HandleToObject(u"99"));
        QVERIFY_THROWS_EXCEPTION(HostError, document_->HandleToObject(u""));
    }

    void placesLeftTextsByInsertionPoint()
    {
        auto left = text(u"20");
        QCOMPARE(left->Alignment(), 0);
        QCOMPARE(left->InsertionPoint(), (Point{1, 2, 0}));
        // Under alignment 0 the alignment point is not in use and reads as the origin, not as a
        // copy of the insertion point.
        QCOMPARE(left->TextAlignmentPoint(), (Point{0, 0, 0}));
        QVERIFY_THROWS_EXCEPTION(host::HostError, left->SetTextAlignmentPoint({7, 7, 7}));  // read-only
        QCOMPARE(left->InsertionPoint(), (Point{1, 2, 0}));
        left->SetInsertionPoint({3, 4, 0});
        QCOMPARE(left->InsertionPoint(), (Point{3, 4, 0}));
        QCOMPARE(left->TextAlignmentPoint(), (Point{0, 0, 0}));
    }

    void placesOtherTextsByAlignmentPoint()
    {
        auto centred = text(u"21");
        QCOMPARE(centred->Alignment(), 1);
        QCOMPARE(centred->TextAlignmentPoint(), (Point{10, 20, 0}));
        centred->SetTextAlignmentPoint({12, 25, 1});
        QCOMPARE(centred->TextAlignmentPoint(), (Point{12, 25, 1}));
        // The insertion point moves by the same offset as the alignment point: from (10, 20, 0) to
        // (12, 25, 1) is (2, 5, 1), so (5, 5, 0) becomes (7, 10, 1).
        QCOMPARE(centred->InsertionPoint(), (Point{7, 10, 1}));
        // Computed from the alignment point: it cannot be put.
        QVERIFY_THROWS_EXCEPTION(host::HostError, centred->SetInsertionPoint({0, 0, 0}));
        QCOMPARE(centred->InsertionPoint(), (Point{7, 10, 1}));
        QCOMPARE(centred->TextAlignmentPoint(), (Point{12, 25, 1}));
    }

    void changesAlignment()
    {
        auto left = text(u"20");
        // Leaving alignment 0 seeds the alignment point with the insertion point, (1, 2, 0), so
        // the text keeps its anchor.
        left->SetAlignment(7);
        QCOMPARE(left->Alignment(), 7);
        QCOMPARE(left->TextAlignmentPoint(), (Point{1, 2, 0}));
        left->SetTextAlignmentPoint({5, 5, 0});
        // Going back to 0 does the reverse: the alignment point (5, 5, 0) becomes the insertion
        // point, and the alignment point reads as the origin again.
        left->SetAlignment(0);
        QCOMPARE(left->Alignment(), 0);
        QCOMPARE(left->InsertionPoint(), (Point{5, 5, 0}));
        QCOMPARE(left->TextAlignmentPoint(), (Point{0, 0, 0}));
        QVERIFY_THROWS_EXCEPTION(HostError, left->SetAlignment(15));
        try {
            // Each x takes one byte, so 2050 is one past the limit of 2049. Reaching QFAIL means
            // the text was accepted.
            left->SetTextString(std::u16string(2050, u'x'));
            QFAIL("no error");
        } catch (const HostError& error) {
            // The document's message passes through the host unchanged, Japanese included.
            QCOMPARE(
                QString::fromUtf8(error.what()),
                QStringLiteral("t.dxf: 文字列が 2050 バイトあります。この図面のバージョンでは 2049 バイトまでです。"));
        }
    }

    void copiesTexts()
    {
        auto source = text(u"21");
        // The emoji takes two char16_t units, so the comparison also covers surrogate pairs.
        source->SetTextString(u"表示 😀");
        auto copy = source->Copy()->AsText();
        QCOMPARE(copy->Handle(), std::u16string(u"30"));
        QCOMPARE(copy->TextString(), std::u16string(u"表示 😀"));
        QCOMPARE(copy->Layer(), source->Layer());
        QCOMPARE(copy->Alignment(), source->Alignment());
        QCOMPARE(copy->InsertionPoint(), source->InsertionPoint());
        QCOMPARE(copy->TextAlignmentPoint(), source->TextAlignmentPoint());
        QCOMPARE(document_->HandleToObject(u"30")->AsText()->TextString(), copy->TextString());
        // The copy holds its own text: changing it must leave the source alone.
        copy->SetTextString(u"changed");
        QCOMPARE(source->TextString(), std::u16string(u"表示 😀"));
        QCOMPARE(document_->HandleToObject(u"22")->Copy()->EntityName(), std::u16string(u"AcDbLine"));
    }

    void erasesEntities()
    {
        auto erased = text(u"20");
        // A second object for the same entity: deleting through the first must invalidate this one
        // too, as the AsText check near the end shows.
        auto sameEntity = document_->HandleToObject(u"20");
        erased->Delete();
        QVERIFY_THROWS_EXCEPTION(HostError, document_->HandleToObject(u"20"));
        QVERIFY_THROWS_EXCEPTION(HostError, erased->TextString());
        QVERIFY_THROWS_EXCEPTION(HostError, erased->SetTextString(u"x"));
        QVERIFY_THROWS_EXCEPTION(HostError, erased->Alignment());
        QVERIFY_THROWS_EXCEPTION(HostError, erased->SetAlignment(1));
        QVERIFY_THROWS_EXCEPTION(HostError, erased->InsertionPoint());
        QVERIFY_THROWS_EXCEPTION(HostError, erased->SetInsertionPoint({0, 0, 0}));
        QVERIFY_THROWS_EXCEPTION(HostError, erased->TextAlignmentPoint());
        QVERIFY_THROWS_EXCEPTION(HostError, erased->SetTextAlignmentPoint({0, 0, 0}));
        QVERIFY_THROWS_EXCEPTION(HostError, erased->Handle());
        QVERIFY_THROWS_EXCEPTION(HostError, erased->Layer());
        QVERIFY_THROWS_EXCEPTION(HostError, erased->EntityName());
        QVERIFY_THROWS_EXCEPTION(HostError, erased->Copy());
        QVERIFY_THROWS_EXCEPTION(HostError, erased->Update());
        QVERIFY_THROWS_EXCEPTION(HostError, erased->Delete());
        QVERIFY_THROWS_EXCEPTION(HostError, sameEntity->AsText());
        // "left" stands only in text 20, so its absence from the written bytes shows that the
        // entity is gone from the output as well.
        QVERIFY(!connector_.document()->toBytes().contains("left"));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include below must stay, as the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDrawingHost)
#include "tst_drawinghost.moc"
