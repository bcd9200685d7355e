// Pelko's COM message filter: registered for the life of the connector and the one
// before it put back; it has COM retry a rejected call while the wait lasts. (Wine 8
// never asks it; the late-binding layer retries there, see the busy contract tests.)
#include "host/busywait.h"
#include "win/comhost.h"

#include <QScopeGuard>
#include <QTest>

namespace {

// A filter that takes everything, as another part of the program might have set.
class PlainFilter final : public IMessageFilter {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        *object = iid == IID_IUnknown || iid == IID_IMessageFilter ? this : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // lives on the stack
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) override
    {
        return SERVERCALL_ISHANDLED;
    }
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK, DWORD, DWORD) override { return DWORD(-1); }
    DWORD STDMETHODCALLTYPE MessagePending(HTASK, DWORD, DWORD) override { return PENDINGMSG_WAITDEFPROCESS; }
};

// The filter registered on this thread now (it stays registered).
win::ComPtr<IMessageFilter> CurrentFilter()
{
    win::ComPtr<IMessageFilter> current;
    CoRegisterMessageFilter(nullptr, current.put());
    IMessageFilter* none = nullptr;
    CoRegisterMessageFilter(current.get(), &none);
    return current;
}

}  // namespace

class TestMessageFilter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void registeredForTheConnectorsLife();
    void retriesWhileTheWaitLasts_data();
    void retriesWhileTheWaitLasts();
};

void TestMessageFilter::registeredForTheConnectorsLife()
{
    const win::ComApartment apartment;
    PlainFilter plain;
    IMessageFilter* before = nullptr;
    QCOMPARE(CoRegisterMessageFilter(&plain, &before), S_OK);
    {
        const win::ComHostConnector connector;
        const auto current = CurrentFilter();
        QVERIFY(current);
        QVERIFY(current.get() != &plain);
    }
    QCOMPARE(CurrentFilter().get(), static_cast<IMessageFilter*>(&plain));
    IMessageFilter* ours = nullptr;
    CoRegisterMessageFilter(before, &ours);
}

void TestMessageFilter::retriesWhileTheWaitLasts_data()
{
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<int>("answer");  // a pause in ms, or -1: give the call up
    QTest::newRow("just turned away") << 0 << false << 100;
    QTest::newRow("within the limit") << 29999 << false << 100;
    QTest::newRow("at the limit") << 30000 << false << -1;
    QTest::newRow("stopped by the user") << 10 << true << -1;
}

void TestMessageFilter::retriesWhileTheWaitLasts()
{
    QFETCH(int, elapsed);
    QFETCH(bool, stop);
    QFETCH(int, answer);
    const win::ComApartment apartment;
    const host::BusyWaiting saved = host::busyWaiting();
    const auto restore = qScopeGuard([&] { host::busyWaiting() = saved; });
    host::busyWaiting().stopRequested = [stop] { return stop; };
    const win::ComHostConnector connector;
    const auto filter = CurrentFilter();
    for (const DWORD rejection : {DWORD(SERVERCALL_RETRYLATER), DWORD(SERVERCALL_REJECTED)})
        QCOMPARE(int(filter->RetryRejectedCall(nullptr, DWORD(elapsed), rejection)), answer);
    QCOMPARE(filter->MessagePending(nullptr, 0, PENDINGTYPE_TOPLEVEL), DWORD(PENDINGMSG_WAITDEFPROCESS));
}

QTEST_GUILESS_MAIN(TestMessageFilter)
#include "tst_messagefilter.moc"
