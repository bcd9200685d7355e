/*
 * Checks that a host behind the automation interface behaves as the commands expect, whichever
 * host the given factory makes. Each test opens a fresh fixture with a few texts, connects through
 * it, calls the interface and compares what it reads back with what the drawing was opened with.
 * The fixture also plays the user and the program's moods: it scripts picks, turns calls away or
 * makes updates fail, and it must be told so before the call that is to meet them. Tests whose
 * fixture answers that it cannot do this are skipped. The busy tests change waiting settings
 * shared by the whole process and put them back when they end.
 */
#include "hostcontract.h"

#include <QTest>

#include "host/busywait.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <utility>

using namespace std::string_literals;
using host::HostError;

namespace {

// A left text, a centred one and a middle-centred one, on layers other than "0"
// where it matters, with insertion and alignment points apart as in real drawings.
const std::vector<ContractText> kTexts = {
    {u"A-01", u"0", 0, {10, 20, 0}, {0, 0, 0}},
    {u"第１工区 A-01", u"文字", 1, {2.5, 30, 0}, {12.5, 30, 0}},
    {u"B2  ", u"TEXT-LAYER", 10, {3, 40, 1}, {8, 41.25, 1}},
};

// Codes and values are parallel lists: entry i of one belongs to entry i of the other. Code 0
// stands for the entity type, so this pair lets TEXT entities through and holds back lines.
const std::vector<int16_t> kTextFilterCodes = {0};
const std::vector<std::u16string> kTextFilterValues = {u"TEXT"};

// One opened fixture with the host's document; the fixture outlives the host objects.
struct Session {
    // Must stay the first member. Members are destroyed in reverse order, so doc and app are
    // released while the fixture still exists.
    std::unique_ptr<HostFixture> fixture;
    std::shared_ptr<host::AcadApplication> app;
    std::shared_ptr<host::AcadDocument> doc;

    // The index is the position in the texts given to open(), and at() throws for one past the
    // end. The fixture's list has to keep naming those texts: deletedTextThrows reads entry 1
    // after deleting it, and the copy test expects a copy's handle not to be in it.
    std::u16string handle(size_t i) const { return fixture->textHandles().at(i); }
    // Looks the text up again on each call, so a test that reads through it after a change asks
    // the document, not the object that made the change.
    std::shared_ptr<host::AcadText> text(size_t i) const { return doc->HandleToObject(handle(i))->AsText(); }
};

// Opens the drawing before connecting, so that the active document is the one with these texts.
// The texts' order matters, as tests address them by index.
Session open(const std::function<std::unique_ptr<HostFixture>()>& makeFixture,
             const std::vector<ContractText>& texts = kTexts, const std::vector<std::u16string>& lockedLayers = {})
{
    Session s{makeFixture(), nullptr, nullptr};
    s.fixture->open(texts, lockedLayers);
    // Reported by an exception because the QVERIFY macros return without a value, which a function
    // returning a Session cannot do.
    if (!s.fixture->connector().IsHostRunning())
        throw std::logic_error("the fixture's host does not run");
    s.app = s.fixture->connector().Connect();
    s.doc = s.app->ActiveDocument();
    return s;
}

// Reads the five values in the member order of ContractText, which the braces rely on. Each one is
// a call to the host, so a deleted text makes this throw.
ContractText stateOf(const host::AcadText& text)
{
    return {text.TextString(), text.Layer(), text.Alignment(), text.InsertionPoint(), text.TextAlignmentPoint()};
}

QString pointText(const Point& p)
{
    return QStringLiteral("(%1, %2, %3)").arg(p[0]).arg(p[1]).arg(p[2]);
}

// Points are equal up to the rounding of moving them by a difference.
QString differences(const Point& actual, const Point& expected)
{
    // The tolerance grows with the expected value but does not sink below 1e-9: for 41.25 it is
    // 4.125e-8, for 0 it is 1e-9. Without the floor of 1.0 an expected 0 would demand an exact
    // match.
    for (size_t i = 0; i < 3; ++i) {
        if (std::abs(actual[i] - expected[i]) > 1e-9 * std::max(1.0, std::abs(expected[i])))
            return QStringLiteral("point %1, expected %2").arg(pointText(actual), pointText(expected));
    }
    return {};
}

QString differences(const ContractText& actual, const ContractText& expected)
{
    // Gathers all mismatches instead of stopping at the first, so one failure shows the whole
    // state. An empty result means equal, which VERIFY_EQUAL depends on.
    QStringList found;
    if (actual.text != expected.text)
        found << QStringLiteral("string \"%1\", expected \"%2\"")
                     .arg(QString::fromStdU16String(actual.text), QString::fromStdU16String(expected.text));
    if (actual.layer != expected.layer)
        found << QStringLiteral("layer \"%1\", expected \"%2\"")
                     .arg(QString::fromStdU16String(actual.layer), QString::fromStdU16String(expected.layer));
    if (actual.alignment != expected.alignment)
        found << QStringLiteral("alignment %1, expected %2").arg(actual.alignment).arg(expected.alignment);
    if (const QString d = differences(actual.insertion, expected.insertion); !d.isEmpty())
        found << QStringLiteral("insertion ") + d;
    if (const QString d = differences(actual.alignmentPoint, expected.alignmentPoint); !d.isEmpty())
        found << QStringLiteral("alignment ") + d;
    return found.join(QStringLiteral("; "));
}

// Fails the test with what differs between two points or two text states.
#define VERIFY_EQUAL(actual, expected)                                                                                 \
    do {                                                                                                               \
        const QString diff_ = differences((actual), (expected));                                                       \
        QVERIFY2(diff_.isEmpty(), qPrintable(QStringLiteral(#actual ": ") + diff_));                                   \
    } while (false)

// Sorted by handle, so that the order in which a set holds its items does not matter. Callers sort
// their expected handles too.
std::vector<std::u16string> itemHandles(const host::AcadSelectionSet& set)
{
    std::vector<std::u16string> handles;
    for (int32_t i = 0; i < set.Count(); ++i)
        handles.push_back(set.Item(i)->Handle());
    std::ranges::sort(handles);
    return handles;
}

// Every member of a text, called for its effect only.
const std::vector<std::pair<const char*, std::function<void(host::AcadText&)>>>& textCalls()
{
    // Test rows carry an index into this table, and the locked layer test picks out the changing
    // members by these names, so a renamed entry must be renamed there as well. The values put
    // here differ from those of kTexts[1], so a change that slips through shows up in the state.
    static const std::vector<std::pair<const char*, std::function<void(host::AcadText&)>>> calls = {
        {"EntityName", [](host::AcadText& t) { t.EntityName(); }},
        {"Handle", [](host::AcadText& t) { t.Handle(); }},
        {"Layer", [](host::AcadText& t) { t.Layer(); }},
        {"Copy", [](host::AcadText& t) { t.Copy(); }},
        {"Update", [](host::AcadText& t) { t.Update(); }},
        {"Delete", [](host::AcadText& t) { t.Delete(); }},
        {"AsText", [](host::AcadText& t) { t.AsText(); }},
        {"TextString", [](host::AcadText& t) { t.TextString(); }},
        {"SetTextString", [](host::AcadText& t) { t.SetTextString(u"X"); }},
        {"Alignment", [](host::AcadText& t) { t.Alignment(); }},
        {"SetAlignment", [](host::AcadText& t) { t.SetAlignment(0); }},
        {"InsertionPoint", [](host::AcadText& t) { t.InsertionPoint(); }},
        {"SetInsertionPoint",
         [](host::AcadText& t) {
             t.SetInsertionPoint({1, 1, 0});
         }},
        {"TextAlignmentPoint", [](host::AcadText& t) { t.TextAlignmentPoint(); }},
        {"SetTextAlignmentPoint",
         [](host::AcadText& t) {
             t.SetTextAlignmentPoint({1, 1, 0});
         }},
    };
    return calls;
}

}  // namespace

// Keeps the factory rather than a fixture, so that each test and each data row starts with a
// drawing of its own.
HostContract::HostContract(std::function<std::unique_ptr<HostFixture>()> makeFixture)
    : makeFixture_(std::move(makeFixture))
{
}

// Goes from handle to entity to text and back to the handle, and expects the same text at each
// step with the state it was opened with.
void HostContract::handleFindsTheTextAgain()
{
    Session s = open(makeFixture_);
    const auto handles = s.fixture->textHandles();
    QCOMPARE(handles.size(), kTexts.size());
    for (size_t i = 0; i < handles.size(); ++i) {
        const auto entity = s.doc->HandleToObject(handles[i]);
        QCOMPARE(entity->Handle(), handles[i]);
        QCOMPARE(entity->EntityName(), u"AcDbText"s);
        const auto text = entity->AsText();
        QCOMPARE(text->Handle(), handles[i]);
        VERIFY_EQUAL(stateOf(*text), kTexts[i]);
        // Update redraws and must not alter anything; the state is read through a newly resolved
        // object to see what the drawing holds.
        text->Update();
        VERIFY_EQUAL(stateOf(*s.doc->HandleToObject(text->Handle())->AsText()), kTexts[i]);
    }
    // Adds the line's handle, since texts and other entities share one set of handles. The sort is
    // needed because adjacent_find compares neighbours and would miss duplicates that lie apart.
    std::vector<std::u16string> distinct = handles;
    distinct.push_back(s.fixture->lineHandle());
    std::ranges::sort(distinct);
    QVERIFY(std::ranges::adjacent_find(distinct) == distinct.end());
}

void HostContract::unknownHandleThrows_data()
{
    QTest::addColumn<QString>("handle");
    // Well formed but far beyond the handles of a small drawing, unlike the two rows below, which
    // are not handles at all.
    QTest::newRow("never given") << QStringLiteral("7FFFFFF0");
    QTest::newRow("empty") << QString();
    QTest::newRow("not hexadecimal") << QStringLiteral("XYZ");
}

void HostContract::unknownHandleThrows()
{
    QFETCH(QString, handle);
    Session s = open(makeFixture_);
    QVERIFY_THROWS_EXCEPTION(HostError, s.doc->HandleToObject(handle.toStdU16String()));
}

void HostContract::deletedTextThrows_data()
{
    QTest::addColumn<int>("call");
    for (size_t i = 0; i < textCalls().size(); ++i)
        QTest::newRow(textCalls()[i].first) << int(i);
}

// Runs once for each member in textCalls(), so even plain reads such as Handle must fail after the
// delete instead of answering from a remembered value. The Delete row checks that a second delete
// throws.
void HostContract::deletedTextThrows()
{
    QFETCH(int, call);
    const auto& [name, member] = textCalls()[size_t(call)];
    Session s = open(makeFixture_);
    const auto text = s.text(1);
    // A second object for the same entity, taken before the delete: it must notice a deletion made
    // through the other one.
    const auto sameText = s.text(1);
    text->Delete();

    QVERIFY_THROWS_EXCEPTION(HostError, member(*text));
    QVERIFY_THROWS_EXCEPTION(HostError, member(*sameText));
    QVERIFY_THROWS_EXCEPTION(HostError, s.doc->HandleToObject(s.handle(1)));
    // The neighbouring text is still found and unchanged, so the delete took away no more than its
    // own entity.
    VERIFY_EQUAL(stateOf(*s.text(0)), kTexts[0]);
}

void HostContract::onlyTextsAreTexts()
{
    Session s = open(makeFixture_);
    const auto line = s.doc->HandleToObject(s.fixture->lineHandle());
    QCOMPARE(line->Handle(), s.fixture->lineHandle());
    QVERIFY(line->EntityName() != u"AcDbText");
    // The conversion must throw rather than return a null or a text that fails later, so callers
    // can rely on what AsText returns.
    QVERIFY_THROWS_EXCEPTION(HostError, line->AsText());
    QCOMPARE(s.doc->HandleToObject(s.handle(0))->EntityName(), u"AcDbText"s);
}

void HostContract::copyIsAnEqualTextWithItsOwnHandle_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("left") << 0;
    QTest::newRow("centre") << 1;
    QTest::newRow("middle centre") << 2;
}

// Checks the copy in three steps: its handle is new, its state equals the source's, and a change
// to it stays away from the source. The rows cover both ways of placing a text.
void HostContract::copyIsAnEqualTextWithItsOwnHandle()
{
    QFETCH(int, index);
    Session s = open(makeFixture_);
    const auto source = s.text(size_t(index));
    const ContractText before = stateOf(*source);

    const auto copy = source->Copy();
    const std::u16string copyHandle = copy->Handle();
    QVERIFY(!copyHandle.empty());
    QCOMPARE(copy->EntityName(), u"AcDbText"s);
    auto taken = s.fixture->textHandles();
    taken.push_back(s.fixture->lineHandle());
    QVERIFY(std::ranges::find(taken, copyHandle) == taken.end());

    const auto resolved = s.doc->HandleToObject(copyHandle)->AsText();
    QCOMPARE(resolved->Handle(), copyHandle);
    VERIFY_EQUAL(stateOf(*resolved), before);
    VERIFY_EQUAL(stateOf(*source), before);

    // A second copy of the same source must get yet another handle, neither the first copy's nor
    // the source's.
    const auto second = source->Copy();
    QVERIFY(second->Handle() != copyHandle);
    QVERIFY(second->Handle() != source->Handle());

    // The copy is a text of its own: changing it leaves the source as it was.
    resolved->SetTextString(u"changed");
    // A left text takes its insertion point and the other alignments used here take the alignment
    // point; putting the wrong one throws HostError.
    if (before.alignment == 0)
        resolved->SetInsertionPoint({100, 100, 0});
    else
        resolved->SetTextAlignmentPoint({100, 100, 0});
    VERIFY_EQUAL(stateOf(*source), before);
}

void HostContract::leftTextIsPlacedByInsertionPoint()
{
    Session s = open(makeFixture_);
    const auto text = s.text(0);
    VERIFY_EQUAL(text->InsertionPoint(), kTexts[0].insertion);
    VERIFY_EQUAL(text->TextAlignmentPoint(), (Point{0, 0, 0}));

    // Read-only while the text is left-aligned.
    QVERIFY_THROWS_EXCEPTION(HostError, text->SetTextAlignmentPoint({50, 60, 0}));
    // A refused put must leave no trace, so the whole state is compared and not just the point.
    VERIFY_EQUAL(stateOf(*text), kTexts[0]);

    text->SetInsertionPoint({-4.5, 7.25, 0});
    VERIFY_EQUAL(text->InsertionPoint(), (Point{-4.5, 7.25, 0}));
    VERIFY_EQUAL(text->TextAlignmentPoint(), (Point{0, 0, 0}));
}

void HostContract::otherAlignmentsArePlacedByAlignmentPoint_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("centre") << 1;
    QTest::newRow("right") << 2;
    QTest::newRow("middle") << 4;
    QTest::newRow("top left") << 6;
    QTest::newRow("middle centre") << 10;
    QTest::newRow("bottom right") << 14;
}

// The program computes the insertion point of these texts from the alignment point: it
// moves with the text, and a put of it fails.
void HostContract::otherAlignmentsArePlacedByAlignmentPoint()
{
    QFETCH(int, alignment);
    // The two points lie apart by (5, 0.5, 0), so mixing them up or moving just one of them shows
    // in the checks below.
    const ContractText original{u"X", u"0", alignment, {1, 2, 0}, {6, 2.5, 0}};
    Session s = open(makeFixture_, {original});
    const auto text = s.text(0);
    VERIFY_EQUAL(text->InsertionPoint(), original.insertion);
    VERIFY_EQUAL(text->TextAlignmentPoint(), original.alignmentPoint);

    QVERIFY_THROWS_EXCEPTION(HostError, text->SetInsertionPoint({0, 0, 0}));
    VERIFY_EQUAL(stateOf(*text), original);

    text->SetTextAlignmentPoint({16, -7.5, 3});
    VERIFY_EQUAL(text->TextAlignmentPoint(), (Point{16, -7.5, 3}));
    // The insertion point keeps its offset from the alignment point, (1, 2, 0) - (6, 2.5, 0) =
    // (-5, -0.5, 0). Added to the new (16, -7.5, 3) this gives (11, -8, 3).
    VERIFY_EQUAL(text->InsertionPoint(), (Point{11, -8, 3}));
}

void HostContract::alignedAndFitMoveOneEndAtATime_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("aligned") << int(host::acAlignmentAligned);
    QTest::newRow("fit") << int(host::acAlignmentFit);
}

// The baseline runs from the insertion point to the alignment point: each put moves its
// own end, and the text stretches (Fit) or turns (Aligned) instead of moving.
void HostContract::alignedAndFitMoveOneEndAtATime()
{
    QFETCH(int, alignment);
    Session s = open(makeFixture_, {{u"X", u"0", alignment, {1, 2, 0}, {6, 2, 0}}});
    const auto text = s.text(0);

    // The baseline was (5, 0, 0) and is now (8, 4, 0), since the insertion point stays. The next
    // put moves the other end and makes it (10, 8, 0). Moving such a text as a whole therefore
    // takes both puts.
    text->SetTextAlignmentPoint({9, 6, 0});
    VERIFY_EQUAL(text->InsertionPoint(), (Point{1, 2, 0}));
    VERIFY_EQUAL(text->TextAlignmentPoint(), (Point{9, 6, 0}));

    text->SetInsertionPoint({-1, -2, 0});
    VERIFY_EQUAL(text->InsertionPoint(), (Point{-1, -2, 0}));
    VERIFY_EQUAL(text->TextAlignmentPoint(), (Point{9, 6, 0}));
    QCOMPARE(text->Alignment(), alignment);
}

void HostContract::setAlignment_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("left to centre") << 0 << 1;
    QTest::newRow("left to bottom right") << 0 << 14;
    QTest::newRow("middle to left") << 4 << 0;
    QTest::newRow("middle centre to left") << 10 << 0;
    QTest::newRow("centre to right") << 1 << 2;
}

void HostContract::setAlignment()
{
    QFETCH(int, from);
    QFETCH(int, to);
    const Point insertion{1, 2, 0};
    // The alignment point of a left text reads as the origin, so the text is opened with that;
    // other texts get a point away from the insertion point.
    const Point alignmentPoint = from == 0 ? Point{0, 0, 0} : Point{6, 2.5, 0};
    Session s = open(makeFixture_, {{u"X", u"0", from, insertion, alignmentPoint}});
    const auto text = s.text(0);

    text->SetAlignment(to);
    QCOMPARE(text->Alignment(), to);
    QCOMPARE(text->TextString(), u"X"s);
    // Leaving left alignment, the text takes its old insertion point (1, 2, 0) as the new
    // alignment point, not the origin it read before.
    if (from == 0)
        VERIFY_EQUAL(text->TextAlignmentPoint(), insertion);
    // Going to left, the insertion point stays at (1, 2, 0) and the alignment point (6, 2.5, 0) is
    // given up. A text to be kept in place therefore needs its point read before this call. The
    // centre to right row meets neither condition and checks the code and the string.
    if (to == 0) {
        VERIFY_EQUAL(text->InsertionPoint(), insertion);
        VERIFY_EQUAL(text->TextAlignmentPoint(), (Point{0, 0, 0}));
    }
}

void HostContract::setAlignmentOutOfRangeThrows_data()
{
    // Valid codes run from 0 to 14; the rows are the nearest values outside on either side.
    QTest::addColumn<int>("alignment");
    QTest::newRow("negative") << -1;
    QTest::newRow("past the last code") << 15;
}

void HostContract::setAlignmentOutOfRangeThrows()
{
    QFETCH(int, alignment);
    Session s = open(makeFixture_);
    const auto text = s.text(1);
    QVERIFY_THROWS_EXCEPTION(HostError, text->SetAlignment(alignment));
    VERIFY_EQUAL(stateOf(*text), kTexts[1]);
}

void HostContract::textStringRoundTrips_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QStringLiteral("A-01");
    QTest::newRow("japanese") << QStringLiteral("第１工区 A-01");
    QTest::newRow("trailing spaces") << QStringLiteral("A1   ");
    QTest::newRow("leading spaces") << QStringLiteral("  A1");
    QTest::newRow("ideographic spaces") << QStringLiteral("\u3000A1\u3000");
    // The first character takes two UTF-16 units, so a host that cuts or converts by single units
    // would damage it.
    QTest::newRow("beyond the basic plane") << QStringLiteral("𠮷野家");
    QTest::newRow("backslash") << QStringLiteral("C:\\A-01");
    // The program draws %%c as a diameter sign, but the string must come back as the codes that
    // were put.
    QTest::newRow("control code") << QStringLiteral("%%c100");
}

void HostContract::textStringRoundTrips()
{
    QFETCH(QString, text);
    Session s = open(makeFixture_);
    // Written through one object and read through another, so the value has to have reached the
    // drawing.
    s.text(1)->SetTextString(text.toStdU16String());
    QCOMPARE(QString::fromStdU16String(s.text(1)->TextString()), text);
    VERIFY_EQUAL(stateOf(*s.text(0)), kTexts[0]);
}

void HostContract::selectionSetsByNameAndIndex()
{
    Session s = open(makeFixture_);
    const auto sets = s.doc->SelectionSets();
    // Counted first because a drawing may already hold selection sets; the later checks are
    // relative to this number.
    const int32_t before = sets->Count();

    const auto set = sets->Add(u"ssContract");
    QCOMPARE(set->Name(), u"ssContract"s);
    QCOMPARE(set->Count(), 0);
    QCOMPARE(sets->Count(), before + 1);
    // Indexes start at 0 and a new set goes last: with no sets before, Item(0) is the new one and
    // Item(1) throws.
    QCOMPARE(sets->Item(sets->Count() - 1)->Name(), u"ssContract"s);
    QVERIFY_THROWS_EXCEPTION(HostError, sets->Item(sets->Count()));

    set->Delete();
    QCOMPARE(sets->Count(), before);
    for (int32_t i = 0; i < sets->Count(); ++i)
        QVERIFY(sets->Item(i)->Name() != u"ssContract");
}

void HostContract::addingAnExistingSetNameThrows()
{
    Session s = open(makeFixture_);
    const auto sets = s.doc->SelectionSets();
    sets->Add(u"ssContract");
    const int32_t count = sets->Count();
    QVERIFY_THROWS_EXCEPTION(HostError, sets->Add(u"ssContract"));
    // The failed Add must not leave a second set of that name or remove the first.
    QCOMPARE(sets->Count(), count);
}

void HostContract::tempSelectionSetIsReusedAndCleared()
{
    Session s = open(makeFixture_);
    const auto sets = s.doc->SelectionSets();
    const auto stale = sets->Add(u"ssTemp");
    // Picks one text so that the set is not empty; otherwise the check that it is cleared would
    // prove nothing.
    s.fixture->scriptPick(std::vector{s.handle(0)});
    stale->SelectOnScreen(kTextFilterCodes, kTextFilterValues);
    QCOMPARE(stale->Count(), 1);
    const int32_t count = sets->Count();

    const auto temp = host::GetTempSelectionSet(*s.doc);
    QCOMPARE(temp->Name(), u"ssTemp"s);
    QCOMPARE(temp->Count(), 0);
    // The old object sees the set emptied too, and the number of sets is unchanged: the existing
    // set was cleared, not replaced by a new one of the same name.
    QCOMPARE(stale->Count(), 0);
    QCOMPARE(sets->Count(), count);
}

void HostContract::tempSelectionSetIsAddedWhenMissing()
{
    Session s = open(makeFixture_);
    const auto sets = s.doc->SelectionSets();
    const int32_t count = sets->Count();

    const auto temp = host::GetTempSelectionSet(*s.doc);
    QCOMPARE(temp->Name(), u"ssTemp"s);
    QCOMPARE(temp->Count(), 0);
    // With no such set present the helper adds exactly one, and deleting it brings the count back.
    QCOMPARE(sets->Count(), count + 1);
    temp->Delete();
    QCOMPARE(sets->Count(), count);
}

void HostContract::selectOnScreenAddsPickedTextsOnly()
{
    Session s = open(makeFixture_);
    const auto set = s.doc->SelectionSets()->Add(u"ssContract");

    // The line is picked between two texts, so the filter has to drop it without ending the pick
    // or losing the text after it.
    s.fixture->scriptPick(std::vector{s.handle(0), s.fixture->lineHandle(), s.handle(2)});
    set->SelectOnScreen(kTextFilterCodes, kTextFilterValues);
    auto expected = std::vector{s.handle(0), s.handle(2)};
    std::ranges::sort(expected);
    QCOMPARE(itemHandles(*set), expected);

    // A further pick adds to what the set holds.
    s.fixture->scriptPick(std::vector{s.handle(1)});
    set->SelectOnScreen(kTextFilterCodes, kTextFilterValues);
    expected.push_back(s.handle(1));
    std::ranges::sort(expected);
    QCOMPARE(itemHandles(*set), expected);
}

void HostContract::cancelledPickThrowsAndAddsNothing()
{
    Session s = open(makeFixture_);
    const auto set = s.doc->SelectionSets()->Add(u"ssContract");
    // No list at all means that the user cancels, which is different from an empty list of
    // handles. The cancel must reach the caller as an exception.
    s.fixture->scriptPick(std::nullopt);
    QVERIFY_THROWS_EXCEPTION(HostError, set->SelectOnScreen(kTextFilterCodes, kTextFilterValues));
    QCOMPARE(set->Count(), 0);
}

void HostContract::windowState_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("minimised") << int(host::acMin);
    QTest::newRow("maximised") << int(host::acMax);
    QTest::newRow("normal") << int(host::acNormal);
}

void HostContract::windowState()
{
    QFETCH(int, state);
    Session s = open(makeFixture_);
    s.app->SetWindowState(state);
    QCOMPARE(s.app->WindowState(), state);
}

void HostContract::regenDoesNotThrow()
{
    Session s = open(makeFixture_);
    // There is no result to compare: the test passes when no exception escapes.
    s.doc->Regen(0);
}

void HostContract::handlesRepeatBetweenDrawings()
{
    Session s = open(makeFixture_);
    // Handle and names are read while the first drawing is still the active one.
    const std::u16string handle = s.handle(1);
    const std::u16string firstName = s.doc->Name();
    const std::u16string firstFullName = s.doc->FullName();

    // The second text here is made in the same position as the first drawing's text 1, so it
    // should get the same handle.
    s.fixture->openSecondDrawing(
        {{u"A", u"0", 0, {0, 0, 0}, {0, 0, 0}}, {u"other drawing", u"0", 0, {5, 5, 0}, {0, 0, 0}}});
    // Connects again and asks for the active document, because s.doc was taken from the drawing
    // that was active before.
    const auto active = s.fixture->connector().Connect()->ActiveDocument();
    QVERIFY(active->Name() != firstName || active->FullName() != firstFullName);
    // The first drawing's handle names whatever the active drawing numbered so.
    QCOMPARE(active->HandleToObject(handle)->AsText()->TextString(), u"other drawing"s);
}

void HostContract::lockedLayerRefusesChangesButTakesCopies_data()
{
    QTest::addColumn<int>("call");
    for (size_t i = 0; i < textCalls().size(); ++i)
        QTest::newRow(textCalls()[i].first) << int(i);
}

// Runs each member of a text on a locked layer: those listed as changes must throw, while reads,
// Copy and Update must go through. In both cases the text keeps its state.
void HostContract::lockedLayerRefusesChangesButTakesCopies()
{
    QFETCH(int, call);
    const auto& [name, member] = textCalls()[size_t(call)];
    Session s = open(makeFixture_, kTexts, {u"文字"});
    // Makes sure the fixture locked the layer of text 1 and left that of text 2 open; the refusals
    // and the successful change below depend on it.
    QVERIFY(s.doc->Layers()->Item(u"文字")->Lock());
    QVERIFY(!s.doc->Layers()->Item(u"TEXT-LAYER")->Lock());
    const auto text = s.text(1);

    const std::string_view changes[] = {"SetTextString", "SetAlignment", "SetInsertionPoint", "SetTextAlignmentPoint",
                                        "Delete"};
    // Compared as string_view, because comparing the const char pointers would compare addresses
    // instead of the names.
    if (std::ranges::find(changes, std::string_view(name)) != std::end(changes))
        QVERIFY_THROWS_EXCEPTION(HostError, member(*text));
    else
        member(*text);
    VERIFY_EQUAL(stateOf(*s.text(1)), kTexts[1]);

    // A copy lands on the locked layer too, and cannot be changed or erased there.
    const auto copy = text->Copy()->AsText();
    QCOMPARE(copy->Layer(), u"文字"s);
    QVERIFY_THROWS_EXCEPTION(HostError, copy->SetTextString(u"changed"));
    QVERIFY_THROWS_EXCEPTION(HostError, copy->Delete());
    // Texts on other layers are not affected, and the lock holds after them.
    s.text(2)->SetTextString(u"changed");
    // Changing a text elsewhere must not lift the lock, so the refusal is checked once more after
    // it.
    QCOMPARE(s.text(2)->TextString(), u"changed"s);
    QVERIFY_THROWS_EXCEPTION(HostError, s.text(1)->SetTextString(u"changed"));
}

void HostContract::unknownLayerThrows()
{
    Session s = open(makeFixture_);
    // Asking for a layer must not create it or return null; a caller may use the result without a
    // check.
    QVERIFY_THROWS_EXCEPTION(HostError, s.doc->Layers()->Item(u"NO-SUCH-LAYER"));
}

namespace {

// Short limits, and a count of the pauses a client makes while the program is busy.
struct BusyWaitingForTest {
    // The settings are copied into saved before the body overwrites them; the destructor has
    // nothing to restore from otherwise.
    explicit BusyWaitingForTest(std::chrono::milliseconds limit) : saved(host::busyWaiting())
    {
        host::BusyWaiting& waiting = host::busyWaiting();
        waiting.limit = limit;
        waiting.step = std::chrono::milliseconds(1);
        // Does the sleeping itself as well as the counting. It holds a pointer to this object, so
        // the object has to stay where it is until the destructor takes the callback out again.
        waiting.keepAlive = [this](std::chrono::milliseconds pause) {
            ++pauses;
            std::this_thread::sleep_for(pause);
        };
        waiting.stopRequested = nullptr;
    }
    // Runs also when a failed check or a skip returns early, so the short limits do not leak into
    // later tests.
    ~BusyWaitingForTest() { host::busyWaiting() = saved; }

    host::BusyWaiting saved;
    int pauses = 0;
};

}  // namespace

void HostContract::busyProgramIsWaitedFor()
{
    Session s = open(makeFixture_);
    const auto text = s.text(1);
    const BusyWaitingForTest waiting(std::chrono::seconds(30));
    // Asked after the text was looked up, so the refusals fall on SetTextString and not on opening
    // the drawing. Three of them, with pauses of about a millisecond, stay far below the limit of
    // 30 seconds.
    if (!s.fixture->rejectCalls(3))
        QSKIP("this host runs in Pelko's own process and is never busy");

    text->SetTextString(u"after the busy spell");
    QCOMPARE(text->TextString(), u"after the busy spell"s);
    QVERIFY2(waiting.pauses >= 1, "a call turned away is made again after a pause");
}

void HostContract::busyProgramBeyondTheLimitFails()
{
    Session s = open(makeFixture_);
    const auto text = s.text(1);
    const BusyWaitingForTest waiting(std::chrono::milliseconds(200));
    // So many refusals that the limit of 200 ms ends the call first, and the client has to give
    // up.
    if (!s.fixture->rejectCalls(1000000))
        QSKIP("this host runs in Pelko's own process and is never busy");

    QVERIFY_THROWS_EXCEPTION(host::HostBusy, text->SetTextString(u"never"));
    // Ends the busy spell; the read that follows would otherwise be turned away as well.
    s.fixture->rejectCalls(0);
    QCOMPARE(text->TextString(), kTexts[1].text);
}

void HostContract::stateTellsWhenIdle()
{
    Session s = open(makeFixture_);
    const auto state = s.app->GetAcadState();
    QVERIFY(state);
    QVERIFY(state->IsQuiescent());
    // Set after the first IsQuiescent, which would otherwise use up one of the two busy answers.
    // The next two asks then say busy and the third says idle.
    if (!s.fixture->stayBusyFor(2))
        QSKIP("this host runs in Pelko's own process and is never busy");
    QVERIFY(!s.app->GetAcadState()->IsQuiescent());
    QVERIFY(!s.app->GetAcadState()->IsQuiescent());
    QVERIFY(s.app->GetAcadState()->IsQuiescent());
}

// A failed Update must reach the caller as HostError and leave the text's string, layer and points
// as they were.
void HostContract::failingUpdateChangesNothing()
{
    Session s = open(makeFixture_);
    if (!s.fixture->failUpdates())
        QSKIP("this host's Update does not fail");
    QVERIFY_THROWS_EXCEPTION(HostError, s.text(1)->Update());
    VERIFY_EQUAL(stateOf(*s.text(1)), kTexts[1]);
}
