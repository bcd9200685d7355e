// The fake CAD server is as strict as a real one: a call it cannot take fails with
// DISP_E_EXCEPTION and says why in EXCEPINFO (its scode and text), across processes.
// The COM host's own calls pass these checks in the other tests; here each check
// is made to fail once, and the COM host's error text for it is shown.
#include "fakecadids.h"
#include "fakecadserver.h"
#include "seenbyuser.h"
#include "win/comvalues.h"

#include <QTest>

// Drives the fake server through raw IDispatch calls, so that deliberately wrong flags, arguments
// and names reach it unaltered. initTestCase starts the server, adds one text and keeps COM
// pointers to its document and that text for the tests. Each row of refusesWithReason_data carries
// a number that selects a malformed call in refusesWithReason, together with the scode it must
// produce. The remaining two tests look up a missing name and count calls turned away. HRESULT is
// declared as a metatype because it serves as a column type in the data table.
Q_DECLARE_METATYPE(HRESULT)

namespace {

// One call as a client could wrongly make it.
struct BadCall {
    const wchar_t* member;
    WORD flags;
    std::vector<win::Variant> arguments;  // in declared order
    bool namedPut;                        // passes DISPID_PROPERTYPUT as the named argument
};

// Builds the zero-based VT_R8 array that a point is passed as: Doubles({1, 2}) holds 1 at index 0
// and 2 at index 1. The length is not checked, which lets the rows make points of a wrong size.
win::Variant Doubles(std::initializer_list<double> values)
{
    win::SafeArray array(SafeArrayCreateVector(VT_R8, 0, ULONG(values.size())));
    LONG i = 0;
    for (double v : values) {
        SafeArrayPutElement(array.get(), &i, &v);
        ++i;
    }
    win::Variant value;
    value.get()->vt = VT_ARRAY | VT_R8;
    // release() gives up the local owner's hold, so the array outlives this function inside the
    // returned variant.
    value.get()->parray = array.release();
    return value;
}

std::vector<win::Variant> Args(win::Variant a)
{
    std::vector<win::Variant> v;
    // Moved in with push_back, since a braced initializer list would copy the variant.
    v.push_back(std::move(a));
    return v;
}

}  // namespace

class TestFakeCadStrict : public QObject {
    Q_OBJECT
private:
    // Declared before the two pointers, so even default destruction lets go of them first and of
    // the server last.
    std::unique_ptr<FakeCadServer> server;
    win::ComPtr<IDispatch> document;
    win::ComPtr<IDispatch> text;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void refusesWithReason_data();
    void refusesWithReason();
    void unknownMemberIsUnknownName();
    void busyProgramTurnsCallsAway();
};

void TestFakeCadStrict::initTestCase()
{
    server = std::make_unique<FakeCadServer>();
    const auto handle = server->addText({u"A", u"0", 0, {1, 2, 0}, {}});
    win::ComPtr<IUnknown> running;
    // Looks in the running object table, so the server must already be started.
    QVERIFY(SUCCEEDED(GetActiveObject(fakecad::kCadProgram.applicationClass, nullptr, running.put())));
    win::ComPtr<IDispatch> application;
    QVERIFY(SUCCEEDED(running->QueryInterface(IID_IDispatch, application.putVoid())));
    document = win::ToObject(win::LateBound(application).get(u"ActiveDocument"), u"ActiveDocument");
    std::vector<win::Variant> arguments;
    arguments.push_back(win::StringValue(handle));
    text = win::ToObject(win::LateBound(document).call(u"HandleToObject", std::move(arguments)), u"HandleToObject");
}

void TestFakeCadStrict::cleanupTestCase()
{
    // The pointers into the server are released while it still exists.
    text.reset();
    document.reset();
    server.reset();
}

void TestFakeCadStrict::refusesWithReason_data()
{
    QTest::addColumn<int>("call");
    QTest::addColumn<HRESULT>("reason");
    QTest::newRow("put without DISPID_PROPERTYPUT") << 0 << HRESULT(DISP_E_PARAMNOTFOUND);
    QTest::newRow("string put as an integer") << 1 << HRESULT(DISP_E_TYPEMISMATCH);
    QTest::newRow("point of two doubles") << 2 << HRESULT(DISP_E_TYPEMISMATCH);
    QTest::newRow("point of four doubles") << 3 << HRESULT(DISP_E_TYPEMISMATCH);
    QTest::newRow("method without its argument") << 4 << HRESULT(DISP_E_BADPARAMCOUNT);
    QTest::newRow("method with one argument too many") << 5 << HRESULT(DISP_E_BADPARAMCOUNT);
    QTest::newRow("method read as a property") << 6 << HRESULT(DISP_E_MEMBERNOTFOUND);
    QTest::newRow("read-only property put") << 7 << HRESULT(DISP_E_MEMBERNOTFOUND);
    QTest::newRow("unknown handle") << 8 << HRESULT(E_FAIL);
}

void TestFakeCadStrict::refusesWithReason()
{
    QFETCH(int, call);
    QFETCH(HRESULT, reason);
    // The text takes calls 0 to 3, 6 and 7; the document takes 4, 5 and 8. The pointer is borrowed
    // from the members.
    IDispatch* object = call < 4 || call == 6 || call == 7 ? text.get() : document.get();
    BadCall bad;
    switch (call) {
    case 0:
        // The value has the right type, so the missing named argument is the only thing left to
        // refuse.
        bad = {L"TextString", DISPATCH_PROPERTYPUT, Args(win::StringValue(u"B")), false};
        break;
    case 1:
        bad = {L"TextString", DISPATCH_PROPERTYPUT, Args(win::Int32Value(5)), true};
        break;
    case 2:
        bad = {L"InsertionPoint", DISPATCH_PROPERTYPUT, Args(Doubles({1, 2})), true};
        break;
    case 3:
        bad = {L"InsertionPoint", DISPATCH_PROPERTYPUT, Args(Doubles({1, 2, 3, 4})), true};
        break;
    case 4:
        bad = {L"HandleToObject", DISPATCH_METHOD, {}, false};
        break;
    case 5: {
        std::vector<win::Variant> two;
        two.push_back(win::Int32Value(0));
        two.push_back(win::Int32Value(0));
        bad = {L"Regen", DISPATCH_METHOD, std::move(two), false};
        break;
    }
    case 6:
        bad = {L"Copy", DISPATCH_PROPERTYGET, {}, false};
        break;
    case 7:
        bad = {L"Handle", DISPATCH_PROPERTYPUT, Args(win::StringValue(u"1")), true};
        break;
    default:
        // One string is the right count and type, so the call gets as far as the handle lookup,
        // and the reason is E_FAIL rather than a DISP_E code.
        bad = {L"HandleToObject", DISPATCH_METHOD, Args(win::StringValue(u"FFFF0")), false};
        break;
    }

    LPOLESTR name = const_cast<LPOLESTR>(bad.member);
    DISPID id = DISPID_UNKNOWN;
    // Every member named in the table exists, so the refusal has to come from Invoke and not from
    // the name lookup.
    QCOMPARE(object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    // IDispatch takes arguments last first. These are bitwise copies: bad.arguments still owns the
    // strings and arrays, so it must outlive Invoke and the copies must not be cleared.
    std::vector<VARIANT> reversed;
    for (auto it = bad.arguments.rbegin(); it != bad.arguments.rend(); ++it)
        reversed.push_back(*it->get());
    // Needs an address that stays valid through Invoke, because DISPPARAMS keeps only a pointer to
    // it.
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{reversed.data(), bad.namedPut ? &putId : nullptr, UINT(reversed.size()),
                          bad.namedPut ? 1u : 0u};
    win::Variant result;
    win::ExcepInfo exception;
    UINT badArgument = 0;
    const HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, bad.flags, &parameters, result.put(),
                                      exception.get(), &badArgument);
    // Invoke's own result is the same for every row; the row's reason is found only in the
    // exception's scode.
    QCOMPARE(hr, HRESULT(DISP_E_EXCEPTION));
    QCOMPARE(exception.code(), reason);
    const QString description = QString::fromStdU16String(exception.description());
    QVERIFY(!description.isEmpty());
    PrintSeen(QStringLiteral("fake CAD refuses"),
              QStringLiteral("0x%1: %2").arg(quint32(reason), 8, 16, QLatin1Char('0')).arg(description));
}

void TestFakeCadStrict::unknownMemberIsUnknownName()
{
    try {
        win::LateBound(text).get(u"NoSuchMember");
        QFAIL("an unknown member was found");
    } catch (const host::HostError& e) {
        const QString message = QString::fromUtf8(e.what());
        PrintSeen(QStringLiteral("COM host"), message);
        // 0x80020006 is DISP_E_UNKNOWNNAME.
        QVERIFY2(message.contains(QStringLiteral("HRESULT 0x80020006")), qPrintable(message));
    }
}

void TestFakeCadStrict::busyProgramTurnsCallsAway()
{
    // Two calls turned away, as a busy program does: this client, without a message filter
    // of its own, sees them fail; the control object answers meanwhile.
    server->rejectCalls(2);
    QCOMPARE(server->rejectedCalls(), 0);
    LPOLESTR name = const_cast<LPOLESTR>(L"TextString");
    DISPID id = DISPID_UNKNOWN;
    const HRESULT first = text->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
    // The count goes from 0 to 1 here and to 2 with the next call; the third call succeeds and
    // leaves it at 2, so exactly the requested two were refused.
    QCOMPARE(server->rejectedCalls(), 1);
    QVERIFY(win::TurnedAway(first));
    PrintSeen(QStringLiteral("busy fake CAD turns a call away with"),
              QStringLiteral("0x%1").arg(quint32(first), 8, 16, QLatin1Char('0')));
    QCOMPARE(text->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), first);
    QCOMPARE(server->rejectedCalls(), 2);
    QCOMPARE(text->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    QCOMPARE(server->rejectedCalls(), 2);
}

QTEST_GUILESS_MAIN(TestFakeCadStrict)
#include "tst_fakecadstrict.moc"
