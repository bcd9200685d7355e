/*
 * Checks FakeDrawing from both of its sides: the methods a test uses to prepare and inspect a
 * drawing, and the host interface reached through its connector. Each test builds its own
 * FakeDrawing, so handles, recorded writes, armed failures and scripted picks start afresh. The
 * usual path is to add entities directly, fetch the active document, act through the interface,
 * then compare the result with what the drawing itself reports.
 */
#include "fakedrawing.h"

#include <QTest>

using namespace std::string_literals;
using host::HostError;

namespace {

// Takes the route a client takes: connect, then ask for the active document. The application
// pointer is dropped on return, so the tests go on with the document alone.
std::shared_ptr<host::AcadDocument> documentOf(FakeDrawing& d)
{
    return d.connector().Connect()->ActiveDocument();
}

}  // namespace

class TestFakeDrawing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addTextPlacesByAlignment();
    void inspectionSeesLiveTextsOnly();
    void writesRecordChangesInCallOrder();
    void failOnOneTextOnly();
    void failOnAfterSuccessfulCalls();
    void failOnUnknownMemberIsRefused();
    void pickIsUsedOnce();
    void pickRefusesWhatItCannotPick();
    void hostCanBeStopped();
    void windowAndSelectionSetsAreVisible();
};

// With alignment 0 the given point becomes the insertion point and the alignment point stays at
// the origin; with alignment 1 it becomes the alignment point.
void TestFakeDrawing::addTextPlacesByAlignment()
{
    FakeDrawing d;
    const FakeText left = d.text(d.addText(u"L", {5, 6, 0}));
    QCOMPARE(left.insertion, (Point{5, 6, 0}));
    QCOMPARE(left.alignmentPoint, (Point{0, 0, 0}));

    // The insertion point lies apart, so that reading the wrong point shows.
    const FakeText centred = d.text(d.addText(u"C", {5, 6, 0}, 1, u"文字"));
    QCOMPARE(centred.alignmentPoint, (Point{5, 6, 0}));
    // The fake shifts the insertion point by 10 in x: 5 - 10 = -5.
    QCOMPARE(centred.insertion, (Point{-5, 6, 0}));
    QCOMPARE(centred.placement(), (Point{5, 6, 0}));
    QCOMPARE(centred.layer, u"文字"s);

    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, d.addText(u"X", {0, 0, 0}, 15));
}

void TestFakeDrawing::inspectionSeesLiveTextsOnly()
{
    FakeDrawing d;
    const auto a = d.addText(u"A", {0, 0, 0});
    const auto line = d.addLine();
    const auto b = d.addText(u"B", {0, 5, 0});
    d.erase(a);

    QCOMPARE(d.textHandles(), std::vector{b});
    // Adding and erasing through the drawing object is preparation and leaves no record; only
    // calls made through the interface count as writes.
    QVERIFY(d.writes().empty());
    QVERIFY_THROWS_EXCEPTION(HostError, documentOf(d)->HandleToObject(a));
    QVERIFY(!d.contains(a));
    QVERIFY(d.contains(line));
    // An erased text, an entity that is not a text and a handle never given out all end in the
    // same exception.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, d.text(a));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, d.text(line));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, d.text(u"FFFF"));
}

void TestFakeDrawing::writesRecordChangesInCallOrder()
{
    FakeDrawing d;
    const auto h = d.addText(u"A", {0, 0, 0});
    const auto doc = documentOf(d);
    const auto text = doc->HandleToObject(h)->AsText();
    // Results are dropped on purpose: these six reads must leave the record empty.
    text->TextString();
    text->Alignment();
    text->InsertionPoint();
    text->TextAlignmentPoint();
    text->Layer();
    text->EntityName();
    QCOMPARE(d.writes(), std::vector<FakeWrite>{});

    text->SetTextString(u"A");  // recorded although the string stays
    text->SetAlignment(3);      // Aligned: both points can be put
    text->SetInsertionPoint({1, 1, 0});
    text->SetTextAlignmentPoint({2, 2, 0});
    text->Update();
    const auto copy = text->Copy();
    // The handle is read before Delete, while the copy still exists, because the expected record
    // below needs it.
    const std::u16string copyHandle = copy->Handle();
    copy->Delete();
    doc->Regen(0);
    // Copy is recorded under the source's handle and Delete under the copy's own. Regen belongs to
    // no entity, so its handle is empty.
    const std::vector<FakeWrite> expected = {
        {u"SetTextString", h}, {u"SetAlignment", h}, {u"SetInsertionPoint", h}, {u"SetTextAlignmentPoint", h},
        {u"Update", h},        {u"Copy", h},         {u"Delete", copyHandle},   {u"Regen", u""}};
    QCOMPARE(d.writes(), expected);

    d.clearWrites();
    QVERIFY(d.writes().empty());
}

void TestFakeDrawing::failOnOneTextOnly()
{
    FakeDrawing d;
    const auto a = d.addText(u"A", {0, 0, 0});
    const auto b = d.addText(u"B", {0, 5, 0});
    d.failOn(u"TextString", a);
    // For HandleToObject the handle that limits the failure is the one being looked up, so looking
    // up `a` still works.
    d.failOn(u"HandleToObject", b);
    const auto doc = documentOf(d);

    const auto textA = doc->HandleToObject(a)->AsText();
    QVERIFY_THROWS_EXCEPTION(HostError, textA->TextString());
    // Only the named member fails: writing the string works while reading it does not, and the
    // "A2" read further down proves that the write arrived.
    textA->SetTextString(u"A2");
    QVERIFY_THROWS_EXCEPTION(HostError, doc->HandleToObject(b));

    d.clearFailures();
    QCOMPARE(textA->TextString(), u"A2"s);
    QCOMPARE(doc->HandleToObject(b)->AsText()->TextString(), u"B"s);
}

void TestFakeDrawing::failOnAfterSuccessfulCalls()
{
    FakeDrawing d;
    const auto h = d.addText(u"A", {0, 0, 0});
    // An empty handle means any text, and 1 is the number of calls that succeed before the failure
    // sets in.
    d.failOn(u"Copy", {}, 1);
    const auto text = documentOf(d)->HandleToObject(h)->AsText();

    text->Copy();
    QVERIFY_THROWS_EXCEPTION(HostError, text->Copy());
    // The second failing call shows that the failure lasts instead of being used up by the first.
    // The count of 2 is the original plus the one successful copy.
    QVERIFY_THROWS_EXCEPTION(HostError, text->Copy());
    QCOMPARE(d.textHandles().size(), size_t(2));
}

void TestFakeDrawing::failOnUnknownMemberIsRefused()
{
    FakeDrawing d;
    // Member names are case-sensitive. Refusing an unknown one keeps a misspelt name from arming a
    // failure that would never fire.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, d.failOn(u"Textstring"));
}

void TestFakeDrawing::pickIsUsedOnce()
{
    FakeDrawing d;
    const auto h = d.addText(u"A", {0, 0, 0});
    const auto set = documentOf(d)->SelectionSets()->Add(u"ssTemp");

    d.scriptCancelledPick();
    QVERIFY_THROWS_EXCEPTION(HostError, set->SelectOnScreen({0}, {u"TEXT"}));
    d.scriptPick({h});
    // The cancellation was used up by the call before, and the lower-case filter value still
    // matches the text.
    set->SelectOnScreen({0}, {u"text"});
    QCOMPARE(set->Count(), 1);

    // Unscripted: the user picks nothing.
    set->Clear();
    set->SelectOnScreen({0}, {u"TEXT"});
    QCOMPARE(set->Count(), 0);
}

void TestFakeDrawing::pickRefusesWhatItCannotPick()
{
    FakeDrawing d;
    const auto a = d.addText(u"A", {0, 0, 0});
    const auto b = d.addText(u"B", {0, 5, 0});
    const auto doc = documentOf(d);
    const auto set = doc->SelectionSets()->Add(u"ssTemp");

    // An unknown handle is refused when the pick is scripted, not later when it is used.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, d.scriptPick({u"FFFF"}));
    d.scriptPick({a, b});
    d.erase(b);
    // Group code 8 filters by layer, which the fake refuses. The refused call does not consume the
    // script, so the next one still picks.
    QVERIFY_THROWS_EXCEPTION(HostError, set->SelectOnScreen({8}, {u"0"}));
    set->SelectOnScreen({0}, {u"TEXT"});
    // Two texts were scripted, but `b` was erased in between and is left out without an error.
    QCOMPARE(set->Count(), 1);
    QCOMPARE(set->Item(0)->Handle(), a);
}

void TestFakeDrawing::hostCanBeStopped()
{
    FakeDrawing d;
    QVERIFY(d.connector().IsHostRunning());
    d.setHostRunning(false);
    QVERIFY(!d.connector().IsHostRunning());
    QVERIFY_THROWS_EXCEPTION(HostError, d.connector().Connect());
}

void TestFakeDrawing::windowAndSelectionSetsAreVisible()
{
    FakeDrawing d;
    d.setWindowState(host::acMin);
    const auto app = d.connector().Connect();
    QCOMPARE(app->WindowState(), int32_t(host::acMin));
    app->SetWindowState(host::acNormal);
    QCOMPARE(d.windowState(), int32_t(host::acNormal));
    QCOMPARE(app->HWND(), d.hwnd());

    const auto sets = app->ActiveDocument()->SelectionSets();
    const auto temp = sets->Add(u"ssTemp");
    QCOMPARE(d.selectionSetNames(), std::vector{u"ssTemp"s});
    temp->Delete();
    QVERIFY(d.selectionSetNames().empty());
}

// No test opens a window, so a core application is enough. The moc include has to follow because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestFakeDrawing)
#include "tst_fakedrawing.moc"
