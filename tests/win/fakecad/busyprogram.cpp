/*
 * Installs a COM message filter for the current thread that turns away a set number of incoming
 * calls. The filter reads and counts down the shared FakeCad state, so whoever sets the number
 * there controls it without touching the filter. BusyProgram must be created and destroyed on the
 * thread that serves the calls, because COM keeps one filter per thread.
 */
#include "busyprogram.h"

#include "cadobjects.h"

namespace fakecad {

namespace {

class RejectingFilter final : public IMessageFilter {
public:
    RejectingFilter(FakeCad& cad, IDispatch* control) : cad_(cad), control_(control) { }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IMessageFilter) {
            *object = static_cast<IMessageFilter*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO call) override
    {
        // With rejections at 2, the first two calls to automation objects are refused and the
        // third runs; calls to other objects do not use up the count.
        if (cad_.rejections <= 0 || !call || !toAutomationObject(call->pUnk))
            return SERVERCALL_ISHANDLED;
        --cad_.rejections;
        ++cad_.rejected;
        // A busy program answers SERVERCALL_RETRYLATER, but Wine 8 runs such a call all the
        // same; SERVERCALL_REJECTED reaches the client, as RPC_E_CALL_REJECTED.
        return SERVERCALL_REJECTED;
    }
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK, DWORD, DWORD) override { return DWORD(-1); }
    DWORD STDMETHODCALLTYPE MessagePending(HTASK, DWORD, DWORD) override { return PENDINGMSG_WAITDEFPROCESS; }

private:
    // An automation object of the program (not the control, not COM's IRemUnknown).
    bool toAutomationObject(IUnknown* object) const
    {
        if (!object || object == control_)
            return false;
        IDispatch* dispatch = nullptr;
        if (FAILED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
            return false;
        dispatch->Release();
        // The pointer is only compared after its release, never used. Asking for IDispatch first
        // recognises the control even when the call arrives on another of its interfaces.
        return dispatch != control_;
    }

    FakeCad& cad_;
    IDispatch* control_;
    ULONG references_ = 1;
};

}  // namespace

BusyProgram::BusyProgram(FakeCad& cad, IDispatch* control) : filter_(new RejectingFilter(cad, control))
{
    IMessageFilter* previous = nullptr;
    CoRegisterMessageFilter(filter_, &previous);
    if (previous)
        previous->Release();
}

BusyProgram::~BusyProgram()
{
    // COM hands back the reference it held on the filter, released here; the one from construction
    // goes last.
    IMessageFilter* ours = nullptr;
    CoRegisterMessageFilter(nullptr, &ours);
    if (ours)
        ours->Release();
    filter_->Release();
}

}  // namespace fakecad
