#include "messagefilter.h"

#include "host/busywait.h"

#include <atomic>
#include <chrono>

namespace win {

namespace {

std::atomic<int> retryQuestionCount{0};

class RetryingMessageFilter final : public IMessageFilter {
public:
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

    // Pelko serves no objects: whatever comes in is taken.
    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) override
    {
        return SERVERCALL_ISHANDLED;
    }
    // COM makes the call again after the returned pause (ms); -1 gives it up, and the
    // caller sees the rejection (and waits on in CallWhenFree, which keeps one limit).
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK, DWORD elapsed, DWORD) override
    {
        ++retryQuestionCount;
        const host::BusyWaiting& waiting = host::busyWaiting();
        if (std::chrono::milliseconds(elapsed) >= waiting.limit || (waiting.stopRequested && waiting.stopRequested()))
            return DWORD(-1);
        return DWORD(waiting.step.count());
    }
    // Paint and timer messages are handled while a call waits for its answer.
    DWORD STDMETHODCALLTYPE MessagePending(HTASK, DWORD, DWORD) override { return PENDINGMSG_WAITDEFPROCESS; }

private:
    std::atomic<ULONG> references_{1};
};

}  // namespace

MessageFilterRegistration::MessageFilterRegistration() : filter_(new RetryingMessageFilter)
{
    registered_ = SUCCEEDED(CoRegisterMessageFilter(filter_, &previous_));
}

MessageFilterRegistration::~MessageFilterRegistration()
{
    if (registered_) {
        IMessageFilter* ours = nullptr;
        CoRegisterMessageFilter(previous_, &ours);
        if (ours)
            ours->Release();
    }
    if (previous_)
        previous_->Release();
    filter_->Release();
}

int MessageFilterRegistration::retryQuestions()
{
    return retryQuestionCount;
}

}  // namespace win
